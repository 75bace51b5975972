// A group box and a label, both with switchable colours.
#pragma once

#include "Control.h"

namespace gui {

struct TGroupBoxParams {
    TBounds Bounds;
    std::string Caption;
    unsigned Anchors = akLeft | akTop;
    int ParentClientWidth = 0;  // what the right anchor keeps its distance from
    TColor Color = TColor::clBtnFace;
    TColor FontColor = TColor::clWindowText;
};

class TGroupBox : public TControl {
public:
    void Create(HWND parent, const TGroupBoxParams& params);

protected:
    bool WndProc(TMessage& message) override;

private:
    void Paint();
};

struct TLabelParams {
    int Left = 0, Top = 0;
    std::string Caption;
    TColor Color = TColor::clBtnFace;
    TColor FontColor = TColor::clWindowText;
};

// Sizes itself to its text; shows "&" as it is.
class TLabel : public TControl {
public:
    void Create(HWND parent, const TLabelParams& params);
    void SetCaption(const std::string& caption) override;

private:
    void AutoSize();
};

}  // namespace gui
