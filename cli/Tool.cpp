#include "Tool.h"

#include <filesystem>
#include <new>

#include "ConsoleView.h"
#include "FixReport.h"
#include "KeskWadUnit.h"
#include "Workflow.h"

namespace vornwad {
namespace {

// A dry run ends without a status of its own; this line stands for it.
constexpr const char* DryRunDone = "Wad Loaded & Fixed, nothing written (dry run)";

// The status line as the tool prints it: without its leading space.
std::string Printed(const std::string& statusLine) {
    return statusLine.starts_with(' ') ? statusLine.substr(1) : statusLine;
}

// The command-line form of the standard error report.
void ReportFailure(std::ostream& err, const std::string& file, const std::string& message,
                   const std::string& where = {}) {
    err << file << ": " << wad::ErrorReportText(message);
    if (!where.empty()) err << " (at " << where << ')';
    err << '\n';
}

// One file through the workflow; true when it ended as the user asked:
// fixed and saved, or, in a dry run, loaded and fixed.
bool RunFile(wad::TWad& wad, const std::string& file, const TToolOptions& options, std::ostream& out,
             std::ostream& err) {
    TConsoleView view;
    TFixReport report;
    wad::TProcessOptions run;
    run.OutputPath = options.OutputPath;
    run.DryRun = options.DryRun;
    const bool reporting = options.DryRun || options.Verbose;
    if (reporting) {
        run.OnLoaded = [&](const wad::TWad& loaded) {
            report.FramesRepaired = CountFrameRepairs(loaded);
            report.Before = ShapeOf(loaded);
            std::error_code unknown;
            const auto onDisk = std::filesystem::file_size(file, unknown);
            if (!unknown) report.Before.FileSize = static_cast<std::int64_t>(onDisk);
        };
    }
    try {
        wad::ProcessFile(wad, view, file, std::move(run));
    } catch (const wad::EWadError& failure) {
        ReportFailure(err, file, failure.Message(), failure.Where());
        return false;
    } catch (const std::bad_alloc&) {
        ReportFailure(err, file, wad::FailureMessage(wad::TFailure::OutOfMemory));
        return false;
    }

    const bool dryRunDone = options.DryRun && view.StatusLine().empty() && wad.Loaded;
    const bool fixed = dryRunDone || view.StatusLine() == wad::StatusText(wad::TStatusCode::stFixedAndSaved);
    out << file << ": " << (dryRunDone ? DryRunDone : Printed(view.StatusLine())) << '\n';
    if (fixed && reporting) {
        report.After = ShapeOf(wad);
        PrintFixReport(out, report);
    }
    return fixed;
}

}  // namespace

TExitCode RunTool(const TToolOptions& options, std::ostream& out, std::ostream& err) {
    wad::TWad wad;  // one record for the whole run, as the window holds one
    bool allFixed = true;
    for (const std::string& file : options.Files) {
        allFixed = RunFile(wad, file, options, out, err) && allFixed;
        out.flush();  // keeps the two streams in order on a shared terminal
        err.flush();
    }
    wad::ReleaseWad(wad);
    return allFixed ? ExitAllFixed : ExitSomeFailed;
}

}  // namespace vornwad
