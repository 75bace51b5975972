#include <gtest/gtest.h>

#include "KeskWadUnit.h"
#include "WadBuilder.h"

using namespace wad;
using namespace wadtest;

TEST(WadRecords, FieldsSitAtTheirByteOffsetsLittleEndian) {
    TWadAnimation a = MakeAnimation({.KeyframeOffset = 0x01020304, .FrameStart = 0x1234, .FirstCommand = 0xBEEF});
    EXPECT_EQ(a.Raw[0], 0x04);
    EXPECT_EQ(a.Raw[3], 0x01);
    EXPECT_EQ(a.Raw[24], 0x34);
    EXPECT_EQ(a.Raw[25], 0x12);
    EXPECT_EQ(a.Raw[38], 0xEF);
    EXPECT_EQ(a.Raw[39], 0xBE);
    EXPECT_EQ(a.Raw[6], 0xA5);  // carried bytes untouched by the setters

    TWadMoveable m = MakeMoveable({.NumMeshes = 3, .FirstLink = 0x80000001u, .FirstAnimation = -2});
    EXPECT_EQ(m.Raw[4], 3);
    EXPECT_EQ(m.Raw[8], 0x01);
    EXPECT_EQ(m.Raw[11], 0x80);
    EXPECT_EQ(m.Raw[16], 0xFE);
    EXPECT_EQ(m.Raw[17], 0xFF);
    EXPECT_EQ(m.FirstAnimation(), -2);
    EXPECT_EQ(m.FirstLink(), 0x80000001u);
}
