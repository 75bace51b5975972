#include <gtest/gtest.h>

#include "KeskWadUnit.h"
#include "TempDir.h"
#include "WadBuilder.h"

using namespace wad;
using namespace wadtest;

TEST(WadFormat, AllZeroFileRoundTrips) {
    TempDir dir;
    const auto path = dir.File("a.wad");
    WriteBytes(path, AllZeroFile());
    TWad w;
    ASSERT_TRUE(LoadWad(w, path));
    EXPECT_TRUE(w.Loaded);
    ASSERT_TRUE(SaveWad(w, path));
    EXPECT_EQ(ReadBytes(path), AllZeroFile());
}
