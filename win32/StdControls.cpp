/*
 * Builds a group box and a label on TControl. The group box does its own erasing and painting:
 * ApplyColors gives the background brush, and the window's font draws the caption. The label
 * resizes itself to its caption when created and each time SetCaption changes it.
 */
#include "StdControls.h"

namespace gui {

void TGroupBox::Create(HWND parent, const TGroupBoxParams& params) {
    CreateHandle({.ClassName = "BUTTON",
                  .Style = BS_GROUPBOX | WS_CLIPCHILDREN,
                  .Parent = parent,
                  .Bounds = params.Bounds,
                  .Caption = params.Caption,
                  .Anchors = params.Anchors,
                  .DesignClientWidth = params.ParentClientWidth});
    SetColor(params.Color);
    SetFontColor(params.FontColor);
}

// Painted here rather than by the system, whose themed box ignores the
// caption colour: background, etched frame, caption.
bool TGroupBox::WndProc(TMessage& message) {
    switch (message.Msg) {
        case WM_ERASEBKGND:
            // A nonzero result marks the background as erased. Paint fills the whole client area
            // anyway, so skipping the erase avoids drawing twice.
            message.Result = 1;
            return true;
        case WM_PAINT:
            Paint();
            return true;
    }
    return false;
}

void TGroupBox::Paint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(Handle(), &paint);
    RECT client{};
    GetClientRect(Handle(), &client);
    FillRect(dc, &client, ApplyColors(dc));

    // The control's font is selected so the caption is measured and drawn in it.
    TSelectObject font(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(Handle(), WM_GETFONT, 0, 0)));
    std::string caption = Caption();
    SIZE extent{};
    GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    RECT frame = client;
    // The frame starts at half the caption height, so the etched line passes through the caption's
    // middle: a 16-pixel caption puts it at 8.
    frame.top = extent.cy / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!caption.empty()) {
        // The caption starts 8 pixels in at 96 dpi, scaled for the screen.
        RECT text{Scale(8), 0, Scale(8) + extent.cx, extent.cy};
        // The opaque text background covers the etched line behind the caption.
        SetBkMode(dc, OPAQUE);
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_NOPREFIX);
    }
    EndPaint(Handle(), &paint);
}

void TLabel::Create(HWND parent, const TLabelParams& params) {
    CreateHandle({.ClassName = "STATIC",
                  .Style = SS_LEFT | SS_NOPREFIX,
                  .Parent = parent,
                  .Bounds = {params.Left, params.Top, 0, 0},
                  .Caption = params.Caption});
    SetColor(params.Color);
    SetFontColor(params.FontColor);
    AutoSize();
}

void TLabel::SetCaption(const std::string& caption) {
    // The text is set first so that AutoSize measures the new caption.
    TControl::SetCaption(caption);
    AutoSize();
}

void TLabel::AutoSize() {
    TWindowDc dc(Handle());
    TSelectObject font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageA(Handle(), WM_GETFONT, 0, 0)));
    std::string text = Caption();
    SIZE extent{};
    GetTextExtentPoint32A(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc.get(), &metrics);
    // The height comes from tmHeight, so an empty caption still gets one line of height while its
    // width is 0.
    SetWindowPos(Handle(), nullptr, 0, 0, extent.cx, metrics.tmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(Handle(), nullptr, TRUE);
}

}  // namespace gui
