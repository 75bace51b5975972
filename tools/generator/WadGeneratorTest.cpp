// The generator's promises: the same seed gives the same file, the file has
// the size asked for, and it is a well-formed file the fix accepts, with
// shared and unreferenced runs in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Reorganizer.h"
#include "WadSections.h"
#include "TempDir.h"
#include "WadBuilder.h"
#include "WadGenerator.h"

namespace {

using wadgen::GenerateWad;
using wadgen::WadFileBytes;

constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = 1024 * KiB;

TEST(WadGenerator, SameSeedSameBytesOtherSeedOtherBytes) {
    const auto a = WadFileBytes(GenerateWad(7, 256 * KiB));
    EXPECT_EQ(a, WadFileBytes(GenerateWad(7, 256 * KiB)));
    // A different seed must change at least one byte at the same size.
    EXPECT_NE(a, WadFileBytes(GenerateWad(8, 256 * KiB)));
}

TEST(WadGenerator, FileHasTheSizeAskedForAndLoadsBackUnchanged) {
    // 3 MiB + 17 is odd, so the exact size is checked for a length no whole number of 16-bit words
    // fills.
    for (const std::int64_t size : {4 * KiB, 64 * KiB, 3 * MiB + 17}) {
        SCOPED_TRACE(size);
        const wad::TWad generated = GenerateWad(1, size);
        wadtest::TempDir dir;
        const std::string path = dir.File("generated.wad");
        wadgen::WriteWadFile(generated, path);
        EXPECT_EQ(static_cast<std::int64_t>(wadtest::ReadBytes(path).size()), size);
        // The written file matches WadFileBytes, so writing adds nothing of its own.
        EXPECT_EQ(wadtest::ReadBytes(path), WadFileBytes(generated));

        wad::TWad loaded;
        ASSERT_TRUE(wad::LoadWad(loaded, path));
        EXPECT_TRUE(wadtest::SameContent(loaded, generated));
        // Every section WadSections lists must be non-empty, even in the 4 KiB file.
        for (const wad::TWadSection& section : wad::WadSections) EXPECT_GT(generated.*section.Count, 0) << section.Name;
    }
}

// Which elements the owners' runs reach, to find shared and unreferenced ones.
struct Coverage {
    // How many owner runs cover each element: 0 is unreferenced, above 1 shared.
    std::vector<int> Uses;
    explicit Coverage(std::size_t n) : Uses(n) {}
    void Mark(std::size_t first, std::size_t count) {
        // A failed ASSERT here returns only from Mark; the test records the failure and goes on.
        ASSERT_LE(first + count, Uses.size());
        for (std::size_t i = first; i < first + count; ++i) ++Uses[i];
    }
    bool AnyShared() const { return std::any_of(Uses.begin(), Uses.end(), [](int u) { return u > 1; }); }
    bool AnyUnused() const { return std::any_of(Uses.begin(), Uses.end(), [](int u) { return u == 0; }); }
};

std::int32_t CommandLength(std::uint16_t type) {
    // Words per command, counting its type word: type 1 spans 4 words, types 3 and 4 only the type
    // word.
    static constexpr std::int32_t Length[] = {0, 4, 3, 1, 1, 3, 3};
    return type >= 1 && type <= 6 ? Length[type] : 0;
}

TEST(WadGenerator, RunsLieInsideTheirTablesAndSomeAreSharedOrUnreferenced) {
    const wad::TWad w = GenerateWad(3, 8 * MiB);
    // At least 300 animations, so the coverage checks run over many owners.
    ASSERT_GE(w.AnimationCount, 300);

    Coverage stateChanges(w.StateChanges.size()), dispatches(w.Dispatches.size()), commands(w.Commands.size()),
        keyframes(w.Keyframes.size()), links(w.Links.size());
    std::int32_t lastFirst = -1;
    for (const wad::TWadMoveable& m : w.Moveables) {
        // A negative first animation means none and is left out of the ascending check.
        if (m.FirstAnimation() >= 0) {
            EXPECT_GT(m.FirstAnimation(), lastFirst);
            lastFirst = m.FirstAnimation();
        }
        // A moveable with n meshes owns (n - 1) x 4 link words: 3 meshes mark 8.
        if (m.NumMeshes() > 1) links.Mark(m.FirstLink(), (m.NumMeshes() - 1) * 4u);
    }
    EXPECT_EQ(w.Moveables[0].FirstAnimation() < 0 ? 0 : w.Moveables[0].FirstAnimation(), 0);

    for (const wad::TWadAnimation& a : w.Animations) {
        // An end of 65535 or one below the start counts as a single frame.
        const int end = (a.FrameEnd() == 65535 || a.FrameEnd() < a.FrameStart()) ? a.FrameStart() : a.FrameEnd();
        ASSERT_GE(a.KeyframeStep(), 1);
        // Keyframes at start, start + step and on up to end: frames 10 to 20 with step 4 give (10
        // + 3) / 4 + 1 = 4.
        const int count = (end - a.FrameStart() + a.KeyframeStep() - 1) / a.KeyframeStep() + 1;
        // The keyframe offset is in bytes; halved, it indexes 16-bit words.
        keyframes.Mark(static_cast<std::size_t>(a.KeyframeOffset() / 2), static_cast<std::size_t>(count) * a.KeyframeSize());
        // With no state changes the start becomes 0 and the count 0, so nothing is checked against
        // the stored start.
        stateChanges.Mark(a.FirstStateChange() * (a.NumStateChanges() > 0), a.NumStateChanges());
        for (int s = 0; s < a.NumStateChanges(); ++s) {
            const wad::TWadStateChange& sc = w.StateChanges[a.FirstStateChange() + static_cast<std::size_t>(s)];
            dispatches.Mark(sc.FirstDispatch(), sc.NumDispatches());
        }
        // Commands vary in length, so each type word gives both its span and where the next
        // command begins.
        std::size_t word = a.FirstCommand();
        for (int c = 0; c < a.NumCommands(); ++c) {
            // The type word itself must lie inside the table before it is read.
            ASSERT_LT(word, w.Commands.size());
            const std::uint16_t type = w.Commands[word].Get();
            ASSERT_GE(CommandLength(type), 1) << "type " << type;
            commands.Mark(word, static_cast<std::size_t>(CommandLength(type)));
            word += static_cast<std::size_t>(CommandLength(type));
        }
    }
    for (const Coverage* table : {&stateChanges, &dispatches, &commands, &keyframes, &links}) {
        // Each of the five tables must hold at least one element reached twice and one reached by
        // none.
        EXPECT_TRUE(table->AnyShared());
        EXPECT_TRUE(table->AnyUnused());
    }
}

// The fix accepts generated files, and fixing a fixed file changes nothing.
TEST(WadGenerator, FixAcceptsGeneratedFilesAndAFixedFileStaysAsItIs) {
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        wad::TWad w = GenerateWad(seed, 2 * MiB);
        ASSERT_NO_THROW(wad::ReorganizeWad(w));
        wad::TWad again;
        wad::CopyWad(w, again);
        // Fixing the fixed copy must give the same bytes as the first fix.
        ASSERT_NO_THROW(wad::ReorganizeWad(again));
        EXPECT_EQ(WadFileBytes(again), WadFileBytes(w));
    }
}

}  // namespace
