// Runs the files named on the command line through the workflow, one after
// the other, and prints one line per file.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vornwad {

struct TToolOptions {
    std::vector<std::string> Files;
    std::optional<std::string> OutputPath;  // only with exactly one file
    bool DryRun = false;
    bool Verbose = false;
};

enum TExitCode : int { ExitAllFixed = 0, ExitSomeFailed = 1, ExitBadUsage = 2 };

// Status lines and reports go to `out`, raised failures to `err`.
TExitCode RunTool(const TToolOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vornwad
