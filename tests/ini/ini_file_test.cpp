// INI files on disk: LoadFile, SaveFile, write-back on destruction, raw bytes, round trips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ini/ini_document.h"
#include "tests/support/temp_folder_test.h"

namespace {

namespace fs = std::filesystem;

using IniFileTest = TempFolderTest;

TEST_F(IniFileTest, LoadFileReadsRawBytes) {
  // GBK throughout, trail bytes that look like "[", "\", "{" and "=" neighbours included.
  const std::string bytes =
      "[\xC3\xFB\xD7\xD6]\r\n\xBC\xFC\x95\x5C=\xD6\xB5\x81\x7B\x81\x5B\r\nname=\xA1\xA1x\r\n";
  Write(PathOf("data.ini"), bytes);
  IniDocument doc;
  ASSERT_TRUE(doc.LoadFile(PathOf("data.ini")));
  EXPECT_EQ(doc.GetText("\xC3\xFB\xD7\xD6", "\xBC\xFC\x95\x5C"), "\xD6\xB5\x81\x7B\x81\x5B");
  EXPECT_EQ(doc.GetText("\xC3\xFB\xD7\xD6", "name"), "\xA1\xA1x");
  EXPECT_EQ(doc.ToBytes(), bytes);
  EXPECT_EQ(doc.FileName(), "");
}

// A file is read a block at a time (64 KiB): a line cut by a block's end, a CR LF cut between
// its CR and its LF, a lone CR at a block's end and a line longer than two blocks read as the
// whole text does.
TEST_F(IniFileTest, LoadFileReadsAsTheWholeTextReads) {
  constexpr size_t kBlock = 64 << 10;
  const auto fillTo = [](std::string& text, size_t size) {
    for (int k = 0; text.size() + 16 < size; ++k) text += "k" + std::to_string(k % 10) + "=v\r\n";
    while (text.size() < size) text += 'x';
  };
  std::vector<std::string> files;
  for (const char* cut : {"\r|\n", "|\r\n", "\r\n|", "x\r|x"}) {
    std::string text = "[S]\r\n";
    for (size_t end = kBlock; end <= 3 * kBlock; end += kBlock) {
      fillTo(text, end - (std::string_view(cut).find('|')));
      for (const char* c = cut; *c; ++c) if (*c != '|') text += *c;
      text += "[T" + std::to_string(end) + "]\r\nkey=value";
    }
    files.push_back(text);
  }
  files.push_back("[L]\r\nlong=" + std::string(3 * kBlock, 'y') + "\r\nafter=1");
  for (size_t i = 0; i < files.size(); ++i) {
    Write(PathOf("big.ini"), files[i]);
    IniDocument fromFile;
    IniDocument fromBytes;
    ASSERT_TRUE(fromFile.LoadFile(PathOf("big.ini")));
    ASSERT_TRUE(fromBytes.LoadBytes(files[i]));
    EXPECT_EQ(fromFile.Sections(), fromBytes.Sections()) << "file " << i;
    EXPECT_EQ(fromFile.ToBytes(), fromBytes.ToBytes()) << "file " << i;
  }
}

TEST_F(IniFileTest, MissingFile) {
  IniDocument doc;
  doc.SetText("A", "x", "1");
  EXPECT_FALSE(doc.LoadFile(PathOf("missing.ini"), true));
  EXPECT_EQ(doc.FileName(), PathOf("missing.ini"));
  EXPECT_EQ(doc.GetText("A", "x"), "1");  // old content kept

  // A later SaveFile without a name writes to the remembered name.
  EXPECT_TRUE(doc.SaveFile());
  EXPECT_EQ(Read(PathOf("missing.ini")), "[A]\r\nx=1\r\n");

  // Without remember the name is forgotten, even on failure, and there is nothing to save to.
  EXPECT_FALSE(doc.LoadFile(PathOf("other.ini")));
  EXPECT_EQ(doc.FileName(), "");
  EXPECT_FALSE(doc.SaveFile());
  EXPECT_FALSE(doc.SaveFile(std::string()));

  // A folder is not a file.
  EXPECT_FALSE(doc.LoadFile(folder_.string()));
  EXPECT_EQ(doc.GetText("A", "x"), "1");
}

TEST_F(IniFileTest, EmptyFileFailsAndKeepsContent) {
  Write(PathOf("empty.ini"), "");
  IniDocument doc;
  doc.SetText("A", "x", "1");
  EXPECT_FALSE(doc.LoadFile(PathOf("empty.ini")));
  EXPECT_EQ(doc.GetText("A", "x"), "1");
}

TEST_F(IniFileTest, LoadFileWithItsOwnRememberedName) {
  Write(PathOf("a.ini"), "[A]\r\nx=1\r\n");
  IniDocument doc;
  ASSERT_TRUE(doc.LoadFile(PathOf("a.ini"), true));
  Write(PathOf("a.ini"), "[B]\r\ny=2\r\n");
  // The argument is the member that this call empties first.
  EXPECT_TRUE(doc.LoadFile(doc.FileName()));
  EXPECT_EQ(doc.GetText("B", "y"), "2");
  EXPECT_EQ(doc.FileName(), "");
}

TEST_F(IniFileTest, SaveFileWritesToBytesAndKeepsRememberedName) {
  Write(PathOf("a.ini"), "[A]\r\nx=1\r\n");
  {
    IniDocument doc;
    ASSERT_TRUE(doc.LoadFile(PathOf("a.ini"), true));
    doc.SetText("A", "y", "two\r\nlines");
    ASSERT_TRUE(doc.SaveFile(PathOf("b.ini")));
    EXPECT_EQ(doc.FileName(), PathOf("a.ini"));
    EXPECT_EQ(Read(PathOf("b.ini")), doc.ToBytes());
    EXPECT_EQ(Read(PathOf("b.ini")), "[A]\r\nx=1\r\ny=two{\\r\\n}lines\r\n");

    doc.Clear();  // keeps the name
    EXPECT_EQ(doc.FileName(), PathOf("a.ini"));
  }
  // The cleared document was written back over a.ini when it went.
  EXPECT_EQ(Read(PathOf("a.ini")), "");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a.ini", "b.ini"}));
}

TEST_F(IniFileTest, SaveFileFailureLeavesEverythingAsItWas) {
  fs::create_directory(PathOf("sub.ini"));
  IniDocument doc;
  doc.SetText("A", "x", "1");
  EXPECT_FALSE(doc.SaveFile(PathOf("sub.ini")));
  EXPECT_FALSE(doc.SaveFile(PathOf("no/such/folder.ini")));
  EXPECT_TRUE(fs::is_directory(PathOf("sub.ini")));
  EXPECT_EQ(doc.ToBytes(), "[A]\r\nx=1\r\n");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"sub.ini"}));
}

TEST_F(IniFileTest, DestroyWritesBackNormalised) {
  const std::string messy =
      "k=v\r\n[A]\r\nx=1\r\nnoise\r\n x = 2 \r\n[B]\r\n\r\n[A]\r\ny=3\r\n[C]\r\nz=4";
  Write(PathOf("a.ini"), messy);
  {
    IniDocument doc;
    ASSERT_TRUE(doc.LoadFile(PathOf("a.ini"), true));
    doc.Remove("C", "z");
    EXPECT_EQ(Read(PathOf("a.ini")), messy);  // nothing written before destruction
  }
  EXPECT_EQ(Read(PathOf("a.ini")), "[A]\r\nx= 2\r\ny=3\r\n[C]\r\n");
}

TEST_F(IniFileTest, DestroyRewritesEvenWhenUnchanged) {
  Write(PathOf("a.ini"), "[A]\r\nx=1");
  { IniDocument doc; ASSERT_TRUE(doc.LoadFile(PathOf("a.ini"), true)); }
  EXPECT_EQ(Read(PathOf("a.ini")), "[A]\r\nx=1\r\n");
}

TEST_F(IniFileTest, DestroyAfterRememberingAMissingFileCreatesIt) {
  { IniDocument doc; EXPECT_FALSE(doc.LoadFile(PathOf("new.ini"), true)); }
  ASSERT_TRUE(fs::exists(PathOf("new.ini")));
  EXPECT_EQ(fs::file_size(PathOf("new.ini")), 0u);
}

TEST_F(IniFileTest, DestroyWithoutRememberLeavesFileAlone) {
  const std::string messy = "[A]\r\nx=1\r\nx=2\r\nnoise";
  Write(PathOf("a.ini"), messy);
  {
    IniDocument doc;
    ASSERT_TRUE(doc.LoadFile(PathOf("a.ini")));
    doc.SetText("A", "y", "changed");
  }
  {
    // Remembered, then loaded again without remember: forgotten.
    IniDocument doc;
    ASSERT_TRUE(doc.LoadFile(PathOf("a.ini"), true));
    ASSERT_TRUE(doc.LoadFile(PathOf("a.ini")));
    doc.SetText("A", "y", "changed");
  }
  EXPECT_EQ(Read(PathOf("a.ini")), messy);
}

TEST_F(IniFileTest, DestroyIgnoresAFailedWriteBack) {
  {
    IniDocument doc;
    EXPECT_FALSE(doc.LoadFile(PathOf("gone/a.ini"), true));
    doc.SetText("A", "x", "1");
  }
  EXPECT_EQ(FolderNames(), std::vector<std::string>{});
}

TEST_F(IniFileTest, CopyCarriesTheRememberedName) {
  Write(PathOf("a.ini"), "[A]\r\nx=1\r\n");
  IniDocument original;
  ASSERT_TRUE(original.LoadFile(PathOf("a.ini"), true));
  {
    IniDocument copy(original);
    EXPECT_EQ(copy.FileName(), PathOf("a.ini"));
    copy.SetText("A", "x", "from copy");
  }
  EXPECT_EQ(Read(PathOf("a.ini")), "[A]\r\nx=from copy\r\n");
}

TEST_F(IniFileTest, NoByteOrderMark) {
  // A UTF-8 byte-order mark is not recognised: it is three bytes of the first line.
  Write(PathOf("bom.ini"), "\xEF\xBB\xBF[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
  IniDocument doc;
  ASSERT_TRUE(doc.LoadFile(PathOf("bom.ini")));
  ASSERT_TRUE(doc.SaveFile(PathOf("out.ini")));
  EXPECT_EQ(Read(PathOf("out.ini")), "[B]\r\ny=2\r\n");

  doc.SetText("\xC3\xFB", "k", "\xD6\xB5");
  ASSERT_TRUE(doc.SaveFile(PathOf("out.ini")));
  EXPECT_EQ(Read(PathOf("out.ini")).substr(0, 1), "[");
}

// Random INI-ish files: whatever a file holds, saving what was loaded and loading it again gives
// the same document, and the saved form is a fixed point.
TEST_F(IniFileTest, LoadSaveLoadRoundTrips) {
  const std::vector<std::string> pieces = {
      "[", "]", "=", " ", "\xA1\xA1", "\t", ";", "#", "\r\n", "\r\n", "\r\n", "\r", "\n",
      std::string(1, '\0'), "a", "b", "k", "A", "{\\r\\n}", "\xB0\xA1", "\x81\x7B", "\x95\x5C",
      "\xA1", "\x81", "\xA3\xB1", "1", "-2.5"};
  std::mt19937 random(4);
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const int length = std::uniform_int_distribution<int>(1, 120)(random);
    for (int i = 0; i < length; ++i) {
      bytes += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
    }
    SCOPED_TRACE(::testing::PrintToString(bytes));
    Write(PathOf("r.ini"), bytes);
    IniDocument loaded;
    ASSERT_TRUE(loaded.LoadFile(PathOf("r.ini")));
    ASSERT_TRUE(loaded.SaveFile(PathOf("s.ini")));
    const std::string saved = Read(PathOf("s.ini"));
    EXPECT_EQ(saved, loaded.ToBytes());

    IniDocument reloaded;
    if (!saved.empty()) {
      ASSERT_TRUE(reloaded.LoadFile(PathOf("s.ini")));
    }
    EXPECT_EQ(reloaded.Sections(), loaded.Sections());
    EXPECT_EQ(reloaded.ToBytes(), saved);
  }
}

}  // namespace
