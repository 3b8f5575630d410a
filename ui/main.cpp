// The program: seed the generator, build the two windows, open the game file
// named on the command line if any (as the desktop passes it), run until the
// main window closes.
#include <cstdio>
#include <cstring>

#include <QStringList>
#include <QTimer>

#include "UTileBlock.h"
#include "UVersion.h"
#include "desktop_identity.h"
#include "forms/application.h"
#include "language.h"
#include "random.h"

int main(int argc, char** argv) {
    // Answered before the application object exists, so that it needs no display.
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("tileblock " TILEBLOCK_VERSION);
        return 0;
    }
    SeedRandom(1);  // once, before any window exists; never again
    TApplication application(argc, argv);
    // Whatever escapes start-up or the message loop is shown like the
    // exceptions of an event handler; the program then ends normally.
    TApplication::HandleEvent([] {
        Application->Initialize();
        UseDesktopLanguage();  // before the forms read their texts
        ApplyDesktopIdentity();
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        // Qt has taken its own options out of the arguments; the first one
        // left is the game file. It opens once the window is up, so that a
        // file that cannot be opened is reported over it.
        const QStringList arguments = QCoreApplication::arguments();
        if (arguments.size() > 1) {
            const QString path = arguments[1];
            QTimer::singleShot(0, Form1, [path] { TApplication::HandleEvent([&] { Form1->OpenGameFile(path); }); });
        }
        Application->Run();
    });
    return 0;
}
