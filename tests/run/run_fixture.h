#pragma once
// A run context reading scripted console answers; the scratch directory for
// the files a dialogue opens comes with it.
#include <memory>
#include <sstream>
#include <string>

#include "run/run_context.h"
#include "support/scratch_directory.h"

namespace tavirkon::test {

struct ScriptedRun {
  explicit ScriptedRun(const std::string& answers) : in(answers), ctx(std::make_unique<RunContext>(in, out)) {}
  std::istringstream in;
  std::ostringstream out;
  std::unique_ptr<RunContext> ctx;
};

}  // namespace tavirkon::test
