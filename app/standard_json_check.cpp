/*
 * Checks, byte by byte with a state machine, whether a file's bytes are strict JSON, and records
 * where the first deviation is. Add takes successive blocks, skips runs of plain string text,
 * digits and white space in bulk, and feeds every other byte to Step. Step dispatches on state_:
 * StartValue and EndValue open and close values, objects_ is the stack of open containers, and
 * NumberStep handles numbers. Once Fail has stored a fault and its position, further input is
 * ignored. Finish must be called after the last block to settle a number or word that runs to the
 * end.
 */
#include "app/standard_json_check.h"

namespace {

// Only JSON's four white-space bytes; a form feed or vertical tab is not white space here.
bool IsSpace(unsigned char b) { return b == ' ' || b == '\t' || b == '\n' || b == '\r'; }
bool IsDigit(unsigned char b) { return b >= '0' && b <= '9'; }
bool IsHex(unsigned char b) {
  return IsDigit(b) || (b >= 'a' && b <= 'f') || (b >= 'A' && b <= 'F');
}

// The states of a number: after "-", after a leading 0, in the integer digits, after ".", in the
// fraction, after "e", after its sign, in the exponent.
enum { kMinus, kZero, kInteger, kPoint, kFraction, kE, kESign, kExponent };

}  // namespace

// Records the current position as the fault's. A caller that must point earlier, as at an invalid
// UTF-8 sequence, moves offset_ and column_ back first.
void StandardJsonCheck::Fail(Fault fault) {
  fault_ = fault;
  faultOffset_ = offset_;
  faultLine_ = line_;
  faultColumn_ = column_;
}

namespace {

bool InRange(unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; }

// The length of the well-formed UTF-8 sequence at s[j] (lead byte at or above 0x80) when it lies
// whole before n, else 0 (cut by the block's end, or not well-formed: the byte-wise path decides).
size_t WholeSequence(const unsigned char* s, size_t j, size_t n) {
  // Accepts the same ranges as Step's byte-wise path: after E0 the second byte must be A0 to BF,
  // after ED 80 to 9F, after F0 90 to BF, after F4 80 to 8F. Example: E4 B8 AD with n past them
  // returns 3; E4 B8 at the block's end returns 0, and Step takes the bytes one at a time.
  const unsigned char b = s[j];
  if (b >= 0xC2 && b <= 0xDF) return j + 1 < n && InRange(s[j + 1], 0x80, 0xBF) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    // j + 2 must be below n, so both continuation bytes lie in this block.
    if (j + 2 >= n) return 0;
    const unsigned char low = b == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = b == 0xED ? 0x9F : 0xBF;
    return InRange(s[j + 1], low, high) && InRange(s[j + 2], 0x80, 0xBF) ? 3 : 0;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (j + 3 >= n) return 0;
    const unsigned char low = b == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = b == 0xF4 ? 0x8F : 0xBF;
    return InRange(s[j + 1], low, high) && InRange(s[j + 2], 0x80, 0xBF) &&
                   InRange(s[j + 3], 0x80, 0xBF)
               ? 4
               : 0;
  }
  // C0, C1, F5 to FF and a continuation byte used as a lead give 0; Step then reports them as
  // invalid.
  return 0;
}

}  // namespace

// Stops at the first fault. offset_, line_ and column_ carry the position of the next byte across
// calls, so a fault found in a later block still gets its place in the whole file.
void StandardJsonCheck::Add(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n && fault_ == Fault::kNone) {
    // The bulk of a save, passed over without the state machine: the text inside strings, and
    // the white space between tokens. Anything else goes byte by byte through Step.
    size_t j = i;
    // In a string, the run covers printable ASCII other than quote and backslash, plus whole UTF-8
    // sequences. A quote, a backslash, a control byte or a sequence cut by the block's end stops
    // the run and goes to Step. Without utf8_, every byte at or above 0x80 is part of the run.
    if (state_ == State::kString) {
      while (j < n) {
        const unsigned char c = s[j];
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
          ++j;
        } else if (c >= 0x80 && !utf8_) {
          ++j;
        } else if (c >= 0x80) {
          const size_t length = WholeSequence(s, j, n);
          if (length == 0) break;
          j += length;
        } else {
          break;
        }
      }
      // A string run holds no newline, so only the column moves; each byte of a multi-byte
      // sequence counts as one column.
      column_ += static_cast<int32_t>(j - i);
    } else if (state_ == State::kNumber) {
      // Digits are skipped only in states where another digit keeps the state; after "-", "0", "."
      // or "e" the next byte must go through NumberStep to change state.
      if (numberState_ == kInteger || numberState_ == kFraction || numberState_ == kExponent)
        while (j < n && IsDigit(s[j])) ++j;
      column_ += static_cast<int32_t>(j - i);
    } else if (state_ != State::kEscape && state_ != State::kUnicode && state_ != State::kUtf8 &&
               state_ != State::kWord) {
      for (; j < n && IsSpace(s[j]); ++j) {
        if (s[j] == '\n') {
          ++line_;
          column_ = 0;
        } else {
          ++column_;
        }
      }
    }
    offset_ += static_cast<int64_t>(j - i);
    i = j;
    // The whole block was one run, so nothing is left for Step.
    if (i == n) break;
    Step(s[i]);
    // On a fault the position is not advanced, so it names the offending byte.
    if (fault_ != Fault::kNone) break;
    ++offset_;
    // A newline that reaches Step, such as one ending a number, still advances the line.
    if (s[i] == '\n') {
      ++line_;
      column_ = 0;
    } else {
      ++column_;
    }
    ++i;
  }
}

void StandardJsonCheck::Finish() {
  // Example: a text "12" ends in kInteger and becomes a complete value; "1." ends in kPoint and is
  // a bad number; "tru" is still in kWord and fails.
  if (fault_ != Fault::kNone) return;
  // A number or word at the very end of the text ends there.
  if (state_ == State::kNumber) {
    if (numberState_ == kMinus || numberState_ == kPoint || numberState_ == kE || numberState_ == kESign)
      Fail(Fault::kBadNumber);
    else
      EndValue();
  } else if (state_ == State::kWord) {
    Fail(Fault::kBadWord);
  }
}

// Takes the first byte of a value in kValue or kFirstValue. A container pushes its kind onto
// objects_; true, false and null keep the rest of the word in word_ for kWord to match. A "+" or
// "." is reported as a bad number and a letter as a bad word, a more specific cause than not-JSON.
void StandardJsonCheck::StartValue(unsigned char b) {
  switch (b) {
    case '{':
      objects_.push_back(true);
      state_ = State::kFirstKey;
      return;
    case '[':
      objects_.push_back(false);
      state_ = State::kFirstValue;
      return;
    case '"':
      // inKey_ false makes the closing quote end a value instead of expecting a colon.
      inKey_ = false;
      state_ = State::kString;
      return;
    case 't': word_ = "rue"; state_ = State::kWord; return;
    case 'f': word_ = "alse"; state_ = State::kWord; return;
    case 'n': word_ = "ull"; state_ = State::kWord; return;
    case '-': numberState_ = kMinus; state_ = State::kNumber; return;
    default:
      if (IsDigit(b)) {
        numberState_ = b == '0' ? kZero : kInteger;
        state_ = State::kNumber;
      } else if (b == '+' || b == '.') {
        Fail(Fault::kBadNumber);
      } else if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) {
        Fail(Fault::kBadWord);
      } else {
        Fail(Fault::kNotJson);
      }
      return;
  }
}

// With no container open the top-level value is complete and only white space may follow;
// otherwise a comma or a closing bracket must come next.
void StandardJsonCheck::EndValue() { state_ = objects_.empty() ? State::kEnd : State::kAfterValue; }

// One byte of a number; false when the byte ends it (and is to be read after it).
bool StandardJsonCheck::NumberStep(unsigned char b) {
  // The fallthroughs share tests: kZero accepts what kInteger does except a digit, and kInteger
  // accepts what kFraction does plus ".". Example: "0123" breaks at "1" as a bad number; "1.5e+3"
  // goes through kInteger, kPoint, kFraction, kE, kESign and kExponent.
  const bool digit = IsDigit(b);
  switch (numberState_) {
    case kMinus:
      if (!digit) break;
      numberState_ = b == '0' ? kZero : kInteger;
      return true;
    case kZero:
      if (digit) break;  // a leading zero
      [[fallthrough]];
    case kInteger:
      if (digit) return true;
      if (b == '.') { numberState_ = kPoint; return true; }
      [[fallthrough]];
    case kFraction:
      if (digit) return true;
      if (b == 'e' || b == 'E') { numberState_ = kE; return true; }
      // A second point, or a letter or sign straight after the digits, makes the number malformed
      // instead of starting the next token, so "1.2.3" and "12abc" are bad numbers.
      if (b == '.') break;
      if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '+' || b == '-') break;
      // Any other byte ends the number and is read again by Step in the new state.
      return false;
    case kPoint:
      if (!digit) break;
      numberState_ = kFraction;
      return true;
    case kE:
      if (b == '+' || b == '-') { numberState_ = kESign; return true; }
      [[fallthrough]];
    case kESign:
      if (!digit) break;
      numberState_ = kExponent;
      return true;
    case kExponent:
      if (digit) return true;
      if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '+' || b == '-' || b == '.') break;
      return false;
  }
  // Returns true after failing, so Step does not also treat the byte as the start of the next
  // token.
  Fail(Fault::kBadNumber);
  return true;
}

// Handles one byte in the current state; kNumber may re-enter Step once with the same byte after
// ending the number.
void StandardJsonCheck::Step(unsigned char b) {
  switch (state_) {
    case State::kFirstValue:
      if (IsSpace(b)) return;
      // Only kFirstValue accepts "]" straight away, for an empty array; after a comma the state is
      // kValue, so "[1,]" fails as not JSON.
      if (b == ']' && !objects_.empty() && !objects_.back()) {
        objects_.pop_back();
        EndValue();
        return;
      }
      StartValue(b);
      return;
    case State::kValue:
      if (IsSpace(b)) return;
      StartValue(b);
      return;
    case State::kAfterValue:
      if (IsSpace(b)) return;
      if (b == ',') {
        // objects_ is never empty in kAfterValue, because EndValue chooses kEnd when it is.
        state_ = objects_.back() ? State::kKey : State::kValue;
      } else if (b == (objects_.back() ? '}' : ']')) {
        objects_.pop_back();
        EndValue();
      } else {
        Fail(Fault::kNotJson);
      }
      return;
    case State::kFirstKey:
      if (IsSpace(b)) return;
      // An empty object "{}". kKey, reached after a comma, has no such case, so {"a":1,} fails at
      // the brace.
      if (b == '}') {
        objects_.pop_back();
        EndValue();
        return;
      }
      [[fallthrough]];
    case State::kKey:
      if (IsSpace(b)) return;
      if (b != '"') return Fail(Fault::kNotJson);
      inKey_ = true;
      state_ = State::kString;
      return;
    case State::kColon:
      if (IsSpace(b)) return;
      if (b != ':') return Fail(Fault::kNotJson);
      state_ = State::kValue;
      return;
    case State::kString:
      if (b == '"') {
        if (inKey_) {
          state_ = State::kColon;
        } else {
          EndValue();
        }
      } else if (b == '\\') {
        state_ = State::kEscape;
      } else if (b < 0x20) {
        Fail(Fault::kControlCharacter);
      } else if (b >= 0x80 && utf8_) {
        // The first byte of a sequence, and the range its second byte must lie in (no overlong
        // forms, no surrogates, nothing past U+10FFFF).
        utf8Low_ = 0x80;
        utf8High_ = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
          utf8Left_ = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
          utf8Left_ = 2;
          if (b == 0xE0) utf8Low_ = 0xA0;
          if (b == 0xED) utf8High_ = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
          utf8Left_ = 3;
          if (b == 0xF0) utf8Low_ = 0x90;
          if (b == 0xF4) utf8High_ = 0x8F;
        } else {
          return Fail(Fault::kInvalidUtf8);
        }
        // utf8Taken_ counts the bytes consumed so far, so a failure can step back to the lead
        // byte.
        utf8Taken_ = 1;
        state_ = State::kUtf8;
      }
      return;
    case State::kUtf8:
      if (b < utf8Low_ || b > utf8High_) {
        // Told at the first byte of the sequence: the character that is not one.
        offset_ -= utf8Taken_;
        column_ -= utf8Taken_;
        return Fail(Fault::kInvalidUtf8);
      }
      ++utf8Taken_;
      // Only the second byte has the narrowed range; later continuation bytes may be anything from
      // 80 to BF.
      utf8Low_ = 0x80;
      utf8High_ = 0xBF;
      if (--utf8Left_ == 0) state_ = State::kString;
      return;
    case State::kEscape:
      switch (b) {
        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
          state_ = State::kString;
          return;
        case 'u':
          hexLeft_ = 4;
          state_ = State::kUnicode;
          return;
        default:
          return Fail(Fault::kBadEscape);
      }
    case State::kUnicode:
      if (!IsHex(b)) return Fail(Fault::kBadEscape);
      if (--hexLeft_ == 0) state_ = State::kString;
      return;
    case State::kNumber:
      if (NumberStep(b)) return;
      EndValue();
      // The byte that ended the number is handled in the state that follows the value, such as a
      // comma or a closing bracket.
      Step(b);
      return;
    case State::kWord:
      // word_ points into the literal: each byte must match its next letter, and reaching the
      // terminating zero ends the value. Example: after "t", word_ is "rue", so "trux" fails at
      // "x".
      if (*word_ != static_cast<char>(b)) return Fail(Fault::kBadWord);
      if (*++word_ == '\0') EndValue();
      return;
    case State::kEnd:
      // After the complete top-level value, only white space is allowed.
      if (!IsSpace(b)) Fail(Fault::kNotJson);
      return;
  }
}

// Every fault but kNone and kNotJson has its own text; those two share the plain not-JSON text.
Text FaultText(StandardJsonCheck::Fault fault) {
  switch (fault) {
    case StandardJsonCheck::Fault::kInvalidUtf8: return Text::kNotStandardUtf8;
    case StandardJsonCheck::Fault::kBadEscape: return Text::kNotStandardEscape;
    case StandardJsonCheck::Fault::kBadNumber: return Text::kNotStandardNumber;
    case StandardJsonCheck::Fault::kBadWord: return Text::kNotStandardWord;
    case StandardJsonCheck::Fault::kControlCharacter: return Text::kNotStandardControl;
    default: return Text::kNotStandardJson;
  }
}
