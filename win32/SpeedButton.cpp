/*
 * An owner-drawn button. Create makes a BS_OWNERDRAW BUTTON, can cut a bitmap of side-by-side
 * images into an image list, and can add a tooltip to the parent. The parent passes WM_DRAWITEM
 * and BN_CLICKED on to Notification, which either draws or raises OnClick. WndProc tracks hovering
 * with TrackMouseEvent and repaints on each change. Hot_ and Flat_ together decide whether an
 * unpressed button gets a raised edge.
 */
#include "SpeedButton.h"

namespace gui {

void TSpeedButton::Create(HWND parent, const TSpeedButtonParams& params) {
    Flat_ = params.Flat;
    CreateHandle({.ClassName = "BUTTON", .Style = BS_OWNERDRAW, .Parent = parent, .Bounds = params.Bounds});
    if (params.Glyph) LoadGlyph(params.Glyph, params.NumGlyphs);
    if (!params.Hint.empty()) AddHint(parent, params.Hint);
}

// The colour of the bottom-left pixel is the transparent one.
void TSpeedButton::LoadGlyph(const char* name, int numGlyphs) {
    // The owner frees the loaded bitmap on return. ImageList_AddMasked copies the images it takes.
    TBitmapHandle bitmap(static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP info{};
    // numGlyphs below 1 would divide by zero when the image width is worked out.
    if (!bitmap || !GetObjectA(bitmap.get(), sizeof info, &info) || numGlyphs < 1) return;
    COLORREF transparent = 0;
    {
        // The inner scope deselects the bitmap and deletes the DC before the image list reads the
        // bitmap.
        TMemoryDc dc(CreateCompatibleDC(nullptr));
        TSelectObject selected(dc.get(), bitmap.get());
        transparent = GetPixel(dc.get(), 0, info.bmHeight - 1);
    }
    // Each image is an equal slice: a 64-pixel-wide bitmap with 4 glyphs gives 16-pixel images.
    Glyph_.reset(ImageList_Create(info.bmWidth / numGlyphs, info.bmHeight, ILC_COLOR24 | ILC_MASK, numGlyphs, 0));
    if (Glyph_) ImageList_AddMasked(Glyph_.get(), bitmap.get(), transparent);
}

void TSpeedButton::AddHint(HWND parent, const std::string& hint) {
    Hint_ = hint;
    Tooltip_.reset(CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                                   GetModuleHandleA(nullptr), nullptr));
    if (!Tooltip_) return;
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;  // understood by every version of the control
    // uId is the button's own window. TTF_SUBCLASS lets the tooltip see the mouse messages without
    // relaying.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(Handle());
    // This points into Hint_, which lives as long as the tooltip.
    tool.lpszText = Hint_.data();
    SendMessageA(Tooltip_.get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

bool TSpeedButton::WndProc(TMessage& message) {
    // Tracking is asked for only on entry. WM_MOUSELEAVE ends it and clears Hot_, so the next move
    // asks again.
    if (message.Msg == WM_MOUSEMOVE && !Hot_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
        TrackMouseEvent(&track);
        SetHot(true);
    } else if (message.Msg == WM_MOUSELEAVE) {
        SetHot(false);
    }
    // False lets default processing go on for every message.
    return false;
}

void TSpeedButton::SetHot(bool hot) {
    Hot_ = hot;
    // No erase is needed, because Draw fills the whole face itself.
    InvalidateRect(Handle(), nullptr, FALSE);
}

bool TSpeedButton::Notification(TMessage& message) {
    if (message.Msg == WM_DRAWITEM) {
        Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam));
        message.Result = TRUE;
        return true;
    }
    if (message.Msg == WM_COMMAND && HIWORD(message.WParam) == BN_CLICKED) {
        if (OnClick) OnClick();
        return true;
    }
    return TControl::Notification(message);
}

void TSpeedButton::Draw(const DRAWITEMSTRUCT& item) const {
    RECT bounds = item.rcItem;
    bool pressed = item.itemState & ODS_SELECTED;
    bool disabled = item.itemState & ODS_DISABLED;
    FillRect(item.hDC, &bounds, GetSysColorBrush(COLOR_BTNFACE));
    if (pressed)
        DrawEdge(item.hDC, &bounds, BDR_SUNKENOUTER, BF_RECT);
    else if (Hot_ || !Flat_)
        DrawEdge(item.hDC, &bounds, BDR_RAISEDINNER, BF_RECT);

    // Disabled outranks pressed. With NumGlyphs 1, only giUp exists, so disabled and pressed
    // buttons show no image.
    int image = disabled ? giDisabled : pressed ? giPressed : giUp;
    if (!Glyph_ || image >= ImageList_GetImageCount(Glyph_.get())) return;
    int width = 0, height = 0;
    ImageList_GetIconSize(Glyph_.get(), &width, &height);
    int shift = pressed ? 1 : 0;
    // Centred, plus 1 pixel when pressed: a 23-pixel button with a 16-pixel image draws at x 3, or
    // at x 4 when pressed.
    ImageList_Draw(Glyph_.get(), image, item.hDC, (bounds.right - bounds.left - width) / 2 + shift,
                   (bounds.bottom - bounds.top - height) / 2 + shift, ILD_TRANSPARENT);
}

}  // namespace gui
