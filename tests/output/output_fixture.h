#pragma once
// A run context whose TAB and plot files are real files in a scratch
// directory, with a console on string streams, and a few species records in
// the reader's units.
#include <array>
#include <sstream>
#include <string>

#include "output/table_context.h"
#include "support/scratch_directory.h"
#include "support/species_fixtures.h"

namespace tavirkon::test {

inline constexpr std::array<const char*, 6> plot_suffixes{".kxy", ".gxy", ".hxy", ".sxy", ".cxy", ".vxy"};

struct OutputContext {
  ScratchDirectory dir;
  std::istringstream in;
  std::ostringstream terminal;
  TableContext ctx{in, terminal};

  explicit OutputContext(bool plots = false) {
    ctx.options.use_critical_region_eos = 1;
    ctx.options.dielectric_option = 4;
    ctx.options.g_function_option = 3;
    ctx.files.tab_file_name.assign("run.tab");
    open(ctx.tab_file, "run.tab");
    ctx.flags.plot_files_wanted = plots;
    if (plots) {
      for (std::size_t u = 0; u < 6; ++u) {
        const std::string name = std::string("run") + plot_suffixes[u];
        ctx.files.plot_file_names[u].assign(name);
        open(ctx.plot_files[u], name);
      }
    }
  }

  void open(FileStream& file, const std::string& name) {
    file.path = (dir.path() / name).string();
    file.stream.open(file.path, std::ios::out | std::ios::trunc);
  }

  std::string tab() {
    ctx.tab_file.stream.flush();
    return read_file(ctx.tab_file.path);
  }
  std::string plot(std::size_t u) {
    ctx.plot_files[u].stream.flush();
    return read_file(ctx.plot_files[u].path);
  }

  ReactionRecord& reaction(int i = 1) {
    if (ctx.reactions.nreac < i) ctx.reactions.nreac = i;
    return ctx.reactions.reaction[static_cast<std::size_t>(i - 1)];
  }
};

// Species records as the database reader leaves them, with their formulas.
inline MineralRecord quartz() {
  MineralRecord m = mineral_record(quartz_row);
  m.formula.assign("SiO2");
  return m;
}
inline AqueousRecord sio2_aq() {
  AqueousRecord s = aqueous_record(sio2_row);
  s.formula.assign("SiO2");
  return s;
}
inline GasRecord co2_gas() {
  GasRecord g = gas_record(co2_gas_row);
  g.formula.assign("CO2");
  return g;
}

}  // namespace tavirkon::test
