// The INI loader on arbitrary bytes. Whatever a load makes of them, the document's own bytes
// (ToBytes) load back into the same document and are written again unchanged; every section and
// key can be found; a value read with GetText and set again with SetText is stored as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "ini/ini_document.h"

namespace {

std::string Describe(const IniDocument& document) {
  std::string out;
  for (const IniSection& section : document.Sections()) {
    out += "[" + section.name + "]\n";
    for (const IniEntry& entry : section.entries) out += "  " + entry.key + " = " + entry.value + "\n";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  IniDocument document;
  const bool loaded = document.LoadBytes(bytes);
  FUZZ_CHECK(loaded == !bytes.empty(), "");

  for (const IniSection& section : document.Sections()) {
    FUZZ_CHECK(!section.name.empty(), Describe(document));
    FUZZ_CHECK(!section.entries.empty(), "a loaded section without keys:\n" + Describe(document));
    FUZZ_CHECK(document.GetSection(section.name) == 1, section.name);
    for (const IniEntry& entry : section.entries) {
      FUZZ_CHECK(!entry.key.empty(), Describe(document));
      FUZZ_CHECK(entry.value.find("\r\n") == std::string::npos, entry.value);
      FUZZ_CHECK(document.GetText(section.name, entry.key, "\x01missing") ==
                     IniDocument::DecodeLineBreaks(entry.value),
                 section.name + " / " + entry.key);
    }
  }

  const std::string written = document.ToBytes();
  IniDocument again;
  again.LoadBytes(written);
  FUZZ_CHECK(again.Sections() == document.Sections(),
             "loaded:\n" + Describe(document) + "reloaded:\n" + Describe(again));
  FUZZ_CHECK(again.ToBytes() == written, written);

  // Read and set back through the text interface: nothing changes.
  IniDocument copy(document);
  for (const IniSection& section : document.Sections())
    for (const IniEntry& entry : section.entries)
      FUZZ_CHECK(copy.SetText(section.name, entry.key, copy.GetText(section.name, entry.key)),
                 section.name + " / " + entry.key);
  FUZZ_CHECK(copy.Sections() == document.Sections(),
             "after GetText -> SetText:\n" + Describe(copy) + "was:\n" + Describe(document));
  return 0;
}
