#pragma once
// Predominance and activity diagrams: which candidate species is stable
// where over two axes, by the maximum-affinity method. Every candidate is
// formed from the basis; at a point its affinity of formation per atom of
// the balanced element(s) is
//   A/(RT ln 10) = (log K - log a(species) - sum_i c_i log a_i) / n,
// with minerals and gases at unit activity and aqueous species at the total
// activity of the request; the candidate with the greatest affinity wins.
//
// When both axes are linear in the chemical potentials (pH, pe, Eh, log fO2,
// log a, log a(X)/a(H+)^z, log f of a gas) every affinity is a linear
// function of the axes and every field a convex polygon, computed exactly by
// half-plane intersection. When an axis is T or P the diagram is a grid of
// winners with boundaries traced between the cells.
//
// Values of T and P (the state and the T and P axes) are in the units of
// the request, both in the request and in the result; Eh in V. Every
// refusal throws Error: ErrorKind::usage for a malformed axis text, an
// empty or reversed range, or an activity or total activity not above zero;
// refused for a request that cannot be drawn (no species holds the element,
// an axis variable not in the basis); UnknownSpecies for a candidate not in
// the database.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/basis.h"
#include "api/compute.h"
#include "api/species_database.h"
#include "api/units.h"

namespace tavirkon::api {

// What an axis measures.
enum class AxisVariable {
  pH,                  // -log a(H+)
  Eh,                  // V, the redox potential on the hydrogen scale
  pe,                  // -log a(e-)
  log_fO2,             // log fugacity of O2,g
  log_activity,        // log a of a basis species
  log_activity_ratio,  // log a(X)/a(H+)^z, z the charge of the basis species X
  log_fugacity,        // log f of a gas formed from the basis
  temperature,         // T, in the request's temperature unit
  pressure,            // P, in the request's pressure unit
};

// "pH", "Eh", "pe", "log fO2", "log a", "log a ratio", "log f", "T", "P".
std::string_view axis_variable_name(AxisVariable v);
// T and P axes make a raster diagram; the others are linear in chemical
// potential.
constexpr bool is_state_axis(AxisVariable v) {
  return v == AxisVariable::temperature || v == AxisVariable::pressure;
}

// One axis: its variable, the species it concerns (log a, log a ratio,
// log f: "SiO2,aq", "K+", "CO2,g"; empty otherwise) and its range, min < max.
struct DiagramAxis {
  AxisVariable variable = AxisVariable::pH;
  std::string species;
  double min = 0, max = 0;
};

// Parses "VARIABLE:MIN:MAX": "pH:0:14", "Eh:-1:1.2", "pe:-10:20",
// "log fO2:-60:0", "log a SiO2,aq:-6:-1", "log a K+/H+:0:8",
// "log a Ca+2/H+^2:4:14", "log f CO2,g:-3:1", "T:25:300", "P:1:5000".
// Throws Error (usage) naming the text for a malformed one; the range
// itself and the species are checked by compute_diagram.
DiagramAxis parse_axis(std::string_view text);
// The axis as parse_axis reads it ("log a K+/H+").
std::string axis_label(const DiagramAxis& axis);
// Its unit: "V" for Eh, that of the request for T and P, "" otherwise.
std::string axis_unit(const DiagramAxis& axis, const Units& units);

// The activity of a basis species held fixed: activity (not its log); for
// the electron the activity of e- (pe = -log a).
struct FixedActivity {
  std::string species;
  double activity = 1;
};

// A diagram to compute. Defaults: every basis species not on an axis nor in
// `activities` has activity 1e-3, except H2O (1), H+ (pH 7), e- (pe 0) and
// the primary species of the balanced elements (the total activity).
struct DiagramRequest {
  // Elements to balance on ("Fe"); empty: the elements of the candidates
  // that no axis or fixed species carries besides H and O.
  std::vector<std::string> elements;
  // Candidates by name and by kind; all empty: every species of the
  // database holding a balanced element and otherwise only H, O and the
  // elements of the axis and fixed species. A candidate that holds no
  // balanced element is drawn as its saturation limit.
  std::vector<std::string> species, minerals, aqueous, gases;
  DiagramAxis x, y;
  // The state, where no axis gives it: T, and P or the liquid side of the
  // saturation curve (psat).
  double T = 25;
  double P = 1;
  bool psat = false;
  std::vector<FixedActivity> activities;
  double total_activity = 1e-6;  // of each aqueous candidate
  int resolution = 200;          // grid points on each axis of a raster diagram, at least 2
  WaterModel water;
  Units units;  // of T and P, in and out
  unsigned threads = 0;
};

// Whether the fields are exact polygons or a grid of winners.
enum class DiagramKind { exact, raster };
std::string_view diagram_kind_name(DiagramKind k);  // "exact", "raster"

struct DiagramPoint {
  double x = 0, y = 0;
};

// A line a x + b y + c = 0 in the axis variables.
struct AxisLine {
  double a = 0, b = 0, c = 0;
};

// The field of one candidate: its polygons (exact: one convex polygon,
// counter-clockwise in axis units; raster: none) and its area in axis units
// (raster: the cells it wins times the cell area), and a point inside it
// where its label goes.
struct DiagramField {
  std::string species;
  SpeciesKind kind = SpeciesKind::aqueous;
  std::vector<std::vector<DiagramPoint>> polygons;
  double area = 0;
  DiagramPoint label;
};

// A boundary between two fields: the reaction between them per atom of the
// balanced elements in smallest whole numbers (left field's species on the
// left), its log K at the diagram's state (exact diagrams; NaN for raster),
// its equation in the axis variables (the line, and as text "Eh = 0.771 -
// 0.0592 pH", "pH = 2.1"), and the segments drawn inside the plot.
struct DiagramBoundary {
  std::string left, right;  // the two species
  std::string reaction;
  double logK = no_number;
  AxisLine line;       // exact diagrams; zeros for raster
  std::string equation;  // exact diagrams; empty for raster
  std::vector<std::pair<DiagramPoint, DiagramPoint>> segments;
};

// A line that is not between two fields: the stability limits of H2O (O2,g
// and H2,g at 1 bar) and the saturation of a candidate that holds no
// balanced element (a mineral at unit activity): its reaction, log K, line,
// equation and segment inside the plot (none when it does not cross it).
// The limit is exceeded (H2O oxidised or reduced, the mineral
// supersaturated) where a x + b y + c > 0.
struct DiagramLimit {
  enum class Kind { h2o_oxidation, h2o_reduction, saturation } kind = Kind::saturation;
  std::string species;  // "O2,g", "H2,g", or the mineral
  std::string reaction;
  double logK = no_number;
  AxisLine line;
  std::string equation;
  std::vector<std::pair<DiagramPoint, DiagramPoint>> segments;
};
std::string_view limit_kind_name(DiagramLimit::Kind k);  // "h2o_oxidation", "h2o_reduction", "saturation"

// A candidate considered: its formation from the basis, the atoms of the
// balanced elements it holds, whether it won a field, and a note.
struct DiagramCandidate {
  std::string species;
  SpeciesKind kind = SpeciesKind::aqueous;
  std::string formation;  // its formation reaction from the basis
  double atoms = 1;       // of the balanced elements in it
  bool has_field = false;
  std::string note;  // why it has no log K somewhere, that it is a saturation limit, or empty
};

// The grid of a raster diagram: the axis values of the grid points and, row
// by row (y outer, x inner), the index of the winning field at each point,
// -1 where no candidate wins (none has a log K there).
struct DiagramGrid {
  std::vector<double> x, y;
  std::vector<int> winner;
};

// A computed diagram. The fields tile the plot: their areas and the
// unclaimed area sum to the plot's area, with no overlaps.
struct Diagram {
  DiagramKind kind = DiagramKind::exact;
  DiagramAxis x, y;
  std::vector<std::string> elements;
  // The state of an exact diagram (rho NaN where H2O was not needed); for
  // a raster one the state outside the axes (T or P NaN where an axis gives it).
  PointState state;
  bool psat = false;
  WaterModel water;
  Units units;
  double total_activity = 1e-6;
  // Every basis species held fixed, defaults included (the primary species
  // of the balanced elements, at the total activity, apart).
  std::vector<FixedActivity> activities;
  std::vector<DiagramCandidate> candidates;
  std::vector<DiagramField> fields;  // the candidates that win somewhere
  std::vector<DiagramBoundary> boundaries;
  std::vector<DiagramLimit> limits;
  // Where no candidate wins: its area, and its polygons (exact) or the grid
  // points with winner -1 (raster). Never left out silently.
  double unclaimed_area = 0;
  std::vector<std::vector<DiagramPoint>> unclaimed;
  DiagramGrid grid;  // raster diagrams only
};

// Computes the diagram from the database and the basis (the species are
// formed as in exported databases).
Diagram compute_diagram(const Basis& basis, const DiagramRequest& request);

// The diagram as text. JSON: every member above (fields as polygons with
// areas, boundaries with reactions and equations, limits, the state and the
// models). CSV: the grid of winners, one row a point (x, y, species); an
// exact diagram is refused (Error). SVG: filled fields, boundaries and
// limits, a label inside each field, axes with units and ticks, a caption
// with T, P, the activities and the H2O models. The same diagram gives the
// same text byte for byte.
enum class DiagramFormat { svg, json, csv };
DiagramFormat parse_diagram_format(std::string_view text);  // "svg", "json", "csv"; throws Error
void write_diagram(std::ostream& out, const Diagram& d, DiagramFormat format);
std::string diagram_text(const Diagram& d, DiagramFormat format);

}  // namespace tavirkon::api
