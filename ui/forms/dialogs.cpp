/*
 * Both message functions go through ShowBox, which hands the text to the sink if one is set and
 * otherwise runs a modal box until it is closed. The sink is shared by both and stays until
 * SetMessageSink replaces it.
 */
#include "forms/dialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "forms/application.h"

namespace {

MessageSink& Sink() {
    static MessageSink sink;
    return sink;
}

// The box takes its final size only when it is shown, so it centres itself then.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->geometry().center());
            // move places the frame's corner, not the client area's, hence frameGeometry rather
            // than geometry.
            move(frame.topLeft());
        }
    }
};

void ShowBox(const std::string& text, QMessageBox::Icon icon) {
    if (Sink()) {
        Sink()(text);
        return;
    }
    // Without an Application object the caption is left empty.
    const QString title = Application ? QString::fromStdString(Application->Title) : QString();
    CentredMessageBox box(icon, title, QString::fromStdString(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

void ShowMessage(const std::string& text) { ShowBox(text, QMessageBox::NoIcon); }

void ShowErrorMessage(const std::string& text) { ShowBox(text, QMessageBox::Critical); }

void SetMessageSink(MessageSink sink) { Sink() = std::move(sink); }
