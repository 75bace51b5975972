// The one job of the tool: check the path, load, fix, save, and report the
// outcome on a status line. The surroundings are reached only through TWadView.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "KeskWadUnit.h"

namespace wad {

enum class TStatusCode { stClear, stInvalidFile, stLoadError, stSaveError, stFixedAndSaved };

// Exact status-line text (non-empty texts start with one space) and whether
// the alert sound plays.
const char* StatusText(TStatusCode code);
bool StatusAlerts(TStatusCode code);

enum class TLook { Dimmed, Normal };  // clGrayText / clWindowText

// The five effects the workflow has on its surroundings.
class TWadView {
public:
    virtual ~TWadView() = default;
    virtual void SetLook(TLook look) = 0;
    virtual void SetLabel(const std::string& text) = 0;
    virtual void SetStatusLine(const std::string& text) = 0;
    virtual void AlertSound() = 0;
    virtual void PumpMessages() = 0;
};

// The last four characters (fewer: all), A-Z folded, equal to ".wad".
bool HasWadExtension(const std::string& path);

// Runs one file through load, fix and save. Failures other than a refused
// open leave as EWadError, uncaught, with the status line left empty.
// The path is held by value: a run nested in a pump may change the caller's
// string, and this run must go on with the file it was given.
void ProcessFile(TWad& wad, TWadView& view, std::string path);

// What the command-line tool changes about a run; the window never needs it.
struct TProcessOptions {
    std::optional<std::string> OutputPath{};      // where the fixed file goes; none: over the input
    bool DryRun = false;                          // stop after the fix: nothing written, no final status
    std::function<void(const TWad&)> OnLoaded{};  // sees the record between load and fix
};

// The same run with the options applied; the input is checked and loaded
// exactly as above.
void ProcessFile(TWad& wad, TWadView& view, std::string path, TProcessOptions options);

void ShowStatus(TWadView& view, TStatusCode code);

}  // namespace wad
