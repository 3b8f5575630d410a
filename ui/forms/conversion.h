// Text to number conversion for the number boxes.
#pragma once

#include <QString>

// Optional surrounding blanks, an optional sign and decimal digits that fit a
// 32-bit signed integer. Anything else raises EConvertError naming the text.
int StrToInt(const QString& text);
