// Win32 side of the file layer.
#include <windows.h>

#include <random>

#include "FileIo.h"
#include "WadError.h"

namespace wad {
namespace {

[[noreturn]] void FailLastError() { FailSystem(static_cast<int>(::GetLastError())); }

constexpr DWORD MaxTransfer = DWORD{1} << 30;
constexpr DWORD ShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE OpenFor(const std::string& path, DWORD access, DWORD disposition) {
    return ::CreateFileA(path.c_str(), access, ShareReadWrite, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
}

bool IsRegularFile(HANDLE handle) { return ::GetFileType(handle) == FILE_TYPE_DISK; }

// A read-only file is refused for writing by the system, except where the
// process may ignore the attribute (an administrator under some hosts): say
// no ourselves so a read-only file is never rewritten.
bool IsReadOnly(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

std::string TemporaryNameBeside(const std::string& path) {
    static std::mt19937 random{std::random_device{}()};
    char suffix[16];
    wsprintfA(suffix, "%08lx", static_cast<unsigned long>(random()));
    return path + ".~" + suffix + ".tmp";
}

// Sets the file's end and goes back to its start: growing it claims the room
// on disk, so a full disk fails before any old byte is overwritten.
void SetLength(HANDLE file, std::int64_t length) {
    LARGE_INTEGER at{};
    at.QuadPart = length;
    if (!::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || !::SetEndOfFile(file)) FailLastError();
    at.QuadPart = 0;
    if (!::SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) FailLastError();
}

std::int64_t CurrentLength(HANDLE file) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size)) FailLastError();
    return size.QuadPart;
}

}  // namespace

struct TFile::THandle {
    HANDLE Value = INVALID_HANDLE_VALUE;
    ~THandle() {
        if (Value != INVALID_HANDLE_VALUE) ::CloseHandle(Value);
    }
};

TFile::TFile(std::unique_ptr<THandle> handle) : Handle_(std::move(handle)) {}
TFile::TFile(TFile&&) noexcept = default;
TFile& TFile::operator=(TFile&&) noexcept = default;
TFile::~TFile() = default;

std::optional<TFile> TFile::OpenExisting(const std::string& path) {
    auto handle = std::make_unique<THandle>();
    handle->Value = OpenFor(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    if (handle->Value == INVALID_HANDLE_VALUE || !IsRegularFile(handle->Value) || IsReadOnly(handle->Value))
        return std::nullopt;
    return TFile(std::move(handle));
}

std::int64_t TFile::Size() const {
    return CurrentLength(Handle_->Value);
}

void TFile::ReadExact(std::span<std::uint8_t> bytes) {
    while (!bytes.empty()) {
        DWORD got = 0;
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MaxTransfer));
        if (!::ReadFile(Handle_->Value, bytes.data(), ask, &got, nullptr)) FailLastError();
        if (got == 0) Fail(TFailure::ReadBeyondEnd);
        bytes = bytes.subspan(got);
    }
}

void TFile::WriteExact(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        DWORD put = 0;
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MaxTransfer));
        if (!::WriteFile(Handle_->Value, bytes.data(), ask, &put, nullptr)) FailLastError();
        if (put == 0) Fail(TFailure::DiskFull);
        bytes = bytes.subspan(put);
    }
}

void TFile::Flush() {
    if (!::FlushFileBuffers(Handle_->Value)) FailLastError();
}

void TFile::Close() {
    const HANDLE value = Handle_->Value;
    Handle_->Value = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(value)) FailLastError();
}

struct TFileReplacement::TKeep {
    bool Existed = false;
};

TFileReplacement::TFileReplacement(TFileReplacement&&) noexcept = default;
TFileReplacement& TFileReplacement::operator=(TFileReplacement&&) noexcept = default;

TFileReplacement::~TFileReplacement() {
    if (Committed_ || Temporary_.empty()) return;
    File_.reset();
    ::DeleteFileA(Temporary_.c_str());
}

std::optional<TFileReplacement> TFileReplacement::Begin(const std::string& path, std::int64_t size) {
    if (path.empty()) return std::nullopt;  // names no file to write
    TFileReplacement replacement;
    replacement.Size_ = size;
    replacement.Target_ = path;
    replacement.Keep_ = std::make_unique<TKeep>();

    // The target must be writable as it stands: a read-only file stays refused.
    {
        TFile::THandle probe;
        probe.Value = OpenFor(path, GENERIC_WRITE, OPEN_EXISTING);
        if (probe.Value != INVALID_HANDLE_VALUE) {
            if (!IsRegularFile(probe.Value) || IsReadOnly(probe.Value)) return std::nullopt;
            replacement.Keep_->Existed = true;
        } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
            return std::nullopt;
        }
    }

    auto handle = std::make_unique<TFile::THandle>();
    const std::string temporary = TemporaryNameBeside(path);
    handle->Value = OpenFor(temporary, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    if (handle->Value != INVALID_HANDLE_VALUE) {
        replacement.Temporary_ = temporary;
    } else if (::GetLastError() == ERROR_PATH_NOT_FOUND) {
        return std::nullopt;  // no such folder: nothing to create
    } else {
        // The folder takes no new file: write in place, as plain saving would,
        // but claim the room first and cut the old tail only at the end.
        handle->Value = OpenFor(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
        if (handle->Value == INVALID_HANDLE_VALUE) return std::nullopt;
        if (CurrentLength(handle->Value) < size) SetLength(handle->Value, size);
    }
    replacement.File_.emplace(TFile(std::move(handle)));
    return replacement;
}

void TFileReplacement::Commit() {
    if (Temporary_.empty() && CurrentLength(File_->Handle_->Value) > Size_) SetLength(File_->Handle_->Value, Size_);
    File_->Flush();
    File_->Close();
    if (!Temporary_.empty()) {
        // ReplaceFile keeps the target's attributes and security; a new target
        // simply takes the temporary file's place.
        const bool replaced =
            Keep_->Existed
                ? ::ReplaceFileA(Target_.c_str(), Temporary_.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                 nullptr, nullptr) ||
                      ::MoveFileExA(Temporary_.c_str(), Target_.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                : ::MoveFileExA(Temporary_.c_str(), Target_.c_str(), MOVEFILE_WRITE_THROUGH);
        if (!replaced) FailLastError();
    }
    Committed_ = true;
}

}  // namespace wad
