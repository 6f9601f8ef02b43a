// Files written under a temporary name: nothing changes under the file's
// name before the commit, the old file's permissions carry over, and a file
// that appears meanwhile is kept when it must not be replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "support/scratch_directory.h"

namespace tavirkon {
namespace {

std::vector<std::string> entries() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
  return names;
}

TEST(AtomicFile, TheOldFileStaysUntilTheCommitAndKeepsItsPermissions) {
  test::ScratchDirectory dir;
  test::write_file("out.txt", "old\n");
  ::chmod("out.txt", 0600);
  AtomicFile file;
  ASSERT_TRUE(file.create("out.txt")) << file.failure();
  file.stream() << "new\n";
  EXPECT_EQ(test::read_file("out.txt"), "old\n");
  EXPECT_EQ(entries().size(), 2u);  // and the temporary file
  ASSERT_TRUE(file.commit()) << file.failure();
  EXPECT_EQ(test::read_file("out.txt"), "new\n");
  struct stat st {};
  ASSERT_EQ(::stat("out.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(entries(), std::vector<std::string>{"out.txt"});
}

TEST(AtomicFile, WithoutReplaceAFileThatAppearedMeanwhileIsKept) {
  test::ScratchDirectory dir;
  AtomicFile file;
  ASSERT_TRUE(file.create("out.txt")) << file.failure();
  file.stream() << "mine\n";
  test::write_file("out.txt", "theirs\n");
  EXPECT_FALSE(file.commit(false));
  EXPECT_EQ(file.failed_step(), AtomicFile::Step::rename);
  EXPECT_EQ(file.error(), EEXIST);
  EXPECT_EQ(test::read_file("out.txt"), "theirs\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"out.txt"});
}

}  // namespace
}  // namespace tavirkon
