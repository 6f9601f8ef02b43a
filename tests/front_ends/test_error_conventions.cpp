// Each front end turns every kind of error of the program into its own
// convention: the command line an exit status and a line on standard error,
// the page a JavaScript error class. (The Python module's translator is
// tested from Python, in python/tests/test_errors.py.)
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/error_report.h"
#include "common/error.h"
#include "common/stop_run.h"
#include "error_types.h"

namespace tavirkon {
namespace {

struct KindCase {
  ErrorKind kind;
  int exit_status;
  const char* javascript_type;
};

constexpr KindCase kind_cases[] = {
    {ErrorKind::refused, 1, "TavirkonError"},
    {ErrorKind::usage, 2, "TavirkonError"},
    {ErrorKind::unknown_species, 1, "UnknownSpeciesError"},
    {ErrorKind::unbalanced_reaction, 1, "UnbalancedReactionError"},
    {ErrorKind::file, 1, "TavirkonError"},
    {ErrorKind::stopped, 1, "TavirkonError"},
    {ErrorKind::cancelled, 1, "TavirkonError"},
    {ErrorKind::too_large, 1, "TavirkonError"},
    {ErrorKind::internal, 1, "TavirkonError"},
};

TEST(ErrorKinds, EveryKindHasItsOwnName) {
  for (std::size_t a = 0; a < std::size(kind_cases); ++a)
    for (std::size_t b = a + 1; b < std::size(kind_cases); ++b)
      EXPECT_NE(kind_name(kind_cases[a].kind), kind_name(kind_cases[b].kind));
  EXPECT_EQ(static_cast<std::size_t>(ErrorKind::internal) + 1, std::size(kind_cases)) << "a kind without a case";
}

TEST(CommandLine, EveryKindBecomesItsExitStatusAndOneLineOnStandardError) {
  for (const KindCase& c : kind_cases) {
    std::ostringstream err;
    EXPECT_EQ(cli::report_error(Error(c.kind, "the message"), err), c.exit_status) << kind_name(c.kind);
    const std::string hint = c.kind == ErrorKind::usage ? "\nRun with --help for more information." : "";
    EXPECT_EQ(err.str(), "tavirkon: the message" + hint + "\n") << kind_name(c.kind);
  }
}

TEST(CommandLine, AStopOfTheRunIsWrittenOnOneLine) {
  std::ostringstream err;
  const RunStopped stop("\n error in CON file grid.con, line 3:\n the file ends before the trio\n\n");
  EXPECT_EQ(cli::report_error(stop, err), 1);
  EXPECT_EQ(err.str(), "tavirkon: error in CON file grid.con, line 3: the file ends before the trio\n");
}

TEST(Page, EveryKindBecomesItsJavaScriptError) {
  for (const KindCase& c : kind_cases) EXPECT_EQ(web::javascript_error_type(c.kind), c.javascript_type) << kind_name(c.kind);
}

}  // namespace
}  // namespace tavirkon
