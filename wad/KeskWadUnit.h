// The in-memory image of one whole ".wad" file and the operations that load,
// save, copy and release it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "WadArray.h"
#include "WadError.h"
#include "WadRecords.h"

namespace wad {

// Fields in file order. Counts are authoritative: an array holds exactly
// `count` elements for a positive count and nothing otherwise (MeshData holds
// 2 x MeshWordCount bytes). Move-only: deep copies go through CopyWad.
struct TWad {
    bool Loaded = false;
    std::array<std::uint8_t, 4> Version{};

    std::int32_t TextureCount = 0;
    TWadArray<TWadTexture> Textures;
    std::int32_t TextureMapSize = 0;
    TWadArray<std::uint8_t> TextureMap;  // the texture map block; none while empty
    std::int32_t MeshPointerCount = 0;
    TWadArray<TLeInt32> MeshPointers;
    std::int32_t MeshWordCount = 0;
    TWadArray<std::uint8_t> MeshData;
    std::int32_t AnimationCount = 0;
    TWadArray<TWadAnimation> Animations;
    std::int32_t StateChangeCount = 0;
    TWadArray<TWadStateChange> StateChanges;
    std::int32_t DispatchCount = 0;
    TWadArray<TWadDispatch> Dispatches;
    std::int32_t CommandWordCount = 0;
    TWadArray<TLeWord> Commands;
    std::int32_t LinkWordCount = 0;
    TWadArray<TLeInt32> Links;
    std::int32_t KeyframeWordCount = 0;
    TWadArray<TLeWord> Keyframes;
    std::int32_t MoveableCount = 0;
    TWadArray<TWadMoveable> Moveables;
    std::int32_t StaticCount = 0;
    TWadArray<TWadStatic> Statics;

    TWad() = default;
    TWad(TWad&&) noexcept = default;
    TWad& operator=(TWad&&) noexcept = default;
    TWad(const TWad&) = delete;
    TWad& operator=(const TWad&) = delete;
};

// Deep copy; on failure `destination` keeps its previous content.
void CopyWad(const TWad& source, TWad& destination);

// Fails exactly as CopyWad(source, ...) would on its counts, without copying.
void CheckCopyable(const TWad& source);

// Gives up the texture map block of a loaded record and marks it not loaded.
void ReleaseWad(TWad& wad) noexcept;

// Marks a new record not loaded.
void ResetWad(TWad& wad) noexcept;

// Reads the whole file. False when the file cannot be opened for reading and
// writing; any later failure throws EWadError.
bool LoadWad(TWad& wad, const std::string& path);

// Writes the record over the file. False when the file cannot be opened for
// writing (nothing is written or created then); any later failure throws
// EWadError and leaves the previous file content in place.
bool SaveWad(const TWad& wad, const std::string& path);

}  // namespace wad
