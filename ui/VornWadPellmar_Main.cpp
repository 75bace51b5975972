/*
 * Builds the tool's window and routes every way of choosing a file into the shared workflow. The
 * constructor lays out the group box, label, speed button and status bar, wires the popup item and
 * both dialogs to the member handlers, and leaves setup to FormCreate. FormCreate points the
 * dialogs at the executable's folder and processes a command-line argument at once. Button, popup
 * item, F3 and drop all end in ProcessFile, which hands the single Wad record and this window, as
 * its TWadView, to wad::ProcessFile. The view overrides turn the workflow's effects into font
 * colours, label text, the second status panel and a beep.
 */
#include "VornWadPellmar_Main.h"

#include <algorithm>
#include <vector>

#include "Application.h"

namespace {

using gui::TColor;

const int kClientWidth = 467;  // the client width the controls are laid out in
const char* const kCredit = " Vorn Wad Tools - free to share";

// Minimum and maximum height are both 100, so the window only stretches sideways; the
// right-anchored group box follows the width.
const gui::TFormParams kForm{
    .Caption = "Vorn Wad to Pellmar Compatibility Tool v2.0",
    .Width = 475,
    .Height = 100,
    .Constraints = {.MinWidth = 475, .MinHeight = 100, .MaxHeight = 100},
    .FontName = "MS Sans Serif",
    .FontSize = 8,
    .IconName = "MAINICON",
};

}  // namespace

TVornWadPellmarMain::TVornWadPellmarMain() : gui::TForm(kForm) {
    InFileG.Create(Handle(), {.Bounds = {40, 8, 418, 33},
                              .Caption = "Input Wad File",
                              .Anchors = gui::akLeft | gui::akTop | gui::akRight,
                              .ParentClientWidth = kClientWidth,
                              .Color = TColor::clMenu,
                              .FontColor = TColor::clGrayText});
    InFileT.Create(InFileG.Handle(),
                   {.Left = 16, .Top = 16, .Caption = "None", .Color = TColor::clMenu, .FontColor = TColor::clGrayText});
    LoadFileSB.Create(Handle(), {.Bounds = {8, 13, 28, 28},
                                 .Hint = "Load, Fix and Save Wad File",
                                 .Glyph = "LOADFILESB_GLYPH",
                                 .NumGlyphs = 4,
                                 .Flat = true});
    // Panel 0 holds the credit and panel 1 the status text, the one SetStatusLine writes.
    StatusBar.Create(Handle(), {.Height = 21, .Panels = {{170, kCredit}, {50, "  Select file or right click to start"}}});

    MenuItem01.Caption = "&Load, Fix and Save Wad File";
    // Tag 1 is the value MenuItemClick checks before opening the dialog.
    MenuItem01.Tag = 1;
    MenuItem01.ShortCut = VK_F3;
    PopupMenu.Add(MenuItem01);
    SetPopupMenu(&PopupMenu);

    LoadFileSB.OnClick = [this] { LoadDialog(); };
    MenuItem01.OnClick = [this](gui::TMenuItem& sender) { MenuItemClick(sender); };
    PopupMenu.OnPopup = [this] { PopupMenuPopup(); };
    OpenDialog.OnFolderChange = [this] { FolderChange(); };
    SaveDialog.OnFolderChange = [this] { FolderChange(); };
    OnCreate = [this] { FormCreate(); };
    OnClose = [this] { FormClose(); };
}

void TVornWadPellmarMain::FormCreate() {
    DragAcceptFiles(Handle(), TRUE);
    std::string executable = gui::Application.ParamStr(0);
    // With no separator, npos + 1 wraps to 0 and the folder is empty; "C:\Tools\x.exe" gives
    // "C:\Tools\".
    std::string folder = executable.substr(0, executable.find_last_of("\\:") + 1);  // separator kept
    OpenDialog.InitialDir = folder;
    OpenDialog.Filter = "Wad files (*.wad)|*.WAD";
    SaveDialog.InitialDir = folder;
    SaveDialog.Filter = OpenDialog.Filter;
    wad::ResetWad(Wad);
    // A file named as the first argument is loaded, fixed and saved without any click.
    if (gui::Application.ParamCount() >= 1) ProcessFile(gui::Application.ParamStr(1));
}

void TVornWadPellmarMain::FormClose() { wad::ReleaseWad(Wad); }

void TVornWadPellmarMain::LoadDialog() {
    if (OpenDialog.Execute(Handle())) ProcessFile(OpenDialog.FileName);
}

void TVornWadPellmarMain::MenuItemClick(gui::TMenuItem& sender) {
    if (sender.Tag == 1) LoadDialog();
}

// Opening the popup empties the status line left by the previous run.
void TVornWadPellmarMain::PopupMenuPopup() { ShowStatus(wad::TStatusCode::stClear); }

// The dialog made the folder the user moved to the current directory.
void TVornWadPellmarMain::FolderChange() {
    // Called with no buffer, the size returned counts the terminating null.
    std::string folder(GetCurrentDirectoryA(0, nullptr), '\0');
    // Filled, the call returns the length without the null, so the resize drops it; "C:\W" needs 5
    // and returns 4.
    folder.resize(GetCurrentDirectoryA(static_cast<DWORD>(folder.size()), folder.data()));
    OpenDialog.InitialDir = folder;
    SaveDialog.InitialDir = folder;
}

// The drop handle is released on every way out, before a failure of
// ProcessFile reaches the error box. A name too long for the usual buffer is
// read whole: cut short, it could name another file, which would be rewritten.
void TVornWadPellmarMain::WMDropFiles(gui::TMessage& message) {
    gui::TDropHandle drop(reinterpret_cast<HDROP>(message.WParam));
    UINT length = DragQueryFileA(drop.get(), 0, nullptr, 0);
    // A 300-character name gets 302 bytes; the last byte is never handed to the call, so the name
    // always ends in a null.
    std::vector<char> name(std::max<std::size_t>(length + 1u, 260) + 1, '\0');  // 261 for the usual names
    // A zero return means nothing was read, and the message result is left as it was.
    if (DragQueryFileA(drop.get(), 0, name.data(), static_cast<UINT>(name.size() - 1)) != 0) {
        ProcessFile(name.data());
        message.Result = 0;
    }
}

void TVornWadPellmarMain::ProcessFile(const std::string& path) { wad::ProcessFile(Wad, *this, path); }

void TVornWadPellmarMain::ShowStatus(wad::TStatusCode code) { wad::ShowStatus(*this, code); }

void TVornWadPellmarMain::PumpMessages() { gui::Application.ProcessMessages(); }

void TVornWadPellmarMain::SetLook(wad::TLook look) {
    // Dimmed shows the group box and label in grey text, Normal in window text.
    TColor color = look == wad::TLook::Dimmed ? TColor::clGrayText : TColor::clWindowText;
    InFileG.SetFontColor(color);
    InFileT.SetFontColor(color);
}

void TVornWadPellmarMain::SetLabel(const std::string& text) { InFileT.SetCaption(text); }

void TVornWadPellmarMain::SetStatusLine(const std::string& text) { StatusBar.SetPanelText(1, text); }

void TVornWadPellmarMain::AlertSound() { MessageBeep(MB_OK); }
