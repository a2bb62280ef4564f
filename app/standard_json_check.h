#pragma once
// Whether a save's bytes are standard JSON (RFC 8259, UTF-8), read a block at a time as the file
// is loaded. The engine reads more than that (an escape such as \q, a number such as 0123, a word
// in capitals, spaces inside a value) and the loader turns invalid UTF-8 into U+FFFD; saving then
// writes such text differently from the file, though the player never touched it. The first
// place where the file leaves the standard is what the player is told.
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/texts.h"

class StandardJsonCheck {
 public:
  enum class Fault {
    kNone,
    kInvalidUtf8,       // such as "R\xE9nger"
    kBadEscape,         // such as "\q" or "\u12"
    kBadNumber,         // such as 0123, +1, 1., .5
    kBadWord,           // such as True, nul
    kControlCharacter,  // a byte below 0x20 inside a string
    kNotJson,           // anything else: a space inside a value, text after the end, ...
  };

  // `utf8`: the text is UTF-8 and checked as such (false: bytes at or above 0x80 in a string pass,
  // as for a file read raw).
  explicit StandardJsonCheck(bool utf8 = true) : utf8_(utf8) {}

  // Checks the next bytes of the file. Cheap once a fault is found.
  void Add(std::string_view bytes);
  // After the last block. A text that ends early is left to the parser, which reports it.
  void Finish();

  Fault fault() const { return fault_; }
  // Where the fault is: the byte offset, and line and column counted from 0 (bytes).
  int64_t offset() const { return faultOffset_; }
  int32_t line() const { return faultLine_; }
  int32_t column() const { return faultColumn_; }

 private:
  enum class State : uint8_t {
    kValue, kFirstValue, kAfterValue, kKey, kFirstKey, kColon, kString, kEscape, kUnicode,
    kUtf8, kNumber, kWord, kEnd,
  };
  void Step(unsigned char b);
  void Fail(Fault fault);
  void StartValue(unsigned char b);
  void EndValue();
  bool NumberStep(unsigned char b);

  bool utf8_ = true;
  State state_ = State::kFirstValue;
  bool inKey_ = false;
  std::vector<bool> objects_;  // the open containers, true for an object
  int hexLeft_ = 0;
  int utf8Left_ = 0;
  int utf8Taken_ = 0;  // the bytes of the sequence so far
  unsigned char utf8Low_ = 0x80, utf8High_ = 0xBF;  // the range of the next continuation byte
  int numberState_ = 0;
  const char* word_ = nullptr;  // the rest of true, false or null still to come
  Fault fault_ = Fault::kNone;
  int64_t offset_ = 0;
  int32_t line_ = 0;
  int32_t column_ = 0;
  int64_t faultOffset_ = 0;
  int32_t faultLine_ = 0;
  int32_t faultColumn_ = 0;
};

// What the player is told a fault is (one of the kNotStandard... texts).
Text FaultText(StandardJsonCheck::Fault fault);
