/*
 * Carries out one run from path to status line: an extension check, then LoadWad, ReorganizeWad
 * and SaveWad. ShowStatus reports each outcome by setting the text, beeping on the three failure
 * codes and pumping messages.
 */
#include "Workflow.h"

#include <utility>

#include "Reorganizer.h"

namespace wad {

const char* StatusText(TStatusCode code) {
    switch (code) {
        case TStatusCode::stClear: return "";
        case TStatusCode::stInvalidFile: return " Invalid file or incorrect Extension";
        case TStatusCode::stLoadError: return " I/O Error: File not Loaded.";
        case TStatusCode::stSaveError: return " I/O Error: File not Saved.";
        case TStatusCode::stFixedAndSaved: return " Wad Loaded, Fixed & Saved Successfully";
    }
    // Reached only for a value outside the five named codes.
    return "";
}

bool StatusAlerts(TStatusCode code) {
    return code == TStatusCode::stInvalidFile || code == TStatusCode::stLoadError ||
           code == TStatusCode::stSaveError;
}

bool HasWadExtension(const std::string& path) {
    // Shorter paths are compared whole, so "wad" never matches, while "X.WAD" folds to ".wad".
    std::string tail = path.size() < 4 ? path : path.substr(path.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return tail == ".wad";
}

void ShowStatus(TWadView& view, TStatusCode code) {
    view.SetStatusLine(StatusText(code));
    if (StatusAlerts(code)) view.AlertSound();
    view.PumpMessages();
}

void ProcessFile(TWad& wad, TWadView& view, std::string path) { ProcessFile(wad, view, std::move(path), {}); }

void ProcessFile(TWad& wad, TWadView& view, std::string path, TProcessOptions options) {
    if (!HasWadExtension(path)) {
        view.SetLook(TLook::Dimmed);
        view.SetLabel("Invalid File");
        // A rejected path also drops the record of any earlier file.
        ReleaseWad(wad);
        ShowStatus(view, TStatusCode::stInvalidFile);
        return;
    }
    ShowStatus(view, TStatusCode::stClear);
    view.SetLook(TLook::Normal);
    view.SetLabel(path);
    if (!LoadWad(wad, path)) {
        ShowStatus(view, TStatusCode::stLoadError);
        return;
    }
    if (options.OnLoaded) options.OnLoaded(wad);
    ReorganizeWad(wad);
    if (options.DryRun) return;
    // With no output path the fixed file goes over the input.
    const bool saved = SaveWad(wad, options.OutputPath.value_or(path));
    ShowStatus(view, saved ? TStatusCode::stFixedAndSaved : TStatusCode::stSaveError);
}

}  // namespace wad
