// Open and save file dialogs: filter, initial folder, a folder-change event
// while shown, and modal show through the application's dialog runner.
#pragma once

#include <functional>
#include <string>

#include "Application.h"

namespace gui {

class TFileDialog {
public:
    explicit TFileDialog(TFileDialogKind kind) : Kind_(kind) {}

    std::string Filter;      // "Description|pattern", pairs separated by "|"
    std::string InitialDir;
    std::string FileName;    // the chosen file after a confirmed Execute
    std::function<void()> OnFolderChange;

    // Shows the dialog modally; true when the user confirmed a file.
    bool Execute(HWND owner);

private:
    static UINT_PTR CALLBACK Hook(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

    TFileDialogKind Kind_;
};

class TOpenDialog : public TFileDialog {
public:
    TOpenDialog() : TFileDialog(TFileDialogKind::Open) {}
};

class TSaveDialog : public TFileDialog {
public:
    TSaveDialog() : TFileDialog(TFileDialogKind::Save) {}
};

// The runner behind TApplication::FileDialogRunner's default.
bool RunSystemFileDialog(TFileDialogKind kind, OPENFILENAMEA& dialog);

}  // namespace gui
