/*
 * Terminal plumbing. ReadInputFile reads a FILE argument, or all of standard input for "-", and
 * throws Exit with kExitUsage when the file cannot be read. ToEngine and ToTerminal convert
 * between UTF-8 and GBK unless raw. WriteOut passes bytes to stdout unconverted.
 */
#include "cli/cli_common.h"

#include <cstdio>
#include <iostream>
#include <iterator>

#include "platform/codepage.h"
#include "platform/files.h"

namespace cli {

std::string ReadInputFile(const std::string& file) {
  if (file == "-") {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  std::optional<std::string> bytes = platform::ReadWholeFile(file);
  if (!bytes) throw Exit(kExitUsage, "cannot read " + file);
  return *std::move(bytes);
}

std::string ToEngine(std::string_view utf8, bool raw) {
  return raw ? std::string(utf8) : platform::Utf8ToGbk(utf8);
}

std::string ToTerminal(std::string_view gbk, bool raw) {
  return raw ? std::string(gbk) : platform::GbkToUtf8(gbk);
}

void WriteOut(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

}  // namespace cli
