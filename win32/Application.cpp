/*
 * Implements the global application object. It sets up common controls and keeps a list of forms,
 * where the first form added is the main form. A blocking loop and a non-blocking drain both offer
 * key messages to the form's shortcuts before translating and dispatching them. It also shows the
 * error box and gives access to the command line, preferring parameters from SetParams over the
 * process arguments.
 */
#include "Application.h"

#include <cstdlib>

namespace gui {

TApplication Application;

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::Initialize() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
    if (!MainForm_) MainForm_ = form.get();
    Forms_.push_back(std::move(form));
}

void TApplication::Run() {
    if (MainForm_) MainForm_->Show(SW_SHOWDEFAULT);  // the show state the process was started with
    MSG message;
    while (!Terminated_ && GetMessageA(&message, nullptr, 0, 0) > 0) HandleMessage(message);
    // The main form pointer is cleared before the list that owns the form is emptied.
    MainForm_ = nullptr;
    Forms_.clear();
}

void TApplication::ProcessMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is consumed here, so only the flag can tell Run's loop to stop afterwards.
        if (message.message == WM_QUIT) {
            Terminated_ = true;
            return;
        }
        HandleMessage(message);
    }
}

void TApplication::Terminate() {
    Terminated_ = true;
    // Posts a quit message so that a GetMessageA wait in Run wakes up and returns 0.
    PostQuitMessage(0);
}

void TApplication::HandleMessage(MSG& message) {
    // A key handled as a shortcut is never translated, so no character message follows it.
    if (IsShortCut(message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

// Keys pressed in one of our forms or its controls go to that form's shortcuts first.
bool TApplication::IsShortCut(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    TForm* form = TForm::FromHandle(GetAncestor(message.hwnd, GA_ROOT));
    return form && form->IsShortCut(message);
}

void TApplication::ShowException(const std::string& message) {
    MessageBoxA(GetActiveWindow(), wad::ErrorReportText(message).c_str(), Title.c_str(), MB_ICONSTOP | MB_OK);
}

int TApplication::ParamCount() const {
    // Params_ holds argument 0 too, so {"app", "a.wad"} gives a count of 1.
    if (!Params_.empty()) return static_cast<int>(Params_.size()) - 1;
    return __argc > 0 ? __argc - 1 : 0;
}

std::string TApplication::ParamStr(int index) const {
    if (index == 0 && Params_.empty()) {
        char path[MAX_PATH + 1] = {};
        // The buffer has one byte more than the length passed, so a truncated path still ends in
        // zero.
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        return path;
    }
    if (index < 0 || index > ParamCount()) return {};
    if (!Params_.empty()) return Params_[static_cast<std::size_t>(index)];
    return __argv[index];
}

void TApplication::SetParams(std::vector<std::string> params) { Params_ = std::move(params); }

}  // namespace gui
