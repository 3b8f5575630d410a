#include "forms/application.h"

#include <algorithm>
#include <exception>
#include <new>
#include <thread>
#include <utility>

#include <QApplication>
#include <QEventLoop>
#include <QScopeGuard>

#include "forms/dialogs.h"
#include "forms/fonts.h"
#include "forms/form.h"
#include "forms/input_hold.h"

TApplication* Application = nullptr;

namespace {

// Event handlers of the running message loop that have not yet returned.
int handlersRunning = 0;

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : qt_(std::make_unique<QApplication>(argc, argv)), input_(std::make_unique<TInputHold>()) {
    Application = this;
}

TApplication::~TApplication() {
    while (!forms_.empty()) delete forms_.back();  // the form's destructor calls FormDestroyed
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
    Title = "TileBlock";
    // Only closing the main form ends the program, not closing the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutes();
}

void TApplication::Adopt(TForm* form) {
    forms_.push_back(form);
    if (!mainForm_) {
        mainForm_ = form;
        terminated_ = false;
    }
}

void TApplication::RunCreate(TForm* form) { form->DoCreate(); }

void TApplication::Run() {
    if (!mainForm_) return;
    terminated_ = false;
    mainForm_->ShowCentred();
    // The handlers that the loop runs are counted from here; Run itself may
    // be called from inside a guarded block.
    const int outside = std::exchange(handlersRunning, 0);
    running_ = true;
    QApplication::exec();
    running_ = false;
    handlersRunning = outside;
}

void TApplication::Terminate() {
    terminated_ = true;
    input_->Discard();
    if (waiting_) waiting_->quit();
    if (running_) QApplication::exit(0);
}

void TApplication::RunInBackground(const std::function<void(const std::atomic<bool>& stop)>& work) {
    if (terminated_) throw EAbort();
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::exception_ptr failure;
    QEventLoop loop;
    bool givenUp = true;
    {
        std::thread worker([&] {
            try {
                work(stop);
            } catch (...) {
                failure = std::current_exception();
            }
            finished = true;
            // Posted by name: the call is carried by Qt alone, with nothing
            // of ours written on this thread and read on the other.
            QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        });
        input_->Begin();
        QEventLoop* const outer = std::exchange(waiting_, &loop);
        // However the wait ends, the worker is gone before its variables
        // are, and the input held meanwhile is let go.
        const auto wait = qScopeGuard([&] {
            waiting_ = outer;
            if (givenUp) stop = true;
            worker.join();
            input_->End();
        });
        // The loop ends when the worker is done, when Terminate ends it, or
        // when the application quits its loops some other way (it is then
        // ending too).
        loop.exec();
        givenUp = terminated_ || !finished;
    }
    if (givenUp) throw EAbort();
    if (failure) std::rethrow_exception(failure);
}

void TApplication::ShowException(const Exception& error) { ShowErrorMessage(error.Message()); }

void TApplication::FormDestroyed(TForm* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::HandleEvent(const std::function<void()>& handler) {
    auto show = [](const Exception& error) {
        if (Application)
            Application->ShowException(error);
        else
            ShowErrorMessage(error.Message());
    };
    ++handlersRunning;
    const auto returned = qScopeGuard([] {
        // Input held back while the handler waited comes in turn now.
        if (--handlersRunning == 0 && Application) Application->Input().DeliverLater();
    });
    try {
        handler();
    } catch (const EAbort&) {
        // The work was given up; there is nothing to tell.
    } catch (const Exception& error) {
        show(error);
    } catch (const std::bad_alloc&) {
        show(Exception("Out of memory."));
    } catch (const std::exception& error) {
        show(Exception(error.what()));
    } catch (...) {
        show(Exception(""));
    }
}

bool TApplication::InHandler() { return handlersRunning > 0; }
