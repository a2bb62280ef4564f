#pragma once
// The texts the table keeps for its structure: an array element's name "[n]" (also the path
// segment that finds it) and a container's count text "{ n }" / "[ n ]". Written in one place so
// that the parser, the editing operations and the callers that build paths agree byte for byte.
#include <charconv>
#include <cstdint>
#include <string>

// "[n]" into `name` (a std::string or a record's CompactText), through a stack buffer: the parser
// names every element.
template <class Text>
inline void SetElementName(Text& name, int64_t position) {
  char buffer[24];
  char* p = buffer;
  *p++ = '[';
  p = std::to_chars(p, buffer + sizeof buffer - 1, position).ptr;
  *p++ = ']';
  name.assign(buffer, static_cast<size_t>(p - buffer));
}

inline std::string ElementName(int64_t position) {
  std::string name;
  SetElementName(name, position);
  return name;
}

// "[ n ]" for an array, "{ n }" for an object.
template <class Text>
inline void SetCountText(Text& value, bool array, int64_t count) {
  char buffer[32];
  char* p = buffer;
  *p++ = array ? '[' : '{';
  *p++ = ' ';
  p = std::to_chars(p, buffer + sizeof buffer - 2, count).ptr;
  *p++ = ' ';
  *p++ = array ? ']' : '}';
  value.assign(buffer, static_cast<size_t>(p - buffer));
}
