/*
 * Builds a system file-dialog structure from the dialog's settings and runs it through the
 * application's runner, or through the system dialog when none is set. It keeps the chosen path
 * only when the user confirms. A hook forwards folder-change notifications to OnFolderChange
 * inside Application.Dispatch.
 */
#include "Dialogs.h"

#include <algorithm>
#include <vector>

namespace gui {

bool TFileDialog::Execute(HWND owner) {
    std::string filter = Filter + '|';  // the system wants "a\0b\0...\0\0"
    // For example, "Text|*.txt" becomes "Text\0*.txt\0", and c_str supplies the final terminator.
    std::replace(filter.begin(), filter.end(), '|', '\0');
    // The dialog writes the chosen path here; the buffer starts empty, so no file is preselected.
    std::vector<char> file(1024, '\0');

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING | OFN_HIDEREADONLY;
    dialog.lpfnHook = Hook;
    // Lets the static Hook find this object again.
    dialog.lCustData = reinterpret_cast<LPARAM>(this);

    bool confirmed = Application.FileDialogRunner ? Application.FileDialogRunner(Kind_, dialog)
                                                  : RunSystemFileDialog(Kind_, dialog);
    if (confirmed) FileName = file.data();
    return confirmed;
}

UINT_PTR CALLBACK TFileDialog::Hook(HWND, UINT msg, WPARAM, LPARAM lParam) {
    if (msg != WM_NOTIFY) return 0;
    const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
    if (notify->hdr.code != CDN_FOLDERCHANGE || !notify->lpOFN) return 0;
    auto* self = reinterpret_cast<TFileDialog*>(notify->lpOFN->lCustData);
    Application.Dispatch([self] {
        if (self->OnFolderChange) self->OnFolderChange();
    });
    // Returning 0 leaves the dialog to its default handling.
    return 0;
}

bool RunSystemFileDialog(TFileDialogKind kind, OPENFILENAMEA& dialog) {
    return kind == TFileDialogKind::Open ? GetOpenFileNameA(&dialog) != FALSE : GetSaveFileNameA(&dialog) != FALSE;
}

}  // namespace gui
