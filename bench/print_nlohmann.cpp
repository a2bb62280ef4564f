// What `fendra-cli json print FILE --pretty` does, written with nlohmann::ordered_json as a small
// program would: read the file, parse it (members in file order), drop the file bytes, and write
// dump(1, '\t') to standard output.
//
//   print_nlohmann FILE > out.json
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/read_input.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: print_nlohmann FILE\n");
    return 2;
  }
  std::string bytes;
  if (!ReadInputFile(argv[1], bytes)) return 2;
  nlohmann::ordered_json document = nlohmann::ordered_json::parse(bytes, nullptr, false);
  if (document.is_discarded()) return 1;
  std::string().swap(bytes);
  const std::string text = document.dump(1, '\t');
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
