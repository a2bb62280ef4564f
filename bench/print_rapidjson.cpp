// What `fendra-cli json print FILE --pretty` does, written with RapidJSON as a small program would:
// read the file, parse it with numbers kept as their text, drop the file bytes, and write the
// document pretty (one TAB per level) to standard output through a block buffer.
//
//   print_rapidjson FILE > out.json
#include <rapidjson/document.h>
#include <rapidjson/filewritestream.h>
#include <rapidjson/prettywriter.h>

#include <cstdio>
#include <string>

#include "bench/read_input.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: print_rapidjson FILE\n");
    return 2;
  }
  std::string bytes;
  if (!ReadInputFile(argv[1], bytes)) return 2;
  rapidjson::Document document;
  document.Parse<rapidjson::kParseNumbersAsStringsFlag>(bytes.data(), bytes.size());
  if (document.HasParseError()) return 1;
  std::string().swap(bytes);
  char buffer[65536];
  rapidjson::FileWriteStream stream(stdout, buffer, sizeof buffer);
  rapidjson::PrettyWriter<rapidjson::FileWriteStream> writer(stream);
  writer.SetIndent('\t', 1);
  document.Accept(writer);
  stream.Flush();
  return 0;
}
