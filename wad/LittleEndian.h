// Little-endian values held as their file bytes, so that a section can be read
// straight into its array on any host and still mean the same thing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace wad {

template <typename T>
constexpr T load_le(const std::uint8_t* bytes) {
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    U value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value = static_cast<U>(value | (U(bytes[i]) << (8 * i)));
    return static_cast<T>(value);
}

template <typename T>
constexpr void store_le(std::uint8_t* bytes, T value) {
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    const U bits = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// One little-endian integer as stored in the file: the element type of the
// word arrays (mesh pointers, commands, links, keyframes).
template <typename T>
struct TLe {
    std::array<std::uint8_t, sizeof(T)> Raw;

    constexpr T Get() const { return load_le<T>(Raw.data()); }
    constexpr void Set(T value) { store_le<T>(Raw.data(), value); }
    static constexpr TLe Of(T value) {
        TLe le{};
        le.Set(value);
        return le;
    }
    friend constexpr bool operator==(const TLe& a, const TLe& b) { return a.Raw == b.Raw; }
};

using TLeInt32 = TLe<std::int32_t>;
using TLeWord = TLe<std::uint16_t>;

// Base of the fixed-layout element records: the bytes of one record and typed
// access to the fields at their offsets. Bytes no accessor names travel untouched.
template <std::size_t N>
struct TByteRecord {
    static constexpr std::size_t Size = N;
    std::array<std::uint8_t, N> Raw;

protected:
    template <typename T, std::size_t Offset>
    constexpr T Field() const {
        static_assert(Offset + sizeof(T) <= N);
        return load_le<T>(Raw.data() + Offset);
    }
    template <typename T, std::size_t Offset>
    constexpr void SetField(T value) {
        static_assert(Offset + sizeof(T) <= N);
        store_le<T>(Raw.data() + Offset, value);
    }
};

}  // namespace wad
