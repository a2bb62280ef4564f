#pragma once
// The comparison programs' input: the whole file, read once into a buffer of its size.
#include <fstream>
#include <string>

inline bool ReadInputFile(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  bytes.resize(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  return static_cast<bool>(in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())));
}
