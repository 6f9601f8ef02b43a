// Values of the typed C++ interface at one point, written exactly (hex
// floats), for the tests that check the Python package hands them on as
// they are:
//   python_reference_values reaction EQUATION STATE a b [water dielectric]
//   python_reference_values species NAME STATE a b [water dielectric]
//   python_reference_values water STATE a b [water dielectric]
// STATE is T,P (a = T degC, b = P bar), T,rho (b = g cm-3), psat(T) or
// psat(P) (b unused). Prints name=value pairs on one line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "api/api_error.h"
#include "api/compute.h"

using namespace tavirkon::api;

namespace {

StatePoint state_point(const std::string& kind, double a, double b) {
  StatePoint s;
  if (kind == "T,P") {
    s.T = a;
    s.P = b;
  } else if (kind == "T,rho") {
    s.kind = StateKind::temperature_density;
    s.T = a;
    s.rho = b;
  } else if (kind == "psat(T)") {
    s.kind = StateKind::saturation_by_temperature;
    s.T = a;
  } else {
    s.kind = StateKind::saturation_by_pressure;
    s.P = b;
  }
  return s;
}

void print(const char* name, double v) { std::printf("%s=%a ", name, v); }

void print_state(const PointState& s, Rejection r) {
  print("T", s.T);
  print("P", s.P);
  print("rho", s.rho);
  std::printf("rejection=%d ", static_cast<int>(r));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  const int first = what == "water" ? 2 : 3;
  if (argc < first + 3) {
    std::fprintf(stderr, "usage: %s reaction|species|water [EQUATION|NAME] STATE a b [water dielectric]\n", argv[0]);
    return 2;
  }
  try {
    const std::vector<StatePoint> points{
        state_point(argv[first], std::strtod(argv[first + 1], nullptr), std::strtod(argv[first + 2], nullptr))};
    ComputeOptions options;
    options.threads = 1;
    if (argc > first + 4) {
      options.water.equation = parse_water_equation(argv[first + 3]);
      options.water.dielectric = parse_dielectric_equation(argv[first + 4]);
    }
    const Database db;
    if (what == "reaction") {
      const ReactionPoint p = compute_reaction(Reaction::parse(db, argv[2]), points, options)[0];
      print_state(p.state, p.rejection);
      for (const auto& [name, v] : {std::pair{"logK", p.logK}, {"dG", p.dG}, {"dH", p.dH}, {"dS", p.dS},
                                    {"dV", p.dV}, {"dCp", p.dCp}})
        print(name, v);
    } else if (what == "species") {
      const SpeciesPoint p = compute_species(db, argv[2], points, options)[0];
      print_state(p.state, p.rejection);
      for (const auto& [name, v] : {std::pair{"G", p.G}, {"H", p.H}, {"S", p.S}, {"Cp", p.Cp}, {"V", p.V}})
        print(name, v);
    } else {
      const WaterPoint p = compute_water(points, options)[0];
      print_state(p.state, p.rejection);
      for (const WaterProperty& w : water_properties_reported)
        print(std::string(w.name).c_str(), p.props[static_cast<std::size_t>(w.slot)]);
    }
    std::printf("\n");
  } catch (const Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
