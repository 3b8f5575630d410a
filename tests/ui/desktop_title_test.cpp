// The windows' titles as the desktop reads them (_NET_WM_NAME, through
// xdotool) on an X server: what the window system makes of the titles that
// the program sets, in English and in Japanese.
#include <gtest/gtest.h>

#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "UTileBlock.h"
#include "UVersion.h"
#include "forms/application.h"
#include "forms/dialogs.h"
#include "language.h"

namespace {

// Asks xdotool for the title of the window with this X window id. A failure comes back as text in
// brackets, which matches no expected title, so the failed comparison prints the reason.
std::string DesktopTitle(const QWidget* window) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window->winId())});
    if (!xdotool.waitForFinished(10000) || xdotool.exitCode() != 0)
        return "(xdotool failed: " + xdotool.readAllStandardError().toStdString() + ")";
    QByteArray name = xdotool.readAllStandardOutput();
    // Takes off just the one newline that ends the output, so stray spaces at the end of a title
    // still show up as a difference.
    if (name.endsWith('\n')) name.chop(1);
    return name.toStdString();
}

TEST(DesktopTitles, ReadExactlyAsTheProgramSetsThem) {
    // On another platform winId() is no X window id and xdotool could not look it up.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run on an X server (on_xvfb.sh)";
    for (const char* locale : {"ja_JP", "en_US"}) {
        SCOPED_TRACE(locale);
        // The language is chosen before the forms are created, so each round checks windows built
        // under its own locale.
        UseLanguage(QLocale(QString::fromLatin1(locale)));
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Form1->ShowCentred();
        Form2->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
        EXPECT_EQ(DesktopTitle(Form1), "TILEBLOCK VERSION 2.0");
        EXPECT_EQ(DesktopTitle(Form2), "TileBlock 2.0");

        std::string boxTitle;
        // ShowMessage blocks until its box is closed, so the box is read and accepted from a timer
        // that fires while it is up.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
            boxTitle = DesktopTitle(box);
            box->accept();
        });
        ShowMessage("You win!!");
        EXPECT_EQ(boxTitle, "TileBlock");

        delete Form2;
        delete Form1;
    }
    // Keeps the last locale of the loop from reaching tests that run later in the same process.
    UseProgramTexts();
}

}  // namespace
