// The owners of Win32 handles hand a handle over or give it back exactly once. A file opened
// without sharing opens a second time only after its handle is closed: that shows who holds it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>

#include "platform/win32_handles.h"
#include "tests/support/temp_folder_test.h"

namespace {

using platform::win32::ScopedFile;

class ScopedFileTest : public TempFolderTest {
 protected:
  HANDLE OpenAlone() const {
    return CreateFileW((folder_ / L"held.bin").wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  // Whether a handle to the file is still open somewhere.
  bool Held() const {
    const HANDLE again = OpenAlone();
    if (again == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(again);
    return false;
  }
};

TEST_F(ScopedFileTest, TheHandleIsClosedOnceByItsLastOwner) {
  struct Case {
    const char* what;
    // Does something with an owner of `opened`; `kept` outlives it. Returns a handle the case took
    // out of every owner (closed by hand afterwards), or INVALID_HANDLE_VALUE.
    HANDLE (*act)(HANDLE opened, ScopedFile& kept);
    bool heldAfter;  // while `kept` lives
  };
  const Case cases[] = {
      {"its owner goes", [](HANDLE h, ScopedFile&) {
         ScopedFile file(h);
         return INVALID_HANDLE_VALUE;
       }, false},
      {"closed at once", [](HANDLE h, ScopedFile& kept) {
         kept = ScopedFile(h);
         EXPECT_TRUE(kept.Close());
         EXPECT_FALSE(kept.valid());
         return INVALID_HANDLE_VALUE;
       }, false},
      {"moved by assignment to an owner that lives on", [](HANDLE h, ScopedFile& kept) {
         ScopedFile file(h);
         kept = std::move(file);
         EXPECT_FALSE(file.valid());
         return INVALID_HANDLE_VALUE;
       }, true},
      {"moved through a constructed owner", [](HANDLE h, ScopedFile& kept) {
         ScopedFile file(h);
         ScopedFile next(std::move(file));
         kept = std::move(next);
         return INVALID_HANDLE_VALUE;
       }, true},
      {"assigned over: the handle held before is closed", [](HANDLE h, ScopedFile& kept) {
         kept = ScopedFile(h);
         kept = ScopedFile();
         return INVALID_HANDLE_VALUE;
       }, false},
      {"reset to another", [](HANDLE h, ScopedFile& kept) {
         kept.Reset(h);
         kept.Reset(INVALID_HANDLE_VALUE);
         return INVALID_HANDLE_VALUE;
       }, false},
      {"released to the caller", [](HANDLE h, ScopedFile&) {
         ScopedFile file(h);
         return file.Release();
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HANDLE opened = OpenAlone();
    ASSERT_NE(opened, INVALID_HANDLE_VALUE);
    {
      ScopedFile kept;
      const HANDLE taken = c.act(opened, kept);
      EXPECT_EQ(Held(), c.heldAfter);
      if (taken != INVALID_HANDLE_VALUE) {
        EXPECT_NE(CloseHandle(taken), 0);
      }
    }
    EXPECT_FALSE(Held());
  }
}

}  // namespace
