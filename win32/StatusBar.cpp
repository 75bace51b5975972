#include "StatusBar.h"

namespace gui {

void TStatusBar::Create(HWND parent, const TStatusBarParams& params) {
    // We place it ourselves (no size grip): docked at the bottom, full width.
    CreateHandle({.ClassName = STATUSCLASSNAMEA,
                  .Style = CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                  .Parent = parent,
                  .Bounds = {0, 0, 0, params.Height},
                  .Align = TAlign::alBottom});
    int right = 0;
    for (const TStatusPanel& panel : params.Panels) {
        right += Scale(panel.Width);
        RightEdges_.push_back(right);
    }
    if (!RightEdges_.empty()) RightEdges_.back() = -1;
    RealignChildren(parent);
    for (std::size_t i = 0; i < params.Panels.size(); ++i) SetPanelText(static_cast<int>(i), params.Panels[i].Text);
}

// Some status bars keep the old bounds when the parts are set unchanged, so
// the last panel's right edge is given explicitly.
void TStatusBar::Realigned() {
    RECT client{};
    GetClientRect(Handle(), &client);
    std::vector<int> edges = RightEdges_;
    if (!edges.empty()) edges.back() = client.right;
    SendMessageA(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void TStatusBar::SetPanelText(int panel, const std::string& text) {
    SendMessageA(Handle(), SB_SETTEXTA, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace gui
