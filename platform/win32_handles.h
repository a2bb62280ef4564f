#pragma once
// Inside platform/ on Windows: owners that give a handle back to the system when they go out of
// scope, so that no way out of a function (an early return, an exception) leaks one. Each owns
// one handle, moves and never copies.
#include <windows.h>
#include <objbase.h>

#include <utility>

namespace platform::win32 {

// The owner of one handle of a kind. A kind names the handle's type, its empty value and how it
// is given back (Free: false, with GetLastError set, when the system refused).
template <typename Kind>
class Scoped {
 public:
  using Type = typename Kind::Type;

  Scoped() = default;
  explicit Scoped(Type handle) : handle_(handle) {}
  ~Scoped() { Close(); }
  Scoped(Scoped&& other) noexcept : handle_(other.Release()) {}
  Scoped& operator=(Scoped&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;

  Type get() const { return handle_; }
  bool valid() const { return handle_ != Kind::Empty(); }

  // Takes `handle`, giving back the one held; GetLastError stays as the call that gave `handle`
  // left it, so the caller can still ask why that call failed.
  void Reset(Type handle) {
    if (valid()) {
      const DWORD code = GetLastError();
      Close();
      SetLastError(code);
    }
    handle_ = handle;
  }
  // Gives the handle back now; false (GetLastError set) when the system refused. Empty after.
  bool Close() {
    if (!valid()) return true;
    const bool freed = Kind::Free(handle_);
    handle_ = Kind::Empty();
    return freed;
  }
  // Hands the handle over to the caller, who gives it back.
  Type Release() { return std::exchange(handle_, Kind::Empty()); }
  // For a call that hands out a handle through a pointer: gives back the one held first.
  Type* Receive() {
    Close();
    return &handle_;
  }

 private:
  Type handle_ = Kind::Empty();
};

namespace handle_kinds {

// A file, a folder or a device opened by CreateFileW (empty: INVALID_HANDLE_VALUE).
struct File {
  using Type = HANDLE;
  static Type Empty() { return INVALID_HANDLE_VALUE; }
  static bool Free(Type handle) { return CloseHandle(handle) != 0; }
};

// A kernel object whose calls give nullptr for none (a process, a thread).
struct Kernel {
  using Type = HANDLE;
  static Type Empty() { return nullptr; }
  static bool Free(Type handle) { return CloseHandle(handle) != 0; }
};

// A search of FindFirstFileExW.
struct Find {
  using Type = HANDLE;
  static Type Empty() { return INVALID_HANDLE_VALUE; }
  static bool Free(Type handle) { return FindClose(handle) != 0; }
};

// A font, a bitmap or a brush.
template <typename T>
struct GdiObject {
  using Type = T;
  static Type Empty() { return nullptr; }
  static bool Free(Type object) { return DeleteObject(object) != 0; }
};

// A device context of CreateCompatibleDC.
struct MemoryDc {
  using Type = HDC;
  static Type Empty() { return nullptr; }
  static bool Free(Type dc) { return DeleteDC(dc) != 0; }
};

// A module of LoadLibraryExW.
struct Module {
  using Type = HMODULE;
  static Type Empty() { return nullptr; }
  static bool Free(Type module) { return FreeLibrary(module) != 0; }
};

struct Accelerators {
  using Type = HACCEL;
  static Type Empty() { return nullptr; }
  static bool Free(Type table) { return DestroyAcceleratorTable(table) != 0; }
};

// Memory the system allocated with LocalAlloc for the caller (FormatMessageW, CommandLineToArgvW).
template <typename T>
struct LocalMemory {
  using Type = T;
  static Type Empty() { return nullptr; }
  static bool Free(Type memory) { return LocalFree(reinterpret_cast<HLOCAL>(memory)) == nullptr; }
};

// Memory the shell allocated with CoTaskMemAlloc for the caller (a path it hands out).
template <typename T>
struct CoTaskMemory {
  using Type = T;
  static Type Empty() { return nullptr; }
  static bool Free(Type memory) {
    CoTaskMemFree(memory);
    return true;
  }
};

}  // namespace handle_kinds

using ScopedFile = Scoped<handle_kinds::File>;
using ScopedHandle = Scoped<handle_kinds::Kernel>;
using ScopedFind = Scoped<handle_kinds::Find>;
using ScopedFont = Scoped<handle_kinds::GdiObject<HFONT>>;
using ScopedBitmap = Scoped<handle_kinds::GdiObject<HBITMAP>>;
using ScopedMemoryDc = Scoped<handle_kinds::MemoryDc>;
using ScopedModule = Scoped<handle_kinds::Module>;
using ScopedAccelerators = Scoped<handle_kinds::Accelerators>;
template <typename T>
using ScopedLocalMemory = Scoped<handle_kinds::LocalMemory<T>>;
template <typename T>
using ScopedCoTaskMemory = Scoped<handle_kinds::CoTaskMemory<T>>;

// A window's device context (GetDC; nullptr: the screen's), released when the owner goes.
class ScopedWindowDc {
 public:
  explicit ScopedWindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~ScopedWindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  ScopedWindowDc(const ScopedWindowDc&) = delete;
  ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;

  HDC get() const { return dc_; }
  bool valid() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// An object selected into a device context; the one it replaced is selected back when the owner
// goes (before the context itself is let go: declare it after the context's owner).
class ScopedSelection {
 public:
  ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), old_(dc ? SelectObject(dc, object) : nullptr) {}
  ~ScopedSelection() {
    if (old_) SelectObject(dc_, old_);
  }
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace platform::win32
