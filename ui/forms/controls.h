// The controls that need more than the plain Qt widgets: the picture with its
// canvas and mouse-down event, the bevelled panel and the list box.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QFrame>
#include <QImage>
#include <QListWidget>

#include "forms/canvas.h"

using TObject = QObject;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Modifier keys and mouse buttons held during a mouse event.
enum TShiftFlag : std::uint8_t {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64
};
using TShiftState = std::uint8_t;

using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;

class QLabel;

// Places a control at its stored position and size within its parent.
void SetBounds(QWidget* control, int left, int top, int width, int height);

// A label in the windows' face at a stored font height, placed at its stored
// position. It sizes itself to its text: larger than stored if the text needs
// it, so that nothing is cut off.
QLabel* CreateLabel(QWidget* parent, const QString& caption, int fontHeight, int left, int top, int width, int height);

// A picture that keeps what was drawn on it and shows it.
class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);

    // The canvas of the picture. The first use gives the picture the image's
    // size at that moment; it keeps that size and its pixels from then on.
    TCanvas& Canvas();
    bool HasPicture() const { return !picture_.isNull(); }
    const QImage& Picture() const { return picture_; }

    // Every press of a mouse button on the picture, the second press of a
    // double-click included.
    TMouseEvent OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void MouseDown(QMouseEvent* event, bool doubleClick);

    QImage picture_;
    std::unique_ptr<TCanvas> canvas_;
};

// A panel with a one-pixel raised bevel; its client area lies inside the bevel.
class TPanel : public QFrame {
public:
    explicit TPanel(QWidget* parent);
};

// A list of text lines with a fixed item height.
class TListBox : public QListWidget {
public:
    TListBox(QWidget* parent, int itemHeight);
    void Clear();
    void Add(const std::string& line);
    QStringList Lines() const;
};
