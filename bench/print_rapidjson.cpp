// What `fendra-cli json print FILE --pretty` does, written with RapidJSON as a small program would:
// read the file, parse it with numbers kept as their text, drop the file bytes, and write the
// document pretty (one TAB per level) to standard output through a block buffer.
//
// With --whole it is the plainer program first measured against the editor: the file bytes are
// kept to the end and the pretty text is made whole in a StringBuffer, then written at once.
//
//   print_rapidjson FILE [--whole] > out.json
#include <rapidjson/document.h>
#include <rapidjson/filewritestream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/read_input.h"

int main(int argc, char** argv) {
  const bool whole = argc == 3 && std::strcmp(argv[2], "--whole") == 0;
  if (argc != 2 && !whole) {
    std::fprintf(stderr, "usage: print_rapidjson FILE [--whole]\n");
    return 2;
  }
  std::string bytes;
  if (!ReadInputFile(argv[1], bytes)) return 2;
  rapidjson::Document document;
  document.Parse<rapidjson::kParseNumbersAsStringsFlag>(bytes.data(), bytes.size());
  if (document.HasParseError()) return 1;
  if (whole) {
    rapidjson::StringBuffer text;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(text);
    writer.SetIndent('\t', 1);
    document.Accept(writer);
    std::fwrite(text.GetString(), 1, text.GetSize(), stdout);
    return 0;
  }
  std::string().swap(bytes);
  char buffer[65536];
  rapidjson::FileWriteStream stream(stdout, buffer, sizeof buffer);
  rapidjson::PrettyWriter<rapidjson::FileWriteStream> writer(stream);
  writer.SetIndent('\t', 1);
  document.Accept(writer);
  stream.Flush();
  return 0;
}
