// tavirkon diagram end to end: the pictures of docs/diagrams.md are what its
// commands write, the format follows the suffix, and refusals exit with 2
// for a usage error and 1 for a request that cannot be drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace tavirkon::test {
namespace {

namespace fs = std::filesystem;

const fs::path source_dir = TAVIRKON_SOURCE_DIR;

class DiagramCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    if (tavirkon("--version").status != 0) GTEST_SKIP() << "built without the command line (CLI11)";
  }
  ScratchDirectory scratch;
};

// The arguments after "tavirkon" of the page's lines that write a picture
// kept under docs/images, with the picture's name.
std::vector<std::pair<std::string, std::string>> documented_pictures() {
  std::vector<std::pair<std::string, std::string>> out;
  std::istringstream page(read_file(source_dir / "docs" / "diagrams.md"));
  for (std::string line; std::getline(page, line);) {
    if (!line.starts_with("tavirkon diagram ")) continue;
    const std::size_t o = line.rfind(" -o ");
    if (o == std::string::npos) continue;
    const std::string name = line.substr(o + 4);
    if (fs::exists(source_dir / "docs" / "images" / name)) out.push_back({line.substr(9), name});
  }
  return out;
}

TEST_F(DiagramCommand, TheDocumentedPicturesAreWhatTheirCommandsWrite) {
  const auto pictures = documented_pictures();
  ASSERT_EQ(pictures.size(), 3u);
  for (const auto& [arguments, name] : pictures) {
    // glibc's plain exp, log and pow, as the stored pictures were made.
    const CommandRun r = run_in_shell(TAVIRKON_EXE, arguments, "export GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA");
    ASSERT_EQ(r.status, 0) << arguments << "\n" << r.err;
    EXPECT_EQ(read_file(name), read_file(source_dir / "docs" / "images" / name)) << name << " differs from " << arguments;
  }
}

TEST_F(DiagramCommand, FormatFollowsTheSuffixOrTheOption) {
  const std::string fe = "diagram Fe --x pH:0:14 --y Eh:-1:1.2 ";
  ASSERT_EQ(tavirkon(fe + "-o fe.json").status, 0);
  EXPECT_TRUE(read_file("fe.json").starts_with("{\n  \"kind\": \"exact\","));
  const CommandRun out = tavirkon(fe + "--format svg");
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_TRUE(out.out.starts_with("<?xml"));
  const CommandRun grid = tavirkon("diagram --minerals \"K-FELDSPAR MUSCOVITE KAOLINITE\" --x T:25:300 "
                                   "--y \"log a K+/H+:0:8\" --P 1000 --resolution 4 -o grid.csv");
  ASSERT_EQ(grid.status, 0) << grid.err;
  EXPECT_TRUE(read_file("grid.csv").starts_with("T (degC),log a K+/H+,species\n25,0,KAOLINITE\n"));
  EXPECT_EQ(tavirkon(fe + "-o fe.json").status, 1);  // exists: --force replaces it
}

TEST_F(DiagramCommand, RefusalsSayWhyWithTheirExitStatus) {
  struct Case {
    const char* arguments;
    int status;
    const char* message;
  } cases[] = {
      {"diagram Og --x pH:0:14 --y Eh:-1:1.2", 1, "tavirkon: no species of the database holds Og\n"},
      {"diagram Fe --x \"log a SiO2:-6:-1\" --y Eh:-1:1.2", 1,
       "tavirkon: the x axis log a SiO2: SiO2 is not a species of the basis"},
      {"diagram Fe --x pH:14:0 --y Eh:-1:1.2", 2,
       "tavirkon: the x axis pH runs from 14 down to 0: give MIN:MAX with MIN < MAX\n"},
      {"diagram Fe --x pH:0:14 --y Eh:1:1", 2, "tavirkon: the y axis Eh has an empty range\n"},
      {"diagram Fe --x pH:0:14 --y Eh:-1:1.2 --activity 0", 2,
       "tavirkon: the total activity of the aqueous species must be a number above 0, not 0\n"},
      {"diagram Fe --x pH:0:14", 2, "tavirkon: --y is required (--y pH:0:14)\n"},
      {"diagram Fe --x acidity:0:14 --y Eh:-1:1", 2, "tavirkon: --x: the axis variable \"acidity\" is none of"},
      {"diagram Fe --x pH:0:14 --y Eh:-1:1.2 -o fe.png", 2, "tavirkon: -o fe.png: give --format svg, json or csv"},
  };
  for (const Case& c : cases) {
    const CommandRun r = tavirkon(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.err;
    EXPECT_TRUE(r.err.starts_with(c.message)) << c.arguments << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.arguments;
  }
  EXPECT_FALSE(fs::exists("fe.png"));
}

// Deep in the Earth: the DEW model and its species data, named in the result;
// its numerics go with it alone.
TEST_F(DiagramCommand, TheDeepEarthWaterModelDrawsAtTwentyKbar) {
  const CommandRun r = tavirkon("diagram Fe --x pH:0:14 --y Eh:-1:1.2 --T 600 --P 20000 --water dew --db dew");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"models\": {\"water\": \"dew\", \"dielectric\": \"sverjensky2014\"}"), std::string::npos);
  EXPECT_NE(r.out.find("{\"species\": \"HEMATITE\", \"kind\": \"mineral\", \"area\""), std::string::npos);
  const CommandRun sheet = tavirkon("diagram Fe --x pH:0:14 --y Eh:-1:1.2 --T 600 --P 20000 --water dew "
                                    "--dew-numerics spreadsheet");
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  EXPECT_NE(sheet.out.find("\"water\": \"dew-spreadsheet\""), std::string::npos);
  const CommandRun alone = tavirkon("diagram Fe --x pH:0:14 --y Eh:-1:1.2 --dew-numerics sound");
  EXPECT_EQ(alone.status, 2);
  EXPECT_TRUE(alone.err.starts_with("tavirkon: --dew-numerics goes with --water dew")) << alone.err;
}

}  // namespace
}  // namespace tavirkon::test
