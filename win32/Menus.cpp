/*
 * Turns caller-owned items into a Win32 popup menu and sends both menu commands and key shortcuts
 * to their click events. Add gives each item the command id of its 1-based position, Command maps
 * a WM_COMMAND id back to that item, and FindShortCut matches plain key-downs. Popup and
 * RunShortCut both call OnPopup first, so items can be updated before either path clicks one.
 */
#include "Menus.h"

#include "WadError.h"

namespace gui {

TPopupMenu::TPopupMenu() : Menu_(CreatePopupMenu()) {
    if (!Menu_) wad::Fail(wad::TFailure::OutOfMemory);
}

void TPopupMenu::Add(TMenuItem& item) {
    Items_.push_back(&item);
    std::string text = item.Caption;
    if (item.ShortCut != 0) {
        // The tab puts the shortcut text in the menu's right-aligned column.
        text += '\t';
        text += ShortCutText(item.ShortCut);
    }
    // After push_back, the size is the new item's id: the first item gets 1, and Command rejects
    // 0.
    AppendMenuA(Menu_.get(), MF_STRING, Items_.size(), text.c_str());
}

void TPopupMenu::Popup(HWND owner, POINT screen) {
    if (OnPopup) OnPopup();
    TrackPopupMenu(Menu_.get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
}

bool TPopupMenu::Command(UINT id) {
    if (id == 0 || id > Items_.size()) return false;
    Items_[id - 1]->Click();
    return true;
}

TMenuItem* TPopupMenu::FindShortCut(const MSG& message) const {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return nullptr;
    for (int modifier : {VK_CONTROL, VK_SHIFT, VK_MENU})
        if (GetKeyState(modifier) < 0) return nullptr;
    for (TMenuItem* item : Items_)
        if (item->ShortCut != 0 && item->ShortCut == message.wParam) return item;
    return nullptr;
}

void TPopupMenu::RunShortCut(TMenuItem& item) {
    if (OnPopup) OnPopup();
    item.Click();
}

std::string ShortCutText(UINT key) {
    if (key >= VK_F1 && key <= VK_F24) {
        std::string text(1, 'F');
        // VK_F1 to VK_F24 are consecutive codes, so VK_F5 gives 5 and the text "F5".
        text += std::to_string(key - VK_F1 + 1);
        return text;
    }
    char name[64] = {};
    // GetKeyNameTextA reads the scan code from bits 16 to 23, so the mapped scan code is shifted
    // there.
    GetKeyNameTextA(static_cast<LONG>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC) << 16), name, sizeof name);
    return name;
}

}  // namespace gui
