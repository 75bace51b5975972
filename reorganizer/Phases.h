// The six rebuild phases of ReorganizeWad, in the order it runs them. Each
// reads old values from the source record and writes the working copy.
#pragma once

#include "KeskWadUnit.h"

namespace wad::reorganizer {

void RebuildStateChanges(const TWad& source, TWad& work);  // (a)
void RebuildDispatches(const TWad& source, TWad& work);    // (b)
void RebuildLinks(const TWad& source, TWad& work);         // (c)
void RebuildKeyframes(const TWad& source, TWad& work);     // (d) with the frame renumbering
void RemapDispatchFrames(const TWad& source, TWad& work);  // (e)
void RebuildCommands(const TWad& source, TWad& work);      // (f)

}  // namespace wad::reorganizer
