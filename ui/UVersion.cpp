/*
 * Lays out the about box: four labels and an OK button at stored pixel positions on the form's
 * client widget. A click on the button sets the modal result mrOk, and the destructor keeps the
 * global pointer from dangling.
 */
#include "UVersion.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>

#include "forms/controls.h"

TForm2* Form2 = nullptr;

namespace {

// The box is 469 x 260 with its frame; this is what the frame and the title
// bar leave inside.
constexpr int kClientWidth = 461;
constexpr int kClientHeight = 233;

}  // namespace

TForm2::TForm2() : TForm(kClientWidth, kClientHeight, /*hasMenu=*/false) {
    setWindowTitle(QStringLiteral("TileBlock 2.0"));
    move(192, 107);
    QWidget* client = Client();
    Label1 = CreateLabel(client, tr("TileBlock.exe Version 2.0"), -27, 40, 16, 305, 27);
    Label2 = CreateLabel(client, tr("Copyright (C) 2025"), -24, 96, 56, 210, 24);
    Label3 = CreateLabel(client, tr("TileBlock developers"), -24, 104, 96, 198, 24);
    Label4 = CreateLabel(client, tr("The TileBlock project"), -24, 48, 136, 375, 24);

    BitBtn1 =
        new QPushButton(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), client);
    SetBounds(BitBtn1, 256, 184, 75, 25);
    BitBtn1->setAutoDefault(false);
    SetDefaultButton(BitBtn1);
    BitBtn1->setFocus();
    QObject::connect(BitBtn1, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
}

TForm2::~TForm2() {
    // Form2 is cleared only when it points to this very box, so destroying another instance leaves
    // the pointer as it was.
    if (Form2 == this) Form2 = nullptr;
}
