#include "desktop_identity.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>

void ApplyDesktopIdentity() {
    // The entry's file name without ".desktop"; Wayland calls it the app id.
    QGuiApplication::setDesktopFileName(QStringLiteral(TILEBLOCK_APP_ID));

    // Every drawn size is built in, so the window does not depend on an
    // installed icon theme (nor on Qt's SVG plugin) to show the right one.
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (sizes.hasNext()) icon.addFile(sizes.next());
    QApplication::setWindowIcon(icon);
}
