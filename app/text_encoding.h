#pragma once
// The file boundary of a character: save files are UTF-8, the program works in GBK. The way back
// (GBK -> UTF-8, as a save is written) is platform::GbkToUtf8.
#include <string>
#include <string_view>

// The bytes of a save file (UTF-8) as GBK text for the JSON parser. The text ends at the first
// zero byte. Invalid UTF-8 becomes U+FFFD; a byte-order mark is converted like any character.
// A character GBK cannot represent is written as the JSON escape \uXXXX (a surrogate pair beyond
// U+FFFF) instead of a "?", so that saving writes the same JSON data back and nothing is lost.
// So is a character whose GBK trail byte is a backslash (0x5C), which the byte-wise parser would
// take for the start of an escape.
std::string Utf8ToGbkWithJsonEscapes(std::string_view bytes);
// The same, appended to `out`.
void AppendUtf8ToGbkWithJsonEscapes(std::string_view bytes, std::string& out);

// Utf8ToGbkWithJsonEscapes over bytes handed over in pieces, as a file is read block by block:
// the texts that Add and Finish append, joined, are what Utf8ToGbkWithJsonEscapes gives for the
// bytes joined. A character cut by the end of a piece waits for the next one.
class Utf8ToGbkWithJsonEscapesStream {
 public:
  // Appends the text of the piece that is certain so far. Once a zero byte has ended the text,
  // what follows it is not converted.
  void Add(std::string_view bytes, std::string& out);
  // Appends what still waits: after the last piece.
  void Finish(std::string& out);

 private:
  std::string waiting_;
  bool ended_ = false;
};
// Utf8ToGbkWithJsonEscapes over the bytes in `text` itself, the same result: the text shrinks
// where a character is shorter in GBK, and only a text whose escapes outgrow what its Chinese
// saved is copied (from the first character that does not fit on).
void Utf8ToGbkWithJsonEscapesInPlace(std::string& text);

