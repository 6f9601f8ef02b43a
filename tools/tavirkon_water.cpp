// tavirkon-water: steam-table command over the program's H2O property
// interface, for users and for checking.
//
//   tavirkon-water T P         one phase at T (°C) and P (bar)
//   tavirkon-water --sat-t T   saturation curve at T (°C)
//   tavirkon-water --sat-p P   saturation curve at P (bar)
//   tavirkon-water --td T D    one phase at T (°C) and density D (g/cm3)
//   tavirkon-water --help | --version
//
// Numbers are decimal (no hexadecimal, infinity or NaN spellings).
// Exit status: 0 answered (or help, version), 1 beyond the validity limits
// (or no finite answer), 2 bad arguments.
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "common/field_format.h"
#include "common/stop_run.h"
#include "last_resort.h"
#include "run/run_sequence.h"
#include "water/shared/property_vector.h"
#include "water/water_properties.h"

namespace {

using namespace tavirkon;

// Ties one property's position in the results to the name and unit text printed beside it. The
// unit is a label and converts nothing, so it has to match what the property array already holds.
struct SlotLabel {
  // Counted from zero: print_result passes it unchanged to interleaved_index and adds 1 for the
  // slot number it prints.
  int slot;
  std::string_view name;
  std::string_view unit;
};

// Rows are printed in this order. The size is written out, so a new row needs a larger count; a
// count larger than the rows given would leave blank entries that print slot 1 again.
constexpr std::array<SlotLabel, 15> slot_labels = {{
    {slot::helmholtz_energy, "helmholtz_energy", "cal/mol"},
    {slot::gibbs_energy, "gibbs_energy", "cal/mol"},
    {slot::entropy, "entropy", "cal/(mol K)"},
    {slot::internal_energy, "internal_energy", "cal/mol"},
    {slot::enthalpy, "enthalpy", "cal/mol"},
    {slot::heat_capacity_v, "heat_capacity_v", "cal/(mol K)"},
    {slot::heat_capacity_p, "heat_capacity_p", "cal/(mol K)"},
    {slot::expansivity, "expansivity", "1/K"},
    {slot::compressibility, "compressibility", "1/bar"},
    {slot::dielectric_constant, "dielectric_constant", "-"},
    {slot::born_z, "born_z", "-"},
    {slot::born_y, "born_y", "1/K"},
    {slot::born_q, "born_q", "1/bar"},
    {slot::dalpha_dt, "dalpha_dt", "1/K2"},
    {slot::born_x, "born_x", "1/K2"},
}};

// Shared by the number fields and their column headings, which is what keeps the two aligned.
constexpr int value_width = 20;
constexpr int significant_digits = 12;

// Upper ends of the saturation curve, as the validity limits hold them.
constexpr double critical_temperature = 647.067 - 273.15;  // degC
// Used to word a refusal. Whether a state is refused is decided by water_properties, so changing
// this number moves the explanation and not the limit.
constexpr double critical_pressure = 220.46;               // bar

void usage(std::ostream& out) {
  out << "usage: tavirkon-water T P         one phase at T (degC) and P (bar)\n"
         "       tavirkon-water --sat-t T   saturation curve at T (degC)\n"
         "       tavirkon-water --sat-p P   saturation curve at P (bar)\n"
         "       tavirkon-water --td T D    one phase at T (degC) and density D (g/cm3)\n"
         "       tavirkon-water --help | --version\n";
}

// A finite decimal number and nothing else: strtod alone would also take
// hexadecimal ("0x10" as 16), "inf" and "nan".
bool parse_number(const char* text, double& value) {
  // Leading blanks are refused here too, though strtod would skip them.
  const std::string_view digits_and_signs = "0123456789+-.eE";
  const std::string_view whole = text;
  // Empty text needs its own test, because find_first_not_of finds no bad character in it.
  if (whole.empty() || whole.find_first_not_of(digits_and_signs) != std::string_view::npos) return false;
  char* end = nullptr;
  value = std::strtod(text, &end);
  // The end test refuses text made of permitted characters that is not one number: for "25-3"
  // strtod stops after 25. The finite test refuses overflow such as "1e999". By then value has
  // been overwritten, so callers must use it only after a true result.
  return end == text + whole.size() && std::isfinite(value);
}

// Why a saturation request has no answer, when the reason is plain.
void explain_saturation_refusal(std::ostream& err, const std::array<int, 10>& specs, double t, double p) {
  if (specs[request_code::isat] != 1) return;
  // iopt tells which coordinate was given; the other is still zero in the request. With --sat-t
  // 400 the limit is 647.067 - 273.15 = 373.917, so the message is printed.
  if (specs[request_code::iopt] == 1 && t > critical_temperature)
    err << "tavirkon-water: " << t << " degC is above the critical temperature (" << critical_temperature
        << " degC), where the saturation curve ends\n";
  if (specs[request_code::iopt] == 2 && p > critical_pressure)
    err << "tavirkon-water: " << p << " bar is above the critical pressure (" << critical_pressure
        << " bar), where the saturation curve ends\n";
}

// Every number the answer prints is finite: a density too small for the
// equations (their terms overflow) is beyond what they give.
bool all_finite(const std::array<int, 10>& specs, const std::array<double, 4>& state,
                const std::array<double, 46>& props) {
  const int groups = specs[request_code::isat] == 1 ? 2 : 1;
  bool finite = std::isfinite(state[state_index::T]) && std::isfinite(state[state_index::P]) &&
                std::isfinite(state[state_index::rho_1]) && (groups == 1 || std::isfinite(state[state_index::rho_2]));
  for (int g = 0; g < groups; ++g)
    for (const SlotLabel& label : slot_labels) finite = finite && std::isfinite(props[interleaved_index(g, label.slot)]);
  return finite;
}

std::string value_field(double v) { return format_e(v, value_width, significant_digits); }

void print_state_line(std::ostream& out, std::string_view name, double v, std::string_view unit) {
  out << Line().a(name, 20).a(value_field(v)).x(2).a(unit).str() << '\n';
}

void print_result(std::ostream& out, const std::array<int, 10>& specs, const std::array<double, 4>& state,
                  const std::array<double, 46>& props, bool snapped) {
  // Read from the specs as they stand after the computation, so a one-phase request that ended on
  // the saturation curve gets both the vapour and liquid columns.
  const bool saturated = specs[request_code::isat] == 1;
  out << (saturated ? "liquid-vapour saturation curve" : "one phase");
  if (snapped) out << " (the requested point lies on the saturation curve or inside the dome)";
  out << '\n';
  print_state_line(out, "temperature", state[state_index::T], "degC");
  print_state_line(out, "pressure", state[state_index::P], "bar");
  if (saturated) {
    // On the curve rho_1 is the vapour and rho_2 the liquid; for one phase the same rho_1 holds
    // the single density.
    print_state_line(out, "density_vapour", state[state_index::rho_1], "g/cm3");
    print_state_line(out, "density_liquid", state[state_index::rho_2], "g/cm3");
  } else {
    print_state_line(out, "density", state[state_index::rho_1], "g/cm3");
  }
  out << Line().a("in_critical_region", 20).i(specs[request_code::in_critical_region], 2).str() << '\n';
  out << '\n';
  Line head;
  // These widths and gaps repeat those of the rows below and must change with them.
  head.a("slot", 4).x(2).a("property", 20).a(saturated ? "vapour" : "value", value_width);
  if (saturated) head.a("liquid", value_width);
  out << head.x(2).a("unit").str() << '\n';
  for (const SlotLabel& label : slot_labels) {
    Line row;
    // Phase index 0 is the vapour on the saturation curve and the sole phase otherwise; index 1 is
    // the liquid.
    row.i(label.slot + 1, 4).x(2).a(label.name, 20).a(value_field(props[interleaved_index(0, label.slot)]));
    if (saturated) row.a(value_field(props[interleaved_index(1, label.slot)]));
    out << row.x(2).a(label.unit).str() << '\n';
  }
}

int water_tool(int argc, char** argv) {
  std::array<int, 10> specs = {2, 2, 2, 5, 1, 0, 2, 1, 4, 0};
  std::array<double, 4> state{};
  std::array<double, 46> props{};

  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (argc == 2 && mode == "--help") {
    usage(std::cout);
    return 0;
  }
  if (argc == 2 && mode == "--version") {
    std::cout << "tavirkon-water " TAVIRKON_VERSION "\n";
    return 0;
  }
  double a = 0.0, b = 0.0;
  if (mode == "--sat-t" && argc == 3 && parse_number(argv[2], a)) {
    specs[request_code::isat] = 1;
    specs[request_code::iopt] = 1;
    state[state_index::T] = a;
  } else if (mode == "--sat-p" && argc == 3 && parse_number(argv[2], a)) {
    specs[request_code::isat] = 1;
    specs[request_code::iopt] = 2;
    state[state_index::P] = a;
  } else if (mode == "--td" && argc == 4 && parse_number(argv[2], a) && parse_number(argv[3], b)) {
    specs[request_code::iopt] = 1;
    state[state_index::T] = a;
    state[state_index::rho_1] = b;
  } else if (argc == 3 && parse_number(argv[1], a) && parse_number(argv[2], b)) {
    state[state_index::T] = a;
    state[state_index::P] = b;
  } else {
    usage(std::cerr);
    return 2;
  }
  const int isat_requested = specs[request_code::isat];
  const std::array<double, 4> requested = state;

  bool out_of_range = false;
  try {
    water_properties(specs, state, props, out_of_range);
  } catch (const RunStopped& stop) {
    write_stop(std::cout, stop);  // the H2O code's stop, as a run writes it
    return 1;
  }
  if (out_of_range) {
    std::cerr << "tavirkon-water: the requested state is beyond the validity limits of the\n"
                 "Haar et al. (1984) H2O equation of state (-20 to 2250 degC, 0.001 to 30000 bar,\n"
                 "fluid side of the melting and sublimation curves, saturation up to the critical point)\n";
    explain_saturation_refusal(std::cerr, specs, requested[state_index::T], requested[state_index::P]);
    return 1;
  }
  if (!all_finite(specs, state, props)) {
    std::cerr << "tavirkon-water: the equations give no finite properties at this state (a density too small\n"
                 "for the Haar et al. (1984) H2O equation of state is beyond its range)\n";
    return 1;
  }
  print_result(std::cout, specs, state, props, specs[request_code::isat] != isat_requested);
  return 0;
}

}  // namespace

// Whatever escapes ends with a message and exit status 1; an answer lost on a
// full device is a failure too.
int main(int argc, char** argv) {
  return run_or_report("tavirkon-water", [&] {
    const int status = water_tool(argc, argv);
    errno = 0;
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::cerr << "tavirkon-water: cannot write standard output: " << std::strerror(errno != 0 ? errno : EIO) << '\n';
      return 1;
    }
    return status;
  });
}
