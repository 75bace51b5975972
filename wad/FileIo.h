// The few file services the tool uses, with a POSIX and a Win32 side.
// Failures after a file is open throw EWadError with the system's error
// mapped to the tool's messages; a refused open is an ordinary result.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace wad {

class TFile {
public:
    // An existing regular file, for reading and writing, shared, unlocked.
    static std::optional<TFile> OpenExisting(const std::string& path);

    TFile(TFile&&) noexcept;
    TFile& operator=(TFile&&) noexcept;
    ~TFile();  // closes quietly if Close was not called

    std::int64_t Size() const;
    void ReadExact(std::span<std::uint8_t> bytes);         // short: "Read beyond end of file"
    void WriteExact(std::span<const std::uint8_t> bytes);  // short: "Disk full"
    void Flush();                                           // to the disk
    void Close();                                           // reports a failing close

    struct THandle;  // the platform's handle

private:
    friend class TFileReplacement;
    explicit TFile(std::unique_ptr<THandle> handle);
    std::unique_ptr<THandle> Handle_;
};

// Replaces a file's content as a whole: the new bytes go to a temporary file
// beside the target, reach the disk, and then take the target's place in one
// step, so a failure at any point leaves the old content intact. Where the
// folder allows no temporary file, it writes in place instead.
class TFileReplacement {
public:
    // Nothing when the target cannot be opened for writing; then nothing is
    // written or created. `size` is the length of the new content: where the
    // file is written in place, that room is set aside before any old byte
    // is overwritten, so a full disk fails while the old content is whole.
    static std::optional<TFileReplacement> Begin(const std::string& path, std::int64_t size);

    TFileReplacement(TFileReplacement&&) noexcept;
    TFileReplacement& operator=(TFileReplacement&&) noexcept;
    ~TFileReplacement();  // an uncommitted replacement removes its temporary file

    TFile& File() { return *File_; }
    void Commit();

private:
    TFileReplacement() = default;
    std::optional<TFile> File_;
    std::string Target_;
    std::string Temporary_;  // empty when writing in place
    std::int64_t Size_ = 0;  // the new length, to cut a longer old file to in place
    bool Committed_ = false;
    struct TKeep;            // what the replaced file keeps (its permissions)
    std::unique_ptr<TKeep> Keep_;
};

}  // namespace wad
