// The base of a top-level window: one window procedure that finds the form
// object and calls small handlers; size constraints, the popup menu on the
// context-menu request, create and close events, and the drop-files message.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Control.h"
#include "Menus.h"

namespace gui {

struct TSizeConstraints {
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;  // 0: no limit
};

struct TFormParams {
    std::string Caption;
    int Width = 0, Height = 0;  // outer size at 96 dots per inch
    TSizeConstraints Constraints;
    std::string FontName;
    int FontSize = 8;            // points
    const char* IconName = nullptr;  // an icon resource of the executable
};

class TForm {
public:
    explicit TForm(const TFormParams& params);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    HWND Handle() const { return Handle_.get(); }
    void Show(int showCommand);

    std::function<void()> OnCreate;
    std::function<void()> OnClose;
    // The menu shown on the context-menu request; it stays the caller's.
    void SetPopupMenu(TPopupMenu* menu) { PopupMenu_ = menu; }

    // Raises OnCreate once the form is fully constructed.
    void DoCreate();
    // Runs the popup menu's shortcut for a key message; true when it was one.
    bool IsShortCut(const MSG& message);

    // The form behind a top-level window of ours, or null.
    static TForm* FromHandle(HWND window);

protected:
    // WM_DROPFILES; the message's result starts at 0.
    virtual void WMDropFiles(TMessage&) {}

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    bool WndProc(TMessage& message);
    void ApplyConstraints(MINMAXINFO& info) const;
    bool ContextMenu(const TMessage& message);
    void Close();
    void LoadIcons(const char* name);

    TPopupMenu* PopupMenu_ = nullptr;
    TFont Font_;
    TSizeConstraints Constraints_;
    TIconHandle BigIcon_, SmallIcon_;
    TWindowHandle Handle_;
};

// Constructs a form and raises its create event, as the application does.
template <class TDerived>
std::unique_ptr<TDerived> NewForm() {
    auto form = std::make_unique<TDerived>();
    form->DoCreate();
    return form;
}

}  // namespace gui
