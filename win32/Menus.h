// A popup menu of items with caption, tag, shortcut and click event, and the
// shortcut dispatch that runs the menu's open event before the item's click.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Handles.h"

namespace gui {

struct TMenuItem {
    std::string Caption;  // "&" marks the access key
    int Tag = 0;
    UINT ShortCut = 0;    // a virtual key pressed without Ctrl, Shift or Alt; 0: none
    std::function<void(TMenuItem& sender)> OnClick;

    void Click() {
        if (OnClick) OnClick(*this);
    }
};

class TPopupMenu {
public:
    TPopupMenu();

    // The item stays owned by the caller and must outlive the menu.
    void Add(TMenuItem& item);

    std::function<void()> OnPopup;

    // Raises OnPopup, then shows the menu at a screen point until the user
    // chooses an item (posted to `owner` as WM_COMMAND) or dismisses it.
    void Popup(HWND owner, POINT screen);

    // A WM_COMMAND of a menu item; false when the id is not one of ours.
    bool Command(UINT id);

    // The item whose shortcut a key message is, or null.
    TMenuItem* FindShortCut(const MSG& message) const;
    void RunShortCut(TMenuItem& item);

    HMENU Handle() const { return Menu_.get(); }

private:
    TMenuHandle Menu_;
    std::vector<TMenuItem*> Items_;  // command id n is Items_[n - 1]
};

std::string ShortCutText(UINT key);

}  // namespace gui
