#include "forms/form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "forms/application.h"
#include "forms/fonts.h"

TForm::TForm(int clientWidth, int clientHeight, bool hasMenu) : clientWidth_(clientWidth), clientHeight_(clientHeight) {
    setFont(FormFont(-12));
    if (hasMenu) {
        menu_ = new QMenuBar(this);
        menu_->setNativeMenuBar(false);
    }
    client_ = new QWidget(this);
    FitToClient();
}

TForm::~TForm() {
    if (modalLoop_) modalLoop_->quit();
    if (Application) Application->FormDestroyed(this);
}

int TForm::MenuHeight() const { return menu_ ? menu_->sizeHint().height() : 0; }

void TForm::FitToClient() {
    resize(clientWidth_, MenuHeight() + clientHeight_);
    PlaceClient();  // a hidden window gets its resize event only when shown
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceClient();
}

void TForm::PlaceClient() {
    const int menuHeight = MenuHeight();
    if (menu_) menu_->setGeometry(0, 0, width(), menuHeight);
    // Nothing is anchored: the client area grows and shrinks with the window
    // and the controls keep their places in it.
    client_->setGeometry(0, menuHeight, width(), height() - menuHeight);
}

void TForm::DoCreate() {
    FitToClient();  // the menu has its items by now
    if (OnCreate) OnCreate();
}

void TForm::PaintNow() {
    ++paintCount_;
    if (OnPaint) TApplication::HandleEvent(OnPaint);
}

void TForm::Repaint() {
    update();
    PaintNow();
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!watchingExposure_ && windowHandle()) {
        windowHandle()->installEventFilter(this);
        watchingExposure_ = true;
    }
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    // The window system shows or uncovers the window: paint the form before
    // its controls are drawn from the new picture.
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) PaintNow();
    return QWidget::eventFilter(watched, event);
}

void TForm::ShowCentred() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    auto centre = [&] {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    };
    if (screen) centre();
    const QSize before = frameGeometry().size();
    show();
    // The frame's size is known only once the window is on the screen.
    if (screen && frameGeometry().size() != before) centre();
}

void TForm::Close() { close(); }

void TForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (modalLoop_) {
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        modalLoop_->quit();
    }
    if (Application && Application->MainForm() == this) Application->Terminate();
}

int TForm::ShowModal() {
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return modalResult_;
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    if (result != mrNone && modalLoop_) close();
}

void TForm::SetDefaultButton(QPushButton* button) { defaultButton_ = button; }

void TForm::keyPressEvent(QKeyEvent* event) {
    if (defaultButton_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        defaultButton_->isEnabled()) {
        defaultButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
