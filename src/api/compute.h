#pragma once
// Reactions, species and H2O computed over state points with the program's
// own equations: the numbers agree with those of the TAB file to the last
// digit printed. Results are in the equations' units (degC, bar, g cm-3,
// cal mol-1, cal mol-1 K-1, cm3 mol-1); units.h converts them on output.
// A point the equations reject carries the reason and no numbers (NaN),
// never a stale or zero value.
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "api/reaction.h"
#include "api/species_database.h"
#include "api/states.h"

namespace tavirkon::api {

inline constexpr double no_number = std::numeric_limits<double>::quiet_NaN();

// The H2O equation of state: Haar-Gallagher-Kell (with its critical-region
// equation, as the dialogue uses it), IAPWS-95, or the Deep Earth Water model
// (Zhang and Duan density, Gibbs energy from its 1-kbar fit and the integral
// of V dP; 100 to 1200 degC, 1 to 60 kbar).
enum class WaterEquation { hgk, iapws95, dew };
// The dielectric constant of H2O: Johnson and Norton, IAPWS R8-97, or the
// power function of Sverjensky, Harrison and Azzolini (2014).
enum class DielectricEquation { johnson_norton, iapws97, sverjensky2014 };
// The numerics of the Deep Earth Water model: sound (the exact density root,
// analytic derivatives and integral, omega from g at every pressure, the
// program's gas constant), or its published spreadsheet's, which reproduce
// published DEW tables.
enum class DewNumerics { sound, spreadsheet };

// The H2O equation of state and dielectric equation of a computation; the
// default is the dialogue's. dew_numerics matters only under the DEW model.
struct WaterModel {
  WaterEquation equation = WaterEquation::hgk;
  DielectricEquation dielectric = DielectricEquation::johnson_norton;
  DewNumerics dew_numerics = DewNumerics::sound;
};
std::string_view model_name(WaterEquation e);       // "hgk", "iapws95", "dew"
std::string_view model_name(DielectricEquation d);  // "johnson-norton", "iapws97", "sverjensky2014"
std::string_view model_name(DewNumerics n);         // "sound", "spreadsheet"
// The equation of state as outputs name it: its name, and under the DEW
// model with the spreadsheet's numerics "dew-spreadsheet".
std::string_view water_model_label(const WaterModel& m);
// The dielectric equation that goes with an equation of state when none is
// chosen: Sverjensky et al. 2014 with DEW, Johnson-Norton with the others.
DielectricEquation default_dielectric(WaterEquation e);
// The DEW model with its dielectric equation.
WaterModel dew_water_model(DewNumerics numerics = DewNumerics::sound);
// Throw Error naming the text and the choices.
WaterEquation parse_water_equation(std::string_view text);
DielectricEquation parse_dielectric_equation(std::string_view text);
DewNumerics parse_dew_numerics(std::string_view text);
// A model from the texts of the front ends: an empty dielectric is the
// equation of state's default, empty numerics the sound ones. Throws Error
// for an unknown name and for the spreadsheet numerics without the DEW model.
WaterModel parse_water_model(std::string_view equation, std::string_view dielectric = {},
                             std::string_view dew_numerics = {});

// Where the species equations stop applying at a point, as the cautions of
// the TAB file say it. Which limit of the aqueous equations a point lies
// beyond is its Rejection.
struct ValidityFlags {
  bool aqueous_out_of_range = false;  // the aqueous equations do not apply
  bool dG_only = false;               // only log K and dG are meaningful (charged species at low density)
  bool near_transition = false;       // a mineral within 25 K of a phase transition
  bool beyond_T_limit = false;        // T above Tmax of a mineral or gas, or below 0 degC
  bool beyond_P_limit = false;        // P above the mineral and gas pressure limit
  // DEW model only (never set with the others, whose outputs do not show them):
  bool mineral_volume_constant = false;  // minerals above 5 kbar, where their volumes are held constant
  bool h2o_extrapolated = false;         // H2O beyond the fits of its model, extrapolated
};

// The H2O property slots of one phase: index k is slot k of
// water_properties_reported (which names them and gives their units); the
// slots it does not name are never computed and hold 0.
inline constexpr std::size_t water_slot_count = 23;
using WaterSlots = std::array<double, water_slot_count>;

// Why a point has no numbers: each reason names the limit and the equations
// that set it. A water point beyond the range of its dielectric equation
// keeps the other properties and has no numbers only in the dielectric slots.
enum class Rejection {
  none,
  h2o_out_of_range,      // beyond the limits of the H2O equations (no particular one known)
  two_phase_point,       // a one-phase request on the saturation curve or inside the liquid-vapour dome
  aqueous_out_of_range,  // above 1000 degC or 5000 bar, the range of the aqueous species equations
  below_absolute_zero,   // T <= 0 K, whatever the species
  nonpositive_pressure,  // P <= 0
  nonpositive_density,   // rho <= 0
  hgk_temperature,       // the limits of the Haar-Gallagher-Kell equations, one by one
  hgk_pressure,
  hgk_density,
  hgk_ice,  // on the ice side of the melting or sublimation curve
  hgk_saturation,
  iapws95_temperature,  // the limits of IAPWS-95
  iapws95_pressure,
  iapws95_density,
  iapws95_ice,
  iapws95_saturation,
  iapws95_no_solution,
  iapws97_dielectric,  // beyond the range of the R8-97 dielectric equation
  not_finite,          // the equations give an infinity or NaN here
  aqueous_ion_density,        // the other limits of the aqueous species equations
  aqueous_ion_near_critical,
  aqueous_neutral_density,
  hgk_no_solution,  // within the bounds of the Haar-Gallagher-Kell equations, no state found
  dew_temperature,  // the limits of the Deep Earth Water model
  dew_pressure,
  dew_no_solution,
  dew_request_kind,  // a saturation request, which the DEW model does not answer
  sverjensky2014_dielectric,  // beyond the range of the Sverjensky et al. 2014 dielectric constant
};
// Every reason in the order of its value.
extern const std::array<Rejection, 29> rejections;
std::string_view rejection_text(Rejection r);

// The state of a point as computed: the requested values and what H2O gave
// (P on the saturation curve or on an isochore, T on the saturation curve by
// pressure, the density). rho is NaN where H2O was not needed.
struct PointState {
  double T = no_number;    // degC
  double P = no_number;    // bar
  double rho = no_number;  // g cm-3
};

// A reaction at one point: log K and its standard molal properties of
// reaction (products minus reactants), or, with a rejection, NaN in every
// number. Without a rejection, the flags say which numbers are NaN.
struct ReactionPoint {
  PointState state;
  Rejection rejection = Rejection::none;
  double logK = no_number;
  double dG = no_number;   // cal mol-1
  double dH = no_number;   // cal mol-1
  double dS = no_number;   // cal mol-1 K-1
  double dV = no_number;   // cm3 mol-1
  double dCp = no_number;  // cal mol-1 K-1
  // The cautions of the TAB file. With dG_only only log K and dG have numbers
  // (charged species at low density); near_transition leaves dCp without one.
  ValidityFlags flags;
};

// One species at one point, with the rejections and flags of a reaction of
// that species alone (NaN where they leave no number).
struct SpeciesPoint {
  PointState state;
  Rejection rejection = Rejection::none;
  double G = no_number;   // cal mol-1 (apparent, from the elements)
  double H = no_number;   // cal mol-1
  double S = no_number;   // cal mol-1 K-1
  double Cp = no_number;  // cal mol-1 K-1
  double V = no_number;   // cm3 mol-1
  ValidityFlags flags;
};

// H2O at one point: the properties of the phase asked for (the liquid or
// the vapour on the saturation curve), in the units of
// water_properties_reported, NaN where rejected.
struct WaterPoint {
  PointState state;
  // iapws97_dielectric leaves the properties of the equation of state and
  // makes only ε, Z, Y, Q and X no numbers.
  Rejection rejection = Rejection::none;
  bool in_critical_region = false;  // the scaled critical-region equation gave the values
  bool extrapolated = false;        // beyond the fits of the H2O model (DEW: above 1000 degC), extrapolated
  WaterSlots props{};               // by the slots of water_properties_reported, NaN when rejected
};

// How a computation runs. The numbers are the same for any thread count:
// every point is computed alone and written to its own place.
struct ComputeOptions {
  WaterModel water;
  unsigned threads = 0;  // 0: one per core
  // Called on the calling thread every 50 ms or so while the workers compute
  // (it may throw to stop them), and once at the end.
  std::function<void(std::size_t done, std::size_t total)> progress;
  // Set to true from any thread (progress, a signal handler) to stop: the
  // workers look at it between chunks, nothing more is handed over, and the
  // computation throws Cancelled.
  const std::atomic<bool>* cancel = nullptr;
};

// Results of a grid chunk by chunk, for callers that do not hold them all.
// `computed` gets points first ... first + chunk.size() - 1 on the worker
// thread that computed them; the chunk's `slot` (below stream_slots) is its
// own until `in_order(slot)`, called on the calling thread for the chunks in
// the order of the points, has returned, so what `computed` leaves in a slot
// (the chunk as text) waits there to be written in order. in_order may be
// left unset. The chunks and their results are the same for any thread count.
template <class Point>
struct ResultStream {
  std::function<void(std::size_t slot, std::size_t first, std::span<const Point> chunk)> computed;
  std::function<void(std::size_t slot)> in_order;
};
std::size_t stream_slots(const ComputeOptions& options, std::size_t points);

void compute_reaction(const Reaction& reaction, const PointGrid& grid, const ComputeOptions& options,
                      const ResultStream<ReactionPoint>& stream);
void compute_species(const Database& db, std::string_view name, const PointGrid& grid,
                     const ComputeOptions& options, const ResultStream<SpeciesPoint>& stream);
void compute_water(const PointGrid& grid, const ComputeOptions& options, const ResultStream<WaterPoint>& stream);

// The results of a request held in memory (the Python arrays, the page's
// tables) may take at most held_results_limit() bytes: half of the machine's
// physical memory (4 GiB where it cannot be told).
std::size_t held_results_limit();
// Refuses with ResultsTooLarge, naming the points and the bytes, a request of
// `points` whose results take `bytes_per_point` each when they would take more
// than `limit` bytes; else calls allocate(), which makes the arrays, and
// refuses alike when it throws std::bad_alloc.
void hold_results(std::size_t points, std::size_t bytes_per_point, const std::function<void()>& allocate,
                  std::size_t limit = held_results_limit());

// One result per point, in the order of the points. A point the equations
// reject is a result with its Rejection, never an exception; what throws is
// only what the progress callback or a sink throws (compute_species: also
// UnknownSpecies). Each call may be made from any thread at the same time.
std::vector<ReactionPoint> compute_reaction(const Reaction& reaction, std::span<const StatePoint> points,
                                            const ComputeOptions& options = {});
// The same, handing each chunk of results to `sink` on the thread that
// computed it (points first ... first + chunk.size() - 1), so a caller can
// put them where it keeps them without an array of all the points between.
using ReactionSink = std::function<void(std::size_t first, std::span<const ReactionPoint> chunk)>;
void compute_reaction(const Reaction& reaction, std::span<const StatePoint> points, const ComputeOptions& options,
                      const ReactionSink& sink);
// One point, on the calling thread: the same numbers as in a list.
ReactionPoint compute_reaction(const Reaction& reaction, const StatePoint& point, const ComputeOptions& options = {});
// One species of the database, or "H2O" (the H2O equations' own values).
std::vector<SpeciesPoint> compute_species(const Database& db, std::string_view name,
                                          std::span<const StatePoint> points, const ComputeOptions& options = {});
std::vector<WaterPoint> compute_water(std::span<const StatePoint> points, const ComputeOptions& options = {});

// H2O at a list of points computed once, for the many reactions formed on
// the same states (a database export): a reaction computed on them has the
// numbers compute_reaction gives on the points themselves. Never changed
// after it is made, so any number of threads may compute on one.
class WaterStates {
 public:
  // Computes on the calling thread; throws only what stops the H2O code.
  WaterStates(std::span<const StatePoint> points, const WaterModel& water);
  std::size_t size() const;
  // H2O at point i as compute_water reports it.
  WaterPoint water(std::size_t i) const;

  struct Data;  // the points, the model and H2O at each point
  const Data& data() const { return *data_; }

 private:
  std::shared_ptr<const Data> data_;
};

// The reaction at every point of `states`, in their order, on the calling
// thread.
std::vector<ReactionPoint> compute_reaction(const Reaction& reaction, const WaterStates& states);
// One species of the database, or "H2O", likewise; throws UnknownSpecies.
std::vector<SpeciesPoint> compute_species(const Database& db, std::string_view name, const WaterStates& states);

// The named properties of H2O that the interface reports, in slot order:
// the index of each in WaterPoint::props and its unit (energy cal mol-1,
// entropy cal mol-1 K-1, per_pressure bar-1), as units.h converts them.
struct WaterProperty {
  std::string_view name;
  int slot;
  enum class Unit { energy, entropy, per_kelvin, per_kelvin2, per_pressure, none } unit;
};
extern const std::array<WaterProperty, 15> water_properties_reported;

}  // namespace tavirkon::api
