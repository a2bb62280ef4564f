// What `fendra-cli json print FILE --pretty` does, written with nlohmann::ordered_json as a small
// program would: read the file, parse it (members in file order), drop the file bytes, and write
// dump(1, '\t') to standard output.
//
//   print_nlohmann FILE > out.json
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: print_nlohmann FILE\n");
    return 2;
  }
  std::string bytes;
  {
    std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
    if (!in) return 2;
    bytes.resize(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return 2;
  }
  nlohmann::ordered_json document = nlohmann::ordered_json::parse(bytes, nullptr, false);
  if (document.is_discarded()) return 1;
  std::string().swap(bytes);
  const std::string text = document.dump(1, '\t');
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
