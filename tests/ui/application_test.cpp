// The application object and the form layer: exceptions from handlers, the
// real message box, Repaint, modal forms.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "ui_fixture.h"

namespace {

TEST(HandleEvent, ShowsWhatAHandlerLetsOutAndGoesOn) {
    std::vector<std::string> shown;
    SetMessageSink([&](const std::string& text) { shown.push_back(text); });
    TApplication::HandleEvent([] { throw EConvertError("'x' is not a valid integer value"); });
    TApplication::HandleEvent([] { throw std::runtime_error("broken"); });
    TApplication::HandleEvent([] { throw std::bad_alloc(); });
    TApplication::HandleEvent([] { throw 42; });
    bool ranAfterwards = false;
    TApplication::HandleEvent([&] { ranAfterwards = true; });
    SetMessageSink({});
    EXPECT_EQ(shown, (std::vector<std::string>{"'x' is not a valid integer value", "broken", "Out of memory.", ""}));
    EXPECT_TRUE(ranAfterwards);
}

TEST(ShowMessage, IsAModalBoxCentredOnTheScreenThatOkCloses) {
    QString text, title;
    bool modal = false;
    QPoint centre;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        modal = box->isModal();
        centre = box->frameGeometry().center();
        box->button(QMessageBox::Ok)->click();
    });
    ShowMessage("You win!!");  // returns once OK is pressed
    EXPECT_EQ(text, "You win!!");
    EXPECT_EQ(title, "TileBlock");
    EXPECT_TRUE(modal);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE((centre - screenCentre).manhattanLength(), 2);
}

class FormLayerTest : public UiTest {};

TEST_F(FormLayerTest, RepaintRunsOnPaintOnceBeforeItReturnsEvenWhenHidden) {
    for (bool visible : {true, false}) {
        Form1->setVisible(visible);
        const int before = Form1->PaintCount();
        Form1->Repaint();
        EXPECT_EQ(Form1->PaintCount(), before + 1) << "visible " << visible;
    }
}

TEST_F(FormLayerTest, ShowingTheWindowPaintsTheBoardButControlUpdatesDoNot) {
    EXPECT_GE(Form1->PaintCount(), 1);
    EXPECT_TRUE(Form1->Image1->HasPicture());
    const int before = Form1->PaintCount();
    Form1->Edit1->setFocus();
    Form1->ListBox1->Add("1 :0");
    QTest::mouseMove(Form1->Button4);
    QTest::qWait(50);
    EXPECT_EQ(Form1->PaintCount(), before);
}

TEST_F(FormLayerTest, ShowModalReturnsTheResultOfHowTheFormWasClosed) {
    const struct {
        const char* how;
        std::function<void()> close;
        int result;
    } cases[] = {
        {"OK button", [] { QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton); }, mrOk},
        {"Enter", [] { QTest::keyClick(Form2, Qt::Key_Return); }, mrOk},
        {"window close", [] { Form2->close(); }, mrCancel},
    };
    for (const auto& c : cases) {
        bool wasModal = false;
        QTimer::singleShot(0, [&] {
            wasModal = Form2->isVisible() && QApplication::activeModalWidget() == Form2;
            c.close();
        });
        EXPECT_EQ(Form2->ShowModal(), c.result) << c.how;
        EXPECT_TRUE(wasModal) << c.how;
        EXPECT_FALSE(Form2->isVisible()) << c.how;
    }
}

}  // namespace
