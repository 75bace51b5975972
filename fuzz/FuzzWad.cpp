// libFuzzer target: the input bytes are a ".wad" file that the tool loads,
// fixes and saves. The tool may refuse it only with one of its fixed failure
// messages, and a refused file must stay as it was; a crash, a sanitizer
// report, a leak or any other exception is a bug.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "KeskWadUnit.h"
#include "Reorganizer.h"
#include "WadSections.h"

namespace {

// The failure table's texts, written out here rather than taken from the
// code under test.
bool IsTableMessage(const std::string& message) {
    static const char* const Fixed[] = {
        "Read beyond end of file", "Disk full",         "File not found",
        "Invalid filename",        "Too many open files", "File access denied",
        "Integer overflow",        "Range check error", "Floating point division by zero",
        "Invalid floating point operation", "Out of memory",
    };
    for (const char* text : Fixed)
        if (message == text) return true;
    const std::string prefix = "I/O error ";
    if (message.rfind(prefix, 0) != 0 || message.size() == prefix.size()) return false;
    for (std::size_t i = prefix.size(); i < message.size(); ++i)
        if (message[i] < '0' || message[i] > '9') return false;
    return true;
}

[[noreturn]] void Bug(const std::string& what) {
    std::fprintf(stderr, "BUG: %s\n", what.c_str());
    std::abort();
}

// One private folder in memory for the whole session, one file name in it.
class TScratch {
public:
    TScratch() {
        char pattern[] = "/dev/shm/vornwad-fuzz-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) Bug("cannot make a scratch folder");
        Folder_ = pattern;
        Path_ = Folder_ + "/input.wad";
    }
    ~TScratch() {
        ::unlink(Path_.c_str());
        ::rmdir(Folder_.c_str());
    }
    const std::string& Path() const { return Path_; }

    void Write(const std::uint8_t* data, std::size_t size) const {
        const int fd = ::open(Path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) Bug("cannot write the input file");
        for (std::size_t done = 0; done < size;) {
            const ssize_t put = ::write(fd, data + done, size - done);
            if (put <= 0) Bug("cannot write the input file");
            done += static_cast<std::size_t>(put);
        }
        ::close(fd);
    }

    std::vector<std::uint8_t> Read() const {
        std::vector<std::uint8_t> bytes;
        const int fd = ::open(Path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) Bug("the file is gone");
        std::uint8_t buffer[65536];
        ssize_t got;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
        ::close(fd);
        return bytes;
    }

    // Nothing but the input file: a failed save leaves no file of its own.
    bool OnlyTheInput() const {
        DIR* dir = ::opendir(Folder_.c_str());
        if (dir == nullptr) return false;
        int entries = 0;
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) ++entries;
        ::closedir(dir);
        return entries == 1;
    }

private:
    std::string Folder_;
    std::string Path_;
};

// What was saved loads back as the record that was saved.
void CheckSavedLoadsBack(const wad::TWad& saved, const std::string& path) {
    wad::TWad loaded;
    if (!wad::LoadWad(loaded, path)) Bug("the saved file could not be opened");
    if (loaded.Version != saved.Version) Bug("the saved file has another leading word");
    for (const wad::TWadSection& section : wad::WadSections) {
        const std::int32_t count = saved.*section.Count;
        const auto bytes = static_cast<std::size_t>(wad::SectionByteSize(section, count));
        const auto was = section.ConstBytes(saved).first(bytes);
        const auto is = section.ConstBytes(loaded);
        if (loaded.*section.Count != count || is.size() != bytes || !std::equal(was.begin(), was.end(), is.begin()))
            Bug(std::string("the saved file loads back with other ") + section.Name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TScratch scratch;
    scratch.Write(data, size);

    wad::TWad wad;
    bool saved = false;
    try {
        if (!wad::LoadWad(wad, scratch.Path())) Bug("the input file could not be opened");
        wad::ReorganizeWad(wad);
        if (!wad::SaveWad(wad, scratch.Path())) Bug("the input file could not be saved");
        saved = true;
    } catch (const wad::EWadError& error) {
        if (!IsTableMessage(error.Message())) Bug("message outside the failure table: " + error.Message());
        const std::vector<std::uint8_t> after = scratch.Read();
        if (after.size() != size || (size != 0 && std::memcmp(after.data(), data, size) != 0))
            Bug("a refused file changed");
    }
    if (!scratch.OnlyTheInput()) Bug("a file was left beside the input");
    if (saved) CheckSavedLoadsBack(wad, scratch.Path());
    return 0;
}
