// generate_pinyin_table FILE: writes the pinyin table's C++ source (tables/pinyin/pinyin_table.cpp)
// from the ICU installed here.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tables/pinyin/pinyin_generator.h"

int main(int argc, char** argv) {
  // The output path is the only argument. Any other count exits with 2, which sets it apart from
  // the 1 used when reading or writing fails.
  if (argc != 2) {
    std::fprintf(stderr, "usage: generate_pinyin_table FILE\n");
    return 2;
  }
  std::vector<pinyin_generator::HanReading> readings;
  std::string error;
  if (!pinyin_generator::ReadGbkHan(readings, &error)) {
    std::fprintf(stderr, "generate_pinyin_table: %s\n", error.c_str());
    return 1;
  }
  // The generated source also records the ICU version that gave the readings.
  const std::string source = pinyin_generator::TableSource(readings, pinyin_generator::IcuVersion());
  // The file is replaced as a whole, so an earlier table is not left half-overwritten if writing
  // fails.
  if (!platform::ReplaceFileAtomically(argv[1], source)) {
    std::fprintf(stderr, "generate_pinyin_table: cannot write %s\n", argv[1]);
    return 1;
  }
  // Reports the path, how many characters got a reading and the size of the written source.
  std::printf("%s: %zu characters, %zu bytes\n", argv[1], readings.size(), source.size());
  return 0;
}
