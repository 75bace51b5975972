/*
 * Scales 96-dpi design sizes to the screen, falling back to 96 when no DPI is available.
 */
#include "Graphics.h"

namespace gui {

int ScreenDpi() {
    TScreenDc screen(GetDC(nullptr));
    int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    return dpi > 0 ? dpi : 96;
}

int Scale(int pixels) { return MulDiv(pixels, ScreenDpi(), 96); }

// A negative height requests character height: 8 points at 96 dpi gives -11 pixels.
TFont::TFont(const std::string& face, int points)
    : Handle_(CreateFontA(-MulDiv(points, ScreenDpi(), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, face.c_str())) {}

}  // namespace gui
