#include "forms/dialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

MessageSink& Sink()
{
    static MessageSink sink;
    return sink;
}

// The box takes its final size only when it is shown, so it centres itself then.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->geometry().center());
            move(frame.topLeft());
        }
    }
};

void ShowBox(const std::string& text, QMessageBox::Icon icon)
{
    if (Sink()) {
        Sink()(text);
        return;
    }
    CentredMessageBox box(icon, QApplication::applicationDisplayName(),
                          QString::fromStdString(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

void ShowMessage(const std::string& text) { ShowBox(text, QMessageBox::NoIcon); }

void ShowErrorMessage(const std::string& text) { ShowBox(text, QMessageBox::Critical); }

void SetMessageSink(MessageSink sink) { Sink() = std::move(sink); }
