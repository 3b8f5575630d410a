// The application object: creates the forms, runs the message loop and shows
// the exceptions that event handlers let out.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/exceptions.h"

class QApplication;
class QEventLoop;
class TForm;
class TInputHold;

class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();  // destroys the forms that are still alive, newest first
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Title for the message boxes, the fonts the forms ask for.
    void Initialize();

    // The caption of the message boxes. It is not Qt's application display
    // name: the window system would add that to every window's title, and
    // the forms' titles are to read exactly as the forms set them.
    std::string Title;

    // Builds a form of class T, stores it in `reference`, then runs its
    // OnCreate. The first form created becomes the main form.
    template <class T>
    void CreateForm(T*& reference) {
        auto* form = new T();
        Adopt(form);
        reference = form;
        RunCreate(form);
    }

    // Shows the main form centred on the desktop and handles messages until
    // the main form is closed.
    void Run();

    // Ends the message loop (the main form was closed), and with it any wait
    // of RunInBackground; input held back and not yet handled is dropped.
    void Terminate();
    bool Terminated() const { return terminated_; }

    TForm* MainForm() const { return mainForm_; }

    // Shows the exception's message in an error box.
    void ShowException(const Exception& error);

    // Called by a form that is being destroyed.
    void FormDestroyed(TForm* form);

    // Runs one event handler. An exception it lets out is shown in a message
    // box and the program goes on, as if the message loop had caught it;
    // EAbort ends the handler silently.
    static void HandleEvent(const std::function<void()>& handler);

    // Whether an event handler of the running message loop has not yet
    // returned.
    static bool InHandler();

    // Runs `work` on a thread of its own and returns when it has finished;
    // what `work` throws is thrown again here. Meanwhile the windows go on
    // painting and the application handles every message but the user's
    // input, which is held back (Input) and handled, in the order it came,
    // after the running event handler has returned. When the main form is
    // closed meanwhile, `stop` turns true, the work is waited for, and EAbort
    // ends the handler. Not to be nested: the caller is the only user of what
    // the work reads until it returns.
    void RunInBackground(const std::function<void(const std::atomic<bool>& stop)>& work);

    TInputHold& Input() { return *input_; }

private:
    void Adopt(TForm* form);
    void RunCreate(TForm* form);

    std::unique_ptr<QApplication> qt_;
    std::unique_ptr<TInputHold> input_;  // goes before the Qt application does
    QEventLoop* waiting_ = nullptr;      // the loop of RunInBackground, while it runs
    std::vector<TForm*> forms_;
    TForm* mainForm_ = nullptr;
    bool running_ = false;
    bool terminated_ = false;
};

// The one application object, set by TApplication's constructor.
extern TApplication* Application;
