/*
 * Copies, checks and releases TWad records by walking the WadSections table, where each entry ties
 * a count member of TWad to its byte array. CopyWad builds a separate record section by section
 * and moves it into the destination only after every section has passed. CheckCopyable runs the
 * same per-section test without allocating anything.
 */
#include <cstring>

#include "KeskWadUnit.h"
#include "WadSections.h"

namespace wad {
namespace {

// The bytes a copy takes from the section, or the copy's failure for it.
std::int32_t CopiedBytes(const TWadSection& section, const TWad& source) {
    const std::int32_t count = source.*section.Count;
    const std::int32_t bytes = SectionByteSize(section, count);
    // Only a section sized by the Block rule may hold a negative count; any other section with one
    // fails with RangeCheck, named after the section.
    if (count < 0 && section.Rule != TSizeRule::Block) Fail(TFailure::RangeCheck, section.Name);
    // The source array may hold more bytes than its count implies but never fewer, so the copy
    // below reads only bytes the array owns.
    if (section.ConstBytes(source).size() < static_cast<std::size_t>(bytes)) Fail(TFailure::RangeCheck, section.Name);
    return bytes;
}

void CopySection(const TWadSection& section, const TWad& source, TWad& copy) {
    const std::int32_t bytes = CopiedBytes(section, source);
    const auto from = section.ConstBytes(source);

    // The count is copied as it stands, even when it implies no bytes.
    copy.*section.Count = source.*section.Count;
    section.ResizeBytes(copy, static_cast<std::size_t>(bytes));
    // With zero bytes the copy's array may have no storage, so memcpy is skipped.
    if (bytes > 0) std::memcpy(section.Bytes(copy).data(), from.data(), static_cast<std::size_t>(bytes));
}

}  // namespace

void CopyWad(const TWad& source, TWad& destination) {
    TWad copy;  // built aside, so a failure leaves the destination as it was
    copy.Loaded = source.Loaded;
    copy.Version = source.Version;
    for (const TWadSection& section : WadSections) CopySection(section, source, copy);
    // The move assignment frees the destination's old arrays here.
    destination = std::move(copy);
}

void CheckCopyable(const TWad& source) {
    for (const TWadSection& section : WadSections) CopiedBytes(section, source);
}

void ReleaseWad(TWad& wad) noexcept {
    if (!wad.Loaded) return;
    // Only the texture map block is freed; every other section keeps its array and count.
    wad.TextureMap.Clear();
    wad.Loaded = false;
}

// Clears the flag only: the arrays are left as they are.
void ResetWad(TWad& wad) noexcept { wad.Loaded = false; }

}  // namespace wad
