// tileblock_soak [EVENTS] [SEED]: drives the main window offscreen through
// EVENTS random events (default 1000) drawn from SEED (default 15) and checks
// every invariant after each one. Prints a summary; exits 1 at the first
// broken invariant, after naming it and the events that led there.
#include <QApplication>
#include <QByteArray>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>

#include "UTileBlock.h"
#include "UVersion.h"
#include "ban.h"
#include "forms/application.h"
#include "forms/dialogs.h"
#include "forms/input_hold.h"
#include "game_state.h"
#include "random.h"
#include "soak.h"

namespace {

// Caps Soak::trail, so a failure report shows at most the latest 30 events.
constexpr std::size_t kTrail = 30;

// Lets the window finish what the event started: input held back while the
// computer thought is handed on and carried out.
void Settle() {
    // Runs at least three rounds even with nothing kept, then goes on for as long as input is
    // still held back.
    for (int round = 0; round < 3 || Application->Input().KeptCount() > 0; ++round) {
        QCoreApplication::processEvents();
        // Bounds the wait, so a hold that is never released cannot hang the run; the invariants
        // are then checked on the state as it stands.
        if (round > 10000) break;
    }
}

// Picks a kind with probability weight / total. With weights 5, 3, 2 a pick of 6 passes the first
// (6 - 5 = 1) and lands in the second (1 < 3). The weights must add up to more than zero, since
// Below divides by the total.
const soak::EventKind& Draw(soak::Soak& s) {
    const auto& kinds = soak::EventKinds();
    int total = 0;
    for (const auto& kind : kinds) total += kind.weight;
    int pick = s.Below(total);
    for (const auto& kind : kinds) {
        if (pick < kind.weight) return kind;
        pick -= kind.weight;
    }
    return kinds.back();
}

// The offscreen platform cannot raise a window; the about box asks it to
// every time it opens.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1String("does not support raise()"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg) std::abort();
}

// Returns the exit code, so main can return the call directly. Event 0 stands for a failure before
// the first event.
int Fail(const soak::Soak& s, long event, const std::string& what) {
    std::fprintf(stderr, "soak: event %ld: %s\nthe latest events, oldest first:\n", event, what.c_str());
    for (const std::string& line : s.trail) std::fprintf(stderr, "  %s\n", line.c_str());
    return 1;
}

// Gives, for example, "8x8 level 2, 5+4 dominoes, playing", the computer's count first.
std::string GameLine() {
    if (Board == nullptr) return "no board";
    return std::to_string(RowCount) + "x" + std::to_string(ColCount) + " level " + std::to_string(Level) + ", " +
           std::to_string(Board->computerCount) + "+" + std::to_string(Board->humanCount) + " dominoes" +
           (Playing ? ", playing" : "") + (Picking ? ", picking" : "");
}

}  // namespace

int main(int argc, char** argv) {
    const long events = argc > 1 ? std::atol(argv[1]) : 1000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 15;
    // Must come before the application is constructed, because Qt chooses its platform plugin
    // there. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));

    const bool verbose = !qEnvironmentVariableIsEmpty("TILEBLOCK_SOAK_VERBOSE");
    qInstallMessageHandler(QuietHandler);
    SeedRandom(1);
    TApplication application(argc, argv);
    Application->Initialize();
    soak::Soak s;
    s.rng.seed(seed);
    SetMessageSink([&s](const std::string& text) { s.messages.push_back(text); });
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Form1->ShowCentred();
    if (!QTest::qWaitForWindowExposed(Form1)) return Fail(s, 0, "the window was never shown");

    const auto start = std::chrono::steady_clock::now();
    long gamesEnded = 0;
    std::map<std::string, std::chrono::duration<double>> eventTime;
    std::chrono::duration<double> checkTime{0};
    for (long event = 1; event <= events; ++event) {
        const soak::EventKind& kind = Draw(s);
        // Printed before the event runs, so a crash or hang still shows which event caused it and
        // on what board.
        if (verbose) std::fprintf(stderr, "%ld %s on %s\n", event, kind.name, GameLine().c_str());
        s.messages.clear();
        bool applied = false;
        const auto eventStart = std::chrono::steady_clock::now();
        try {
            applied = kind.run(s);
            // Inside the try, so an exception from work the event left pending is charged to that
            // event.
            Settle();
        } catch (const std::exception& error) {
            return Fail(s, event, std::string("exception out of \"") + kind.name + "\": " + error.what());
        }
        s.Note(std::string(kind.name) + (applied ? "" : " (skipped)"));
        for (const std::string& message : s.messages) {
            if (message == "You win!!" || message == "Computer win!!") ++gamesEnded;
        }
        // Recorded ahead of the check, so a broken invariant's report ends with the event that
        // broke it; GameLine gives the state after the event.
        s.trail.push_back(std::to_string(event) + " " + kind.name + (applied ? "" : " (skipped)") + " -> " +
                          GameLine());
        if (s.trail.size() > kTrail) s.trail.erase(s.trail.begin());
        const auto checkStart = std::chrono::steady_clock::now();
        // Skipped events are checked too.
        if (const std::string wrong = soak::CheckInvariants(s, kind.mayShow); !wrong.empty())
            return Fail(s, event, wrong);
        const auto checkEnd = std::chrono::steady_clock::now();
        // Covers the run, Settle and the bookkeeping, but not the check. Skipped draws add to the
        // same name.
        eventTime[kind.name] += checkStart - eventStart;
        checkTime += checkEnd - checkStart;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    std::printf("soak: %ld events from seed %llu in %.1f s, every invariant held; %ld games ended\n", events, seed,
                elapsed.count(), gamesEnded);
    for (const auto& [what, count] : s.counts) std::printf("  %7ld  %s\n", count, what.c_str());
    std::printf("time spent, in seconds:\n");
    for (const auto& [what, time] : eventTime) std::printf("  %7.1f  %s\n", time.count(), what.c_str());
    std::printf("  %7.1f  checking the invariants\n", checkTime.count());
    // The sink refers to s, so it is dropped before the forms are torn down.
    SetMessageSink({});
    // The forms are widgets and must go while the application object still exists.
    delete Form2;
    delete Form1;
    return 0;
}
