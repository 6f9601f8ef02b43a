#pragma once
// A run context whose TAB and plot files are real files in a scratch
// directory, with a console on string streams, and a few species records in
// the reader's units.
#include <array>
#include <sstream>
#include <string>

#include "run/run_context.h"
#include "support/scratch_directory.h"

namespace tavirkon::test {

inline constexpr std::array<const char*, 6> plot_suffixes{".kxy", ".gxy", ".hxy", ".sxy", ".cxy", ".vxy"};

struct OutputContext {
  ScratchDirectory dir;
  std::istringstream in;
  std::ostringstream terminal;
  RunContext ctx{in, terminal};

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

// Species records as the database reader leaves them (b in cal K-2, c in cal K).
inline MineralRecord quartz() {
  MineralRecord m;
  m.name.assign("QUARTZ");
  m.formula.assign("SiO2");
  m.Gf = -204646;
  m.Hf = -217650;
  m.S = 9.88;
  m.V = 22.688;
  m.ntran = 1;
  m.a = {11.22, 14.41, 0, 0};
  m.b = {8.2e-3, 1.94e-3, 0, 0};
  m.c = {-2.7e5, 0, 0, 0};
  m.Ttr = {848, 0, 0};
  m.Htr = {290, 0, 0};
  m.Vtr = {0.372, 0, 0};
  m.dPdTtr = {38.5, 0, 0};
  m.Tmax = 2000;
  return m;
}

inline AqueousRecord sio2_aq() {
  AqueousRecord s;
  s.name.assign("SiO2,aq");
  s.formula.assign("SiO2");
  s.Gf = -199190;
  s.Hf = -209775;
  s.S = 18;
  s.a1 = 1.9 * 0.1;
  s.a2 = 1.7 * 100;
  s.a3 = 20;
  s.a4 = -2.7 * 1e4;
  s.c1 = 29.1;
  s.c2 = -51.2 * 1e4;
  s.omega = 0.1291 * 1e5;
  s.charge = 0;
  return s;
}

inline GasRecord co2_gas() {
  GasRecord g;
  g.name.assign("CO2,g");
  g.formula.assign("CO2");
  g.Gf = -94254;
  g.Hf = -94051;
  g.S = 51.085;
  g.V = 0;
  g.a = 10.57;
  g.b = 2.1e-3;
  g.c = -2.06e5;
  g.Tmax = 2500;
  return g;
}

}  // namespace tavirkon::test
