// The language of the windows' own texts. Their Japanese texts are the
// program's own; an English translation, built into the program, takes their
// place on an English desktop.
#pragma once

class QLocale;

// Puts the translation for `locale` in force in place of any earlier one, or
// none when the program has no translation for its language (Japanese,
// German, C, POSIX...). True when a translation is in force. The forms read
// their texts when they are built, so this comes before they are created.
bool UseLanguage(const QLocale& locale);

// UseLanguage with the desktop's language: the one that the environment's
// LC_ALL, LC_MESSAGES or LANG names, whether or not that locale is installed
// on the machine.
bool UseDesktopLanguage();
