#pragma once
// The outside JSON corpus (JSONTestSuite, beside the repository, never copied in) for the checks
// that run it whole. The cases our tests need are our own (json_cases.h); these checks add the
// corpus where it is. A check that finds no corpus says so: it fails where the build requires
// the corpus (FENDRA_REQUIRE_CORPUS, as CI configures it), and is skipped, saying where it looked
// and how to give it, everywhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

inline std::filesystem::path CorpusSuite() {
  return std::filesystem::path(FENDRA_CORPUS_DIR) / "JSONTestSuite";
}

inline std::string CorpusMissing() {
  return std::string("the outside JSON corpus is not at ") + FENDRA_CORPUS_DIR +
         "/JSONTestSuite, so this check of it did not run; configure with "
         "-DFENDRA_CORPUS_DIR=<the folder that holds JSONTestSuite>";
}

}  // namespace testsupport

// In a test body: ends the test unless `found` (a failure where the corpus is required).
#define FENDRA_NEED_CORPUS(found)                                                   \
  do {                                                                              \
    if (!(found)) {                                                                 \
      if (FENDRA_CORPUS_REQUIRED) FAIL() << ::testsupport::CorpusMissing();         \
      GTEST_SKIP() << ::testsupport::CorpusMissing();                               \
    }                                                                               \
  } while (0)
