// A top-level window of the program: an optional menu line and, below it, the
// client area that holds the controls at their stored positions.
#pragma once

#include <functional>

#include <QWidget>

class QEventLoop;
class QMenuBar;
class QPushButton;

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

class TForm : public QWidget {
public:
    // clientWidth x clientHeight is the area below the menu line.
    TForm(int clientWidth, int clientHeight, bool hasMenu);
    ~TForm() override;

    QWidget* Client() const { return client_; }
    QMenuBar* MainMenu() const { return menu_; }

    // Runs once, after the controls exist and before the form is first shown.
    std::function<void()> OnCreate;
    // Runs whenever the form itself is painted: when the window system shows or
    // uncovers it, and inside every Repaint. Updates of single controls (a
    // button lit by the pointer, a blinking caret) do not run it.
    std::function<void()> OnPaint;

    void DoCreate();

    // Invalidates the form and updates it at once: OnPaint has run on return.
    void Repaint();

    // Closes the form; closing the main form ends the application.
    void Close();

    // Shows the form modally and returns once it is closed: mrOk or whatever
    // SetModalResult gave, mrCancel when closed by the window's own command.
    int ShowModal();
    void SetModalResult(int result);

    // The button that Enter presses.
    void SetDefaultButton(QPushButton* button);

    // Shows the form centred on the desktop.
    void ShowCentred();

    // How many times OnPaint has run.
    int PaintCount() const { return paintCount_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintNow();
    void FitToClient();
    void PlaceClient();
    int MenuHeight() const;

    QMenuBar* menu_ = nullptr;
    QWidget* client_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
    QEventLoop* modalLoop_ = nullptr;
    int clientWidth_;
    int clientHeight_;
    int modalResult_ = mrNone;
    int paintCount_ = 0;
    bool watchingExposure_ = false;
};
