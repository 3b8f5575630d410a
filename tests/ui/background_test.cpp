// Work on a thread of its own while the application handles its messages:
// the user's input waits for the handler that started the work and then
// reaches the widgets exactly as it would have without the wait; a modal box
// shown meanwhile still takes its own input.
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "forms/input_hold.h"
#include "ui_fixture.h"

namespace {

constexpr int kPatience = 60000;  // ms; only a broken program waits that long

// A widget that writes down the input it gets, with where and how it came.
class Recorder : public QWidget {
public:
    Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(40);
    }

protected:
    bool event(QEvent* event) override {
        std::string what;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                what = "press";
                break;
            case QEvent::MouseButtonRelease:
                what = "release";
                break;
            case QEvent::MouseButtonDblClick:
                what = "double-click";
                break;
            case QEvent::MouseMove:
                what = "move";
                break;
            case QEvent::KeyPress:
                what = "key";
                break;
            case QEvent::ContextMenu:
                what = "context menu";
                break;
            case QEvent::FocusIn:
                what = "focus";
                break;
            default:
                return QWidget::event(event);
        }
        QString how;
        if (event->isSinglePointEvent()) {
            const auto* pointer = static_cast<const QSinglePointEvent*>(event);
            how = QStringLiteral(" %1,%2 button %3 buttons %4")
                      .arg(pointer->position().x())
                      .arg(pointer->position().y())
                      .arg(pointer->button())
                      .arg(pointer->buttons());
        } else if (event->type() == QEvent::KeyPress) {
            how = QLatin1Char(' ') + static_cast<QKeyEvent*>(event)->text();
        }
        if (event->spontaneous()) how += QStringLiteral(" (window system)");
        log_.push_back(name_ + ": " + what + how.toStdString());
        return QWidget::event(event);
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class BackgroundTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* layout = new QVBoxLayout(&scratch);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(button);
        scratch.resize(200, 160);
        scratch.show();
        scratch.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&scratch));
        QObject::connect(button, &QPushButton::clicked, [this] { log.push_back("clicked"); });
    }

    // Runs, as an event handler, work that lasts until `during` has run
    // inside the wait; then `after`, still in the handler.
    void HandlerThatWaits(const std::function<void()>& during, const std::function<void()>& after = {}) {
        std::atomic<bool> release{false};
        QTimer::singleShot(0, [&] {
            const auto go = qScopeGuard([&] { release = true; });
            EXPECT_TRUE(Application->Input().Holding());
            during();
        });
        TApplication::HandleEvent([&] {
            Application->RunInBackground([&](const std::atomic<bool>&) {
                while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
            if (after) after();
            log.push_back("handler returns");
        });
    }

    void HandleKeptInput() {
        EXPECT_TRUE(QTest::qWaitFor([] { return Application->Input().KeptCount() == 0; }, kPatience));
    }

    // Where a point of a widget lies in its window.
    QPoint InWindow(const QWidget* widget, QPoint at = {10, 10}) const { return widget->mapTo(&scratch, at); }

    std::vector<std::string> log;  // outlives the window and its recorders
    QWidget scratch;
    Recorder* first = new Recorder("first", log);
    Recorder* second = new Recorder("second", log);
    QPushButton* button = new QPushButton(QStringLiteral("Go"));
};

// Input from the window system, kept at the window during the wait, reaches
// the widgets afterwards just as it does when nothing waits: the same
// events at the same places, a click still moves the focus and the key goes
// where the focus now is, and a double-click stays two clicks.
TEST_F(BackgroundTest, KeptInputReachesTheWidgetsAsItWouldHaveWithoutTheWait) {
    QWindow* window = scratch.windowHandle();
    const struct {
        const char* what;
        std::function<void()> input;
    } cases[] = {
        {"a click on the second widget, then a key",
         [&] {
             QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(second));
             QTest::keyClick(window, Qt::Key_X);
         }},
        {"a double-click", [&] { QTest::mouseDClick(window, Qt::LeftButton, {}, InWindow(second)); }},
        {"a drag from the first widget to the second",
         [&] {
             QTest::mousePress(window, Qt::LeftButton, {}, InWindow(first));
             QTest::mouseMove(window, InWindow(first, {30, 20}));
             QTest::mouseMove(window, InWindow(second));
             QTest::mouseRelease(window, Qt::LeftButton, {}, InWindow(second));
         }},
        {"a right-click",
         [&] {
             QTest::mouseClick(window, Qt::RightButton, {}, InWindow(second, {5, 7}));
         }},
        {"two clicks on the button",
         [&] {
             QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(button));
             QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(button, {20, 5}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        first->setFocus();
        log.clear();
        c.input();
        const std::vector<std::string> straight = log;
        ASSERT_FALSE(straight.empty());

        first->setFocus();
        log.clear();
        HandlerThatWaits([&] {
            c.input();
            QApplication::processEvents();
        });
        HandleKeptInput();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "handler returns");  // nothing came during the wait
        EXPECT_EQ(std::vector<std::string>(log.begin() + 1, log.end()), straight);
    }
}

// A modal box shown by the handler, during the wait or after it, takes its
// own input while the kept input still waits; that input comes once the box
// is closed and the handler has returned.
TEST_F(BackgroundTest, ModalBoxTakesItsInputWhileKeptInputWaits) {
    auto showBox = [this] {
        QMessageBox box(QMessageBox::NoIcon, "TileBlock", "Done", QMessageBox::Ok);
        QTimer::singleShot(0, [&] {
            log.push_back("box shown");
            QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        });
        // Should the click not get through, the box goes anyway.
        QTimer::singleShot(kPatience, &box, [&] { box.done(0); });
        const int result = box.exec();
        log.push_back(result == QMessageBox::Ok ? "box closed by OK" : "box not closed by OK");
    };
    auto click = [this] { QTest::mouseClick(button, Qt::LeftButton); };
    const struct {
        const char* when;
        std::function<void()> during, after;
    } cases[] = {
        {"after the wait", click, showBox},
        {"during the wait",
         [&] {
             click();
             showBox();
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        log.clear();
        HandlerThatWaits(c.during, c.after);
        HandleKeptInput();
        // What the recorders saw of the box's coming and going is beside the point.
        std::erase_if(log, [](const std::string& entry) { return entry.find(": ") != std::string::npos; });
        EXPECT_EQ(log, (std::vector<std::string>{"box shown", "box closed by OK", "handler returns", "clicked"}));
    }
}

TEST_F(BackgroundTest, WhatTheWorkThrowsIsThrownToTheCaller) {
    EXPECT_THROW(Application->RunInBackground([](const std::atomic<bool>&) { throw std::runtime_error("broken"); }),
                 std::runtime_error);
    EXPECT_FALSE(Application->Input().Holding());
}

}  // namespace
