/*
 * Unit tests for the wad record model. They check that record setters write little-endian values
 * at fixed byte offsets. They check that CopyWad makes a deep copy that replaces the destination,
 * and that on a bad count it throws an EWadError while leaving the destination as it was. They
 * also check that ReleaseWad frees only the texture map of a loaded record, and that failures map
 * to fixed messages and report text. Records come from WadBuilder, and the Sample chain is built
 * again wherever a test needs an untouched reference to compare against.
 */
#include <gtest/gtest.h>
#include <climits>

#include "KeskWadUnit.h"
#include "WadBuilder.h"
#include "WadError.h"

using namespace wad;
using namespace wadtest;

TEST(WadRecords, FieldsSitAtTheirByteOffsetsLittleEndian) {
    // 0x01020304 at offset 0 is stored low byte first, so Raw[0] is 0x04 and Raw[3] is 0x01.
    // FrameStart 0x1234 at offset 24 gives 0x34 then 0x12, and FirstCommand 0xBEEF at offset 38
    // gives 0xEF then 0xBE.
    TWadAnimation a = MakeAnimation({.KeyframeOffset = 0x01020304, .FrameStart = 0x1234, .FirstCommand = 0xBEEF});
    EXPECT_EQ(a.Raw[0], 0x04);
    EXPECT_EQ(a.Raw[3], 0x01);
    EXPECT_EQ(a.Raw[24], 0x34);
    EXPECT_EQ(a.Raw[25], 0x12);
    EXPECT_EQ(a.Raw[38], 0xEF);
    EXPECT_EQ(a.Raw[39], 0xBE);
    EXPECT_EQ(a.Raw[6], 0xA5);  // carried bytes untouched by the setters

    // NumMeshes sits at offset 4, FirstLink at 8 and FirstAnimation at 16. -2 is stored in two's
    // complement as 0xFE 0xFF. Reading back yields -2 and 0x80000001, so FirstAnimation reads as
    // signed and FirstLink keeps its top bit as an unsigned value.
    TWadMoveable m = MakeMoveable({.NumMeshes = 3, .FirstLink = 0x80000001u, .FirstAnimation = -2});
    EXPECT_EQ(m.Raw[4], 3);
    EXPECT_EQ(m.Raw[8], 0x01);
    EXPECT_EQ(m.Raw[11], 0x80);
    EXPECT_EQ(m.Raw[16], 0xFE);
    EXPECT_EQ(m.Raw[17], 0xFF);
    EXPECT_EQ(m.FirstAnimation(), -2);
    EXPECT_EQ(m.FirstLink(), 0x80000001u);
}

namespace {

// The reference record: six texture map entries, three mesh words, one animation over frames 1 to
// 4 with one command word, a four-keyframe run and one moveable pointing at animation 0.
WadBuilder Sample() {
    return WadBuilder()
        .TextureMap(6)
        .MeshWords(3)
        .Animation({.FrameStart = 1, .FrameEnd = 4, .NumCommands = 1})
        .Commands({3})
        .KeyframeRun(4)
        .Moveable({.FirstAnimation = 0});
}

// Returns the message of the thrown EWadError, or the text "no failure" so that an unexpected
// success shows up as a mismatch in EXPECT_EQ.
std::string CopyFailure(const TWad& source, TWad& destination) {
    try {
        CopyWad(source, destination);
    } catch (const EWadError& e) {
        return e.Message();
    }
    return "no failure";
}

}  // namespace

TEST(CopyWad, CopyOfANewRecordIsEmpty) {
    TWad source;
    TWad copy = Sample().Build();
    CopyWad(source, copy);
    EXPECT_TRUE(SameContent(copy, TWad()));
    EXPECT_FALSE(copy.Loaded);
}

TEST(CopyWad, CopyIsDeepAndIndependent) {
    TWad source = Sample().Build();
    TWad copy;
    CopyWad(source, copy);
    EXPECT_TRUE(SameContent(copy, source));
    EXPECT_TRUE(copy.Loaded);
    // Sample's three mesh words come out as six MeshData entries, which matches the doubling
    // behind the overflow cases below.
    EXPECT_EQ(copy.MeshData.size(), 6u);

    // Each array of the copy is changed, and the source must still equal a fresh sample, so no
    // storage is shared in that direction.
    copy.Animations[0].SetFrameStart(99);
    copy.Commands[0].Set(4);
    copy.Keyframes[1].Set(777);
    copy.TextureMap[2] = 0;
    EXPECT_TRUE(SameContent(source, Sample().Build()));

    // The reverse direction: a change to the source must not reach the copy.
    source.Animations[0].SetFrameEnd(55);
    EXPECT_EQ(copy.Animations[0].FrameEnd(), 4);

    // Releasing one leaves the other's texture map block alone.
    ReleaseWad(copy);
    EXPECT_TRUE(copy.TextureMap.empty());
    EXPECT_EQ(source.TextureMap.size(), 6u);
}

TEST(CopyWad, ReplacesTheDestinationsPreviousContent) {
    TWad destination = Sample().TextureMap(100).Build();
    const TWad source = WadBuilder().Animation({}).Build();
    CopyWad(source, destination);
    EXPECT_TRUE(SameContent(destination, source));
    EXPECT_TRUE(destination.TextureMap.empty());
}

TEST(CopyWad, FailuresLeaveTheDestinationAsItWas) {
    struct Case {
        const char* Name;
        void (*Break)(TWad&);
        const char* Message;
    };
    // 0x40000000 doubled is 0x80000000, one past INT32_MAX, hence Integer overflow.
    // CommandWordCount 2 claims more words than the single one Sample puts in Commands. When the
    // mesh word count and the texture count are both bad, the expected Range check error shows the
    // texture count is checked first.
    const Case cases[] = {
        {"negative animation count", [](TWad& w) { w.AnimationCount = -1; }, "Range check error"},
        {"negative statics count", [](TWad& w) { w.StaticCount = -2; }, "Range check error"},
        {"mesh words doubled overflow", [](TWad& w) { w.MeshWordCount = 0x40000000; }, "Integer overflow"},
        {"most negative mesh words", [](TWad& w) { w.MeshWordCount = INT32_MIN; }, "Integer overflow"},
        {"array shorter than its count", [](TWad& w) { w.CommandWordCount = 2; }, "Range check error"},
        {"first bad section decides", [](TWad& w) { w.MeshWordCount = 0x40000000; w.TextureCount = -1; },
         "Range check error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TWad source = Sample().Build();
        c.Break(source);
        // The destination holds other content; after the failed copy it must compare equal to a
        // second build of that same content.
        TWad destination = WadBuilder().Statics(2).TextureMap(3).Build();
        EXPECT_EQ(CopyFailure(source, destination), c.Message);
        EXPECT_TRUE(SameContent(destination, WadBuilder().Statics(2).TextureMap(3).Build()));
    }
}

TEST(CopyWad, NegativeTextureMapSizeIsNoError) {
    TWad source = Sample().Build();
    // A negative size paired with an empty map is copied as it stands, with no error.
    source.TextureMapSize = -5;
    source.TextureMap.Clear();
    TWad copy;
    CopyWad(source, copy);
    EXPECT_EQ(copy.TextureMapSize, -5);
    EXPECT_TRUE(copy.TextureMap.empty());
}

TEST(ReleaseWad, ReleasesOnlyTheTextureMapOfALoadedRecord) {
    TWad w = Sample().Build();
    ReleaseWad(w);
    EXPECT_FALSE(w.Loaded);
    EXPECT_TRUE(w.TextureMap.empty());
    EXPECT_EQ(w.TextureMapSize, 6);  // counts and arrays stay
    EXPECT_EQ(w.AnimationCount, 1);
    EXPECT_EQ(w.Animations.size(), 1u);
    ReleaseWad(w);  // a second release does nothing
    EXPECT_EQ(w.Animations.size(), 1u);

    TWad notLoaded = Sample().Build();
    // With Loaded cleared, ReleaseWad leaves the texture map alone.
    notLoaded.Loaded = false;
    ReleaseWad(notLoaded);
    EXPECT_EQ(notLoaded.TextureMap.size(), 6u);

    TWad fresh = Sample().Build();
    // ResetWad clears the flag; with the flag set back, the record still compares equal to a fresh
    // sample.
    ResetWad(fresh);
    EXPECT_FALSE(fresh.Loaded);
    fresh.Loaded = true;
    EXPECT_TRUE(SameContent(fresh, Sample().Build()));
}

TEST(WadErrors, MessagesAndReportText) {
    struct Case {
        TFailure Failure;
        int Code;
        const char* Message;
        const char* Report;
    };
    // System codes 2 to 5 map to named failures; any other code, such as 112, gives "I/O error"
    // followed by the number.
    const Case cases[] = {
        {TFailure::ReadBeyondEnd, 0, "Read beyond end of file", "Read beyond end of file."},
        {TFailure::DiskFull, 0, "Disk full", "Disk full."},
        {FailureOfSystemCode(2), 2, "File not found", "File not found."},
        {FailureOfSystemCode(3), 3, "Invalid filename", "Invalid filename."},
        {FailureOfSystemCode(4), 4, "Too many open files", "Too many open files."},
        {FailureOfSystemCode(5), 5, "File access denied", "File access denied."},
        {FailureOfSystemCode(112), 112, "I/O error 112", "I/O error 112."},
        {TFailure::IntegerOverflow, 0, "Integer overflow", "Integer overflow."},
        {TFailure::RangeCheck, 0, "Range check error", "Range check error."},
        {TFailure::DivisionByZero, 0, "Floating point division by zero", "Floating point division by zero."},
        {TFailure::InvalidOperation, 0, "Invalid floating point operation", "Invalid floating point operation."},
        {TFailure::OutOfMemory, 0, "Out of memory", "Out of memory."},
    };
    for (const Case& c : cases) {
        const EWadError e(c.Failure, {}, c.Code);
        EXPECT_EQ(e.Message(), c.Message);
        // ErrorReportText appends a full stop; text that already ends in one, or empty text, comes
        // back unchanged.
        EXPECT_EQ(ErrorReportText(e.Message()), c.Report);
    }
    EXPECT_EQ(ErrorReportText("done."), "done.");
    EXPECT_EQ(ErrorReportText(""), "");
}
