// The Game menu (New game, Take back, Redo, Quit with their shortcuts, each
// enabled only where it can act) and the status line under the buttons.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "ui_fixture.h"

namespace {

class GameMenuTest : public UiTest {};

TEST_F(GameMenuTest, HasItsItemsInOrderWithTheirShortcuts) {
    const QList<QAction*> menus = Form1->MainMenu1->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->menu(), Form1->Game1);  // left of Help
    EXPECT_EQ(menus[1]->menu(), Form1->Help1);
    EXPECT_EQ(Form1->Game1->title(), "Game");
    const struct {
        QAction* action;
        const char* text;
        QKeySequence key;
    } items[] = {
        {Form1->NewGame1, "New game", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {Form1->Open1, "Open…", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {Form1->Save1, "Save…", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {nullptr, "", {}},
        {Form1->TakeBack1, "Take back", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {Form1->Redo1, "Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {nullptr, "", {}},
        {Form1->Quit1, "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    const QList<QAction*> actions = Form1->Game1->actions();
    // Must stop the test on a mismatch, since the loop below indexes actions by the positions of
    // the table.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(items)));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(items[i].text);
        if (items[i].action == nullptr) {
            EXPECT_TRUE(actions[static_cast<qsizetype>(i)]->isSeparator());
            continue;
        }
        EXPECT_EQ(actions[static_cast<qsizetype>(i)], items[i].action);
        EXPECT_EQ(items[i].action->text(), items[i].text);
        EXPECT_EQ(items[i].action->shortcut(), items[i].key);  // the first of its shortcuts
    }
    // shortcut() gives just the first key of an action, so the second keys have to be looked for
    // in shortcuts().
    EXPECT_TRUE(Form1->NewGame1->shortcuts().contains(QKeySequence(Qt::Key_F2)));
    EXPECT_TRUE(Form1->Quit1->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)));
}

TEST_F(GameMenuTest, NewGameIsSetThenPlay) {
    const struct {
        const char* what;
        bool humanFirst;
        int computerMoves;
        // On the 4 x 4 board set below, each row has three cells with a right neighbour, so the
        // opening lists 4 x 3 = 12 lines. With the human first the computer computes nothing and
        // the list stays empty.
        int listLines;
        const char* status;
    } cases[] = {
        {"you move first: an empty board, your move", true, 0, 0, "Your move"},
        {"you move second: the computer's opening", false, 1, 12, "Your move"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a game in progress with a move on the board, so the zero human
        // moves checked below prove that New game cleared it.
        Play();
        Move(1);
        Form1->Edit1->setText(QStringLiteral("4"));  // read at New game, as at Set
        Form1->Edit2->setText(QStringLiteral("4"));
        (c.humanFirst ? Form1->RadioButton1 : Form1->RadioButton2)->setChecked(true);
        // Emptied by hand so that the lines counted below can only come from New game itself.
        Form1->ListBox1->Clear();
        Key(Qt::Key_N);
        EXPECT_EQ(RowCount, 4);
        // Four columns share the 400 pixels of the board at 100 each. The old width of 80 here
        // would mean that the boxes were not read.
        EXPECT_EQ(CellWidth, 100);
        EXPECT_EQ(Board->humanCount, 0);
        EXPECT_EQ(Board->computerCount, c.computerMoves);
        EXPECT_EQ(ListLines().size(), c.listLines);
        EXPECT_TRUE(Playing);
        EXPECT_FALSE(Picking);
        EXPECT_EQ(Form1->Label9->text().toStdString(), c.status);
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(GameMenuTest, NewGameWithABadNumberBoxLeavesTheGame) {
    Play();
    Move(1);
    // Taken before the bad number is typed. The view must be the same after the refusal, so the
    // boxes have to be checked before anything of the running game is thrown away.
    const GameView before = View();
    Form1->Edit2->setText(QStringLiteral("0"));
    Key(Qt::Key_N);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The number of columns must be from 1 to 200 (not 0).");
    EXPECT_EQ(View(), before);
    EXPECT_TRUE(Playing);
}

TEST_F(GameMenuTest, RedoGivesBackTheBoardExactlyUntilANewMove) {
    Play();
    Move(1);
    Move(12);
    const GameView played = View();
    TakeBack();
    TakeBack();
    // Guards the comparison after Redo: if taking back had changed nothing, that comparison would
    // pass without Redo doing any work.
    ASSERT_NE(View(), played);

    Redo();
    Redo();
    EXPECT_EQ(View(), played);  // to the last pixel
    EXPECT_TRUE(Playing);
    EXPECT_FALSE(Form1->Redo1->isEnabled());

    TakeBack();
    ASSERT_TRUE(Form1->Redo1->isEnabled());
    Move(10);  // a new move: what was taken back is gone for good
    EXPECT_FALSE(Form1->Redo1->isEnabled());
    // Redo has nothing to give back at this point, and asking for it must leave the board
    // untouched.
    const GameView now = View();
    Redo();
    EXPECT_EQ(View(), now);
}

// A game that had ended is over again after Redo, without a second message.
TEST_F(GameMenuTest, RedoOfTheLastMoveEndsTheGameAgain) {
    Set("2", "3");
    Play();
    Move(0);  // the reply leaves the human stuck
    ASSERT_EQ(messages.size(), 1u);
    const GameView over = View();
    const QString status = Form1->Label9->text();
    // One TakeBack removes the human's move together with the computer's reply and reopens the
    // ended game, so Playing is true again before Redo is tried.
    TakeBack();
    ASSERT_TRUE(Playing);
    Redo();
    EXPECT_EQ(View(), over);
    EXPECT_FALSE(Playing);
    EXPECT_EQ(Form1->Label9->text(), status);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(GameMenuTest, TakeBackAndRedoAreEnabledOnlyWhereTheyCanAct) {
    // The pair is take back first, redo second. It is read afresh at each call, so every
    // expectation below sees the state after the step just before it.
    const auto enabled = [] { return std::make_pair(Form1->TakeBack1->isEnabled(), Form1->Redo1->isEnabled()); };
    EXPECT_EQ(enabled(), std::make_pair(false, false));
    Play(false);  // the opening alone cannot be taken back
    EXPECT_EQ(enabled(), std::make_pair(false, false));
    Move(1);
    EXPECT_EQ(enabled(), std::make_pair(true, false));
    TakeBack();
    EXPECT_EQ(enabled(), std::make_pair(false, true));
    Set("5", "5");  // a new board forgets both
    EXPECT_EQ(enabled(), std::make_pair(false, false));
    for (QAction* always : {Form1->NewGame1, Form1->Quit1}) EXPECT_TRUE(always->isEnabled());
}

TEST_F(GameMenuTest, QuitClosesTheProgram) {
    Key(Qt::Key_Q);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(Application->Terminated());
}

class StatusLineTest : public UiTest {};

TEST_F(StatusLineTest, SaysWhatIsGoingOn) {
    const struct {
        const char* what;
        // Brings the game into the state that the case describes, starting from the empty 5 x 5
        // board that the loop sets up.
        std::function<void()> play;
        // The number of moves in a result counts both sides: one human move and one reply give "2
        // moves", an opening that wins alone "1 move", and a computer that cannot open "0 moves".
        const char* status;
        // How many message boxes the steps bring up. A human without a first move is told so by
        // the status line alone, so that case expects none, while a game that ended and was taken
        // back still counts the box it showed.
        int messages;
    } cases[] = {
        {"before Play", [] {}, "Press Play to start", 0},
        {"after Play", [this] { Play(); }, "Your move", 0},
        {"after the computer's opening", [this] { Play(false); }, "Your move", 0},
        {"during the game",
         [this] {
             Play();
             Move(1);
         },
         "Your move", 0},
        {"the computer had no reply",
         [this] {
             // Two rows of two: once the human has filled a column, no row has two free cells side
             // by side.
             Set("2", "2");
             Play();
             Move(0);
         },
         "You won in 1 move", 1},
        {"the computer could not open",
         [this] {
             Set("3", "1");
             Play(false);
         },
         "You won in 0 moves", 1},
        {"the reply left the human stuck",
         [this] {
             Set("2", "3");
             Play();
             Move(0);
         },
         "The computer won in 2 moves", 1},
        {"the opening left the human stuck",
         [this] {
             Set("2", "2");
             Play(false);
         },
         "The computer won in 1 move", 1},
        {"the human has no first move",
         [this] {
             // A single cell holds no domino at all, yet Play with the human first does not end
             // the game with a message.
             Set("1", "1");
             Play();
         },
         "You have no move left", 0},
        {"a new board",
         [this] {
             Play();
             Move(1);
             Set("5", "5");
         },
         "Press Play to start", 0},
        {"taken back after the end",
         [this] {
             Set("2", "3");
             Play();
             Move(0);
             TakeBack();
         },
         "Your move", 1},
    };
    // Holds what the status line said at the moment a message came up, or stays empty if none did.
    // It must outlive the loop because onMessage refers to it.
    std::string whileShown;
    onMessage = [&] { whileShown = Form1->Label9->text().toStdString(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The board and the random seed are reset for every case, so the computer's replies do not
        // depend on the cases that ran before. The messages are cleared after Set, so just those
        // of the case are counted.
        Set("5", "5");
        SeedRandom(1);
        messages.clear();
        whileShown.clear();
        c.play();
        EXPECT_EQ(Form1->Label9->text().toStdString(), c.status);
        EXPECT_EQ(messages.size(), static_cast<std::size_t>(c.messages));
        // The line already says how the game ended while its message is up.
        if (messages.size() == 1 && std::string_view(c.what) != "taken back after the end") {
            // The case that takes a move back is left out because its line changes after the
            // message: it said how the game ended while the box was up and says "Your move" now.
            EXPECT_EQ(whileShown, c.status);
        }
    }
}

}  // namespace
