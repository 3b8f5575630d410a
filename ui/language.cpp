#include "language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

// One translator, owned by the application object.
QTranslator& Translation() {
    static QPointer<QTranslator> translator;
    if (!translator) translator = new QTranslator(QCoreApplication::instance());
    return *translator;
}

}  // namespace

bool UseLanguage(const QLocale& locale) {
    UseProgramTexts();
    QTranslator& translator = Translation();
    // "C" and "POSIX" ask for no language at all, whatever a LANGUAGE list
    // says beside them: they get the program's Japanese.
    const bool english = locale.language() == QLocale::English;
    // The translations lie in the program's resources as tileblock_<language>.qm.
    const QString file = english ? QStringLiteral(":/i18n/tileblock_en.qm") : QStringLiteral(":/i18n/tileblock_ja.qm");
    if (!translator.load(file)) return false;
    QCoreApplication::installTranslator(&translator);
    return english;
}

bool UseDesktopLanguage() { return UseLanguage(QLocale::system()); }

void UseProgramTexts() { QCoreApplication::removeTranslator(&Translation()); }
