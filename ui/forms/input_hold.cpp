#include "forms/input_hold.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include "forms/application.h"

namespace {

bool IsInput(const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
            return true;
        case QEvent::MouseMove:
            // A drag is input; a pointer passing over the window only lights
            // what it passes.
            return static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
        default:
            // Touch and tablet events that no widget takes come back as mouse
            // events, which are kept.
            return false;
    }
}

// The window system's window that an event for `receiver` is meant for, if any.
QWindow* WindowOf(QObject* receiver) {
    if (receiver->isWindowType()) return static_cast<QWindow*>(receiver);
    if (receiver->isWidgetType()) return static_cast<QWidget*>(receiver)->window()->windowHandle();
    return nullptr;
}

bool InModalWindow(QObject* receiver) {
    const QWindow* modal = QGuiApplication::modalWindow();
    for (const QWindow* window = modal ? WindowOf(receiver) : nullptr; window; window = window->transientParent()) {
        if (window == modal) return true;
    }
    return false;
}

}  // namespace

TInputHold::TInputHold() { QCoreApplication::instance()->installEventFilter(this); }

TInputHold::~TInputHold() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void TInputHold::Begin() { ++holds_; }

void TInputHold::End() {
    if (holds_ > 0 && --holds_ == 0) DeliverLater();
}

bool TInputHold::Keeps(QObject* receiver) const {
    if (InModalWindow(receiver)) return false;
    if (Holding()) return true;
    // While kept input waits for its turn, newer input waits behind it; the
    // input that the kept events lead to when handed on goes through.
    return !kept_.empty() && !delivering_;
}

bool TInputHold::eventFilter(QObject* watched, QEvent* event) {
    if (!IsInput(event) || !Keeps(watched)) return false;
    KeptEvent& kept = kept_.emplace_back();
    kept.receiver = watched;
    kept.event.reset(event->clone());
    if (event->isSinglePointEvent()) {
        const auto* pointer = static_cast<const QSinglePointEvent*>(event);
        kept.position = pointer->position();
        kept.scenePosition = pointer->scenePosition();
        kept.globalPosition = pointer->globalPosition();
    }
    // Taken: the widget's parents are not offered it, and the window system
    // is not told that nobody wanted it.
    event->accept();
    if (!Holding()) DeliverLater();
    return true;
}

void TInputHold::DeliverLater() {
    if (kept_.empty() || deliveryPosted_) return;
    deliveryPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            deliveryPosted_ = false;
            Deliver();
        },
        Qt::QueuedConnection);
}

void TInputHold::Deliver() {
    if (delivering_ || Holding() || TApplication::InHandler()) return;
    delivering_ = true;
    while (!kept_.empty()) {
        KeptEvent next = std::move(kept_.front());
        kept_.pop_front();
        if (next.receiver) Hand(next);
    }
    delivering_ = false;
}

void TInputHold::Hand(KeptEvent& kept) {
    // Straight to notify, as the window system hands on its events:
    // sendEvent would mark the event as the program's own, and a click would
    // then not move the focus.
    QCoreApplication* const application = QCoreApplication::instance();
    if (!kept.event->isSinglePointEvent()) {
        application->notify(kept.receiver, kept.event.get());
        return;
    }
    // A new event at the kept place. Making it puts the place back into the
    // device's point, which the copy shares if it shares any; the copy is
    // handed on when it then shows the kept place, and the new event (the
    // program's own, but at the right place) otherwise.
    std::unique_ptr<QSinglePointEvent> remade;
    if (kept.event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<const QWheelEvent*>(kept.event.get());
        remade = std::make_unique<QWheelEvent>(
            kept.position, kept.globalPosition, wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
            wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(), wheel->pointingDevice());
    } else {
        const auto* mouse = static_cast<const QMouseEvent*>(kept.event.get());
        remade = std::make_unique<QMouseEvent>(mouse->type(), kept.position, kept.scenePosition, kept.globalPosition,
                                               mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->source(),
                                               mouse->pointingDevice());
    }
    const auto* copy = static_cast<const QSinglePointEvent*>(kept.event.get());
    remade->setTimestamp(copy->timestamp());
    const bool copyInPlace = copy->position() == kept.position && copy->scenePosition() == kept.scenePosition &&
                             copy->globalPosition() == kept.globalPosition;
    application->notify(kept.receiver, copyInPlace ? kept.event.get() : remade.get());
}

void TInputHold::Discard() { kept_.clear(); }
