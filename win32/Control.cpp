/*
 * Binds each child control object to its window. Creation scales the design bounds to the screen
 * and records the gap to the parent's right edge. A window property and a subclass procedure then
 * link the window back to the object. The subclass procedure runs each message through
 * Application.Dispatch, realigns child windows on WM_SIZE, and lets reflected child notifications
 * and then the virtual WndProc answer before the default procedure. Parents pass notifications
 * about a control to it through Reflect, and that path is how custom colours are applied.
 */
#include "Control.h"

#include <algorithm>

#include "Application.h"

namespace gui {

namespace {
const char* const kControlProperty = "VornWad.Control";
}

TControl::~TControl() {
    // Detaches the subclass and property while the handle is still held, before Handle_ lets go of
    // it.
    Unhook();
    Handle_.reset();
}

void TControl::CreateHandle(const TCreateParams& params) {
    Design_ = {Scale(params.Bounds.Left), Scale(params.Bounds.Top), Scale(params.Bounds.Width),
               Scale(params.Bounds.Height)};
    Anchors_ = params.Anchors;
    Align_ = params.Align;
    // Kept for right anchoring. For example, at 96 dpi, a parent 400 wide with a control at Left
    // 10 and Width 300 leaves a margin of 90.
    RightMargin_ = Scale(params.DesignClientWidth) - (Design_.Left + Design_.Width);

    HWND window = CreateWindowExA(params.ExStyle, params.ClassName, params.Caption.c_str(),
                                  params.Style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, Design_.Left,
                                  Design_.Top, Design_.Width, Design_.Height, params.Parent, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    // Creating a window fails only when the system runs out of resources.
    if (!window) wad::Fail(wad::TFailure::OutOfMemory);
    Handle_.reset(window);
    // The property lets FromHandle find this object, and the subclass passes it as self to
    // SubclassProc.
    SetPropA(window, kControlProperty, this);
    SetWindowSubclass(window, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));

    // Controls take their parent's font, like the form's children do.
    if (LRESULT font = SendMessageA(params.Parent, WM_GETFONT, 0, 0))
        SendMessageA(window, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
}

void TControl::Unhook() noexcept {
    if (HWND window = Handle_.get()) {
        RemoveWindowSubclass(window, SubclassProc, 0);
        RemovePropA(window, kControlProperty);
    }
}

std::string TControl::Caption() const {
    // Leaves room for the terminator, then cuts the string to the length GetWindowTextA reports.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(Handle())) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(Handle(), text.data(), static_cast<int>(text.size()))));
    return text;
}

void TControl::SetCaption(const std::string& caption) { SetWindowTextA(Handle(), caption.c_str()); }

void TControl::SetFontColor(TColor color) {
    FontColor_ = color;
    CustomColors_ = true;
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TControl::SetColor(TColor color) {
    Color_ = color;
    CustomColors_ = true;
    // Replacing the brush makes later colour requests paint the new colour.
    Brush_.reset(CreateSolidBrush(ColorRef(color)));
    InvalidateRect(Handle(), nullptr, TRUE);
}

TControl* TControl::FromHandle(HWND window) {
    return window ? static_cast<TControl*>(GetPropA(window, kControlProperty)) : nullptr;
}

bool TControl::Reflect(TMessage& message) {
    HWND child = nullptr;
    switch (message.Msg) {
        case WM_COMMAND:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            child = reinterpret_cast<HWND>(message.LParam);
            break;
        case WM_NOTIFY:
            // For WM_NOTIFY, the sender is found in the header that lParam points to.
            child = reinterpret_cast<const NMHDR*>(message.LParam)->hwndFrom;
            break;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
            // Menu items have no child window, so they are not reflected.
            if (item->CtlType != ODT_MENU) child = item->hwndItem;
            break;
        }
        default:
            return false;
    }
    TControl* control = FromHandle(child);
    // A sender that is not ours has no control, so the parent keeps the message.
    return control && control->Notification(message);
}

bool TControl::Notification(TMessage& message) {
    // Only colour requests are answered, and only after SetColor or SetFontColor; otherwise the
    // system colours stay.
    if ((message.Msg != WM_CTLCOLORSTATIC && message.Msg != WM_CTLCOLORBTN) || !CustomColors_) return false;
    message.Result = reinterpret_cast<LRESULT>(ApplyColors(reinterpret_cast<HDC>(message.WParam)));
    return true;
}

HBRUSH TControl::ApplyColors(HDC dc) {
    SetTextColor(dc, ColorRef(FontColor_));
    SetBkColor(dc, ColorRef(Color_));
    // Created on first use when only the font colour was set.
    if (!Brush_) Brush_.reset(CreateSolidBrush(ColorRef(Color_)));
    return Brush_.get();
}

void TControl::RealignChildren(HWND parent) {
    RECT client{};
    GetClientRect(parent, &client);
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (TControl* control = FromHandle(child)) control->Realign(client.right, client.bottom);
}

void TControl::Realign(int clientWidth, int clientHeight) {
    if (Align_ == TAlign::alBottom) {
        // Pinned to the bottom at full width. For example, a client of 500x300 and Height 20 put
        // the control at y 280 with width 500.
        MoveWindow(Handle(), 0, clientHeight - Design_.Height, clientWidth, Design_.Height, TRUE);
    } else if (Anchors_ & akRight) {
        // Stretches with the parent. For example, client width 600, Left 10 and margin 90 give
        // 500; a narrower client never yields a negative width.
        int width = std::max(0, clientWidth - Design_.Left - RightMargin_);
        SetWindowPos(Handle(), nullptr, 0, 0, width, Design_.Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Realigned();
}

LRESULT CALLBACK TControl::SubclassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self) {
    auto* control = reinterpret_cast<TControl*>(self);
    // The window is being destroyed: unhook, and release the handle instead of resetting it.
    if (msg == WM_NCDESTROY) {  // gone with its parent: forget the handle
        control->Unhook();
        control->Handle_.release();
        return DefSubclassProc(window, msg, wParam, lParam);
    }
    TMessage message{msg, wParam, lParam};
    bool handled = true;  // a failed handler answers with the result it had
    Application.Dispatch([&] {
        // Children are realigned before the control's own WndProc sees the new size.
        if (msg == WM_SIZE) RealignChildren(window);
        handled = Reflect(message) || control->WndProc(message);
    });
    // An unhandled message falls through to the default subclass procedure.
    return handled ? message.Result : DefSubclassProc(window, msg, wParam, lParam);
}

}  // namespace gui
