/*
 * Creates a uniquely named folder under the system temporary directory for one test and removes it
 * with all its contents on destruction, plus helpers that write and read whole files as bytes and
 * list a folder's names in sorted order, so tests can compare disk contents exactly.
 */
#include "TempDir.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace wadtest {

TempDir::TempDir() {
    std::random_device seed;
    // create_directory returns false for a name that already exists, so a collision simply draws
    // another random number; after 100 failures the constructor throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() / ("vornwad-test-" + std::to_string(seed()));
        if (std::filesystem::create_directory(candidate)) {
            Path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Owner permissions are added back first so a folder a test left read-only can still be
    // emptied; errors go to ignored so the destructor never throws.
    std::filesystem::permissions(Path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(Path_, ignored);
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Sorting makes the result comparable with a fixed list whatever order the directory iterator
    // yields.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace wadtest
