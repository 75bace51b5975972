// Owning wrappers for the handles the layer creates: each one is freed by
// exactly one object, in its destructor.
#pragma once

#include <utility>

#include "Win32.h"

namespace gui {

// Move-only owner of one handle. Free runs only on a non-null handle, either when the owner is
// destroyed or when reset replaces the handle. A default-built or released owner holds null and
// frees nothing.
template <class THandle, auto Free>
class TOwned {
public:
    TOwned() = default;
    explicit TOwned(THandle handle) noexcept : Handle_(handle) {}
    ~TOwned() { reset(); }
    // Takes the handle and leaves other null, so only one of the two objects ever frees it.
    TOwned(TOwned&& other) noexcept : Handle_(other.release()) {}
    TOwned& operator=(TOwned&& other) noexcept {
        // On self-move, release() nulls Handle_ before reset() puts the same handle back, so
        // nothing is freed and the handle is kept.
        reset(other.release());
        return *this;
    }
    TOwned(const TOwned&) = delete;
    TOwned& operator=(const TOwned&) = delete;

    THandle get() const noexcept { return Handle_; }
    explicit operator bool() const noexcept { return Handle_ != nullptr; }
    // Gives the handle up without freeing it; the caller then frees it.
    THandle release() noexcept { return std::exchange(Handle_, nullptr); }
    void reset(THandle handle = nullptr) noexcept {
        // Handle_ is swapped before Free runs, so the owner never holds the freed value. A null
        // old handle is skipped.
        if (THandle old = std::exchange(Handle_, handle)) Free(old);
    }

private:
    THandle Handle_ = nullptr;
};

namespace detail {
// DestroyWindow on a parent also destroys its children, so a child's owner may hold a handle that
// is already gone.
inline void DestroyWindowIfAlive(HWND window) noexcept {
    // A child may already be gone with its parent.
    if (IsWindow(window)) DestroyWindow(window);
}
inline void DeleteGdiObject(HGDIOBJ object) noexcept { DeleteObject(object); }
inline void DestroyMenuHandle(HMENU menu) noexcept { DestroyMenu(menu); }
inline void DestroyIconHandle(HICON icon) noexcept { DestroyIcon(icon); }
inline void DestroyImageList(HIMAGELIST list) noexcept { ImageList_Destroy(list); }
inline void FinishDrop(HDROP drop) noexcept { DragFinish(drop); }
// The null window matches a screen DC got from GetDC(nullptr).
inline void ReleaseScreenDc(HDC dc) noexcept { ReleaseDC(nullptr, dc); }
// For DCs made by CreateCompatibleDC, which are deleted rather than released.
inline void DeleteMemoryDc(HDC dc) noexcept { DeleteDC(dc); }
}  // namespace detail

using TWindowHandle = TOwned<HWND, detail::DestroyWindowIfAlive>;
using TFontHandle = TOwned<HFONT, detail::DeleteGdiObject>;
using TBrushHandle = TOwned<HBRUSH, detail::DeleteGdiObject>;
using TBitmapHandle = TOwned<HBITMAP, detail::DeleteGdiObject>;
using TMenuHandle = TOwned<HMENU, detail::DestroyMenuHandle>;
using TIconHandle = TOwned<HICON, detail::DestroyIconHandle>;
using TImageListHandle = TOwned<HIMAGELIST, detail::DestroyImageList>;
using TDropHandle = TOwned<HDROP, detail::FinishDrop>;  // released by DragFinish
using TScreenDc = TOwned<HDC, detail::ReleaseScreenDc>;
using TMemoryDc = TOwned<HDC, detail::DeleteMemoryDc>;

// The device context of one window for one scope.
class TWindowDc {
public:
    // Dc_ is null if GetDC fails, and the destructor then releases nothing. Window_ is kept
    // because ReleaseDC needs the same window that GetDC was given.
    explicit TWindowDc(HWND window) noexcept : Window_(window), Dc_(GetDC(window)) {}
    ~TWindowDc() {
        if (Dc_) ReleaseDC(Window_, Dc_);
    }
    TWindowDc(const TWindowDc&) = delete;
    TWindowDc& operator=(const TWindowDc&) = delete;
    HDC get() const noexcept { return Dc_; }

private:
    HWND Window_;
    HDC Dc_;
};

// Selects a GDI object into a device context for one scope.
class TSelectObject {
public:
    // Old_ is what SelectObject returns, the object selected before. Declared after its DC, this
    // is destroyed first, so the old object is back in place before the DC is released.
    TSelectObject(HDC dc, HGDIOBJ object) noexcept : Dc_(dc), Old_(SelectObject(dc, object)) {}
    ~TSelectObject() { SelectObject(Dc_, Old_); }
    TSelectObject(const TSelectObject&) = delete;
    TSelectObject& operator=(const TSelectObject&) = delete;

private:
    HDC Dc_;
    HGDIOBJ Old_;
};

}  // namespace gui
