// The owning array behind each section of a TWad.
//
// Unlike std::vector it does not zero-fill storage that is about to be read
// into or copied over (ResizeForOverwrite), which keeps loading a large file
// at the cost of one read. Growth for the rebuilt tables is amortised.
// Allocation failure becomes the tool's "Out of memory".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "TableMemory.h"
#include "WadError.h"

namespace wad {

template <typename T>
class TWadArray {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) == 1,
                  "section elements are plain bytes in file layout");

public:
    TWadArray() = default;
    TWadArray(TWadArray&& other) noexcept { Swap(other); }
    ~TWadArray() { Clear(); }
    TWadArray& operator=(TWadArray&& other) noexcept {
        TWadArray(std::move(other)).Swap(*this);
        return *this;
    }
    TWadArray(const TWadArray&) = delete;  // deep copies go through CopyWad
    TWadArray& operator=(const TWadArray&) = delete;

    std::size_t size() const { return Size_; }
    bool empty() const { return Size_ == 0; }
    T* data() { return Data_; }
    const T* data() const { return Data_; }
    T& operator[](std::size_t i) { return Data_[i]; }
    const T& operator[](std::size_t i) const { return Data_[i]; }
    T* begin() { return data(); }
    T* end() { return data() + Size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + Size_; }

    std::span<std::uint8_t> Bytes() { return {reinterpret_cast<std::uint8_t*>(data()), Size_ * sizeof(T)}; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(data()), Size_ * sizeof(T)};
    }

    // Exactly n elements whose content the caller overwrites at once.
    void ResizeForOverwrite(std::size_t n) {
        Clear();
        if (n == 0) return;
        Data_ = Allocate(n);
        Size_ = Capacity_ = n;
    }

    // n elements, the old ones kept and added ones zero; grows geometrically.
    void Resize(std::size_t n) {
        if (n > Capacity_) Reallocate(std::max(n, Capacity_ + Capacity_ / 2));
        if (n > Size_) std::memset(static_cast<void*>(data() + Size_), 0, (n - Size_) * sizeof(T));
        Size_ = n;
    }

    void Reserve(std::size_t n) {
        if (n > Capacity_) Reallocate(n);
    }

    void Append(const T* first, std::size_t n) {
        const std::size_t at = Size_;
        if (Size_ + n > Capacity_) Reallocate(std::max(Size_ + n, Capacity_ + Capacity_ / 2));
        if (n != 0) std::memcpy(static_cast<void*>(data() + at), first, n * sizeof(T));
        Size_ += n;
    }

    // Empties the array and gives its memory back.
    void Clear() {
        FreeTable(Data_, Capacity_ * sizeof(T));
        Data_ = nullptr;
        Size_ = Capacity_ = 0;
    }

    friend bool operator==(const TWadArray& a, const TWadArray& b) {
        return a.Size_ == b.Size_ && (a.Size_ == 0 || std::memcmp(a.data(), b.data(), a.Size_ * sizeof(T)) == 0);
    }

private:
    // Elements are plain bytes, so raw memory holds them without construction.
    static T* Allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(T)) Fail(TFailure::OutOfMemory);
        void* memory = AllocateTable(n * sizeof(T));
        if (memory == nullptr) Fail(TFailure::OutOfMemory);
        return static_cast<T*>(memory);
    }

    void Reallocate(std::size_t capacity) {
        T* fresh = Allocate(capacity);
        if (Size_ != 0) std::memcpy(static_cast<void*>(fresh), data(), Size_ * sizeof(T));
        FreeTable(Data_, Capacity_ * sizeof(T));
        Data_ = fresh;
        Capacity_ = capacity;
    }

    void Swap(TWadArray& other) noexcept {
        std::swap(Data_, other.Data_);
        std::swap(Size_, other.Size_);
        std::swap(Capacity_, other.Capacity_);
    }

    T* Data_ = nullptr;  // owned: released by Clear
    std::size_t Size_ = 0;
    std::size_t Capacity_ = 0;
};

}  // namespace wad
