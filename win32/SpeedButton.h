// A flat button that shows one image of a multi-image glyph per state and a
// tooltip hint; it draws itself and shows a border only under the mouse.
#pragma once

#include <functional>
#include <string>

#include "Control.h"

namespace gui {

struct TSpeedButtonParams {
    TBounds Bounds;
    std::string Hint;
    const char* Glyph = nullptr;  // bitmap resource: images side by side
    int NumGlyphs = 4;            // up, disabled, pressed, held down
    bool Flat = true;
};

class TSpeedButton : public TControl {
public:
    void Create(HWND parent, const TSpeedButtonParams& params);
    std::function<void()> OnClick;

protected:
    bool WndProc(TMessage& message) override;
    bool Notification(TMessage& message) override;

private:
    enum TGlyphImage { giUp, giDisabled, giPressed, giDown };
    void LoadGlyph(const char* name, int numGlyphs);
    void AddHint(HWND parent, const std::string& hint);
    void Draw(const DRAWITEMSTRUCT& item) const;
    void SetHot(bool hot);

    TImageListHandle Glyph_;
    TWindowHandle Tooltip_;
    std::string Hint_;  // the tooltip reads it from here
    bool Flat_ = true;
    bool Hot_ = false;
};

}  // namespace gui
