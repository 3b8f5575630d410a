// The about box, shown by Help > Version.
#pragma once

#include <QCoreApplication>

#include "forms/form.h"

class QLabel;
class QPushButton;

class TForm2 : public TForm {
    // The box's own texts are looked up in the translation under "TForm2".
    Q_DECLARE_TR_FUNCTIONS(TForm2)

public:
    TForm2();
    ~TForm2() override;

    QLabel* Label1;        // program name and version
    QLabel* Label2;        // dated notice
    QLabel* Label3;        // author
    QLabel* Label4;        // affiliation
    QPushButton* BitBtn1;  // OK: closes the box with the OK result
};

extern TForm2* Form2;
