// The language of the windows' own texts. The rules, the choices and the
// labels are Japanese in the program, the texts added since (the menus, the
// status line, the messages) English. One translation built into the program
// puts every text in one language: English on an English desktop, Japanese
// everywhere else.
#pragma once

class QLocale;

// Puts the translation for `locale` in force in place of any earlier one:
// English for an English locale, else Japanese (German, C, POSIX... too).
// True when the texts are English. The forms read their texts when they are
// built, so this comes before they are created.
bool UseLanguage(const QLocale& locale);

// UseLanguage with the desktop's language: the one that the environment's
// LC_ALL, LC_MESSAGES or LANG names, whether or not that locale is installed
// on the machine.
bool UseDesktopLanguage();

// No translation: every text as the program writes it.
void UseProgramTexts();
