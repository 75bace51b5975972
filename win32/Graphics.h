// Colours, fonts and the DPI scale of the layer.
#pragma once

#include <string>

#include "Handles.h"

namespace gui {

// A system colour, kept by its index so that it follows the user's scheme.
enum class TColor : int {
    clBtnFace = COLOR_BTNFACE,
    clGrayText = COLOR_GRAYTEXT,
    clMenu = COLOR_MENU,
    clWindowText = COLOR_WINDOWTEXT,
};

inline COLORREF ColorRef(TColor color) { return GetSysColor(static_cast<int>(color)); }

// Sizes are given at 96 dots per inch; the screen's setting scales them.
int ScreenDpi();
int Scale(int pixels);

// A font by face and point size; the font mapper picks the system's
// substitute when the face is missing.
class TFont {
public:
    TFont(const std::string& face, int points);
    HFONT Handle() const { return Handle_.get(); }

private:
    TFontHandle Handle_;
};

}  // namespace gui
