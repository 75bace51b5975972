/*
 * Assembles wad records in memory and, separately, the file bytes they should correspond to, so
 * tests can check loading and saving against a layout not produced by the saver. WadBuilder
 * collects each section in its own vector through chainable setters. Build copies those vectors
 * into a TWad whose counts equal their sizes. Bytes serialises the same vectors in file order:
 * four version bytes, then for each section a little-endian int32 count followed by its data.
 * SameContent and Words let tests compare loaded records with expected ones.
 */
#include "WadBuilder.h"

#include <cstring>

#include "WadSections.h"

namespace wadtest {
namespace {

// Every raw byte is set first, so bytes that no setter touches hold a known filler value that
// tests can watch survive a load and a save.
template <typename T>
void Fill(T& record, std::uint8_t filler) {
    record.Raw.fill(filler);
}

// Stores the vector's size in the record's count field, then copies the elements; values of
// another type go through the element's Set, and records of the same type are copied whole.
template <typename T, typename V>
void PutArray(wad::TWadArray<T>& to, std::int32_t& count, const std::vector<V>& from) {
    count = static_cast<std::int32_t>(from.size());
    to.ResizeForOverwrite(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
        if constexpr (std::is_same_v<T, V>)
            to[i] = from[i];
        else
            to[i].Set(from[i]);
    }
}

}  // namespace

// Filler is applied before the setters, so only the named fields are overwritten and every other
// byte keeps Anim::Filler.
wad::TWadAnimation MakeAnimation(const Anim& a) {
    wad::TWadAnimation r;
    Fill(r, a.Filler);
    r.SetKeyframeOffset(a.KeyframeOffset);
    r.SetKeyframeStep(a.KeyframeStep);
    r.SetKeyframeSize(a.KeyframeSize);
    r.SetFrameStart(a.FrameStart);
    r.SetFrameEnd(a.FrameEnd);
    r.SetNextAnimation(a.NextAnimation);
    r.SetNextFrame(a.NextFrame);
    r.SetNumStateChanges(a.NumStateChanges);
    r.SetFirstStateChange(a.FirstStateChange);
    r.SetNumCommands(a.NumCommands);
    r.SetFirstCommand(a.FirstCommand);
    return r;
}

wad::TWadMoveable MakeMoveable(const Mov& m) {
    wad::TWadMoveable r;
    Fill(r, m.Filler);
    r.SetNumMeshes(m.NumMeshes);
    r.SetFirstLink(m.FirstLink);
    r.SetFirstAnimation(m.FirstAnimation);
    return r;
}

wad::TWadStateChange MakeStateChange(std::uint16_t stateId, std::uint16_t numDispatches, std::uint16_t firstDispatch) {
    wad::TWadStateChange r;
    r.SetStateId(stateId);
    r.SetNumDispatches(numDispatches);
    r.SetFirstDispatch(firstDispatch);
    return r;
}

wad::TWadDispatch MakeDispatch(std::uint16_t low, std::uint16_t high, std::uint16_t nextAnimation,
                               std::uint16_t nextFrame) {
    wad::TWadDispatch r;
    r.SetLowFrame(low);
    r.SetHighFrame(high);
    r.SetNextAnimation(nextAnimation);
    r.SetNextFrame(nextFrame);
    return r;
}

WadBuilder& WadBuilder::Version(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    Version_ = {b0, b1, b2, b3};
    return *this;
}

// Each texture byte is seed + 8*i + b, truncated to 8 bits, so textures differ from one another;
// for example seed 1, texture 1, byte 2 gives 11.
WadBuilder& WadBuilder::Textures(int count, std::uint8_t seed) {
    for (int i = 0; i < count; ++i) {
        wad::TWadTexture t;
        for (std::size_t b = 0; b < t.Raw.size(); ++b) t.Raw[b] = static_cast<std::uint8_t>(seed + i * 8 + b);
        Textures_.push_back(t);
    }
    return *this;
}

// Byte i is seed + 7*i modulo 256; with the default seed 2 the map starts 2, 9, 16.
WadBuilder& WadBuilder::TextureMap(int bytes, std::uint8_t seed) {
    for (int i = 0; i < bytes; ++i) TextureMap_.push_back(static_cast<std::uint8_t>(seed + i * 7));
    return *this;
}

WadBuilder& WadBuilder::MeshPointers(std::initializer_list<std::int32_t> values) {
    MeshPointers_.insert(MeshPointers_.end(), values);
    return *this;
}

// Mesh data is kept as two bytes per word, so words = 5 adds 10 bytes; Build and Bytes halve the
// byte count back to a word count.
WadBuilder& WadBuilder::MeshWords(int words, std::uint8_t seed) {
    for (int i = 0; i < 2 * words; ++i) MeshData_.push_back(static_cast<std::uint8_t>(seed + i * 3));
    return *this;
}

WadBuilder& WadBuilder::Animation(const Anim& a) {
    Animations_.push_back(MakeAnimation(a));
    return *this;
}

WadBuilder& WadBuilder::StateChange(std::uint16_t stateId, std::uint16_t numDispatches, std::uint16_t firstDispatch) {
    StateChanges_.push_back(MakeStateChange(stateId, numDispatches, firstDispatch));
    return *this;
}

WadBuilder& WadBuilder::Dispatch(std::uint16_t low, std::uint16_t high, std::uint16_t nextAnimation,
                                 std::uint16_t nextFrame) {
    Dispatches_.push_back(MakeDispatch(low, high, nextAnimation, nextFrame));
    return *this;
}

WadBuilder& WadBuilder::Commands(std::initializer_list<std::uint16_t> words) {
    Commands_.insert(Commands_.end(), words);
    return *this;
}

WadBuilder& WadBuilder::Links(std::initializer_list<std::int32_t> words) {
    Links_.insert(Links_.end(), words);
    return *this;
}

WadBuilder& WadBuilder::Keyframes(std::initializer_list<std::uint16_t> words) {
    Keyframes_.insert(Keyframes_.end(), words);
    return *this;
}

WadBuilder& WadBuilder::KeyframeRun(int words, std::uint16_t first) {
    for (int i = 0; i < words; ++i) Keyframes_.push_back(static_cast<std::uint16_t>(first + i));
    return *this;
}

WadBuilder& WadBuilder::Moveable(const Mov& m) {
    Moveables_.push_back(MakeMoveable(m));
    return *this;
}

// Each static byte is seed + 32*i + b modulo 256, so consecutive statics start 32 apart.
WadBuilder& WadBuilder::Statics(int count, std::uint8_t seed) {
    for (int i = 0; i < count; ++i) {
        wad::TWadStatic s;
        for (std::size_t b = 0; b < s.Raw.size(); ++b) s.Raw[b] = static_cast<std::uint8_t>(seed + i * 32 + b);
        Statics_.push_back(s);
    }
    return *this;
}

// The record is marked loaded so SameContent can compare it with one that LoadWad filled.
wad::TWad WadBuilder::Build() const {
    wad::TWad w;
    w.Loaded = true;
    w.Version = Version_;
    PutArray(w.Textures, w.TextureCount, Textures_);
    PutArray(w.TextureMap, w.TextureMapSize, TextureMap_);
    PutArray(w.MeshPointers, w.MeshPointerCount, MeshPointers_);
    PutArray(w.MeshData, w.MeshWordCount, MeshData_);
    // PutArray stored the byte count of MeshData; halving turns it into words, for example 10
    // bytes into 5. An odd byte count rounds down.
    w.MeshWordCount /= 2;
    PutArray(w.Animations, w.AnimationCount, Animations_);
    PutArray(w.StateChanges, w.StateChangeCount, StateChanges_);
    PutArray(w.Dispatches, w.DispatchCount, Dispatches_);
    PutArray(w.Commands, w.CommandWordCount, Commands_);
    PutArray(w.Links, w.LinkWordCount, Links_);
    PutArray(w.Keyframes, w.KeyframeWordCount, Keyframes_);
    PutArray(w.Moveables, w.MoveableCount, Moveables_);
    PutArray(w.Statics, w.StaticCount, Statics_);
    return w;
}

std::vector<std::uint8_t> WadBuilder::Bytes() const {
    // The four version bytes open the file, before any section count.
    std::vector<std::uint8_t> out(Version_.begin(), Version_.end());
    // Record sections: the table size as the count, then each record's raw bytes unchanged.
    auto records = [&out](const auto& table) {
        PutInt32(out, static_cast<std::int32_t>(table.size()));
        for (const auto& r : table) out.insert(out.end(), r.Raw.begin(), r.Raw.end());
    };
    // The count is passed in because mesh data is held as bytes but counted in words. Each value
    // is written low byte first over width bytes; for example -7 with width 4 gives F9 FF FF FF.
    auto words = [&out](const auto& table, int width, std::int32_t count) {
        PutInt32(out, count);
        for (auto v : table)
            for (int b = 0; b < width; ++b) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * b)));
    };
    // The order of these calls is the file's section order; with every section empty, section i's
    // count lands at offset 4 + 4*i.
    records(Textures_);
    words(TextureMap_, 1, static_cast<std::int32_t>(TextureMap_.size()));
    words(MeshPointers_, 4, static_cast<std::int32_t>(MeshPointers_.size()));
    words(MeshData_, 1, static_cast<std::int32_t>(MeshData_.size() / 2));
    records(Animations_);
    records(StateChanges_);
    records(Dispatches_);
    words(Commands_, 2, static_cast<std::int32_t>(Commands_.size()));
    words(Links_, 4, static_cast<std::int32_t>(Links_.size()));
    words(Keyframes_, 2, static_cast<std::int32_t>(Keyframes_.size()));
    records(Moveables_);
    records(Statics_);
    return out;
}

// The shift is done on the unsigned value, so negative counts keep their two's complement bytes:
// -3 becomes FD FF FF FF.
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * b)));
}

// Four version bytes and twelve zero counts: 4 + 12*4 = 52 bytes.
std::vector<std::uint8_t> AllZeroFile() { return std::vector<std::uint8_t>(52, 0); }

std::vector<std::uint8_t> WithTrailingBytes(std::vector<std::uint8_t> bytes) {
    bytes.insert(bytes.end(), {0xEE, 0xEE, 0xEE});
    return bytes;
}

// Walks the section table, comparing each stored count through its member pointer and then the
// section's bytes. Counts are checked on their own because a negative count leaves an empty array,
// so the bytes alone could not tell -3 from 0.
bool SameContent(const wad::TWad& a, const wad::TWad& b) {
    if (a.Loaded != b.Loaded || a.Version != b.Version) return false;
    for (const wad::TWadSection& s : wad::WadSections) {
        if (a.*s.Count != b.*s.Count) return false;
        const auto x = s.ConstBytes(a);
        const auto y = s.ConstBytes(b);
        if (x.size() != y.size() || !std::equal(x.begin(), x.end(), y.begin())) return false;
    }
    return true;
}

// Values are taken through Get so tests compare plain numbers with an expected list.
std::vector<std::uint16_t> Words(const wad::TWadArray<wad::TLeWord>& table) {
    std::vector<std::uint16_t> out;
    for (const auto& w : table) out.push_back(w.Get());
    return out;
}

std::vector<std::int32_t> Words(const wad::TWadArray<wad::TLeInt32>& table) {
    std::vector<std::int32_t> out;
    for (const auto& w : table) out.push_back(w.Get());
    return out;
}

}  // namespace wadtest
