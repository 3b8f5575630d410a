// The about box, shown by Help > Version.
#pragma once

#include "forms/form.h"

class QLabel;
class QPushButton;

class TForm2 : public TForm {
public:
    TForm2();
    ~TForm2() override;

    QLabel* Label1;       // program name and version
    QLabel* Label2;       // dated notice
    QLabel* Label3;       // author
    QLabel* Label4;       // affiliation
    QPushButton* BitBtn1; // OK: closes the box with the OK result
};

extern TForm2* Form2;
