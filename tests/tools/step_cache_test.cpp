// The digests that name the cache's records and files, and the cache's
// records: found only for the key they were written for, and never trusted
// once damaged.
#include <gtest/gtest.h>

#include "file_text.h"
#include "run_program.h"
#include "sha256.h"
#include "step_cache.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The standard's own examples, and input that fills the last block just past
// the room for the length.
TEST(Sha256, GivesTheKnownDigests) {
  // SHA-256 works on blocks of 64 bytes and ends with a 0x80 byte and an 8-byte length. 55 bytes
  // just fit one block (55 + 1 + 8 = 64), while 56 bytes push the length into a second one.
  const struct {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
  };
  // The size stands for the input in a failure message, since one input is a million characters
  // long.
  for (const auto& c : cases) EXPECT_EQ(sha256Hex(c.input), c.digest) << c.input.size();

  // Fed in pieces, the same.
  Sha256 pieces;
  // 1000 is not a multiple of 64 (15 blocks and 40 bytes over), so update has to carry a
  // part-filled block from call to call.
  for (int i = 0; i < 1000; ++i) pieces.update(std::string(1000, 'a'));
  EXPECT_EQ(pieces.hexDigest(), cases[3].digest);

  TempDir dir;
  writeFileText(dir / "abc", "abc");
  EXPECT_EQ(fileSha256(dir / "abc"), cases[1].digest);
  EXPECT_THROW(fileSha256(dir / "missing"), std::runtime_error);
}

class StepCacheRecords : public ::testing::Test {
 protected:
  // The limit is the same in each key, so two keys differ only by their argument.
  StepKey key(const std::string& argument) const {
    StepKey k("a run");
    k.add("argument", argument).add("limit", 5);
    return k;
  }
  // Every record file of the cache.
  std::vector<fs::path> records() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir_ / "steps")) files.push_back(e.path());
    return files;
  }

  // Declared before cache_, which is built from its path and must be destroyed first.
  TempDir dir_;
  StepCache cache_{dir_.path(), StepCache::Mode::Reuse};
};

TEST_F(StepCacheRecords, FindsWhatWasRecordedForTheSameKeyOnly) {
  // A backslash, a line break in a value and a blank in a name are what a record written as plain
  // lines could lose.
  const StepResult result{{"detail", "line 3\\ differs\nand more"}, {"time ms", "12"}};
  cache_.remember(key("a b"), result);
  EXPECT_EQ(cache_.find(key("a b")), result);
  // Another cache on the folder, as the next run has it.
  StepCache next(dir_.path(), StepCache::Mode::Reuse);
  EXPECT_EQ(next.find(key("a b")), result);
  EXPECT_EQ(next.find(key("a c")), std::nullopt);
  // An argument that spells out the next field must not pass for that field.
  EXPECT_EQ(next.find(key("a b\nlimit 5")), std::nullopt);
  StepCache redo(dir_.path(), StepCache::Mode::Redo);
  EXPECT_EQ(redo.find(key("a b")), std::nullopt);
}

TEST_F(StepCacheRecords, DamagedRecordIsNotTrusted) {
  cache_.remember(key("x"), {{"verdict", "OK"}});
  const fs::path record = records().at(0);
  const std::string whole = readFileText(record);
  // The first three damages shorten the record. The last keeps its length and form and changes
  // only the verdict, so only a check over the record's content can notice it.
  for (const std::string& damaged :
       {whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1), std::string(),
        std::string(whole).replace(whole.find("OK"), 2, "WA")}) {
    writeFileText(record, damaged);
    EXPECT_EQ(cache_.find(key("x")), std::nullopt) << damaged;
  }
}

TEST_F(StepCacheRecords, KeptFileIsRestoredOnlyWhileItHoldsItsBytes) {
  writeFileText(dir_ / "made", "4\r\n1 2\r\n");
  const std::string digest = cache_.keepFile(dir_ / "made");
  EXPECT_EQ(digest, sha256Hex("4\r\n1 2\r\n"));
  ASSERT_TRUE(cache_.restoreFile(digest, dir_ / "restored"));
  EXPECT_EQ(readFileText(dir_ / "restored"), "4\r\n1 2\r\n");

  // The kept file is named by its digest. One changed byte leaves name and size as they were, so
  // restoreFile has to compare the content with the name.
  writeFileText(dir_ / "files" / digest, "4\r\n1 3\r\n");
  EXPECT_FALSE(cache_.restoreFile(digest, dir_ / "again"));
  EXPECT_FALSE(fs::exists(dir_ / "again"));
  EXPECT_FALSE(cache_.restoreFile(sha256Hex("never kept"), dir_ / "again"));
}

TEST_F(StepCacheRecords, DropsWhatThisRunNeitherUsedNorMade) {
  cache_.remember(key("old"), {{"verdict", "OK"}});
  writeFileText(dir_ / "made", "old");
  const std::string oldFile = cache_.keepFile(dir_ / "made");

  StepCache next(dir_.path(), StepCache::Mode::Reuse);
  ASSERT_TRUE(next.find(key("old")));
  next.remember(key("new"), {{"verdict", "WA"}});
  writeFileText(dir_ / "steps" / ".tmp-1-1", "what a stopped run left");
  next.dropUnused();
  // "old" counts as used because next found it, and "new" because next made it. The leftover
  // temporary file would be a third entry.
  EXPECT_EQ(records().size(), 2u);
  // Finding the record does not count as using the file: next neither kept nor restored it.
  EXPECT_FALSE(fs::exists(dir_ / "files" / oldFile));

  StepCache last(dir_.path(), StepCache::Mode::Reuse);
  ASSERT_TRUE(last.find(key("new")));
  last.dropUnused();
  // Use is counted per cache object, so "old", which last never asked for, goes now.
  EXPECT_EQ(records().size(), 1u);
  EXPECT_TRUE(last.find(key("new")));
}

}  // namespace
