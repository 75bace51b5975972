// What every fault test needs: a generated library alone in a private
// folder, the tool's one job run on it, and a look at what is left on disk.
#pragma once
#ifndef _WIN32

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "WadGenerator.h"
#include "Workflow.h"

namespace wadtest {

class SilentView : public wad::TWadView {
public:
    void SetLook(wad::TLook) override {}
    void SetLabel(const std::string&) override {}
    void SetStatusLine(const std::string& text) override { Status = text; }
    void AlertSound() override {}
    void PumpMessages() override {}
    std::string Status;
};

// Runs load, fix and save on `path` as the tool does and tells how it ended:
// "fixed", the status text of a refused open, or the failure's message.
// Anything but the tool's own failure shows up as "foreign: ...".
inline std::string RunToolOn(const std::string& path) {
    wad::TWad wad;
    SilentView view;
    try {
        wad::ProcessFile(wad, view, path);
        return view.Status == wad::StatusText(wad::TStatusCode::stFixedAndSaved) ? "fixed" : view.Status;
    } catch (const wad::EWadError& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return std::string("foreign: ") + error.what();
    } catch (...) {
        return "foreign: unknown";
    }
}

class FaultTest : public ::testing::Test {
protected:
    static constexpr const char* Name = "library.wad";

    void MakeLibrary(std::int64_t bytes, std::uint64_t seed = 11) {
        Path = Dir.File(Name);
        wadgen::WriteWadFile(wadgen::GenerateWad(seed, bytes), Path);
        Original = ReadBytes(Path);
    }

    // The user's file byte for byte as it was, and nothing of ours beside it.
    void ExpectUntouched() const {
        EXPECT_TRUE(ReadBytes(Path) == Original) << "the library changed";
        EXPECT_EQ(FolderEntries(Dir.Path()), std::vector<std::string>{Name});
    }

    // What a run without faults makes of the library.
    std::vector<std::uint8_t> FixedBytes() const {
        TempDir clean;
        const std::string copy = clean.File(Name);
        WriteBytes(copy, Original);
        EXPECT_EQ(RunToolOn(copy), "fixed");
        return ReadBytes(copy);
    }

    TempDir Dir;
    std::string Path;
    std::vector<std::uint8_t> Original;
};

}  // namespace wadtest
#endif
