// The command-line tool run as a process: what it prints, its exit status,
// and the files it writes or leaves alone. The Windows build runs the
// Windows tool, under Wine like the test itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "TempDir.h"
#include "WadBuilder.h"
#ifndef _WIN32
#include <sys/wait.h>
#endif

using namespace wadtest;
namespace fs = std::filesystem;

namespace {

// Exit status and the text written to standard output and error, with carriage returns removed.
struct ToolRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

std::string ToolPath() {
    // VORNWAD_EXE is the tool's path, set by the build.
    std::string path = VORNWAD_EXE;
#ifdef _WIN32
    if (path.starts_with('/')) path = "Z:" + path;  // the build tree as Wine sees it
#endif
    return path;
}

// Adds one argument, quoted for the system's shell, to a command line.
void Append(std::string& command, const std::string& argument) {
    // Arguments are separated by single spaces, and each is quoted whole, so a path with spaces
    // stays one argument.
    if (!command.empty()) command += ' ';
#ifdef _WIN32
    command += '"';
    command += argument;
    command += '"';
#else
    command += '\'';
    // A single quote cannot appear inside single quotes, so each one closes the quote, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'.
    for (const char c : argument) {
        if (c == '\'')
            command += "'\\''";
        else
            command += c;
    }
    command += '\'';
#endif
}

std::string TextOf(const std::string& path) {
    const auto bytes = ReadBytes(path);
    std::string text(bytes.begin(), bytes.end());
    std::erase(text, '\r');  // Windows line ends
    return text;
}

// Runs the tool with its output captured in files of a folder of its own.
ToolRun RunTool(const std::vector<std::string>& arguments) {
    // Capture files live in a folder of their own, so they never show up among the folder entries
    // the tests compare.
    TempDir capture;
    std::string command;
    Append(command, ToolPath());
    for (const auto& argument : arguments) Append(command, argument);
    // The redirections are handled by the shell, so the tool writes to its ordinary standard
    // output and error.
    command += " >";
    Append(command, capture.File("out"));
    command += " 2>";
    Append(command, capture.File("err"));
#ifdef _WIN32
    command = '"' + command + '"';  // cmd.exe strips one outer pair of quotes
#endif
    // On POSIX std::system returns a wait status, which is decoded below; on Windows the returned
    // value is taken as the exit code.
    const int status = std::system(command.c_str());
    ToolRun run;
#ifdef _WIN32
    run.ExitCode = status;
#else
    // A shell ended by a signal gives -1, which no test expects.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    run.Out = TextOf(capture.File("out"));
    run.Err = TextOf(capture.File("err"));
    return run;
}

// A file the fix leaves as it is, apart from the open frame range when asked:
// one moveable owning one animation with one keyframe of two words.
std::vector<std::uint8_t> LibraryFile(bool openFrameRange = false) {
    // With openFrameRange the end is 65535, which the repair sets to FrameStart 0, so the fixed
    // file equals LibraryFile().
    return WadBuilder()
        .Textures(1)
        .Animation({.KeyframeSize = 2, .FrameStart = 0, .FrameEnd = std::uint16_t(openFrameRange ? 65535 : 0)})
        .Keyframes({7, 8})
        .Moveable({.NumMeshes = 1, .FirstAnimation = 0})
        .Statics(1)
        .Bytes();
}


// The last byte belongs to the statics section, so the load fails there, as the expected messages
// say.
std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes) {
    bytes.pop_back();
    return bytes;
}

// A file the fix refuses: a state change whose dispatch lies beyond the empty dispatch table.
std::vector<std::uint8_t> BrokenFile() {
    return WadBuilder().Animation({.NumStateChanges = 1}).StateChange(1, 1, 0).Moveable({.FirstAnimation = 0}).Bytes();
}

// The success line printed after the file's path; tests append it to the path they passed.
constexpr const char* Saved = ": Wad Loaded, Fixed & Saved Successfully\n";

TEST(Cli, EachOutcomePrintsItsStatusAndExitStatus) {
    // One run per case, each with a single file; afterwards the failing files must keep their
    // bytes, and no file beyond the four entries may exist.
    TempDir dir;
    WriteBytes(dir.File("a.wad"), LibraryFile());
    WriteBytes(dir.File("cut.wad"), Truncated(LibraryFile()));
    WriteBytes(dir.File("broken.wad"), BrokenFile());
    fs::create_directory(dir.Path() / "folder.wad");
    struct Case {
        std::string File;
        int ExitCode;
        std::string Out;
        std::string Err;
        bool ErrIsPrefix = false;  // where a fix failure arose is the fix's own wording
    };
    // notes.txt and missing.wad are never created: the first is refused for its extension, and the
    // second fails to load just as a folder does.
    const Case cases[] = {
        {dir.File("a.wad"), 0, dir.File("a.wad") + Saved, ""},
        {dir.File("notes.txt"), 1, dir.File("notes.txt") + ": Invalid file or incorrect Extension\n", ""},
        {dir.File("missing.wad"), 1, dir.File("missing.wad") + ": I/O Error: File not Loaded.\n", ""},
        {dir.File("folder.wad"), 1, dir.File("folder.wad") + ": I/O Error: File not Loaded.\n", ""},
        // The last section is one byte short: the error report names it.
        {dir.File("cut.wad"), 1, "", dir.File("cut.wad") + ": Read beyond end of file. (at statics)\n"},
        {dir.File("broken.wad"), 1, "", dir.File("broken.wad") + ": Range check error. (at state change 0, ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const ToolRun run = RunTool({c.File});
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_EQ(run.Out, c.Out);
        // A fix failure ends with the old run, its range and the table size, so only the start and
        // the closing parenthesis are compared.
        if (c.ErrIsPrefix)
            EXPECT_TRUE(run.Err.starts_with(c.Err) && run.Err.ends_with(")\n")) << run.Err;
        else
            EXPECT_EQ(run.Err, c.Err);
    }
    EXPECT_EQ(ReadBytes(dir.File("cut.wad")), Truncated(LibraryFile()));
    EXPECT_EQ(ReadBytes(dir.File("broken.wad")), BrokenFile());
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"a.wad", "broken.wad", "cut.wad", "folder.wad"}));
}

TEST(Cli, ABadFileInTheMiddleDoesNotStopTheOthers) {
    // Files run in order, and a failure does not stop the next one; the status is 1 because one
    // file failed, and its report goes to standard error.
    TempDir dir;
    // 1.wad carries the open range and trailing bytes, while 3.wad has only trailing bytes; the
    // fix removes both, so both come out as LibraryFile().
    WriteBytes(dir.File("1.wad"), WithTrailingBytes(LibraryFile(true)));
    WriteBytes(dir.File("2.wad"), Truncated(LibraryFile()));
    WriteBytes(dir.File("3.wad"), WithTrailingBytes(LibraryFile()));
    const ToolRun run = RunTool({dir.File("1.wad"), dir.File("2.wad"), dir.File("3.wad")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, dir.File("1.wad") + Saved + dir.File("3.wad") + Saved);
    EXPECT_EQ(run.Err, dir.File("2.wad") + ": Read beyond end of file. (at statics)\n");
    EXPECT_EQ(ReadBytes(dir.File("1.wad")), LibraryFile());
    EXPECT_EQ(ReadBytes(dir.File("2.wad")), Truncated(LibraryFile()));
    EXPECT_EQ(ReadBytes(dir.File("3.wad")), LibraryFile());
}

TEST(Cli, OutputGoesElsewhereAndLeavesTheInputUntouched) {
    TempDir dir;
    const auto input = dir.File("in.wad");
    const auto original = WithTrailingBytes(LibraryFile(true));
    WriteBytes(input, original);

    // -o sends the fixed library to another file and leaves the input as it was.
    ToolRun run = RunTool({"-o", dir.File("out.wad"), input});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, input + Saved);
    EXPECT_EQ(ReadBytes(dir.File("out.wad")), LibraryFile());

    // The save into a missing folder fails: the status is 1, the message goes to standard output,
    // and nothing is created.
    run = RunTool({"--output", dir.File("nowhere/out.wad"), input});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, input + ": I/O Error: File not Saved.\n");

    EXPECT_EQ(ReadBytes(input), original);
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"in.wad", "out.wad"}));
}

TEST(Cli, BadUsageEndsWithStatusTwoAndTouchesNothing) {
    TempDir dir;
    WriteBytes(dir.File("a.wad"), WithTrailingBytes(LibraryFile()));
    WriteBytes(dir.File("b.wad"), WithTrailingBytes(LibraryFile()));
    // An empty command line, an unknown option, -o with two inputs, and -n with -o each end with
    // status 2, print nothing on standard output and print some message on standard error.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--no-such-option", dir.File("a.wad")},
        {"-o", dir.File("out.wad"), dir.File("a.wad"), dir.File("b.wad")},
        {"-n", "-o", dir.File("out.wad"), dir.File("a.wad")},
    };
    for (const auto& arguments : cases) {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err, "");
    }
    EXPECT_EQ(ReadBytes(dir.File("a.wad")), WithTrailingBytes(LibraryFile()));
    EXPECT_EQ(ReadBytes(dir.File("b.wad")), WithTrailingBytes(LibraryFile()));
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"a.wad", "b.wad"}));
}

// What the fix does to LibraryFile(true) with three trailing bytes.
std::string ReportOfTheOpenRangeFix(std::int64_t before, std::int64_t after) {
    // Each line is old -> new: only the one frame range is repaired, and the caller passes a size
    // three bytes smaller for the dropped trailing bytes.
    return "  frame ranges repaired: 1\n"
           "  state changes: 0 -> 0\n"
           "  dispatches: 0 -> 0\n"
           "  command words: 0 -> 0\n"
           "  keyframe words: 2 -> 2\n"
           "  link words: 0 -> 0\n"
           "  file size: " +
           std::to_string(before) + " -> " + std::to_string(after) + " bytes\n";
}

TEST(Cli, DryRunReportsTheFixAndWritesNothing) {
    TempDir dir;
    const auto path = dir.File("a.wad");
    const auto original = WithTrailingBytes(LibraryFile(true));
    WriteBytes(path, original);
    // The dry run reports the size the saved file would have, while the file on disk keeps its
    // trailing bytes.
    const auto size = static_cast<std::int64_t>(original.size());
    const ToolRun run = RunTool({"--dry-run", path});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, path + ": Wad Loaded & Fixed, nothing written (dry run)\n" + ReportOfTheOpenRangeFix(size, size - 3));
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"a.wad"});
}

TEST(Cli, VerbosePrintsTheSameReportAfterARealFix) {
    TempDir dir;
    const auto path = dir.File("a.wad");
    const auto original = WithTrailingBytes(LibraryFile(true));
    WriteBytes(path, original);
    const auto size = static_cast<std::int64_t>(original.size());
    const ToolRun run = RunTool({"-v", path});
    EXPECT_EQ(run.ExitCode, 0);
    // The same report follows the success line, and this time the file is rewritten without its
    // trailing bytes.
    EXPECT_EQ(run.Out, path + Saved + ReportOfTheOpenRangeFix(size, size - 3));
    EXPECT_EQ(ReadBytes(path), LibraryFile());
}

TEST(Cli, HelpAndVersion) {
    // Both spellings print the usage line, an example and every long option.
    for (const std::string option : {"-h", "--help"}) {
        SCOPED_TRACE(option);
        const ToolRun run = RunTool({option});
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_NE(run.Out.find("Usage: vornwad [OPTIONS] FILE..."), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find("vornwad levels/a.wad"), std::string::npos) << "an example";
        for (const char* documented : {"--output", "--dry-run", "--verbose", "--version"})
            EXPECT_NE(run.Out.find(documented), std::string::npos) << documented;
    }
    // The version line is compared whole.
    const ToolRun run = RunTool({"--version"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, "Vorn Wad to Pellmar Compatibility Tool 2.0 (file version 2.0.1.0)\n");
}

}  // namespace
