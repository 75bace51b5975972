// vornwad: the fix for users who process many files, work without the
// window, or script their builds.
#include <iostream>

#include <CLI/CLI.hpp>

#include "Tool.h"
#include "Version.h"

namespace {

constexpr const char* Example =
    "Examples:\n"
    "  vornwad levels/a.wad levels/b.wad    fix both files in place\n"
    "  vornwad -n levels/a.wad              show what the fix would change\n"
    "  vornwad -o fixed.wad levels/a.wad    write the fixed file to fixed.wad\n"
    "\n"
    "Exit status: 0 when every file was fixed, 1 when any was not, 2 on bad usage.";

}  // namespace

int main(int argc, char** argv) {
    using namespace vornwad;
    CLI::App app{VORNWAD_PRODUCT_NAME ": loads each .wad file, fixes its animation tables and saves it back.",
                 "vornwad"};
    TToolOptions options;
    std::string output;
    // Collects every positional argument into Files; with none, parsing fails and the tool exits
    // with ExitBadUsage.
    app.add_option("FILE", options.Files, "The .wad files to fix, one after the other")->required();
    auto* outputOption =
        app.add_option("-o,--output", output, "Write the fixed file to OUT and leave FILE untouched (one FILE only)")
            ->type_name("OUT");
    // Combining --dry-run with --output is a parse error, so a run that writes nothing never gets
    // an output path.
    app.add_flag("-n,--dry-run", options.DryRun, "Load and fix in memory, write nothing, report what would change")
        ->excludes(outputOption);
    app.add_flag("-v,--verbose", options.Verbose, "Report what the fix changed");
    app.set_version_flag("--version", VORNWAD_PRODUCT_NAME " " VORNWAD_PRODUCT_VERSION
                                      " (file version " VORNWAD_FILE_VERSION ")");
    app.footer(Example);

    try {
        app.parse(argc, argv);
        // The one-file rule for --output is raised as a CLI11 error so it takes the same path as
        // other usage errors: printed by app.exit and mapped to exit status 2.
        if (outputOption->count() > 0 && options.Files.size() != 1)
            throw CLI::ValidationError("--output", "takes exactly one FILE");
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);  // help and version end here too, with 0
        // Any nonzero CLI11 code becomes ExitBadUsage, so scripts see 2 for every usage error, as
        // the footer promises.
        return code == 0 ? 0 : ExitBadUsage;
    }
    // OutputPath stays unset unless -o was given; count() rather than the string's emptiness
    // decides, so an empty OUT is still passed on.
    if (outputOption->count() > 0) options.OutputPath = output;
    return RunTool(options, std::cout, std::cerr);
}
