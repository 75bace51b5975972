/*
 * Writes a record as a .wad file: the version word, then for each section in table order its count
 * word and that many units of its stored bytes. The total length is computed first and handed to
 * the file replacement, and Commit is reached only after every write has returned.
 */
#include "Checked.h"
#include "FileIo.h"
#include "KeskWadUnit.h"
#include "WadSections.h"

namespace wad {
namespace {

void WriteSection(const TWadSection& section, const TWad& wad, TFile& file) {
    const std::int32_t count = wad.*section.Count;
    const TLeInt32 raw = TLeInt32::Of(count);
    file.WriteExact(raw.Raw);
    // A count of zero or less writes only its count word, which is what FileBytes assumes.
    if (count <= 0) return;

    const auto stored = section.ConstBytes(wad);
    // Dividing instead of multiplying cannot overflow. For example, with UnitBytes 8 and 20 stored
    // bytes, only 2 whole units are present, so a count of 3 fails here.
    if (stored.size() / static_cast<std::size_t>(section.UnitBytes) < static_cast<std::size_t>(count))
        Fail(TFailure::RangeCheck, section.Name);
    const std::int32_t bytes = checked_mul(count, section.UnitBytes);
    file.WriteExact(stored.first(static_cast<std::size_t>(bytes)));
}

// The file length the record makes (counts of zero or less add no bytes).
std::int64_t FileBytes(const TWad& wad) {
    std::int64_t bytes = WadHeaderBytes;
    for (const TWadSection& section : WadSections)
        if (const std::int32_t count = wad.*section.Count; count > 0) bytes += std::int64_t{count} * section.UnitBytes;
    return bytes;
}

}  // namespace

bool SaveWad(const TWad& wad, const std::string& path) {
    std::optional<TFileReplacement> replacement = TFileReplacement::Begin(path, FileBytes(wad));
    if (!replacement) return false;

    TFile& file = replacement->File();
    file.WriteExact(wad.Version);
    for (const TWadSection& section : WadSections) WriteSection(section, wad, file);
    replacement->Commit();
    return true;
}

}  // namespace wad
