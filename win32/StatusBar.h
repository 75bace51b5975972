// A status bar docked to the bottom of its parent, with text panels.
#pragma once

#include <string>
#include <vector>

#include "Control.h"

namespace gui {

struct TStatusPanel {
    int Width = 0;  // the last panel reaches the right edge whatever its width
    std::string Text;
};

struct TStatusBarParams {
    int Height = 0;
    std::vector<TStatusPanel> Panels;
};

class TStatusBar : public TControl {
public:
    void Create(HWND parent, const TStatusBarParams& params);
    void SetPanelText(int panel, const std::string& text);

protected:
    void Realigned() override;  // the last panel follows the new width

private:
    std::vector<int> RightEdges_;
};

}  // namespace gui
