// The twelve sections of a ".wad" file as data: loading, saving and copying
// all walk this one table, in file order.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "KeskWadUnit.h"

namespace wad {

// How a section's byte size follows from its count.
enum class TSizeRule {
    Array,    // count x element size; above 2^31 - 1 is "Range check error"
    Doubled,  // mesh data: 2 x word count, doubled first; overflow is "Integer overflow"
    Block,    // the texture map block: count bytes; a negative size is no error
};

struct TWadSection {
    const char* Name;
    std::int32_t TWad::*Count;
    std::int32_t UnitBytes;  // bytes per counted unit
    TSizeRule Rule;
    void (*ResizeBytes)(TWad&, std::size_t bytes);  // storage to be overwritten at once
    void (*Clear)(TWad&);
    std::span<std::uint8_t> (*Bytes)(TWad&);
    std::span<const std::uint8_t> (*ConstBytes)(const TWad&);
};

namespace detail {
template <typename T>
struct MemberElement;
template <typename T>
struct MemberElement<TWadArray<T> TWad::*> {
    using type = T;
};

template <auto Member>
constexpr TWadSection MakeSection(const char* name, std::int32_t TWad::*count, std::int32_t unitBytes,
                                  TSizeRule rule) {
    using T = typename MemberElement<decltype(Member)>::type;
    return {name,
            count,
            unitBytes,
            rule,
            [](TWad& w, std::size_t bytes) { (w.*Member).ResizeForOverwrite(bytes / sizeof(T)); },
            [](TWad& w) { (w.*Member).Clear(); },
            [](TWad& w) { return (w.*Member).Bytes(); },
            [](const TWad& w) { return (w.*Member).Bytes(); }};
}
}  // namespace detail

inline constexpr std::array<TWadSection, 12> WadSections{{
    detail::MakeSection<&TWad::Textures>("textures", &TWad::TextureCount, 8, TSizeRule::Array),
    detail::MakeSection<&TWad::TextureMap>("texture map", &TWad::TextureMapSize, 1, TSizeRule::Block),
    detail::MakeSection<&TWad::MeshPointers>("mesh pointers", &TWad::MeshPointerCount, 4, TSizeRule::Array),
    detail::MakeSection<&TWad::MeshData>("mesh data", &TWad::MeshWordCount, 2, TSizeRule::Doubled),
    detail::MakeSection<&TWad::Animations>("animations", &TWad::AnimationCount, 40, TSizeRule::Array),
    detail::MakeSection<&TWad::StateChanges>("state changes", &TWad::StateChangeCount, 6, TSizeRule::Array),
    detail::MakeSection<&TWad::Dispatches>("dispatches", &TWad::DispatchCount, 8, TSizeRule::Array),
    detail::MakeSection<&TWad::Commands>("commands", &TWad::CommandWordCount, 2, TSizeRule::Array),
    detail::MakeSection<&TWad::Links>("links", &TWad::LinkWordCount, 4, TSizeRule::Array),
    detail::MakeSection<&TWad::Keyframes>("keyframes", &TWad::KeyframeWordCount, 2, TSizeRule::Array),
    detail::MakeSection<&TWad::Moveables>("moveables", &TWad::MoveableCount, 18, TSizeRule::Array),
    detail::MakeSection<&TWad::Statics>("statics", &TWad::StaticCount, 32, TSizeRule::Array),
}};

// Bytes of element data for a count, with the format's size checks (a count
// of zero or less has none). Used when loading and copying.
std::int32_t SectionByteSize(const TWadSection& section, std::int32_t count);

// The leading word and twelve counts.
inline constexpr std::int32_t WadHeaderBytes = 52;

}  // namespace wad
