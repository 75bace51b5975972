/*
 * Ties form objects to top-level windows of one shared class. The constructor registers the class
 * once and creates the window with the form as creation data. On WM_NCCREATE the form is stored in
 * a window property and given the handle. Later messages are looked up through that property and
 * passed, inside Application.Dispatch, to WndProc, which handles fonts, size limits, resizing, the
 * context menu, menu commands, closing and dropped files, and reflects the rest to child controls.
 * Closing hides the form, and closing the main form also ends the application.
 */
#include "Form.h"

#include "Application.h"

namespace gui {

namespace {
const char* const kFormClass = "VornWadForm";
const char* const kFormProperty = "VornWad.Form";

void RegisterFormClass(WNDPROC procedure) {
    WNDCLASSEXA known{};
    known.cbSize = sizeof known;
    // Once registered, later forms reuse the class and the procedure it was registered with.
    if (GetClassInfoExA(GetModuleHandleA(nullptr), kFormClass, &known)) return;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // A system colour index plus one is how a class background names a system colour.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kFormClass;
    if (!RegisterClassExA(&windowClass)) wad::Fail(wad::TFailure::OutOfMemory);
}
}  // namespace

TForm::TForm(const TFormParams& params)
    : Font_(params.FontName, params.FontSize),
      Constraints_{Scale(params.Constraints.MinWidth), Scale(params.Constraints.MinHeight),
                   Scale(params.Constraints.MaxWidth), Scale(params.Constraints.MaxHeight)} {
    RegisterFormClass(WindowProc);
    // WM_NCCREATE takes ownership of the handle.
    CreateWindowExA(0, kFormClass, params.Caption.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                    CW_USEDEFAULT, Scale(params.Width), Scale(params.Height), nullptr, nullptr,
                    GetModuleHandleA(nullptr), this);
    // Handle_ is set by WindowProc during creation, so it stays empty if creation failed before
    // WM_NCCREATE.
    if (!Handle_) wad::Fail(wad::TFailure::OutOfMemory);
    if (params.IconName) LoadIcons(params.IconName);
}

TForm::~TForm() = default;

void TForm::LoadIcons(const char* name) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // Each icon is loaded at the system's size for its use, big or small.
    BigIcon_.reset(static_cast<HICON>(LoadImageA(instance, name, IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                 GetSystemMetrics(SM_CYICON), 0)));
    SmallIcon_.reset(static_cast<HICON>(LoadImageA(instance, name, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), 0)));
    SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(BigIcon_.get()));
    SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(SmallIcon_.get()));
}

void TForm::Show(int showCommand) {
    ShowWindow(Handle(), showCommand);
    UpdateWindow(Handle());
}

void TForm::DoCreate() {
    Application.Dispatch([this] {
        if (OnCreate) OnCreate();
    });
}

TForm* TForm::FromHandle(HWND window) {
    return window ? static_cast<TForm*>(GetPropA(window, kFormProperty)) : nullptr;
}

bool TForm::IsShortCut(const MSG& message) {
    TMenuItem* item = PopupMenu_ ? PopupMenu_->FindShortCut(message) : nullptr;
    if (!item) return false;
    // Returns true even when the action failed inside Dispatch, so the key is still consumed.
    Application.Dispatch([&] { PopupMenu_->RunShortCut(*item); });
    return true;
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages sent before WM_NCCREATE, such as the first WM_GETMINMAXINFO, find no form and get
    // default handling.
    if (msg == WM_NCCREATE) {
        auto* created = static_cast<TForm*>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetPropA(window, kFormProperty, created);
        created->Handle_.reset(window);
    }
    TForm* form = FromHandle(window);
    if (!form) return DefWindowProcA(window, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        RemovePropA(window, kFormProperty);
        // The window is being destroyed, so the handle is released instead of reset.
        form->Handle_.release();
        return DefWindowProcA(window, msg, wParam, lParam);
    }
    TMessage message{msg, wParam, lParam};
    bool handled = true;  // a failed handler answers with the result it had
    Application.Dispatch([&] { handled = form->WndProc(message); });
    return handled ? message.Result : DefWindowProcA(window, msg, wParam, lParam);
}

bool TForm::WndProc(TMessage& message) {
    switch (message.Msg) {
        case WM_GETFONT:
            message.Result = reinterpret_cast<LRESULT>(Font_.Handle());
            return true;
        case WM_GETMINMAXINFO:
            ApplyConstraints(*reinterpret_cast<MINMAXINFO*>(message.LParam));
            return true;
        case WM_SIZE:
            TControl::RealignChildren(Handle());
            // Returning false lets the default procedure see WM_SIZE too.
            return false;
        case WM_CONTEXTMENU:
            return ContextMenu(message);
        case WM_COMMAND:
            // lParam 0 and a high word of 0 mark a menu command, as opposed to a control
            // notification or an accelerator.
            if (message.LParam == 0 && HIWORD(message.WParam) == 0 && PopupMenu_)
                return PopupMenu_->Command(LOWORD(message.WParam));
            break;
        case WM_CLOSE:
            Close();
            return true;
        case WM_DROPFILES:
            WMDropFiles(message);
            return true;
    }
    // Anything else goes to the control of the child that sent it.
    return TControl::Reflect(message);
}

void TForm::ApplyConstraints(MINMAXINFO& info) const {
    if (Constraints_.MinWidth > 0) info.ptMinTrackSize.x = Constraints_.MinWidth;
    if (Constraints_.MinHeight > 0) info.ptMinTrackSize.y = Constraints_.MinHeight;
    // A maximum width also limits the maximized size, not just dragging.
    if (Constraints_.MaxWidth > 0) info.ptMaxTrackSize.x = info.ptMaxSize.x = Constraints_.MaxWidth;
    if (Constraints_.MaxHeight > 0) info.ptMaxTrackSize.y = info.ptMaxSize.y = Constraints_.MaxHeight;
}

bool TForm::ContextMenu(const TMessage& message) {
    if (!PopupMenu_) return false;
    // Signed casts keep coordinates on monitors left of or above the primary one negative.
    POINT at{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
    if (at.x == -1 && at.y == -1) {  // from the keyboard: the window's top-left corner
        at = {0, 0};
        ClientToScreen(Handle(), &at);
    }
    PopupMenu_->Popup(Handle(), at);
    return true;
}

// Closing the main form ends the application; another form is only hidden.
void TForm::Close() {
    // OnClose runs before hiding, so if it throws, the form stays shown and the application keeps
    // running.
    if (OnClose) OnClose();
    ShowWindow(Handle(), SW_HIDE);
    if (Application.MainForm() == this) Application.Terminate();
}

}  // namespace gui
