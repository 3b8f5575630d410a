// The computer's thinking off the user-interface thread: the wait cursor and
// the progress line under the buttons while it runs.
#include <atomic>
#include <memory>
#include <utility>

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>

#include "UTileBlock.h"
#include "forms/application.h"

namespace {

// Carries the count of valued candidates from the worker threads to the
// label. Only the latest count matters, so at most one update waits in the
// user-interface thread's queue at a time.
class ProgressLine : public std::enable_shared_from_this<ProgressLine> {
public:
    ProgressLine(QLabel* label, QString caption) : label_(label), caption_(std::move(caption))
    {
        label_->setText(caption_);
    }

    // On a worker thread.
    void Report(int done, int total)
    {
        done_ = done;
        total_ = total;
        if (!pending_.exchange(true))
            QMetaObject::invokeMethod(label_, [line = shared_from_this()] { line->Show(); },
                                      Qt::QueuedConnection);
    }

    // On the user-interface thread, when the thinking is over: the line is
    // cleared, and an update still on its way shows nothing.
    void Finish()
    {
        finished_ = true;
        label_->clear();
    }

private:
    void Show()
    {
        pending_ = false;  // before reading: a later count posts again
        if (!finished_)
            label_->setText(QStringLiteral("%1 %2 / %3").arg(caption_).arg(done_).arg(total_));
    }

    QLabel* const label_;
    const QString caption_;
    std::atomic<int> done_{0};
    std::atomic<int> total_{0};
    std::atomic<bool> pending_{false};
    bool finished_ = false;  // user-interface thread only
};

}  // namespace

RootValuation TForm1::RunThink(const Valuation& valuation, const QString& caption)
{
    const auto line = std::make_shared<ProgressLine>(Label9, caption);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([&] {
        line->Finish();
        QApplication::restoreOverrideCursor();
    });
    RootValuation result;
    Application->RunInBackground([&](const std::atomic<bool>& stop) {
        result = valuation([line](int done, int total) { line->Report(done, total); }, &stop);
    });
    return result;
}
