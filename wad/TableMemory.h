// Memory for the section arrays. Large tables get memory of their own from
// the system, marked for huge pages where the system offers them: a file of
// hundreds of MiB is then paged in, read and written in far fewer steps.
#pragma once

#include <cstddef>

namespace wad {

// Uninitialised memory for `bytes` bytes, or nullptr when there is none.
void* AllocateTable(std::size_t bytes) noexcept;
void FreeTable(void* memory, std::size_t bytes) noexcept;

}  // namespace wad
