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
    QTranslator& translator = Translation();
    QCoreApplication::removeTranslator(&translator);
    // "C" and "POSIX" ask for no language at all, whatever a LANGUAGE list
    // says beside them.
    if (locale.language() == QLocale::C) return false;
    // The translations lie in the program's resources as tileblock_<language>.qm.
    if (!translator.load(locale, QStringLiteral("tileblock"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

bool UseDesktopLanguage() { return UseLanguage(QLocale::system()); }
