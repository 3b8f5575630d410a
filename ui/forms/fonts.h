// The fonts of the windows.
#pragma once

#include <QFont>

// The face every text of the windows asks for.
inline constexpr char16_t kFormFace[] = u"ＭＳ Ｐゴシック";

// Maps the face onto the proportional Japanese Gothic font installed here.
void InstallFontSubstitutes();

// The windows' face at a stored font height. The layouts store negative
// heights: the character height in pixels without internal leading, which is
// the em size that Qt calls the pixel size.
QFont FormFont(int storedHeight);
