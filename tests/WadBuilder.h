// Builds TWad records and ".wad" file bytes in code, so each test shows only
// the fields that matter to it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "KeskWadUnit.h"

namespace wadtest {

struct Anim {
    std::int32_t KeyframeOffset = 0;
    std::uint8_t KeyframeStep = 1;
    std::uint8_t KeyframeSize = 0;
    std::uint16_t FrameStart = 0;
    std::uint16_t FrameEnd = 0;
    std::uint16_t NextAnimation = 0;
    std::uint16_t NextFrame = 0;
    std::uint16_t NumStateChanges = 0;
    std::uint16_t FirstStateChange = 0;
    std::uint16_t NumCommands = 0;
    std::uint16_t FirstCommand = 0;
    std::uint8_t Filler = 0xA5;  // the bytes carried unchanged (6..23)
};

struct Mov {
    std::uint16_t NumMeshes = 1;
    std::uint32_t FirstLink = 0;
    std::int16_t FirstAnimation = -1;
    std::uint8_t Filler = 0x5A;  // bytes 0..3, 6..7, 12..15
};

wad::TWadAnimation MakeAnimation(const Anim& a);
wad::TWadMoveable MakeMoveable(const Mov& m);
wad::TWadStateChange MakeStateChange(std::uint16_t stateId, std::uint16_t numDispatches, std::uint16_t firstDispatch);
wad::TWadDispatch MakeDispatch(std::uint16_t low, std::uint16_t high, std::uint16_t nextAnimation,
                               std::uint16_t nextFrame);

class WadBuilder {
public:
    WadBuilder& Version(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
    WadBuilder& Textures(int count, std::uint8_t seed = 1);
    WadBuilder& TextureMap(int bytes, std::uint8_t seed = 2);
    WadBuilder& MeshPointers(std::initializer_list<std::int32_t> values);
    WadBuilder& MeshWords(int words, std::uint8_t seed = 3);
    WadBuilder& Animation(const Anim& a);
    WadBuilder& StateChange(std::uint16_t stateId, std::uint16_t numDispatches, std::uint16_t firstDispatch);
    WadBuilder& Dispatch(std::uint16_t low, std::uint16_t high, std::uint16_t nextAnimation, std::uint16_t nextFrame);
    WadBuilder& Commands(std::initializer_list<std::uint16_t> words);
    WadBuilder& Links(std::initializer_list<std::int32_t> words);
    WadBuilder& Keyframes(std::initializer_list<std::uint16_t> words);
    WadBuilder& KeyframeRun(int words, std::uint16_t first = 0);  // words first, first+1, ...
    WadBuilder& Moveable(const Mov& m);
    WadBuilder& Statics(int count, std::uint8_t seed = 4);

    // A loaded record with counts matching the arrays.
    wad::TWad Build() const;
    // The file bytes of Build(), written here field by field (not by SaveWad).
    std::vector<std::uint8_t> Bytes() const;

private:
    wad::TWad Wad_() const;
    std::array<std::uint8_t, 4> Version_{0x02, 0x00, 0x00, 0x00};
    std::vector<wad::TWadTexture> Textures_;
    std::vector<std::uint8_t> TextureMap_;
    std::vector<std::int32_t> MeshPointers_;
    std::vector<std::uint8_t> MeshData_;
    std::vector<wad::TWadAnimation> Animations_;
    std::vector<wad::TWadStateChange> StateChanges_;
    std::vector<wad::TWadDispatch> Dispatches_;
    std::vector<std::uint16_t> Commands_;
    std::vector<std::int32_t> Links_;
    std::vector<std::uint16_t> Keyframes_;
    std::vector<wad::TWadMoveable> Moveables_;
    std::vector<wad::TWadStatic> Statics_;
};

// Little-endian byte helpers for hand-made files.
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value);
std::vector<std::uint8_t> AllZeroFile();  // the smallest complete file: 52 bytes
// Bytes after the last section, which a save drops: their absence shows the
// file was rewritten.
std::vector<std::uint8_t> WithTrailingBytes(std::vector<std::uint8_t> bytes);

// Whole-record equality, section by section (Loaded and Version included).
bool SameContent(const wad::TWad& a, const wad::TWad& b);

// The values of a word table, for comparing with a plain list.
std::vector<std::uint16_t> Words(const wad::TWadArray<wad::TLeWord>& table);
std::vector<std::int32_t> Words(const wad::TWadArray<wad::TLeInt32>& table);

}  // namespace wadtest
