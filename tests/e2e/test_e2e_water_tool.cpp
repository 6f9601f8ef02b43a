// The steam-table command: state lines and property slots as printed, and its
// exit status for requests it cannot answer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace tavirkon::test {
namespace {

// The status is -1 when the process did not exit by itself, for instance when a signal ended it,
// so such a run matches none of the statuses 0, 1 and 2 that the tests expect.
struct ToolRun {
  int status = -1;
  std::string out;
  // First number after each leading label ("pressure", "density_liquid", ...)
  // and, for the slot lines, the value(s) by property name.
  std::map<std::string, std::vector<double>> values;
};

// Standard output and standard error together, or standard output alone.
ToolRun run_water_tool(const std::string& arguments, bool with_stderr = true) {
  // The arguments stay outside the quotes so that the shell splits them into words; an empty
  // string runs the tool with none. Each run overwrites water.txt in the current directory, so it
  // has to be read before the next run.
  const std::string command = "'" TAVIRKON_BINARY_DIR "/tavirkon-water' " + arguments + " > water.txt " +
                              (with_stderr ? "2>&1" : "2>/dev/null");
  const int raw = std::system(command.c_str());
  ToolRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file("water.txt"), {}};
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    // A slot line is filed under its property name, not its number: "3 name 1.5" adds 1.5 to
    // values["name"].
    if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0]))) words >> first;  // slot number
    // Reading stops at the first word that is not a number. A label seen again appends to its
    // list, so at(0) is the first value printed.
    double v = 0;
    while (words >> v) run.values[first].push_back(v);
  }
  return run;
}

class WaterTool : public ProgramRun {};

TEST_F(WaterTool, OnePhaseStateAtRoomConditions) {
  const ToolRun r = run_water_tool("25 1");
  // Stops here on failure, since at() would throw for a label that was not printed.
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NEAR(r.values.at("density").at(0), 0.997061, 1e-6);
  EXPECT_NEAR(r.values.at("gibbs_energy").at(0), -56687.71, 0.01);
  EXPECT_NEAR(r.values.at("dielectric_constant").at(0), 78.2451, 1e-4);
  EXPECT_NEAR(r.values.at("born_z").at(0), -0.01278034682, 1e-11);
}

TEST_F(WaterTool, SaturationByTemperatureAndByPressureAgree) {
  const ToolRun by_t = run_water_tool("--sat-t 100");
  ASSERT_EQ(by_t.status, 0) << by_t.out;
  EXPECT_NEAR(by_t.values.at("pressure").at(0), 1.01322, 5e-6);
  EXPECT_NEAR(by_t.values.at("density_vapour").at(0), 0.000598, 1e-6);
  EXPECT_NEAR(by_t.values.at("density_liquid").at(0), 0.958, 1e-3);
  ASSERT_EQ(by_t.values.at("gibbs_energy").size(), 2u);  // vapour and liquid

  // Feeds the pressure found above back in, which must return the 100 degrees it came from.
  const ToolRun by_p = run_water_tool("--sat-p 1.01322");
  ASSERT_EQ(by_p.status, 0) << by_p.out;
  EXPECT_NEAR(by_p.values.at("temperature").at(0), 100.0, 1e-4);
}

TEST_F(WaterTool, DensityInsideTheDomeAnswersOnTheSaturationCurve) {
  // The density 0.5 lies between the vapour's 0.000598 and the liquid's 0.958 at 100 degrees, so
  // no single phase has it.
  const ToolRun r = run_water_tool("--td 100 0.5");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("liquid-vapour saturation curve"), std::string::npos);
  EXPECT_NEAR(r.values.at("pressure").at(0), 1.01322, 5e-6);
}

TEST_F(WaterTool, RefusesWhatItCannotAnswer) {
  const ToolRun beyond = run_water_tool("1000 -5");
  EXPECT_EQ(beyond.status, 1);
  EXPECT_NE(beyond.out.find("beyond the validity limits"), std::string::npos) << beyond.out;

  // The saturation curve ends at the critical point; the refusal says so.
  const ToolRun hot = run_water_tool("--sat-t 400");
  EXPECT_EQ(hot.status, 1);
  EXPECT_NE(hot.out.find("above the critical temperature"), std::string::npos) << hot.out;
  const ToolRun dense = run_water_tool("--sat-p 300");
  EXPECT_EQ(dense.status, 1);
  EXPECT_NE(dense.out.find("above the critical pressure"), std::string::npos) << dense.out;
  const ToolRun no_density = run_water_tool("--td 25 0");
  EXPECT_EQ(no_density.status, 1);
  EXPECT_NE(no_density.out.find("beyond the validity limits"), std::string::npos) << no_density.out;
  // A density so small that the equations overflow gives no answer, not a field of stars.
  const ToolRun tiny = run_water_tool("--td 1e-300 1e-300");
  EXPECT_EQ(tiny.status, 1);
  EXPECT_NE(tiny.out.find("no finite properties"), std::string::npos) << tiny.out;
  EXPECT_EQ(tiny.out.find("*"), std::string::npos) << tiny.out;

  for (const char* bad : {"", "foo", "--sat-t", "--td 100", "25 x", "25 1x", "0x10 1", "25 0x1p0", "inf 1",
                          "25 nan", "25 1e999", "--sat-t -infinity", "--help 25"}) {
    const ToolRun r = run_water_tool(bad);
    EXPECT_EQ(r.status, 2) << "arguments: " << bad;
    EXPECT_NE(r.out.find("usage: tavirkon-water"), std::string::npos) << r.out;
  }
}

TEST_F(WaterTool, HelpAndVersionGoToStandardOutput) {
  // With standard error discarded, the text can only have come from standard output.
  const ToolRun help = run_water_tool("--help", false);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: tavirkon-water"), std::string::npos) << help.out;
  const ToolRun version = run_water_tool("--version", false);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("tavirkon-water ", 0), 0u) << version.out;
}

}  // namespace
}  // namespace tavirkon::test
