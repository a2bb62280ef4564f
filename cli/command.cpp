/*
 * Helpers every command shares. Fail and Warn flush standard output first, so when both streams go
 * to one terminal the output printed so far comes before the message. The To… functions turn UTF-8
 * arguments into engine, cell or INI text, and engine text back into UTF-8; each is a plain copy
 * under raw. ReadInputFile here returns no value on failure instead of throwing.
 */
#include "cli/command.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>

#include "app/cell_text.h"
#include "app/text_encoding.h"
#include "json/json_text.h"
#include "platform/codepage.h"
#include "platform/console.h"
#include "platform/files.h"

namespace cli {

int Fail(int code, const std::string& message) {
  std::fflush(stdout);
  if (!message.empty()) platform::WriteStandard(stderr, "fendra-cli: " + message + "\n");
  return code;
}

void Warn(const std::string& message) {
  std::fflush(stdout);
  platform::WriteStandard(stderr, "fendra-cli: warning: " + message + "\n");
}

std::optional<std::string> ReadInputFile(const std::string& file) {
  if (file == "-") {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  return platform::ReadWholeFile(file);
}

std::string ToEngine(std::string_view utf8, bool raw) {
  return raw ? std::string(utf8) : Utf8ToGbkWithJsonEscapes(utf8);
}

std::string ToCell(std::string_view utf8, bool raw) {
  return raw ? std::string(utf8) : Utf8ToCellText(utf8);
}

std::string ToGbk(std::string_view utf8, bool raw) {
  return raw ? std::string(utf8) : platform::Utf8ToGbkWithQuestionMarks(utf8);
}

std::string ToTerminal(std::string_view gbk, bool raw) {
  return raw ? std::string(gbk) : platform::GbkToUtf8(gbk);
}

std::string ShownToTerminal(std::string_view gbk, bool raw) {
  return raw ? std::string(gbk) : CellTextToUtf8(gbk);
}

// With raw, the stored escapes are undone with no change of code page. Otherwise StoredTextToUtf8
// also turns the GBK text into UTF-8.
std::string DecodedToTerminal(std::string_view stored, bool raw) {
  if (raw) {
    std::string text;
    UnescapeJsonText(stored, text);
    return text;
  }
  return StoredTextToUtf8(stored);
}

void WriteOut(std::string_view bytes) { platform::WriteStandard(stdout, bytes); }

}  // namespace cli
