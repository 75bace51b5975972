// The load-fix-save run as the user sees it: the view effects in order, the
// state of the record and the bytes on disk, for each outcome.
#include <gtest/gtest.h>

#include <filesystem>

#include "KeskWadUnit.h"
#include "RecordingView.h"
#include "TempDir.h"
#include "WadBuilder.h"
#include "Workflow.h"
#ifndef _WIN32
#include <sys/stat.h>

#include "ChildProcess.h"
#endif

using namespace wad;
using namespace wadtest;
namespace fs = std::filesystem;

namespace {

// A file the fix leaves as it is: one moveable owning one one-frame
// animation with its keyframe, and data in the sections the fix never touches.
std::vector<std::uint8_t> SettledFile() {
    // The one animation spans frame 0 to 0, so its range needs no repair. The two keyframe words
    // match its KeyframeSize of 2 for its single keyframe.
    return WadBuilder()
        .Textures(2)
        .TextureMap(16)
        .MeshWords(6)
        .Animation({.KeyframeSize = 2, .FrameStart = 0, .FrameEnd = 0})
        .Keyframes({7, 8})
        .Moveable({.NumMeshes = 1, .FirstAnimation = 0})
        .Statics(1)
        .Bytes();
}


// A record that holds data, to see it released.
TWad LoadedRecord() { return WadBuilder().TextureMap(8).Textures(1).Build(); }

// Switches the process's working folder for as long as the object lives, and switches back when it
// is destroyed, even if an ASSERT leaves the test early. The working folder is shared by the whole
// process, so every thread sees the switch.
class CurrentFolder {
public:
    // Previous_ is captured in the initializer list before the switch, so the destructor returns
    // to the folder that was in effect before. If the switch throws, no object exists and nothing
    // needs undoing.
    explicit CurrentFolder(const fs::path& folder) : Previous_(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(Previous_); }
    // Copying is deleted so that only one object restores the folder, and only once.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    fs::path Previous_;
};

// Each code maps to a fixed status text, and stClear maps to an empty one. The three failure codes
// add an alert between the status and the pump, and every code ends with a pump.
TEST(Workflow, StatusCodesSetTheirTextAlertOnFailuresAndAlwaysPump) {
    struct Case {
        TStatusCode Code;
        std::vector<std::string> Effects;
    };
    const Case cases[] = {
        {TStatusCode::stClear, {"status []", "pump"}},
        {TStatusCode::stInvalidFile, {"status [ Invalid file or incorrect Extension]", "alert", "pump"}},
        {TStatusCode::stLoadError, {"status [ I/O Error: File not Loaded.]", "alert", "pump"}},
        {TStatusCode::stSaveError, {"status [ I/O Error: File not Saved.]", "alert", "pump"}},
        {TStatusCode::stFixedAndSaved, {"status [ Wad Loaded, Fixed & Saved Successfully]", "pump"}},
    };
    for (const Case& c : cases) {
        // The trace names the status text, so a failing case can be told apart from the others in
        // the loop.
        SCOPED_TRACE(StatusText(c.Code));
        RecordingView view;
        ShowStatus(view, c.Code);
        EXPECT_EQ(view.Effects, c.Effects);
    }
}

// HasWadExtension compares only the last four characters, folded to lower case. ".wad" alone
// passes because its four characters are the extension, and "wad" fails because it is shorter than
// four. "x.wad " fails on "wad ", and "dir.wad/notes" fails on "otes".
TEST(Workflow, OnlyTheLastFourCharactersFoldedToLowerCaseCount) {
    struct Case {
        std::string Path;
        bool Accepted;
    };
    const Case cases[] = {
        {"a.wad", true},       {"A.WAD", true},           {"level.Wad", true},     {".wad", true},
        {"x.wAd", true},       {"", false},               {"w", false},            {"wad", false},
        {".wa", false},        {"x.wad ", false},         {"x.wad.", false},       {"x.wadx", false},
        {"x.wa", false},       {"x.vad", false},          {"dir.wad/notes", false}, {"dir.wad\\a.txt", false},
        {"x.wad/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("path \"" + c.Path + "\"");
        EXPECT_EQ(HasWadExtension(c.Path), c.Accepted);
        // Accepted paths would need a real file, so they are run end to end in the tests below.
        if (c.Accepted) continue;
        // A rejected path dims the display, releases the record and touches no file.
        RecordingView view;
        // LoadedRecord holds 8 texture map bytes, so an empty TextureMap afterwards shows that the
        // record was released, not just marked.
        TWad wad = LoadedRecord();
        ProcessFile(wad, view, c.Path);
        EXPECT_EQ(view.Effects, InvalidPathEffects());
        EXPECT_FALSE(wad.Loaded);
        EXPECT_EQ(wad.TextureMap.size(), 0u);
    }
}

// The trailing bytes lie beyond what the counts cover, so they are dropped when the file is saved.
// Reading back exactly SettledFile therefore proves that load, fix and save all ran, whatever the
// case of the extension.
TEST(Workflow, AnyCaseOfTheExtensionLoadsFixesAndSaves) {
    TempDir dir;
    for (const std::string name : {"lower.wad", "UPPER.WAD", "Mixed.Wad"}) {
        SCOPED_TRACE(name);
        const auto path = dir.File(name);
        WriteBytes(path, WithTrailingBytes(SettledFile()));
        RecordingView view;
        TWad wad;
        ProcessFile(wad, view, path);
        EXPECT_EQ(view.Effects, SavedEffects(path));
        EXPECT_TRUE(wad.Loaded);
        EXPECT_EQ(ReadBytes(path), SettledFile());
    }
}

// The stored FrameEnd of 65535 is an open range. After the run, the record in memory must equal a
// fresh load of the saved file, and that load must show the range closed.
TEST(Workflow, TheFixedRecordIsWhatWasSaved) {
    TempDir dir;
    const auto path = dir.File("a.wad");
    WriteBytes(path, WadBuilder().Animation({.FrameStart = 0, .FrameEnd = 65535}).Moveable({.FirstAnimation = 0}).Bytes());
    RecordingView view;
    TWad wad;
    ProcessFile(wad, view, path);
    // ASSERT stops the test here if nothing was saved, because the reload below would then read
    // the unrepaired input and mislead.
    ASSERT_EQ(view.StatusLine, StatusText(TStatusCode::stFixedAndSaved));
    TWad saved;
    ASSERT_TRUE(LoadWad(saved, path));
    EXPECT_TRUE(SameContent(wad, saved));
    ASSERT_EQ(saved.AnimationCount, 1);
    EXPECT_EQ(saved.Animations[0].FrameEnd(), saved.Animations[0].FrameStart());  // the open range was repaired
}

// ".wad" passes the extension check, so it is treated as a file name. CurrentFolder makes that
// relative name resolve inside the temp folder. With no such file the run refuses at load, and
// once the file exists it is loaded and saved.
TEST(Workflow, ThePathWadAloneIsAFileInTheCurrentFolder) {
    TempDir dir;
    CurrentFolder inside(dir.Path());
    {
        RecordingView view;
        TWad wad;
        ProcessFile(wad, view, ".wad");
        EXPECT_EQ(view.Effects, LoadRefusedEffects(".wad"));
    }
    // AllZeroFile comes back byte for byte, so the fix changed nothing in it.
    WriteBytes(dir.File(".wad"), AllZeroFile());
    RecordingView view;
    TWad wad;
    ProcessFile(wad, view, ".wad");
    EXPECT_EQ(view.Effects, SavedEffects(".wad"));
    EXPECT_EQ(ReadBytes(dir.File(".wad")), AllZeroFile());
}

// A missing file, a folder with a .wad name and a path through a missing folder can all not be
// opened. Each one releases the preloaded record and shows the load refusal.
TEST(Workflow, WhatCannotBeOpenedEndsInLoadErrorAndReleasesTheRecord) {
    TempDir dir;
    fs::create_directory(dir.Path() / "x.wad");
    struct Case {
        const char* What;
        std::string Path;
    };
    const Case cases[] = {
        {"missing file", dir.File("missing.wad")},
        {"folder named like a file", dir.File("x.wad")},
        {"missing folder", dir.File("nowhere/a.wad")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        RecordingView view;
        TWad wad = LoadedRecord();
        ProcessFile(wad, view, c.Path);
        EXPECT_EQ(view.Effects, LoadRefusedEffects(c.Path));
        EXPECT_FALSE(wad.Loaded);
        EXPECT_EQ(wad.TextureMap.size(), 0u);
    }
    // The only entry is the folder made above, and that folder stays empty. No run created
    // missing.wad, the nowhere folder or a file inside x.wad.
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"x.wad"});
    EXPECT_TRUE(fs::is_empty(dir.Path() / "x.wad"));
}

#ifdef _WIN32
// The file can still be read, yet the run refuses it at load, before any fix, and its bytes stay
// as written.
TEST(Workflow, ReadOnlyFileEndsInLoadError) {
    TempDir dir;
    const auto path = dir.File("ro.wad");
    WriteBytes(path, SettledFile());
    fs::permissions(path, fs::perms::all, fs::perm_options::remove);  // the read-only attribute
    RecordingView view;
    TWad wad;
    ProcessFile(wad, view, path);
    // Write permission comes back straight after the run, so the temp folder holds no read-only
    // file when it is cleaned up.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(view.Effects, LoadRefusedEffects(path));
    EXPECT_FALSE(wad.Loaded);
    EXPECT_EQ(ReadBytes(path), SettledFile());
}
#else
// Root may write a file whatever its mode, so the run happens in a child process that first drops
// its privileges. The child's view is lost when the child ends, so it reports each effect as a
// line and then the Loaded state.
TEST(Workflow, ReadOnlyFileEndsInLoadErrorEvenForRoot) {
    TempDir dir;
    const auto path = dir.File("ro.wad");
    WriteBytes(path, SettledFile());
    ::chmod(dir.Path().c_str(), 0777);
    ::chmod(path.c_str(), 0444);
    // Root may write any file; the run goes on without that privilege.
    const auto result = RunInChild([&](const auto& report) {
        // Exit code 3 separates a failed privilege drop from a finished run, which returns 0.
        // Either way the ASSERT on Code catches it.
        if (!DropPrivileges()) return 3;
        RecordingView view;
        TWad wad = LoadedRecord();
        ProcessFile(wad, view, path);
        for (const auto& effect : view.Effects) report(effect + "\n");
        report(wad.Loaded ? "loaded" : "not loaded");
        return 0;
    });
    // Exited is checked first, because a child ended by a signal has no meaningful exit code.
    ASSERT_TRUE(result.Exited);
    ASSERT_EQ(result.Code, 0);
    std::string expected;
    // The expected effects are joined the same way the child reported them, one effect per line.
    for (const auto& effect : LoadRefusedEffects(path)) expected += effect + "\n";
    EXPECT_EQ(result.Output, expected + "not loaded");
    EXPECT_EQ(ReadBytes(path), SettledFile());
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"ro.wad"});
}
#endif

// Removing the last byte makes a read run past the end. ProcessFile raises that as EWadError
// instead of setting a status, and ErrorReportText adds the closing full stop to the message.
TEST(Workflow, TruncatedFileRaisesWithEmptyStatusAndLeavesTheFile) {
    TempDir dir;
    const auto path = dir.File("cut.wad");
    auto bytes = SettledFile();
    bytes.pop_back();
    WriteBytes(path, bytes);
    RecordingView view;
    TWad wad;
    try {
        ProcessFile(wad, view, path);
        // This line is reached only if ProcessFile returns normally.
        FAIL() << "no failure raised";
    } catch (const EWadError& failure) {
        EXPECT_EQ(failure.Message(), "Read beyond end of file");
        EXPECT_EQ(ErrorReportText(failure.Message()), "Read beyond end of file.");
    }
    EXPECT_EQ(view.Effects, StartEffects(path));  // no status after the clear, no alert
    EXPECT_EQ(view.StatusLine, "");
    EXPECT_EQ(view.Look, TLook::Normal);
    EXPECT_EQ(view.Label, path);
    EXPECT_FALSE(wad.Loaded);
    EXPECT_EQ(ReadBytes(path), bytes);
}

// The load succeeds but the fix raises "Range check error". The record stays loaded, no save is
// attempted, and no other file appears in the folder.
TEST(Workflow, FailedFixRaisesWithTheRecordLoadedAndTheFileUntouched) {
    TempDir dir;
    const auto path = dir.File("broken.wad");
    // A state change whose dispatch lies beyond the empty dispatch table.
    const auto bytes = WadBuilder()
                           .Animation({.NumStateChanges = 1})
                           .StateChange(1, 1, 0)
                           .Moveable({.FirstAnimation = 0})
                           .Bytes();
    WriteBytes(path, bytes);
    RecordingView view;
    TWad wad;
    try {
        ProcessFile(wad, view, path);
        FAIL() << "no failure raised";
    } catch (const EWadError& failure) {
        EXPECT_EQ(failure.Message(), "Range check error");
    }
    EXPECT_EQ(view.Effects, StartEffects(path));
    // Loaded stays true because the failure comes after the load. In the truncated-file test, the
    // failure comes during the load and Loaded is false.
    EXPECT_TRUE(wad.Loaded);
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"broken.wad"});
}

// OutputPath sends the save elsewhere. The first run writes the fixed bytes to out.bin. The second
// run points into a missing folder, so it reports a refused save, yet it still holds the fixed
// record and leaves the input untouched.
TEST(Workflow, OutputElsewhereLeavesTheInputAndReportsARefusedSave) {
    TempDir dir;
    const auto input = dir.File("in.wad");
    WriteBytes(input, WithTrailingBytes(SettledFile()));
    {
        RecordingView view;
        TWad wad;
        ProcessFile(wad, view, input, {.OutputPath = dir.File("out.bin")});
        // SavedEffects takes the input path, because the view's label shows the file that was
        // loaded, not the output.
        EXPECT_EQ(view.Effects, SavedEffects(input));
        EXPECT_EQ(ReadBytes(dir.File("out.bin")), SettledFile());
    }
    const auto unwritable = dir.File("nowhere/out.wad");
    RecordingView view;
    TWad wad;
    ProcessFile(wad, view, input, {.OutputPath = unwritable});
    EXPECT_EQ(view.Effects, SaveRefusedEffects(input));
    EXPECT_TRUE(wad.Loaded);  // holding the fixed data
    EXPECT_EQ(ReadBytes(input), WithTrailingBytes(SettledFile()));
    // The refused save left no partial out.wad and no nowhere folder behind.
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"in.wad", "out.bin"}));
}

// With DryRun the view sees only the start effects. OnLoaded receives the loaded record, and no
// file is written or created.
TEST(Workflow, DryRunFixesInMemoryAndWritesNothing) {
    TempDir dir;
    const auto path = dir.File("a.wad");
    WriteBytes(path, WithTrailingBytes(SettledFile()));
    RecordingView view;
    TWad wad;
    std::int32_t seenAnimations = -1;
    ProcessFile(wad, view, path,
                {.DryRun = true, .OnLoaded = [&](const TWad& loaded) { seenAnimations = loaded.AnimationCount; }});
    EXPECT_EQ(view.Effects, StartEffects(path));
    EXPECT_TRUE(wad.Loaded);
    EXPECT_EQ(seenAnimations, 1);
    EXPECT_EQ(ReadBytes(path), WithTrailingBytes(SettledFile()));
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"a.wad"});
}

// "a.wad.bak" ends in ".bak", so it fails the extension check. That releases the record kept from
// the successful run, while the file saved earlier keeps the fixed bytes.
TEST(Workflow, InvalidPathAfterSuccessReleasesTheRecordAndKeepsTheSavedFile) {
    TempDir dir;
    const auto path = dir.File("a.wad");
    WriteBytes(path, WithTrailingBytes(SettledFile()));
    TWad wad;
    {
        RecordingView view;
        ProcessFile(wad, view, path);
        ASSERT_EQ(view.Effects, SavedEffects(path));
        ASSERT_TRUE(wad.Loaded);
    }
    RecordingView view;
    ProcessFile(wad, view, dir.File("a.wad.bak"));
    EXPECT_EQ(view.Effects, InvalidPathEffects());
    EXPECT_FALSE(wad.Loaded);
    EXPECT_EQ(wad.TextureMap.size(), 0u);
    EXPECT_EQ(ReadBytes(path), SettledFile());
}

// One TWad is reused across both runs. Each run loads the file again, so the second save comes
// from a fresh load, and the final reload must equal the record in memory.
TEST(Workflow, TheSameFileTwiceIsLoadedFixedAndRewrittenTwice) {
    TempDir dir;
    const auto path = dir.File("a.wad");
    WriteBytes(path, SettledFile());
    TWad wad;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // Bytes added before each run show that the run rewrote the file.
        WriteBytes(path, WithTrailingBytes(ReadBytes(path)));
        RecordingView view;
        ProcessFile(wad, view, path);
        EXPECT_EQ(view.Effects, SavedEffects(path));
        EXPECT_EQ(ReadBytes(path), SettledFile());
    }
    TWad saved;
    ASSERT_TRUE(LoadWad(saved, path));
    EXPECT_TRUE(SameContent(wad, saved));
}

// OnPump starts a nested run on second.wad during the outer run's first pump, and it also
// overwrites the caller's string. The outer run must still save first.wad, so it cannot read the
// path through chosen after the pump.
TEST(Workflow, ARunNestedInThePumpCompletesAndTheInterruptedRunGoesOnWithItsOwnFile) {
    TempDir dir;
    const auto first = dir.File("first.wad");
    const auto second = dir.File("second.wad");
    WriteBytes(first, WithTrailingBytes(SettledFile()));
    WriteBytes(second, WithTrailingBytes(AllZeroFile()));
    // The caller's string changes during the pump, as a dialog's file name would.
    std::string chosen = first;
    RecordingView view;
    TWad wad;
    view.OnPump = [&] {
        chosen = second;
        ProcessFile(wad, view, chosen);
    };
    ProcessFile(wad, view, chosen);

    // The outer run's clear and pump, the whole inner run, then the rest of the outer run.
    const auto inner = SavedEffects(second);
    const auto outer = SavedEffects(first);
    // The expected sequence is the outer run's first two effects, then every effect of the inner
    // run, then the outer run's remaining effects.
    std::vector<std::string> expected(outer.begin(), outer.begin() + 2);
    expected.insert(expected.end(), inner.begin(), inner.end());
    expected.insert(expected.end(), outer.begin() + 2, outer.end());
    EXPECT_EQ(view.Effects, expected);
    EXPECT_EQ(ReadBytes(first), SettledFile());
    EXPECT_EQ(ReadBytes(second), AllZeroFile());
    TWad saved;
    ASSERT_TRUE(LoadWad(saved, first));
    EXPECT_TRUE(SameContent(wad, saved));  // the inner run's record was released by the outer load
}

}  // namespace
