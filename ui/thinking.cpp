// The computer's thinking off the user-interface thread: the wait cursor and
// the progress on the status line while it runs.
#include <atomic>
#include <utility>

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

#include "UTileBlock.h"
#include "forms/application.h"

namespace {

// Carries the count of valued candidates from the worker threads to the
// label. The workers only store the latest count; the user-interface thread
// looks at it a few times a second, so nothing is posted across threads and
// a count that comes after the think is never shown.
class ProgressLine {
public:
    ProgressLine(QLabel* label, QString caption) : label_(label), caption_(std::move(caption)) {
        label_->setText(caption_);
        QObject::connect(&poll_, &QTimer::timeout, label_, [this] { Show(); });
        poll_.start(kPollMs);
    }

    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // On a worker thread.
    void Report(int done, int total) {
        total_.store(total, std::memory_order_relaxed);
        done_.store(done, std::memory_order_release);
    }

    // On the user-interface thread, when the thinking is over.
    void Finish() { poll_.stop(); }

private:
    static constexpr int kPollMs = 40;

    void Show() {
        const int done = done_.load(std::memory_order_acquire);
        const int total = total_.load(std::memory_order_relaxed);
        if (done == shown_) return;
        shown_ = done;
        label_->setText(QStringLiteral("%1 %2 / %3").arg(caption_).arg(done).arg(total));
    }

    QLabel* const label_;
    const QString caption_;
    QTimer poll_;
    std::atomic<int> done_{0};
    std::atomic<int> total_{0};
    int shown_ = 0;  // user-interface thread only
};

}  // namespace

RootValuation TForm1::RunThink(const Valuation& valuation, const QString& caption) {
    ProgressLine line(Label9, caption);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([&] {
        line.Finish();
        ShowGameState();
        QApplication::restoreOverrideCursor();
    });
    RootValuation result;
    Application->RunInBackground([&](const std::atomic<bool>& stop) {
        result = valuation([&line](int done, int total) { line.Report(done, total); }, &stop);
    });
    return result;
}
