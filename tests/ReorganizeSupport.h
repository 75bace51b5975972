// Shared by the tests of the fix: run it on a built record.
#pragma once

#include "Reorganizer.h"
#include "WadBuilder.h"

namespace wadtest {

inline wad::TWad Reorganized(const WadBuilder& builder) {
    wad::TWad wad = builder.Build();
    wad::ReorganizeWad(wad);
    return wad;
}

}  // namespace wadtest
