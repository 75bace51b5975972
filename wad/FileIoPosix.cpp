// POSIX side of the file layer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "FileIo.h"
#include "WadError.h"

namespace wad {
namespace {

// The nearest of the tool's messages for an errno; anything else is
// "I/O error" with the errno itself.
[[noreturn]] void FailErrno(int error) {
    switch (error) {
        case ENOENT: throw EWadError(TFailure::FileNotFound, {}, 2);
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: throw EWadError(TFailure::InvalidFilename, {}, 3);
        case EMFILE:
        case ENFILE: throw EWadError(TFailure::TooManyOpenFiles, {}, 4);
        case EACCES:
        case EPERM:
        case EROFS: throw EWadError(TFailure::AccessDenied, {}, 5);
        case ENOSPC:
        case EDQUOT:
        case EFBIG: throw EWadError(TFailure::DiskFull);
        default: throw EWadError(TFailure::IoError, {}, error);
    }
}

constexpr std::size_t MaxTransfer = std::size_t{1} << 30;  // below every system's per-call limit

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A symbolic link keeps being a link: the file it points to is the one replaced.
std::string ResolveLink(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

struct TFile::THandle {
    int Fd = -1;
    ~THandle() {
        if (Fd >= 0) ::close(Fd);
    }
};

TFile::TFile(std::unique_ptr<THandle> handle) : Handle_(std::move(handle)) {}
TFile::TFile(TFile&&) noexcept = default;
TFile& TFile::operator=(TFile&&) noexcept = default;
TFile::~TFile() = default;

std::optional<TFile> TFile::OpenExisting(const std::string& path) {
    auto handle = std::make_unique<THandle>();
    handle->Fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (handle->Fd < 0) return std::nullopt;
    // Only regular files hold a library: a pipe or device named *.wad is refused.
    struct stat st {};
    if (::fstat(handle->Fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return TFile(std::move(handle));
}

std::int64_t TFile::Size() const {
    struct stat st {};
    if (::fstat(Handle_->Fd, &st) != 0) FailErrno(errno);
    return st.st_size;
}

void TFile::ReadExact(std::span<std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t got = ::read(Handle_->Fd, bytes.data(), std::min(bytes.size(), MaxTransfer));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) FailErrno(errno);
        if (got == 0) Fail(TFailure::ReadBeyondEnd);
        bytes = bytes.subspan(static_cast<std::size_t>(got));
    }
}

void TFile::WriteExact(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(Handle_->Fd, bytes.data(), std::min(bytes.size(), MaxTransfer));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) FailErrno(errno);
        if (put == 0) Fail(TFailure::DiskFull);
        bytes = bytes.subspan(static_cast<std::size_t>(put));
    }
}

void TFile::Flush() {
    if (::fsync(Handle_->Fd) != 0) FailErrno(errno);
}

void TFile::Close() {
    const int fd = Handle_->Fd;
    Handle_->Fd = -1;
    // After close() the descriptor is gone whatever it returns; EINTR is no failure.
    if (::close(fd) != 0 && errno != EINTR) FailErrno(errno);
}

struct TFileReplacement::TKeep {
    bool Existed = false;
    mode_t Mode = 0;
    uid_t Owner = 0;
    gid_t Group = 0;
};

TFileReplacement::TFileReplacement(TFileReplacement&&) noexcept = default;
TFileReplacement& TFileReplacement::operator=(TFileReplacement&&) noexcept = default;

TFileReplacement::~TFileReplacement() {
    if (Committed_ || Temporary_.empty()) return;
    File_.reset();
    ::unlink(Temporary_.c_str());
}

std::optional<TFileReplacement> TFileReplacement::Begin(const std::string& path, std::int64_t size) {
    if (path.empty()) return std::nullopt;  // names no file to write
    TFileReplacement replacement;
    replacement.Size_ = size;
    replacement.Target_ = ResolveLink(path);
    replacement.Keep_ = std::make_unique<TKeep>();
    TKeep& keep = *replacement.Keep_;

    // The target must be writable as it stands: a read-only file stays refused.
    {
        const int probe = ::open(replacement.Target_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (probe >= 0) {
            struct stat st {};
            const bool regular = ::fstat(probe, &st) == 0 && S_ISREG(st.st_mode);
            ::close(probe);
            if (!regular) return std::nullopt;
            keep = {true, static_cast<mode_t>(st.st_mode & 07777), st.st_uid, st.st_gid};
        } else if (errno != ENOENT) {
            return std::nullopt;
        }
    }

    std::string pattern = FolderOf(replacement.Target_) + "/." + NameOf(replacement.Target_) + ".XXXXXX";
    auto handle = std::make_unique<TFile::THandle>();
    handle->Fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (handle->Fd >= 0) {
        replacement.Temporary_ = pattern;
    } else if (errno == ENOENT || errno == ENOTDIR) {
        return std::nullopt;  // no such folder: nothing to create
    } else {
        // The folder takes no new file: write in place, as plain saving would,
        // but claim the room first and cut the old tail only at the end.
        handle->Fd = ::open(replacement.Target_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (handle->Fd < 0) return std::nullopt;
        if (const int error = ::posix_fallocate(handle->Fd, 0, size); error != 0) FailErrno(error);
    }
    replacement.File_.emplace(TFile(std::move(handle)));
    return replacement;
}

void TFileReplacement::Commit() {
    TFile& file = *File_;
    if (Temporary_.empty() && ::ftruncate(file.Handle_->Fd, Size_) != 0) FailErrno(errno);
    file.Flush();
    if (!Temporary_.empty()) {
        const int fd = file.Handle_->Fd;
        const TKeep& keep = *Keep_;
        if (keep.Existed) {
            // Ownership can only be kept where the system lets us; the bits always.
            if (::fchown(fd, keep.Owner, keep.Group) != 0) { /* not ours to change: keep going */ }
            if (::fchmod(fd, keep.Mode) != 0) FailErrno(errno);
        } else if (::fchmod(fd, 0666 & ~CurrentUmask()) != 0) {
            FailErrno(errno);
        }
    }
    file.Close();
    if (!Temporary_.empty()) {
        if (::rename(Temporary_.c_str(), Target_.c_str()) != 0) FailErrno(errno);
        Committed_ = true;
        // The rename itself must reach the disk too.
        const int folder = ::open(FolderOf(Target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    Committed_ = true;
}

}  // namespace wad
