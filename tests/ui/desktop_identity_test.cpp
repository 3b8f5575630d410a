// The window's icon and the desktop entry name it gives the desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QSize>

#include "desktop_identity.h"
#include "ui_fixture.h"

namespace {

TEST(DesktopIdentity, NamesTheDesktopEntry) {
    ApplyDesktopIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("io.github.tileblock.TileBlock"));
}

TEST(DesktopIdentity, GivesTheIconInEveryDrawnSize) {
    ApplyDesktopIdentity();
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side << " px missing";
}

// The icon's corner is the board's frame, its top left cell the red domino:
// the built-in picture is the game's, not a blank stand-in.
TEST(DesktopIdentity, IconShowsTheRedDominoTopLeft) {
    ApplyDesktopIdentity();
    const QImage image = QApplication::windowIcon().pixmap(QSize(64, 64)).toImage();
    ASSERT_EQ(image.size(), QSize(64, 64));
    const QColor domino = image.pixelColor(16, 13);
    EXPECT_GT(domino.red(), 200);
    EXPECT_LT(domino.blue(), 80);
}

using DesktopIdentityWindow = UiTest;

TEST_F(DesktopIdentityWindow, MainWindowAndAboutBoxCarryTheIcon) {
    ApplyDesktopIdentity();
    for (const QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2)})
        EXPECT_EQ(window->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

}  // namespace
