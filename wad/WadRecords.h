// The element records of a ".wad" file, byte for byte as the file stores them.
#pragma once

#include "LittleEndian.h"

namespace wad {

// Eight bytes with no named fields; they are copied and saved exactly as they were read.
struct TWadTexture : TByteRecord<8> {};

// Forty bytes. Bytes 6 to 23 have no accessor and pass through unchanged.
struct TWadAnimation : TByteRecord<40> {
    // A signed 32-bit value at offset 0; the two single bytes after it sit at offsets 4 and 5.
    std::int32_t KeyframeOffset() const { return Field<std::int32_t, 0>(); }
    std::uint8_t KeyframeStep() const { return Field<std::uint8_t, 4>(); }
    std::uint8_t KeyframeSize() const { return Field<std::uint8_t, 5>(); }
    // From offset 24 to the end of the record, the fields are eight consecutive 16-bit words, at
    // offsets 24, 26 and so on up to 38.
    std::uint16_t FrameStart() const { return Field<std::uint16_t, 24>(); }
    std::uint16_t FrameEnd() const { return Field<std::uint16_t, 26>(); }
    std::uint16_t NextAnimation() const { return Field<std::uint16_t, 28>(); }
    std::uint16_t NextFrame() const { return Field<std::uint16_t, 30>(); }
    std::uint16_t NumStateChanges() const { return Field<std::uint16_t, 32>(); }
    std::uint16_t FirstStateChange() const { return Field<std::uint16_t, 34>(); }
    std::uint16_t NumCommands() const { return Field<std::uint16_t, 36>(); }
    std::uint16_t FirstCommand() const { return Field<std::uint16_t, 38>(); }

    // Each setter writes little-endian bytes at the same offset its getter reads, so a Set
    // followed by a Get returns the value unchanged on any host.
    void SetKeyframeOffset(std::int32_t v) { SetField<std::int32_t, 0>(v); }
    void SetKeyframeStep(std::uint8_t v) { SetField<std::uint8_t, 4>(v); }
    void SetKeyframeSize(std::uint8_t v) { SetField<std::uint8_t, 5>(v); }
    void SetFrameStart(std::uint16_t v) { SetField<std::uint16_t, 24>(v); }
    void SetFrameEnd(std::uint16_t v) { SetField<std::uint16_t, 26>(v); }
    void SetNextAnimation(std::uint16_t v) { SetField<std::uint16_t, 28>(v); }
    void SetNextFrame(std::uint16_t v) { SetField<std::uint16_t, 30>(v); }
    void SetNumStateChanges(std::uint16_t v) { SetField<std::uint16_t, 32>(v); }
    void SetFirstStateChange(std::uint16_t v) { SetField<std::uint16_t, 34>(v); }
    void SetNumCommands(std::uint16_t v) { SetField<std::uint16_t, 36>(v); }
    void SetFirstCommand(std::uint16_t v) { SetField<std::uint16_t, 38>(v); }
};

// Six bytes, all covered by three 16-bit words.
struct TWadStateChange : TByteRecord<6> {
    std::uint16_t StateId() const { return Field<std::uint16_t, 0>(); }
    std::uint16_t NumDispatches() const { return Field<std::uint16_t, 2>(); }
    std::uint16_t FirstDispatch() const { return Field<std::uint16_t, 4>(); }

    void SetStateId(std::uint16_t v) { SetField<std::uint16_t, 0>(v); }
    void SetNumDispatches(std::uint16_t v) { SetField<std::uint16_t, 2>(v); }
    void SetFirstDispatch(std::uint16_t v) { SetField<std::uint16_t, 4>(v); }
};

// Eight bytes, all covered by four 16-bit words.
struct TWadDispatch : TByteRecord<8> {
    std::uint16_t LowFrame() const { return Field<std::uint16_t, 0>(); }
    std::uint16_t HighFrame() const { return Field<std::uint16_t, 2>(); }
    std::uint16_t NextAnimation() const { return Field<std::uint16_t, 4>(); }
    std::uint16_t NextFrame() const { return Field<std::uint16_t, 6>(); }

    void SetLowFrame(std::uint16_t v) { SetField<std::uint16_t, 0>(v); }
    void SetHighFrame(std::uint16_t v) { SetField<std::uint16_t, 2>(v); }
    void SetNextAnimation(std::uint16_t v) { SetField<std::uint16_t, 4>(v); }
    void SetNextFrame(std::uint16_t v) { SetField<std::uint16_t, 6>(v); }
};

// Eighteen bytes. Only offsets 4 to 5, 8 to 11 and 16 to 17 are named; bytes 0 to 3, 6 to 7 and 12
// to 15 are kept untouched.
struct TWadMoveable : TByteRecord<18> {
    std::uint16_t NumMeshes() const { return Field<std::uint16_t, 4>(); }
    std::uint32_t FirstLink() const { return Field<std::uint32_t, 8>(); }
    // This field is read as signed, so stored bytes FF FF give -1.
    std::int16_t FirstAnimation() const { return Field<std::int16_t, 16>(); }

    void SetNumMeshes(std::uint16_t v) { SetField<std::uint16_t, 4>(v); }
    void SetFirstLink(std::uint32_t v) { SetField<std::uint32_t, 8>(v); }
    void SetFirstAnimation(std::int16_t v) { SetField<std::int16_t, 16>(v); }
};

// Thirty-two bytes with no named fields.
struct TWadStatic : TByteRecord<32> {};

// The file stores the records back to back: no padding may creep in.
static_assert(sizeof(TWadTexture) == 8 && alignof(TWadTexture) == 1);
// Sections are read straight into their arrays as raw bytes, so padding or a wider alignment would
// shift every record after the first.
static_assert(sizeof(TWadAnimation) == 40 && alignof(TWadAnimation) == 1);
static_assert(sizeof(TWadStateChange) == 6 && alignof(TWadStateChange) == 1);
static_assert(sizeof(TWadDispatch) == 8 && alignof(TWadDispatch) == 1);
static_assert(sizeof(TWadMoveable) == 18 && alignof(TWadMoveable) == 1);
static_assert(sizeof(TWadStatic) == 32 && alignof(TWadStatic) == 1);
// The word arrays also map byte for byte onto the file, so each element must be exactly its file
// width.
static_assert(sizeof(TLeInt32) == 4 && sizeof(TLeWord) == 2);

}  // namespace wad
