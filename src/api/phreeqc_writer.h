#pragma once
// A PHREEQC database from an export: SOLUTION_MASTER_SPECIES with gram
// formula weights from the standard atomic weights, SOLUTION_SPECIES (the
// basis identities, the defining reactions of the secondary species, then
// every aqueous species) and PHASES (minerals and gases with their
// dissolution reactions), each with log_k and -delta_h at 25 degC and the
// analytic fit of log K, and a comment with the fit's range, its largest
// misfit and the species' citation keys.
//
// Names. PHREEQC reads the composition of an aqueous species from its name,
// so an aqueous species is named by its formula, its charge written as
// PHREEQC writes it (Ca+2, HCO3-, SiO2); when several species of the
// database share a formula (isomers), the first in database order keeps the
// formula and the k-th adds k-1 empty hydrates ":0H2O" before the charge
// (C8H8O2, C8H8O2:0H2O, C8H8O2:0H2O:0H2O), which PHREEQC reads as the same
// composition. A phase name holds no comma or blank: a final ",g" becomes
// "(g)" and any other comma "_" (CO2,g is CO2(g), 2,3-dimethylphenol,g is
// 2_3-dimethylphenol(g)); no name of the database holds "_" or ends in
// "(g)", so the translation reads back. The comment of every entry names the
// species as the database does.
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api/atomic_weights.h"
#include "api/speciation_export.h"

namespace tavirkon::api {

// The PHREEQC names of the species of a database, both ways.
// Made once from a database and never changed, so any number of threads may
// read it; phreeqc() throws Error for a name not in the database.
class PhreeqcNames {
 public:
  explicit PhreeqcNames(const Database& db);
  // The PHREEQC name of a species of the database, H2O or e-.
  const std::string& phreeqc(std::string_view name) const;
  // The database name of a PHREEQC species or phase name; throws Error for a
  // name that is neither.
  std::string tavirkon(std::string_view phreeqc_name, SpeciesKind kind) const;

 private:
  std::map<std::string, std::string, std::less<>> to_phreeqc_;
  std::map<std::string, std::string, std::less<>> aqueous_from_, phases_from_;
};

std::string phreeqc_phase_name(std::string_view name);
std::string phase_name_from_phreeqc(std::string_view phreeqc_name);

// PHREEQC evaluates a log K at T and P as its analytic expression less
// dV (P - 1 atm) / (ln 10 R T), and above 100 degC puts a solution at the
// saturation pressure at least. The file gives no molar volumes, so dV is
// that of the reaction's H2O alone; the expression written is fitted to
// log K plus that term at each fit point, so that PHREEQC's own subtraction
// brings back log K at the export's pressures (the saturation curve, or the
// isobar's P given to the solution).
//
// The term for one mole of H2O at T (degC), P (bar) and H2O density rho
// (g cm-3); 0 at or below 1 atm.
double phreeqc_volume_term(double T, double P, double rho);
// log K plus the term of the reaction's H2O at each fit point (NaN where
// log K is), what the written expression is fitted to.
std::vector<double> phreeqc_fit_logK(std::span<const StatePoint> fit_points, std::span<const PointState> fit_water,
                                     const FormationReaction& formation, std::span<const double> fit_logK);
// The fit written for a reaction: through 25 degC where the export's fit is,
// its largest misfit that of log K plus the term (the export's own fit where
// it was made so). A basis identity has none.
LogKFit phreeqc_fit(const SpeciationExport& data, const ExportedReaction& r);

// What the written file says of where it came from.
struct PhreeqcOptions {
  std::string command;  // the command line that wrote the file, for its header
};

void write_phreeqc(std::ostream& out, const SpeciationExport& data, const Database& db, const Basis& basis,
                   const AtomicWeights& weights, const PhreeqcOptions& options = {});

}  // namespace tavirkon::api
