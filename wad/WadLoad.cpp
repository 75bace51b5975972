#include "Checked.h"
#include "FileIo.h"
#include "KeskWadUnit.h"
#include "WadSections.h"

namespace wad {
namespace {

std::int32_t ReadCount(TFile& file) {
    TLeInt32 count;
    file.ReadExact(count.Raw);
    return count.Get();
}

// Never sets aside more memory than the rest of the file can fill.
void ReadSection(const TWadSection& section, TFile& file, std::int64_t& left, TWad& wad) {
    const std::int32_t count = ReadCount(file);
    left -= 4;
    wad.*section.Count = count;
    if (count <= 0) {
        section.Clear(wad);
        return;
    }
    const std::int32_t bytes = SectionByteSize(section, count);
    if (bytes > left) Fail(TFailure::ReadBeyondEnd, section.Name);
    section.ResizeBytes(wad, static_cast<std::size_t>(bytes));
    file.ReadExact(section.Bytes(wad));
    left -= bytes;
}

}  // namespace

bool LoadWad(TWad& wad, const std::string& path) {
    ReleaseWad(wad);
    std::optional<TFile> file = TFile::OpenExisting(path);
    if (!file) return false;

    // What is left to read; a file that shrinks meanwhile still ends in a short read.
    std::int64_t left = file->Size();
    file->ReadExact(wad.Version);
    left -= 4;
    for (const TWadSection& section : WadSections) ReadSection(section, *file, left, wad);
    wad.Loaded = true;
    file->Close();
    return true;
}

}  // namespace wad
