// Holds back the user's input while an event handler waits for work on
// another thread, and hands it on afterwards, oldest first, as if it had
// waited in the message queue behind that handler.
#pragma once

#include <deque>
#include <memory>

#include <QObject>
#include <QPointF>
#include <QPointer>

class QEvent;

class TInputHold : public QObject {
public:
    // Watches every event of the application from now on.
    TInputHold();
    ~TInputHold() override;
    TInputHold(const TInputHold&) = delete;
    TInputHold& operator=(const TInputHold&) = delete;

    // Between Begin and End every press, release and double-click of a mouse
    // button, every move with a button held, wheel turn, key press and
    // release, shortcut, context-menu request and input-method event is kept
    // instead of delivered. Painting, timers, resizing, the window system's
    // close and whatever work posts to the user-interface thread go on.
    // Begin and End nest; the last End asks for the kept input to be handed
    // on (DeliverLater).
    void Begin();
    void End();
    bool Holding() const { return holds_ > 0; }

    // How many events are kept and not yet handed on.
    int KeptCount() const { return static_cast<int>(kept_.size()); }

    // Hands on what was kept, in the order it came, once the message loop
    // gets to it and no event handler is running and nothing is held; the
    // application asks again when the outermost handler returns. Until
    // everything has been handed on, new input is kept behind it, so the
    // order stays the order of the user's actions. A handed-on event that
    // leads to another wait leaves the rest kept, still ahead of any newer
    // input. Input to a modal box always goes through: the windows that kept
    // input is for take none while the box is up.
    void DeliverLater();

    // Forgets what was kept (the program is ending).
    void Discard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct KeptEvent {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;  // a copy; spontaneous when the original was
        // Where a mouse or wheel event happened. The copy may share its point
        // with the pointing device, and then shows where the pointer is now.
        QPointF position, scenePosition, globalPosition;
    };

    static void Hand(KeptEvent& kept);

    bool Keeps(QObject* receiver) const;
    void Deliver();

    std::deque<KeptEvent> kept_;
    int holds_ = 0;
    bool delivering_ = false;
    bool deliveryPosted_ = false;
};
