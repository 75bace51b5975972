// Loading and saving ".wad" files: the bytes on disk and the messages a user sees.
#include <gtest/gtest.h>

#include <filesystem>

#include "AddressSanitizer.h"
#include "KeskWadUnit.h"
#include "TempDir.h"
#include "WadBuilder.h"
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#endif

using namespace wad;
using namespace wadtest;
namespace fs = std::filesystem;

namespace {

// Puts at least one entry in every section, including negative mesh pointers and links, a frame
// end of 65535 and a non-default version, so a round trip touches each section and the handling of
// signs.
WadBuilder EverySection() {
    WadBuilder b;
    b.Version(0xDE, 0xAD, 0xBE, 0xEF)
        .Textures(2)
        .TextureMap(13)
        .MeshPointers({0, -7, 123456})
        .MeshWords(5)
        .Animation({.KeyframeOffset = 4, .KeyframeStep = 2, .KeyframeSize = 1, .FrameStart = 3, .FrameEnd = 9})
        .Animation({.FrameStart = 1, .FrameEnd = 65535, .NumStateChanges = 1})
        .StateChange(7, 1, 0)
        .Dispatch(1, 2, 0, 3)
        .Commands({3, 4, 5, 6, 7})
        .Links({1, -2, 3, -4})
        .KeyframeRun(9)
        .Moveable({.NumMeshes = 2, .FirstAnimation = 0})
        .Statics(3);
    return b;
}

// Overwrites the four bytes at offset with count, low byte first; for example -3 gives FD FF FF
// FF. The vector must hold at least offset + 4 bytes.
std::vector<std::uint8_t> WithCount(std::vector<std::uint8_t> bytes, std::size_t offset, std::int32_t count) {
    for (int b = 0; b < 4; ++b) bytes[offset + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> (8 * b));
    return bytes;
}

// Offset of the count of section `index` (0-based) in an all-zero file.
std::size_t CountOffset(int index) { return 4 + 4 * static_cast<std::size_t>(index); }

// Writes the bytes to a fresh file and returns the message of the EWadError that LoadWad throws,
// also checking the record is left unloaded. A load that returns normally, true or false, yields
// "no failure".
std::string LoadFailure(const std::vector<std::uint8_t>& bytes) {
    TempDir dir;
    const auto path = dir.File("f.wad");
    WriteBytes(path, bytes);
    TWad w;
    try {
        LoadWad(w, path);
    } catch (const EWadError& e) {
        EXPECT_FALSE(w.Loaded);
        return e.Message();
    }
    return "no failure";
}

}  // namespace

// Each case must load, then save back to exactly the same bytes, and the save must leave a.wad as
// the only entry in the folder.
TEST(WadFormat, RoundTripsByteForByte) {
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
    };
    // Negative counts are kept as read: their arrays stay empty, yet the count itself is written
    // back. Overwriting the first version byte shows the version is not checked either.
    std::vector<std::uint8_t> negative = AllZeroFile();
    negative = WithCount(negative, CountOffset(4), -3);  // AnimationCount FD FF FF FF
    negative = WithCount(negative, CountOffset(1), -1);  // TextureMapSize
    negative = WithCount(negative, CountOffset(3), -9);  // MeshWordCount
    negative[0] = 0xFF;
    const Case cases[] = {
        {"all zero", AllZeroFile()},
        {"every section", EverySection().Bytes()},
        {"negative counts and any leading word", negative},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const auto path = dir.File("a.wad");
        WriteBytes(path, c.Bytes);
        TWad w;
        ASSERT_TRUE(LoadWad(w, path));
        EXPECT_TRUE(w.Loaded);
        ASSERT_TRUE(SaveWad(w, path));
        EXPECT_EQ(ReadBytes(path), c.Bytes);
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"a.wad"});
    }
}

// The file holds 5 mesh words, so MeshData has 10 bytes; the 65535 frame end comes back unchanged.
TEST(WadFormat, LoadFillsTheRecordAsTheFileSays) {
    TempDir dir;
    const auto path = dir.File("a.wad");
    WriteBytes(path, EverySection().Bytes());
    TWad w;
    ASSERT_TRUE(LoadWad(w, path));
    EXPECT_TRUE(SameContent(w, EverySection().Build()));
    EXPECT_EQ(w.MeshData.size(), 10u);
    EXPECT_EQ(w.Animations[1].FrameEnd(), 65535);  // loading validates nothing

    // With a -3 animation count no animation records are read and the remaining counts are read as
    // zero. The empty TextureMap shows the earlier load's 13 bytes were replaced, not kept.
    auto negative = WithCount(AllZeroFile(), CountOffset(4), -3);
    WriteBytes(path, negative);
    ASSERT_TRUE(LoadWad(w, path));
    EXPECT_EQ(w.AnimationCount, -3);
    EXPECT_TRUE(w.Animations.empty());
    EXPECT_TRUE(w.TextureMap.empty());
}

// The five extra bytes are read past nothing and are gone after the save, leaving exactly the
// builder's bytes.
TEST(WadFormat, BytesAfterTheLastSectionAreDropped) {
    TempDir dir;
    const auto path = dir.File("a.wad");
    auto bytes = EverySection().Bytes();
    const auto expected = bytes;
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
    WriteBytes(path, bytes);
    TWad w;
    ASSERT_TRUE(LoadWad(w, path));
    ASSERT_TRUE(SaveWad(w, path));
    EXPECT_EQ(ReadBytes(path), expected);
}

// Loading into a record that already holds data must replace every section: big.wad's third
// animation and its four texture map bytes must not survive the loads of smaller files.
TEST(WadFormat, ALaterLoadReplacesEverySection) {
    TempDir dir;
    const auto big = dir.File("big.wad");
    const auto small = dir.File("small.wad");
    WriteBytes(big, WadBuilder().Animation({}).Animation({}).Animation({}).TextureMap(4).Bytes());
    WriteBytes(small, WadBuilder().Animation({}).Animation({}).Bytes());
    TWad w;
    ASSERT_TRUE(LoadWad(w, big));
    ASSERT_TRUE(LoadWad(w, small));
    EXPECT_EQ(w.AnimationCount, 2);
    EXPECT_EQ(w.Animations.size(), 2u);
    EXPECT_TRUE(w.TextureMap.empty());
    WriteBytes(small, AllZeroFile());
    ASSERT_TRUE(LoadWad(w, small));
    EXPECT_EQ(w.AnimationCount, 0);
    EXPECT_TRUE(w.Animations.empty());
}

TEST(WadFormat, TruncatedFilesFailAndStayUsable) {
    const auto whole = EverySection().Bytes();
    // Cuts 0 and 2 end inside the version, 4 and 6 at or inside the first count, 10 inside the
    // first texture record, and the last drops only the final byte; each must throw the read
    // error.
    const std::size_t cuts[] = {0, 2, 4, 6, 51, 10, whole.size() - 1};
    for (std::size_t cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        TempDir dir;
        const auto path = dir.File("a.wad");
        const std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        WriteBytes(path, bytes);
        TWad w;
        try {
            LoadWad(w, path);
            ADD_FAILURE() << "loaded a truncated file";
        } catch (const EWadError& e) {
            EXPECT_EQ(e.Message(), "Read beyond end of file");
        }
        EXPECT_FALSE(w.Loaded);
        // The failed load leaves the truncated file as it was.
        EXPECT_EQ(ReadBytes(path), bytes);
        // The file was closed on the way out: it can be replaced and read at once.
        WriteBytes(path, whole);
        EXPECT_TRUE(LoadWad(w, path));
        EXPECT_TRUE(SaveWad(w, path));
    }
}

// Each count trips a different check, and the cases show which check fires first. 0x40000000 mesh
// words double to 2^31, past int32, giving an overflow; 0x3FFFFFFF doubles to 0x7FFFFFFE, still in
// range, so only the file's shortness fails it.
TEST(WadFormat, SizeChecksComeInTheirOrder) {
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        const char* Message;
    };
    const Case cases[] = {
        {"mesh words doubled overflow", WithCount(AllZeroFile(), CountOffset(3), 0x40000000), "Integer overflow"},
        {"animations above 2^31-1 bytes", WithCount(AllZeroFile(), CountOffset(4), 60000000), "Range check error"},
        {"statics above 2^31-1 bytes", WithCount(AllZeroFile(), CountOffset(11), 0x7FFFFFFF), "Range check error"},
        {"2 GB texture map in a tiny file", WithCount(AllZeroFile(), CountOffset(1), 0x7FFFFFF0),
         "Read beyond end of file"},
        {"moveables claimed beyond the file", WithCount(AllZeroFile(), CountOffset(10), 3), "Read beyond end of file"},
        {"mesh words just below overflow", WithCount(AllZeroFile(), CountOffset(3), 0x3FFFFFFF),
         "Read beyond end of file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(LoadFailure(c.Bytes), c.Message);
    }
}

// Files that cannot be opened make the calls return false instead of throwing: a missing file, a
// directory, an empty path, and a path in a missing folder. The failed load still clears the
// record built beforehand, and the save must not create the missing folder.
TEST(WadFormat, RefusedOpensAreFalse) {
    TempDir dir;
    TWad w = EverySection().Build();
    EXPECT_FALSE(LoadWad(w, dir.File("missing.wad")));
    EXPECT_FALSE(w.Loaded);
    EXPECT_TRUE(w.TextureMap.empty());

    fs::create_directory(dir.Path() / "folder.wad");
    EXPECT_FALSE(LoadWad(w, dir.File("folder.wad")));
    EXPECT_FALSE(SaveWad(w, dir.File("folder.wad")));

    EXPECT_FALSE(LoadWad(w, ""));
    EXPECT_FALSE(SaveWad(EverySection().Build(), ""));

    const auto inMissingFolder = (dir.Path() / "no" / "such.wad").string();
    EXPECT_FALSE(SaveWad(EverySection().Build(), inMissingFolder));
    EXPECT_FALSE(fs::exists(dir.Path() / "no"));
}

// One count past the keyframe array's length makes the save throw a range check error, while the
// existing file stays unchanged and no other file is left behind.
TEST(WadFormat, SaveRejectsAnArrayShorterThanItsCount) {
    TempDir dir;
    const auto path = dir.File("a.wad");
    WriteBytes(path, AllZeroFile());
    TWad w = EverySection().Build();
    w.KeyframeWordCount += 1;
    try {
        SaveWad(w, path);
        ADD_FAILURE() << "saved a broken record";
    } catch (const EWadError& e) {
        EXPECT_EQ(e.Message(), "Range check error");
    }
    EXPECT_EQ(ReadBytes(path), AllZeroFile());
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"a.wad"});
}

#ifdef _WIN32

// Even loading a read-only file returns false; the attribute is cleared again before the content
// is read back.
TEST(WadFormat, ReadOnlyFilesAreRefused) {
    TempDir dir;
    const auto path = dir.File("ro.wad");
    WriteBytes(path, AllZeroFile());
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    TWad w;
    EXPECT_FALSE(LoadWad(w, path));
    EXPECT_FALSE(SaveWad(EverySection().Build(), path));
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The file's bytes and the folder listing show the refused save changed nothing.
    EXPECT_EQ(ReadBytes(path), AllZeroFile());
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"ro.wad"});
}

// A handle held open by another program with read, write and delete sharing must not stop the
// load; the save runs once that handle is closed.
TEST(WadFormat, SharedOpenFilesCanStillBeLoadedAndSaved) {
    TempDir dir;
    const auto path = dir.File("a.wad");
    WriteBytes(path, AllZeroFile());
    // Another program reading and writing the file with full sharing.
    const HANDLE other = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    TWad w;
    EXPECT_TRUE(LoadWad(w, path));
    ::CloseHandle(other);
    EXPECT_TRUE(SaveWad(w, path));
    EXPECT_EQ(ReadBytes(path), AllZeroFile());
}

#else

// The folder is opened to everyone, so only the file's 0444 mode can cause the refusal. The child
// drops privileges so root's ability to bypass mode bits cannot hide it; exit code 3 marks a
// failed drop.
TEST(WadFormat, ReadOnlyFilesAreRefusedEvenForRoot) {
    TempDir dir;
    const auto path = dir.File("ro.wad");
    WriteBytes(path, AllZeroFile());
    ::chmod(dir.Path().c_str(), 0777);
    ::chmod(path.c_str(), 0444);
    const auto result = RunInChild([&](const auto& report) {
        if (!DropPrivileges()) return 3;
        TWad w;
        report(LoadWad(w, path) ? "loaded " : "refused ");
        report(SaveWad(EverySection().Build(), path) ? "saved" : "refused");
        return 0;
    });
    ASSERT_TRUE(result.Exited);
    ASSERT_EQ(result.Code, 0);
    EXPECT_EQ(result.Output, "refused refused");
    EXPECT_EQ(ReadBytes(path), AllZeroFile());
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"ro.wad"});
}

TEST(WadFormat, HostileCountsFailWithoutReservingMemory) {
    // Under a 512 MiB address-space limit, a file that claims a 2 GB section
    // must still end in the read error, not in an allocation.
    if (VORNWAD_UNDER_ASAN) GTEST_SKIP() << "the sanitizer needs the address space itself";
    TempDir dir;
    const auto path = dir.File("hostile.wad");
    // The file claims 0x7FFFFFF0 texture map bytes but is only 60 bytes long, so the load must
    // fail on the missing data.
    auto bytes = WithCount(AllZeroFile(), CountOffset(1), 0x7FFFFFF0);
    bytes.resize(60);
    WriteBytes(path, bytes);
    const auto result = RunInChild([&](const auto& report) {
        // 512u << 20 is 512 MiB, well below the 2 GB the file claims.
        const rlimit limit{512u << 20, 512u << 20};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return 3;
        TWad w;
        try {
            LoadWad(w, path);
        } catch (const EWadError& e) {
            report(e.Message());
        }
        return 0;
    });
    ASSERT_TRUE(result.Exited);
    EXPECT_EQ(result.Output, "Read beyond end of file");
}

// Saving through a symbolic link must write the target, keep link.wad a link and keep the target's
// 0640 mode, leaving only the two original names.
TEST(WadFormat, SaveKeepsPermissionsAndSymbolicLinks) {
    TempDir dir;
    const auto target = dir.File("real.wad");
    const auto link = dir.File("link.wad");
    WriteBytes(target, AllZeroFile());
    ::chmod(target.c_str(), 0640);
    fs::create_symlink("real.wad", link);

    const auto fixed = EverySection().Bytes();
    ASSERT_TRUE(SaveWad(EverySection().Build(), link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), fixed);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"link.wad", "real.wad"}));
}

// Mode 0555 lets no new file be created in the folder, so the save can only succeed by writing
// into the existing, writable file. The child drops privileges because root would ignore the
// folder mode.
TEST(WadFormat, SaveWritesInPlaceWhereTheFolderTakesNoNewFile) {
    TempDir dir;
    const auto path = dir.File("a.wad");
    WriteBytes(path, AllZeroFile());
    ::chmod(path.c_str(), 0666);
    ::chmod(dir.Path().c_str(), 0555);
    const auto result = RunInChild([&](const auto&) {
        if (!DropPrivileges()) return 3;
        return SaveWad(EverySection().Build(), path) ? 0 : 1;
    });
    ::chmod(dir.Path().c_str(), 0755);
    ASSERT_TRUE(result.Exited);
    EXPECT_EQ(result.Code, 0);
    EXPECT_EQ(ReadBytes(path), EverySection().Bytes());
}

TEST(WadFormat, DiskFullDuringSaveKeepsTheOldFile) {
    TempDir dir;
    const auto path = dir.File("a.wad");
    const auto original = EverySection().Bytes();
    WriteBytes(path, original);
    // With SIGXFSZ ignored, passing the 100-byte file size limit makes the write fail instead of
    // killing the child. 400 keyframe words need 800 bytes, so the save reports "Disk full", while
    // the original file and the folder listing stay as they were.
    const auto result = RunInChild([&](const auto& report) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        try {
            SaveWad(WadBuilder().KeyframeRun(400).Build(), path);
            report("saved");
        } catch (const EWadError& e) {
            report(e.Message());
        }
        return 0;
    });
    ASSERT_TRUE(result.Exited);
    EXPECT_EQ(result.Output, "Disk full");
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"a.wad"});
}

#endif
