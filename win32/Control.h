// The base of every child control: owns its window, keeps its design bounds
// for anchoring, its colours, and receives back the notifications its parent
// gets about it (message reflection).
#pragma once

#include <string>

#include "Graphics.h"

namespace gui {

struct TBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;  // at 96 dots per inch
};

enum TAnchor : unsigned { akLeft = 1, akTop = 2, akRight = 4 };
enum class TAlign { alNone, alBottom };

// What the window procedures hand to handlers; Result starts at 0.
struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result = 0;
};

class TControl {
public:
    TControl() = default;
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    HWND Handle() const { return Handle_.get(); }
    std::string Caption() const;
    virtual void SetCaption(const std::string& caption);
    void SetFontColor(TColor color);
    void SetColor(TColor color);

    // The control object behind a window of ours, or null.
    static TControl* FromHandle(HWND window);

    // Sends a child's notification back to the child's own control; false
    // when the window is not one of ours or the control ignores it.
    static bool Reflect(TMessage& message);

    // Applies anchors and alignment to the direct children of `parent`.
    static void RealignChildren(HWND parent);

protected:
    struct TCreateParams {
        const char* ClassName = nullptr;
        DWORD Style = 0;
        DWORD ExStyle = 0;
        HWND Parent = nullptr;
        TBounds Bounds = {};
        std::string Caption = {};
        unsigned Anchors = akLeft | akTop;
        TAlign Align = TAlign::alNone;
        int DesignClientWidth = 0;  // the parent's client width the bounds were laid out in
    };
    void CreateHandle(const TCreateParams& params);

    // The control's own messages; true when handled.
    virtual bool WndProc(TMessage&) { return false; }
    // Notifications its parent received about it; true when handled.
    virtual bool Notification(TMessage& message);
    // Called after the parent's size changed the control's bounds.
    virtual void Realigned() {}
    // Sets the control's text and background colours; the brush paints the background.
    HBRUSH ApplyColors(HDC dc);

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);
    void Realign(int clientWidth, int clientHeight);
    void Unhook() noexcept;

    TWindowHandle Handle_;
    TBounds Design_;
    unsigned Anchors_ = akLeft | akTop;
    TAlign Align_ = TAlign::alNone;
    int RightMargin_ = 0;
    TColor FontColor_ = TColor::clWindowText;
    TColor Color_ = TColor::clBtnFace;
    TBrushHandle Brush_;
    bool CustomColors_ = false;
};

}  // namespace gui
