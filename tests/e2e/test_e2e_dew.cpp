// The DEW model on the command line: the reaction end to end with the DEW
// database and the default one, both numerics, the cautions, and the
// refused combinations of options.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"

namespace tavirkon::test {
namespace {

class DewCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (tavirkon("--version").status != 0) GTEST_SKIP() << "built without the command line (CLI11)";
  }
  ScratchDirectory scratch;
};

constexpr const char* bicarbonate = "reaction \"CO2,aq + H2O = HCO3- + H+\" --T 600 --P 5000,50000 --water dew";

TEST_F(DewCommandLine, BicarbonateToFiftyKbar) {
  const CommandRun dew = tavirkon(std::string(bicarbonate) + " --db dew --format csv");
  ASSERT_EQ(dew.status, 0) << dew.err;
  EXPECT_NE(dew.out.find("mineral_volume_constant,h2o_extrapolated,water_model,dielectric"), std::string::npos);
  // log K of the sound numerics; the spreadsheet's reproduces the published sheet.
  EXPECT_NE(dew.out.find(",600,5000,0.80442012"), std::string::npos) << dew.out;
  EXPECT_NE(dew.out.find(",-9.5838071471"), std::string::npos) << dew.out;
  EXPECT_NE(dew.out.find(",dew,sverjensky2014\n"), std::string::npos);
  const CommandRun sheet = tavirkon(std::string(bicarbonate) + " --db dew --dew-numerics spreadsheet --format csv");
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  EXPECT_NE(sheet.out.find(",-3.73018336673660"), std::string::npos) << sheet.out;
  EXPECT_NE(sheet.out.find(",dew-spreadsheet,sverjensky2014\n"), std::string::npos);
  // The default database has these species too.
  const CommandRun defaults = tavirkon(bicarbonate);
  ASSERT_EQ(defaults.status, 0) << defaults.err;
  EXPECT_NE(defaults.out.find("(H2O: dew, dielectric constant: sverjensky2014)"), std::string::npos);
}

TEST_F(DewCommandLine, CautionsAndRefusals) {
  const CommandRun quartz = tavirkon("reaction \"QUARTZ = SiO2,aq\" --T 600,1100 --P 20000 --water dew --db dew");
  ASSERT_EQ(quartz.status, 0) << quartz.err;
  EXPECT_NE(quartz.out.find("mineral volumes held constant above 5 kbar"), std::string::npos);
  EXPECT_NE(quartz.out.find("H2O extrapolated beyond the fits of its model"), std::string::npos);
  const struct {
    const char* arguments;
    int status;
    const char* message;
  } cases[] = {
      {"reaction \"QUARTZ = SiO2,aq\" --T 600 --P 2000 --dew-numerics sound", 2, "--dew-numerics goes with --water dew"},
      {"reaction \"QUARTZ = SiO2,aq\" --T 600 --P 2000 --water dew --dew-numerics exact", 2, "--dew-numerics"},
      {"reaction \"QUARTZ = SiO2,aq\" --T 600 --P 2000 --dielectric dew", 2, "--dielectric"},
  };
  for (const auto& c : cases) {
    const CommandRun r = tavirkon(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << "\n" << r.err;
  }
  const CommandRun beyond = tavirkon("reaction \"HCO3- = CO3-2 + H+\" --T 50 --P 500 --water dew");
  EXPECT_EQ(beyond.status, 0) << beyond.err;
  EXPECT_NE(beyond.out.find("outside 100 to 1200 degC (temperature range of the DEW H2O model)"), std::string::npos)
      << beyond.out;
  const CommandRun help = tavirkon("reaction --help");
  EXPECT_NE(help.out.find("--dew-numerics"), std::string::npos);
  EXPECT_NE(help.out.find("sverjensky2014"), std::string::npos);
}

}  // namespace
}  // namespace tavirkon::test
