/*
 * Builds the windows' font, registering its substitutes first.
 */
#include "forms/fonts.h"

#include <cstdlib>

#include <QString>
#include <QStringList>

void InstallFontSubstitutes() {
    // The initialiser runs once, on the first call, so later calls register nothing again.
    static const bool installed = [] {
        const QStringList substitutes = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")};
        QFont::insertSubstitutions(QString::fromUtf16(kFormFace), substitutes);
        return true;
    }();
    (void)installed;
}

QFont FormFont(int storedHeight) {
    InstallFontSubstitutes();
    QFont font(QString::fromUtf16(kFormFace));
    // A stored -12 becomes 12 pixels.
    font.setPixelSize(std::abs(storedHeight));
    font.setStyleHint(QFont::SansSerif);
    return font;
}
