#include "TableMemory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "AddressSanitizer.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace wad {
namespace {

#if defined(__linux__)
constexpr std::size_t LargeTable = std::size_t{2} << 20;  // one huge page

bool IsLarge(std::size_t bytes) { return bytes >= LargeTable; }

// Whole huge pages, so the table's tail is not left on small ones.
std::size_t MappedLength(std::size_t bytes) { return (bytes + LargeTable - 1) / LargeTable * LargeTable; }

// Under address sanitizing, let every table go through the checked allocator.
constexpr bool UsePages = !VORNWAD_UNDER_ASAN;
#endif

}  // namespace

void* AllocateTable(std::size_t bytes) noexcept {
#if defined(__linux__)
    if (UsePages && IsLarge(bytes)) {
        if (bytes > SIZE_MAX - LargeTable) return nullptr;
        const std::size_t length = MappedLength(bytes);
        void* memory = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) return nullptr;
        ::madvise(memory, length, MADV_HUGEPAGE);  // a hint: without it the table still works
        return memory;
    }
#endif
    return ::operator new(bytes, std::nothrow);
}

void FreeTable(void* memory, std::size_t bytes) noexcept {
    if (memory == nullptr) return;
#if defined(__linux__)
    if (UsePages && IsLarge(bytes)) {
        ::munmap(memory, MappedLength(bytes));
        return;
    }
#endif
    (void)bytes;
    ::operator delete(memory);
}

}  // namespace wad
