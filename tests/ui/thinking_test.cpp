// The computer thinks on other threads while the window stays alive: it
// paints, shows the wait and the progress, keeps the user's input for after
// the think, gives the same games as one thread, and closes cleanly.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <sstream>

#include <QCloseEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include "forms/input_hold.h"
#include "move_list.h"
#include "root_values.h"
#include "turn_cycle.h"
#include "ui_fixture.h"

namespace {

constexpr int kPatience = 60000;  // ms; only a broken program waits that long

// Lets a valuation on a worker thread go on only when the test says so, or
// when the valuation is told to stop (or, should the test never say so,
// after a long while, so that a broken program fails instead of hanging).
class Gate {
public:
    void Wait(const std::atomic<bool>* stop) {
        std::unique_lock lock(mutex_);
        reached_ = true;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
        while (!open_ && !(stop && stop->load()) && std::chrono::steady_clock::now() < end)
            changed_.wait_for(lock, std::chrono::milliseconds(10));
    }
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    bool Reached() {
        std::lock_guard lock(mutex_);
        return reached_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool open_ = false;
};

// Every valuation of the window waits at the gate once it has valued its
// first candidate, so a test acts in the middle of a think of its choosing.
class ThinkTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gate = std::make_unique<Gate>();
        runs.clear();
        Form1->ComputerValuation = Paused(TForm1::ValueCurrentComputerMoves, "computer");
        Form1->HumanValuation = Paused(TForm1::ValueCurrentHumanMoves, "human");
    }

    void TearDown() override {
        gate->Open();
        UiTest::TearDown();
    }

    // A new window and a new gate, as for a test of its own.
    void FreshWindow() {
        TearDown();
        SetUp();
    }

    TForm1::Valuation Paused(TForm1::Valuation valuation, std::string name) {
        return [this, valuation, name](const tileblock::ThinkProgress& progress, const std::atomic<bool>* stop) {
            RootValuation result = valuation(
                [&](int done, int total) {
                    progress(done, total);
                    if (done == 1) gate->Wait(stop);
                },
                stop);
            std::lock_guard lock(runsMutex);
            runs.push_back(name + (stop->load() ? " stopped" : ""));
            return result;
        };
    }

    // Runs `during` inside the think that the next action starts, once its
    // valuation waits at the gate; then opens the gate, unless the
    // valuation is to wait there until it is told to stop.
    enum class Then { Open, WaitForStop };
    void DuringNextThink(std::function<void()> during, Then then = Then::Open) {
        QTimer::singleShot(0, [this, during, then] {
            const auto open = qScopeGuard([this, then] {
                if (then == Then::Open) gate->Open();
            });
            thinkSeen = Application->Input().Holding();
            ASSERT_TRUE(thinkSeen) << "no think was running";
            ASSERT_TRUE(QTest::qWaitFor([this] { return gate->Reached(); }, kPatience));
            during();
        });
    }

    // Lets the message loop hand on the input kept during the thinks.
    void HandleKeptInput() {
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return Application->Input().KeptCount() == 0 && !Application->Input().Holding(); }, kPatience));
    }

    std::vector<std::string> Runs() {
        std::lock_guard lock(runsMutex);
        return runs;
    }

    // The colour on the screen (the window's backing store) of a pixel of
    // the board picture.
    QRgb ScreenPixel(int x, int y) const {
        const QPoint at = Form1->Image1->mapTo(Form1, QPoint(x, y));
        const QImage shot = Form1->screen()->grabWindow(Form1->winId(), at.x(), at.y(), 1, 1).toImage();
        return shot.isNull() ? 0 : shot.pixel(0, 0) & 0xFFFFFF;
    }

    std::unique_ptr<Gate> gate;
    bool thinkSeen = false;
    std::mutex runsMutex;
    std::vector<std::string> runs;
};

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

TEST_F(ThinkTest, WindowPaintsAndShowsProgressWhileItThinks) {
    const struct {
        const char* what;
        std::function<void()> prepare, start;
        const char* progress;
        int lines;
        std::string after;  // the status line once it is over
    } cases[] = {
        {"the computer's reply",
         [this] {
             Play();
             ClickCell(1);
         },
         [this] { ClickCell(6); }, "Thinking… 1 / 16", 16, "Your move"},
        {"the computer's opening", [] {}, [this] { Play(false); }, "Thinking… 1 / 20", 20, "Your move"},
        {"a hint", [] {}, [this] { Hint(); }, "Hint… 1 / 20", 20, "Press Play to start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Set("5", "5");
        gate = std::make_unique<Gate>();
        c.prepare();
        PaintCounter labelPaints(Form1->Label9);
        QString progress;
        int paintsDuring = 0;
        Qt::CursorShape cursor = Qt::ArrowCursor;
        DuringNextThink([&] {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return Form1->Label9->text() == QString::fromUtf8(c.progress); }, kPatience));
            EXPECT_TRUE(QTest::qWaitFor([&] { return labelPaints.count > 0; }, kPatience));
            progress = Form1->Label9->text();
            paintsDuring = labelPaints.count;
            if (QApplication::overrideCursor()) cursor = QApplication::overrideCursor()->shape();
        });
        c.start();
        EXPECT_TRUE(thinkSeen);
        EXPECT_EQ(progress.toStdString(), c.progress);
        EXPECT_GT(paintsDuring, 0);
        EXPECT_EQ(cursor, Qt::WaitCursor);
        // Over: no wait, the game's state in place of the progress, and the result in the list.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(Form1->Label9->text().toStdString(), c.after);
        EXPECT_EQ(ListLines().size(), c.lines);
        EXPECT_TRUE(messages.empty());
    }
}

// The human's domino is on the screen while the computer thinks about its
// reply, and the window is painted when it is shown again meanwhile.
TEST_F(ThinkTest, HumansDominoReachesTheScreenBeforeTheReply) {
    Play();
    ClickCell(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ScreenPixel(120, 40) == clYellow; }, kPatience));
    QRgb domino = 0, highlight = 0, reply = 0;
    int formPaints = 0;
    DuringNextThink([&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return ScreenPixel(120, 100) == clBlue; }, kPatience));
        domino = ScreenPixel(120, 100);
        highlight = ScreenPixel(120, 40);  // the picked cell, now under the domino
        reply = ScreenPixel(300, 120);     // where the reply will stand
        const int before = Form1->PaintCount();
        Form1->hide();
        Form1->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Form1->PaintCount() > before; }, kPatience));
        formPaints = Form1->PaintCount() - before;
    });
    ClickCell(6);
    EXPECT_EQ(domino, clBlue);
    EXPECT_EQ(highlight, clBlue);
    EXPECT_EQ(reply, clWhite);
    EXPECT_GT(formPaints, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ScreenPixel(300, 120) == clRed; }, kPatience));
}

// Clicks, key presses and button presses made while the computer thinks are
// handled after its reply, in the order they were made.
TEST_F(ThinkTest, InputDuringAThinkIsHandledAfterItInOrder) {
    auto typeLevel = [] { QTest::keyClick(Form1->Edit3, Qt::Key_2); };
    auto pressSet = [] { QTest::mouseClick(Form1->Button1, Qt::LeftButton); };
    auto hint = [this] { Hint(); };
    const struct {
        const char* what;
        std::vector<std::function<void()>> input;
        std::function<void()> check;
    } cases[] = {
        {"a first click on the cell that the reply covers is refused",
         {[this] { ClickCell(8); }},
         [this] {
             EXPECT_FALSE(Picking);
             EXPECT_EQ(Board->computerCount, 1);
         }},
        {"a first click on a free cell picks it",
         {[this] { ClickCell(12); }},
         [this] {
             EXPECT_TRUE(Picking);
             EXPECT_EQ(FirstCell, 12);
             EXPECT_EQ(Pixel(200, 200), clYellow);
         }},
        {"Hint, then Set: the hint of the board with the reply, then an empty board",
         {hint, pressSet},
         [this] {
             EXPECT_EQ(ListLines().size(), 14);
             EXPECT_EQ(Board->humanCount + Board->computerCount, 0);
             EXPECT_FALSE(Playing);
         }},
        {"Set, then Hint: the hint of the empty board",
         {pressSet, hint},
         [this] {
             EXPECT_EQ(ListLines().size(), 20);
             EXPECT_EQ(Board->humanCount + Board->computerCount, 0);
         }},
        {"a level typed, then Set: the new level", {typeLevel, pressSet}, [] { EXPECT_EQ(Level, 2); }},
        {"Set, then a level typed: the old level",
         {pressSet, typeLevel},
         [] {
             EXPECT_EQ(Level, 3);
             EXPECT_EQ(Form1->Edit3->text(), "2");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form1->Edit3->setText("3");
        Set("5", "5");
        SeedRandom(1);
        gate = std::make_unique<Gate>();
        Form1->Edit3->selectAll();
        Play();
        ClickCell(1);
        const QStringList linesBefore = ListLines();
        QStringList linesDuring;
        bool pickedDuring = true;
        DuringNextThink([&] {
            for (const auto& act : c.input) act();
            QApplication::processEvents();
            linesDuring = ListLines();
            pickedDuring = Picking;
        });
        ClickCell(6);                         // the reply: cells 8 and 9
        EXPECT_EQ(linesDuring, linesBefore);  // nothing was handled during the think
        EXPECT_FALSE(pickedDuring);
        EXPECT_EQ(Board->computerCount, 1);
        EXPECT_EQ(Board->computerMoves[0].first, 8);
        HandleKeptInput();
        c.check();
        EXPECT_TRUE(messages.empty());
    }
}

// Ctrl+Z during the computer's think waits like any other input: the reply
// comes, then the take-back removes it with the human's move, and a click
// made before or after the key counts in its place in the order.
TEST_F(ThinkTest, TakeBackDuringAThinkComesAfterItInOrder) {
    auto takeBack = [] { QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier); };
    auto pick = [this] { ClickCell(12); };
    const struct {
        const char* what;
        std::vector<std::function<void()>> input;
        bool picked;  // the click comes after the take-back, and picks
    } cases[] = {
        {"Ctrl+Z", {takeBack}, false},
        {"Ctrl+Z, then a click on a cell", {takeBack, pick}, true},
        {"a click on a cell, then Ctrl+Z", {pick, takeBack}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Set("5", "5");
        SeedRandom(1);
        gate = std::make_unique<Gate>();
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        Play();
        const QImage empty = Form1->Image1->Picture().copy();
        ClickCell(1);
        int dominoesDuring = 0;
        DuringNextThink([&] {
            for (const auto& act : c.input) act();
            QApplication::processEvents();
            dominoesDuring = Board->humanCount + Board->computerCount;
        });
        ClickCell(6);
        EXPECT_EQ(dominoesDuring, 1);        // the human's; nothing taken back meanwhile
        EXPECT_EQ(Board->computerCount, 1);  // the reply came
        HandleKeptInput();
        EXPECT_EQ(Board->humanCount + Board->computerCount, 0);
        EXPECT_TRUE(ListLines().isEmpty());
        EXPECT_TRUE(Playing);
        EXPECT_EQ(Picking, c.picked);
        if (!c.picked) {
            EXPECT_EQ(Form1->Image1->Picture(), empty);
        }
        EXPECT_TRUE(messages.empty());
    }
}

// A kept click that makes a move starts a think of its own while the rest of
// the kept input still waits, and it then comes in its turn.
TEST_F(ThinkTest, KeptMoveThinksAgainAndTheRestWaitsItsTurn) {
    Play();
    ClickCell(1);
    DuringNextThink([this] {
        ClickCell(12);
        ClickCell(17);  // a move: the computer thinks again
        Hint();
    });
    ClickCell(6);
    HandleKeptInput();
    EXPECT_EQ(Runs(), (std::vector<std::string>{"computer", "computer", "human"}));
    EXPECT_EQ(Board->humanCount, 2);
    EXPECT_EQ(Board->computerCount, 2);
    std::vector<std::string> hint;
    HintScores(hint);
    QStringList expected;
    for (const std::string& line : hint) expected << QString::fromStdString(line);
    EXPECT_EQ(ListLines(), expected);  // the hint came last, after the second reply
    EXPECT_TRUE(messages.empty());
}

// What a game leaves behind, step by step: hints, moves, lines and messages.
using Transcript = std::vector<std::string>;

std::string Joined(const std::vector<std::string>& lines) {
    std::ostringstream text;
    for (const std::string& line : lines) text << line << ';';
    return text.str();
}

int FirstHumanMove() {
    std::vector<int> moves(static_cast<std::size_t>(RowCount) * ColCount);
    return ListMoves(moves.data(), PLAYER_HUMAN) > 0 ? moves[0] : -1;
}

class SameGamesTest : public UiTest {};

// The window plays whole games through the threads and the message loop;
// the one-thread engine plays them with plain calls. The human always takes
// its first move after asking for a hint.
TEST_F(SameGamesTest, WindowPlaysTheGamesOfTheOneThreadEngine) {
    const struct {
        const char* rows;
        const char* cols;
        const char* level;
        bool humanFirst;
    } cases[] = {
        {"5", "5", "3", true},
        {"6", "6", "2", false},
        {"4", "5", "-1", true},  // solved to the end
        {"3", "4", "4", false},  // deeper than the moves left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + "x" + c.cols + " level " + c.level);

        Transcript engine;
        Set(c.rows, c.cols, c.level);
        SeedRandom(1);
        tileblock::SetSearchThreads(1);
        auto computerTurn = [&] {
            std::vector<std::string> lines;
            const int cell = ComputerTurn(lines);
            engine.push_back("computer " + std::to_string(cell) + ": " + Joined(lines));
            if (cell < 0) engine.push_back("message You win!!");
            return cell >= 0;
        };
        bool playing = c.humanFirst || computerTurn();
        while (playing) {
            std::vector<std::string> hint;
            HintScores(hint);
            engine.push_back("hint " + Joined(hint));
            const int move = FirstHumanMove();
            if (move < 0) break;
            ASSERT_TRUE(Board->Place(move, move + ColCount, PLAYER_HUMAN));
            engine.push_back("human " + std::to_string(move));
            playing = computerTurn();
            if (playing && CountMoves(*Board, tileblock::Side::Human) == 0) {
                engine.push_back("message Computer win!!");
                playing = false;
            }
        }
        const std::uint64_t engineDraws = RandomState();

        Transcript window;
        Set(c.rows, c.cols, c.level);
        SeedRandom(1);
        tileblock::SetSearchThreads(4);
        messages.clear();
        std::size_t shown = 0;
        auto computerReply = [&](int before) {
            const bool moved = Board->computerCount > before;
            const int cell = moved ? Board->computerMoves[before].first : -1;
            window.push_back("computer " + std::to_string(cell) + ": " +
                             (moved ? Joined([&] {
                                 std::vector<std::string> lines;
                                 for (const QString& line : ListLines()) lines.push_back(line.toStdString());
                                 return lines;
                             }())
                                    : std::string()));
            for (; shown < messages.size(); ++shown) window.push_back("message " + messages[shown].text);
        };
        Play(c.humanFirst);
        if (!c.humanFirst) computerReply(0);
        while (Playing) {
            Hint();
            std::vector<std::string> hint;
            for (const QString& line : ListLines()) hint.push_back(line.toStdString());
            window.push_back("hint " + Joined(hint));
            const int move = FirstHumanMove();
            if (move < 0) break;
            const int before = Board->computerCount;
            ClickCell(move);
            ClickCell(move + ColCount);
            window.push_back("human " + std::to_string(move));
            computerReply(before);
        }
        tileblock::SetSearchThreads(0);

        EXPECT_EQ(window, engine);
        EXPECT_EQ(RandomState(), engineDraws);
        EXPECT_GE(engine.size(), 4u);
    }
}

// Closing the window during a think ends the wait at once: the work is told
// to stop and is waited for, the handler goes no further, and the input
// kept meanwhile is dropped.
TEST_F(ThinkTest, ClosingTheWindowDuringAThinkEndsItCleanly) {
    const struct {
        const char* what;
        std::function<void()> prepare, start;
        const char* run;
    } cases[] = {
        {"the computer's reply",
         [this] {
             Play();
             ClickCell(1);
         },
         [this] { ClickCell(6); }, "computer stopped"},
        {"the computer's opening", [] {}, [this] { Play(false); }, "computer stopped"},
        {"a hint", [] {}, [this] { Hint(); }, "human stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshWindow();
        c.prepare();
        const int computerMoves = Board->computerCount;
        DuringNextThink(
            [this] {
                Hint();             // kept, then dropped
                QCloseEvent close;  // the close command of the window's frame
                QApplication::sendEvent(Form1->windowHandle(), &close);
            },
            Then::WaitForStop);
        c.start();  // returns: the worker has been waited for
        EXPECT_EQ(Runs(), std::vector<std::string>{c.run});
        EXPECT_TRUE(Application->Terminated());
        EXPECT_FALSE(Form1->isVisible());
        EXPECT_EQ(Board->computerCount, computerMoves);
        EXPECT_TRUE(ListLines().isEmpty());
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(Form1->Label9->text(), Form1->StatusText());
        QApplication::processEvents();
        EXPECT_EQ(Application->Input().KeptCount(), 0);
        EXPECT_TRUE(ListLines().isEmpty());  // the kept Hint never comes
    }
}

// End is input like any other: it waits for the think, then closes.
TEST_F(ThinkTest, EndPressedDuringAThinkClosesAfterTheReply) {
    Play();
    ClickCell(1);
    DuringNextThink([] { QTest::mouseClick(Form1->Button3, Qt::LeftButton); });
    ClickCell(6);
    EXPECT_FALSE(Application->Terminated());
    HandleKeptInput();
    EXPECT_EQ(Runs(), std::vector<std::string>{"computer"});
    EXPECT_EQ(Board->computerCount, 1);
    EXPECT_EQ(ListLines().size(), 16);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Form1->isVisible());
}

// The program's own message loop ends when the window is closed during a
// think; nothing is left running.
TEST_F(ThinkTest, ClosingDuringAThinkEndsTheMessageLoop) {
    bool closed = false;
    QTimer::singleShot(0, [this, &closed] {
        DuringNextThink(
            [&closed] {
                QCloseEvent close;
                QApplication::sendEvent(Form1->windowHandle(), &close);
                closed = true;
            },
            Then::WaitForStop);
        Play(false);
    });
    // Should the loop not end, this ends it and the test fails.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(1); });
    watchdog.start(kPatience);
    Application->Run();
    EXPECT_TRUE(watchdog.isActive());
    EXPECT_TRUE(closed);
    EXPECT_EQ(Runs(), std::vector<std::string>{"computer stopped"});
    EXPECT_EQ(Board->computerCount, 0);
    EXPECT_TRUE(messages.empty());
}

// What the valuation lets out is shown like any handler's exception, and
// the window is no longer waiting.
TEST_F(ThinkTest, FailedValuationIsShownAndTheWaitEnds) {
    Form1->ComputerValuation = [this](const tileblock::ThinkProgress&, const std::atomic<bool>* stop) -> RootValuation {
        gate->Wait(stop);
        throw std::bad_alloc();
    };
    Play();
    ClickCell(1);
    DuringNextThink([this] { ClickCell(12); });  // kept, then handled
    ClickCell(6);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Out of memory.");
    EXPECT_EQ(Board->humanCount, 1);
    EXPECT_EQ(Board->computerCount, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Form1->Label9->text(), "Your move");  // the human's move stands
    HandleKeptInput();
    EXPECT_TRUE(Picking);
    EXPECT_EQ(FirstCell, 12);
}

}  // namespace
