/*
 * Puts the program's own controls on top of Qt widgets. TImage draws into an in-memory image
 * through a TCanvas, whose callback schedules a repaint, and paintEvent then copies the image to
 * the screen. Mouse input goes the other way: both kinds of press meet in MouseDown, which
 * translates them and calls OnMouseDown.
 */
#include "forms/controls.h"

#include <algorithm>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "forms/application.h"
#include "forms/fonts.h"

void SetBounds(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
}

QLabel* CreateLabel(QWidget* parent, const QString& caption, int fontHeight, int left, int top, int width, int height) {
    auto* label = new QLabel(caption, parent);
    label->setFont(FormFont(fontHeight));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The hint depends on the font, so it is read only after the font is set.
    const QSize text = label->sizeHint();
    SetBounds(label, left, top, std::max(width, text.width()), std::max(height, text.height()));
    return label;
}

TImage::TImage(QWidget* parent) : QWidget(parent) {
    // The picture covers the whole control, so the controls beneath it need
    // not be painted when only the picture changes.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TCanvas& TImage::Canvas() {
    if (!canvas_) {
        // The canvas holds a reference to picture_, so the image gets its size and background
        // before the canvas is made.
        picture_ = QImage(size(), QImage::Format_RGB32);
        picture_.fill(palette().color(QPalette::Window));
        canvas_ = std::make_unique<TCanvas>(picture_, [this] { update(); });
    }
    return *canvas_;
}

void TImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // With WA_OpaquePaintEvent Qt clears nothing beforehand, and the picture may be absent or
    // smaller than the control, so the exposed area is filled first.
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    if (HasPicture()) painter.drawImage(0, 0, picture_);
}

void TImage::mousePressEvent(QMouseEvent* event) { MouseDown(event, false); }

// A double-click arrives in place of its second press: it is one more press.
void TImage::mouseDoubleClickEvent(QMouseEvent* event) { MouseDown(event, true); }

void TImage::MouseDown(QMouseEvent* event, bool doubleClick) {
    event->accept();
    if (!OnMouseDown) return;
    // A button other than right or middle is reported as left.
    TMouseButton button = TMouseButton::mbLeft;
    if (event->button() == Qt::RightButton)
        button = TMouseButton::mbRight;
    else if (event->button() == Qt::MiddleButton)
        button = TMouseButton::mbMiddle;
    TShiftState shift = 0;
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (keys & Qt::ShiftModifier) shift |= ssShift;
    if (keys & Qt::AltModifier) shift |= ssAlt;
    if (keys & Qt::ControlModifier) shift |= ssCtrl;
    // On a press, buttons() already includes the button that went down: Shift with a left press
    // gives 1 + 8 = 9.
    const Qt::MouseButtons held = event->buttons();
    if (held & Qt::LeftButton) shift |= ssLeft;
    if (held & Qt::RightButton) shift |= ssRight;
    if (held & Qt::MiddleButton) shift |= ssMiddle;
    if (doubleClick) shift |= ssDouble;
    const QPoint at = event->position().toPoint();
    // Going through HandleEvent shows the handler's exceptions in a message box instead of letting
    // them pass into Qt's event delivery.
    TApplication::HandleEvent([&] { OnMouseDown(this, button, shift, at.x(), at.y()); });
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

namespace {

// Gives every line the list's item height, whatever the font would ask for.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(QObject* parent, int height) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        // Only the height is replaced; the width still follows the text.
        hint.setHeight(height_);
        return hint;
    }

private:
    int height_;
};

}  // namespace

TListBox::TListBox(QWidget* parent, int itemHeight) : QListWidget(parent) {
    setUniformItemSizes(true);
    // setItemDelegate does not take ownership; the delegate is freed as a child of the list.
    setItemDelegate(new FixedHeightDelegate(this, itemHeight));
}

void TListBox::Clear() { clear(); }

void TListBox::Add(const std::string& line) { addItem(QString::fromStdString(line)); }

QStringList TListBox::Lines() const {
    QStringList lines;
    for (int i = 0; i < count(); ++i) lines << item(i)->text();
    return lines;
}
