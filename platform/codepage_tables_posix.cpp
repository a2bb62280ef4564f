// The GBK table on POSIX: compiled in (codepage_936_table.cpp), made from glibc's CP936 with the
// cells Windows maps and glibc leaves out (codepage_936.h). glibc agrees with Windows on every
// cell it maps.
#include <iterator>

#include "platform/codepage_tables.h"

namespace platform::detail {

std::vector<char16_t> SystemPairUnits() {
  return std::vector<char16_t>(std::begin(kCp936PairUnits), std::end(kCp936PairUnits));
}

}  // namespace platform::detail
