#include "forms/application.h"

#include <algorithm>
#include <new>

#include <QApplication>

#include "forms/dialogs.h"
#include "forms/fonts.h"
#include "forms/form.h"

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv)
    : qt_(std::make_unique<QApplication>(argc, argv))
{
    Application = this;
}

TApplication::~TApplication()
{
    while (!forms_.empty())
        delete forms_.back();  // the form's destructor calls FormDestroyed
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    QApplication::setApplicationDisplayName(QStringLiteral("TileBlock"));
    // Only closing the main form ends the program, not closing the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutes();
}

void TApplication::Adopt(TForm* form)
{
    forms_.push_back(form);
    if (!mainForm_) {
        mainForm_ = form;
        terminated_ = false;
    }
}

void TApplication::RunCreate(TForm* form) { form->DoCreate(); }

void TApplication::Run()
{
    if (!mainForm_)
        return;
    terminated_ = false;
    mainForm_->ShowCentred();
    running_ = true;
    QApplication::exec();
    running_ = false;
}

void TApplication::Terminate()
{
    terminated_ = true;
    if (running_)
        QApplication::exit(0);
}

void TApplication::ShowException(const Exception& error) { ShowErrorMessage(error.Message()); }

void TApplication::FormDestroyed(TForm* form)
{
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

void TApplication::HandleEvent(const std::function<void()>& handler)
{
    auto show = [](const Exception& error) {
        if (Application)
            Application->ShowException(error);
        else
            ShowErrorMessage(error.Message());
    };
    try {
        handler();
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
