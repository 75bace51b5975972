// The tool's one window: a file chosen by button, popup command, F3, drop or
// command line goes through ProcessFile, and the window shows the outcome.
#pragma once

#include <string>

#include "Dialogs.h"
#include "Form.h"
#include "KeskWadUnit.h"
#include "Menus.h"
#include "SpeedButton.h"
#include "StatusBar.h"
#include "StdControls.h"
#include "Workflow.h"

class TVornWadPellmarMain : public gui::TForm, private wad::TWadView {
public:
    TVornWadPellmarMain();

    gui::TGroupBox InFileG;
    gui::TLabel InFileT;
    gui::TSpeedButton LoadFileSB;
    gui::TStatusBar StatusBar;
    gui::TPopupMenu PopupMenu;
    gui::TMenuItem MenuItem01;
    gui::TOpenDialog OpenDialog;
    gui::TSaveDialog SaveDialog;

    void FolderChange();
    void FormClose();
    void FormCreate();
    void LoadDialog();
    void MenuItemClick(gui::TMenuItem& sender);
    void PopupMenuPopup();

private:
    wad::TWad Wad;  // the process's only WAD, alive as long as the window

    void ProcessFile(const std::string& path);
    void ShowStatus(wad::TStatusCode code);
    void PumpMessages() override;
    void WMDropFiles(gui::TMessage& message) override;

    // What the workflow does to the window.
    void SetLook(wad::TLook look) override;
    void SetLabel(const std::string& text) override;
    void SetStatusLine(const std::string& text) override;
    void AlertSound() override;
};
