#include "output/reaction_block.h"

#include <array>

#include "common/field_format.h"
#include "output/output.h"
#include "output/table_row.h"
#include "output/table_context.h"
#include "species/reaction_properties.h"
#include "species/species_constants.h"

namespace tavirkon {
namespace {

// Database scales of the printed coefficients.
constexpr double print_b = 1000.0;
// The records hold unscaled values and these factors are applied only on printing: a c of -350000
// appears as -3.500. Each factor must agree with the power of ten in its column heading.
constexpr double print_c = 1.0e-05;
constexpr double print_a1 = 10.0;
constexpr double print_a2 = 0.01;
constexpr double print_a4 = 1.0e-04;
constexpr double print_c2 = 1.0e-04;
// An omega of 50000 is printed as 0.5000.
constexpr double print_omega = 1.0e-05;

constexpr std::string_view incomplete_data = " CAUTION: INCOMPLETE DATA FOR ONE OR MORE SPECIES\n\n";

double celsius(double kelvin) { return kelvin - kelvin_offset; }

std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }

// The formula width is a parameter because gases swap name and formula, and their last column then
// holds a 20-character name instead of a 30-character formula.
std::string stoichiometry_line(double coefficient, std::string_view name, std::string_view formula, int formula_width) {
  return Line().x(6).f(coefficient, 9, 3).x(3).a(name, 20).x(3).a(formula, formula_width).str();
}

// A coefficient of exactly zero belongs to neither side, so such a species is left out of the
// stoichiometry.
bool listed(double coefficient, bool products) { return products ? coefficient > 0.0 : coefficient < 0.0; }

// Column heading of the minerals, gases and aqueous species at 25 degC.
std::string species_heading(std::string_view lead, std::string_view volume_unit) {
  // The volume unit is inserted without padding, so the caller must pass exactly 13 characters to
  // keep the Cp unit under its column. The lead carries the blank lines and the section title.
  return Line()
      .a(lead)
      .a("\n\n\n")
      .x(24)
      .a("   DELTA G   ")
      .x(1)
      .x(1)
      .a("   DELTA H   ")
      .x(1)
      .x(1)
      .a("      S      ")
      .x(1)
      .x(1)
      .a("      V      ")
      .x(1)
      .x(1)
      .a("      Cp     ")
      .x(1)
      .a("\n")
      .x(7)
      .a("NAME")
      .x(12)
      .x(1)
      .a("  (cal/mol)  ")
      .x(1)
      .x(1)
      .a("  (cal/mol)  ")
      .x(1)
      .x(1)
      .a(" (cal/mol/K) ")
      .x(1)
      .x(1)
      .a(volume_unit)
      .x(1)
      .x(1)
      .a(" (cal/mol/K) ")
      .a("\n")
      .x(2)
      .a(dashes(20))
      .x(2)
      .a(dashes(13))
      .x(2)
      .a(dashes(13))
      .x(2)
      .a(dashes(13))
      .x(2)
      .a(dashes(13))
      .x(2)
      .a(dashes(13))
      .str();
}

// G, H, S and V are printed from the record; only Cp comes from the 25 degC evaluation.
std::string mineral_25_row(const MineralRecord& m, const SpeciesProperties& at25) {
  Line line;
  line.x(2).a(m.name.view(), 20);
  // Gf alone decides whether both energies are left blank. The 30 spaces equal the two fields they
  // replace, each 3 + 10 + 2 wide, so S, V and Cp stay in their columns.
  if (m.Gf == missing_mineral_value)
    line.x(30);
  else
    line.x(3).f(m.Gf, 10, 0).x(2).x(3).f(m.Hf, 10, 0).x(2);
  return line.x(5).f(m.S, 8, 3).x(3).x(4).f(m.V, 8, 3).x(4).x(4).f(at25.Cp, 6, 1).x(6).str();
}

std::string gas_25_row(const GasRecord& g, const SpeciesProperties& at25) {
  return Line()
      .x(2)
      .a(g.name.view(), 20)
      .x(3)
      .f(g.Gf, 10, 0)
      .x(2)
      .x(3)
      .f(g.Hf, 10, 0)
      .x(2)
      .x(5)
      .f(g.S, 8, 3)
      .x(3)
      .x(7)
      .f(g.V, 2, 0)
      .x(7)
      .x(4)
      .f(at25.Cp, 6, 1)
      .x(6)
      .str();
}

// Takes plain numbers instead of a record so that H2O, whose values come from the reference state,
// can share the layout with the aqueous species.
std::string aqueous_25_row(std::string_view name, double G, double H, double S, double V, double Cp) {
  return Line()
      .x(2)
      .a(name, 20)
      .x(3)
      .f(G, 10, 0)
      .x(2)
      .x(3)
      .f(H, 10, 0)
      .x(2)
      .x(5)
      .f(S, 8, 3)
      .x(3)
      .x(5)
      .f(V, 6, 1)
      .x(5)
      .x(4)
      .f(Cp, 6, 1)
      .x(6)
      .str();
}

// a, b, c of one phase and the temperature that ends it.
Line& maier_kelly_fields(Line& line, double a, double b, double c, double t_end_kelvin) {
  // Each coefficient takes 1 + 9 + 2 = 12 characters, the width of its heading. The temperature
  // limit arrives in kelvin and is printed in degC.
  return line.x(1)
      .f(a, 9, 3)
      .x(2)
      .x(1)
      .f(b * print_b, 9, 3)
      .x(2)
      .x(1)
      .f(c * print_c, 9, 3)
      .x(2)
      .x(3)
      .f(celsius(t_end_kelvin), 7, 2);
}

// Htr, Vtr, dPdTtr of transition k (0-based), as far as they are known.
Line& transition_fields(Line& line, const MineralRecord& m, std::size_t k) {
  // Returns early at the first unknown value, leaving the rest of the line empty. An unknown Vtr
  // also suppresses dPdTtr, even though that value has its own marker test in
  // clear_missing_values.
  line.x(3);
  if (m.Htr[k] == missing_mineral_value) return line;
  line.x(5).f(m.Htr[k], 6, 0).x(5);
  if (m.Vtr[k] == missing_mineral_value) return line;
  return line.x(4).f(m.Vtr[k], 7, 3).x(5).x(4).f(m.dPdTtr[k], 7, 3).x(5);
}

// The lead is 4 + 16 + 1 + 1 = 22 characters, as wide as the indented name on a mineral's first
// row, so the coefficients line up beneath it.
Line& post_transition_lead(Line& line, int phase) { return line.x(4).a("post-transition ").i(phase, 1).x(1); }

std::string eos_coefficient_heading() {
  Line line;
  line.a("\n\n")
      .x(50)
      .a("EQUATION-OF-STATE COEFFICIENTS")
      .a("\n")
      .x(7)
      .a("NAME")
      .x(11)
      .x(2)
      .a(" a1(10**1)  ")
      .x(1)
      .x(1)
      .a(" a2(10**-2) ")
      .x(1)
      .x(1)
      .a(" a3(10**0)  ")
      .x(1)
      .x(1)
      .a(" a4(10**-4) ")
      .x(1)
      .x(1)
      .a(" c1(10**0)  ")
      .x(1)
      .x(1)
      .a(" c2(10**-4) ")
      .x(2)
      .a("omega(10**-5)")
      .a("\n")
      .x(2)
      .a(dashes(20))
      .x(2);
  // Six columns of 12 dashes and two spaces match the 14-character fields of eos_coefficient_row;
  // omega's heading is one character wider and is added separately.
  for (int k = 0; k < 6; ++k) line.a(dashes(12)).x(1).x(1);
  return line.a(dashes(13)).str();
}

std::string eos_coefficient_row(const AqueousRecord& s) {
  Line line;
  line.x(2).a(s.name.view(), 20).x(1);
  // The a3 marker stands for all of a1 to a4. The 56 spaces replace four fields of 3 + 8 + 3
  // characters, which keeps c1, c2 and omega in place.
  if (s.a3 == missing_a3) {
    line.x(56);
  } else {
    for (double v : {s.a1 * print_a1, s.a2 * print_a2, s.a3, s.a4 * print_a4}) line.x(3).f(v, 8, 4).x(3);
  }
  for (double v : {s.c1, s.c2 * print_c2, s.omega * print_omega}) line.x(3).f(v, 8, 4).x(3);
  return line.str();
}

std::string mineral_coefficient_heading() {
  return Line()
      .a("\n\n")
      .x(29)
      .a("MAIER-KELLY COEFFICIENTS")
      .x(32)
      .a("PHASE TRANSITION DATA")
      .a("\n")
      .x(7)
      .a("NAME")
      .x(11)
      .x(1)
      .a("  a(10**0)  ")
      .a("  b(10**3)  ")
      .a("  c(10**-5) ")
      .a(" T limit (C)")
      .x(1)
      .a(" Htr (cal/mol)")
      .x(1)
      .x(1)
      .a(" Vtr (cc/mol) ")
      .x(1)
      .x(1)
      .a("dPdTtr (bar/K)")
      .x(1)
      .a("\n")
      .x(2)
      .a(dashes(20))
      .x(2)
      .a(dashes(10))
      .x(1)
      .x(1)
      .a(dashes(10))
      .x(1)
      .x(1)
      .a(dashes(10))
      .x(1)
      .x(1)
      .a(dashes(11))
      .x(1)
      .x(1)
      .a(dashes(13))
      .x(1)
      .x(1)
      .a(dashes(14))
      .x(1)
      .x(1)
      .a(dashes(14))
      .x(1)
      .str();
}

std::string gas_coefficient_heading() {
  return Line()
      .a("\n\n")
      .x(29)
      .a("MAIER-KELLY COEFFICIENTS")
      .a("\n")
      .x(7)
      .a("NAME")
      .x(11)
      .x(1)
      .a("  a(10**0)  ")
      .a("  b(10**3)  ")
      .a("  c(10**-5) ")
      .a(" T limit (C)")
      .a("\n")
      .x(2)
      .a(dashes(20))
      .x(2)
      .a(dashes(10))
      .x(1)
      .x(1)
      .a(dashes(10))
      .x(1)
      .x(1)
      .a(dashes(10))
      .x(1)
      .x(1)
      .a(dashes(10))
      .str();
}

// The columns of a 25 degC reaction row in the order of the run's tables.
StateVector reference_state(const TableContext& ctx) {
  // Temperature, pressure, density: the fixed order of a StateVector. The run's column order is
  // applied later, by full_row.
  return {Tr - kelvin_offset, Pr, ctx.h2o.reference_h2o.D};
}

// The reaction at 25 degC and 1 bar, with H2O of the reference state.
void reaction_at_25(TableContext& ctx, const ReactionRecord& reaction) {
  const ReferenceH2O& ref = ctx.h2o.reference_h2o;
  reaction_properties(reaction, ctx.species, Tr - kelvin_offset, Pr, ref.D, ref.props, ctx.h2o.born_reference,
                      ctx.options.g_function_option, ctx.water, ctx.work);
}

}  // namespace

std::string reaction_table_heading(const GridLabels& labels) {
  Line line;
  line.x(50)
      .a(" DELTA G  ")
      .x(1)
      .x(1)
      .a(" DELTA H  ")
      .x(1)
      .x(1)
      .a(" DELTA S  ")
      .x(1)
      .x(1)
      .a(" DELTA V  ")
      .x(1)
      .a(" DELTA Cp ")
      .x(1)
      .a("\n")
      .x(2)
      .a(labels.isopleth_label, 10)
      .x(2)
      .a(labels.increment_label, 10)
      .x(2)
      .a(labels.dependent_label, 10)
      .x(2)
      .a("  LOG K   ")
      .x(1)
      .x(1)
      .a("  (cal)   ")
      .x(1)
      .x(1)
      .a("  (cal)   ")
      .x(1)
      .x(1)
      .a(" (cal/K)  ")
      .x(1)
      .x(1)
      .a("   (cc)   ")
      .x(1)
      .x(1)
      .a(" (cal/K)  ")
      .x(1)
      .a("\n");
  // Three state columns of 2 + 10 characters come first, then one space, then six columns of 1 +
  // 10 + 1 for log K and the five reaction properties.
  for (int k = 0; k < 3; ++k) line.x(2).a(dashes(10));
  line.x(1);
  for (int k = 0; k < 6; ++k) line.x(1).a(dashes(10)).x(1);
  return line.str();
}

// Returns the lines of one side joined by newlines with none at the end, because write_record is
// given the whole text as one record. The result is empty when no species falls on that side.
std::string stoichiometry_lines(const ReactionRecord& reaction, const SpeciesRecords& species, bool products) {
  std::string text;
  auto add = [&text](const std::string& line) {
    if (!text.empty()) text += '\n';
    text += line;
  };
  for (int i = 0; i < reaction.nm; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (listed(reaction.coefm[k], products))
      add(stoichiometry_line(reaction.coefm[k], species.minerals[k].name.view(), species.minerals[k].formula.view(), 30));
  }
  // Gases show the formula in the name column and the name in the formula column.
  for (int i = 0; i < reaction.ng; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (listed(reaction.coefg[k], products))
      add(stoichiometry_line(reaction.coefg[k], species.gases[k].formula.view(), species.gases[k].name.view(), 20));
  }
  for (int i = 0; i < reaction.na; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (listed(reaction.coefa[k], products))
      add(stoichiometry_line(reaction.coefa[k], species.aqueous[k].name.view(), species.aqueous[k].formula.view(), 30));
  }
  // H2O has no record to take a name from; its three letters plus 17 spaces fill the 20-character
  // name column.
  if (reaction.nw > 0 && listed(reaction.coefw, products))
    add(Line().x(6).f(reaction.coefw, 9, 3).x(3).a("H2O").x(17).x(3).a("H2O").str());
  return text;
}

// Gives ntran + 1 rows, one per phase, each ending at the temperature where its phase ends. With
// ntran = 2 the rows use coefficients 0, 1 and 2 and end at Ttr[0], Ttr[1] and Tmax. Transition
// data stand on the row of the phase that the transition ends, so the last row has none.
std::string mineral_coefficient_rows(const MineralRecord& m) {
  Line first;
  first.x(2).a(m.name.view(), 20);
  if (m.ntran == 0) return maier_kelly_fields(first, m.a[0], m.b[0], m.c[0], m.Tmax).str();

  maier_kelly_fields(first, m.a[0], m.b[0], m.c[0], m.Ttr[0]);
  std::string text = transition_fields(first, m, 0).str();
  for (int k = 2; k <= m.ntran; ++k) {
    const auto p = static_cast<std::size_t>(k - 1);
    Line row;
    // The number printed is that of the transition just passed: k = 2 is the second phase,
    // labelled post-transition 1.
    post_transition_lead(row, k - 1);
    maier_kelly_fields(row, m.a[p], m.b[p], m.c[p], m.Ttr[p]);
    text += '\n' + transition_fields(row, m, p).str();
  }
  const auto last = static_cast<std::size_t>(m.ntran);
  Line row;
  post_transition_lead(row, m.ntran);
  text += '\n' + maier_kelly_fields(row, m.a[last], m.b[last], m.c[last], m.Tmax).str();
  return text;
}

void species_tables_25(TableContext& ctx, int ireac) {
  const ReactionRecord& reaction = ctx.reactions.reaction[static_cast<std::size_t>(ireac - 1)];
  SpeciesRecords& species = ctx.species;
  std::ostream& tab = ctx.tab_file.stream;

  // Missing Gibbs energies and a3 enter the 25 degC sums as zeros.
  bool incomplete = false;
  std::array<bool, max_species_per_kind> mineral_missing{}, aqueous_missing{};
  std::array<double, max_species_per_kind> saved_Gf{}, saved_Hf{};
  // Without this the marker would be summed as if it were an energy. The originals are saved
  // because the rows printed below recognise an unknown value by its marker.
  for (int i = 0; i < reaction.nm; ++i) {
    const auto k = static_cast<std::size_t>(i);
    MineralRecord& m = species.minerals[k];
    if (m.Gf != missing_mineral_value) continue;
    incomplete = mineral_missing[k] = true;
    saved_Gf[k] = m.Gf;
    saved_Hf[k] = m.Hf;
    m.Gf = m.Hf = 0.0;
  }
  for (int i = 0; i < reaction.na; ++i) {
    const auto k = static_cast<std::size_t>(i);
    AqueousRecord& s = species.aqueous[k];
    if (s.a3 != missing_a3) continue;
    // No copies are kept of a1, a2 and a4: they stay zero afterwards, and the a3 marker put back
    // below is enough for eos_coefficient_row to blank all four.
    incomplete = aqueous_missing[k] = true;
    s.a1 = s.a2 = s.a3 = s.a4 = 0.0;
  }

  // Must run between the zeroing and the restoring loops, as it reads the species records
  // directly.
  reaction_at_25(ctx, reaction);
  const ReactionProperties at25 = ctx.work.reaction;

  // Markers have to be back before any row is written; otherwise unknown energies would print as
  // zeros and clear_missing_values could not report them.
  for (int i = 0; i < reaction.nm; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!mineral_missing[k]) continue;
    species.minerals[k].Gf = saved_Gf[k];
    species.minerals[k].Hf = saved_Hf[k];
  }
  for (int i = 0; i < reaction.na; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (aqueous_missing[k]) species.aqueous[k].a3 = missing_a3;
  }

  write_record(tab, "\n\n STANDARD STATE PROPERTIES OF THE SPECIES AT 25 DEG C AND 1 BAR");

  if (reaction.nm > 0) {
    write_record(tab, species_heading(Line().a("\n\n").x(42).a(" ...... MINERALS ...... ").str(), "  (cc/mol)   "));
    for (int i = 0; i < reaction.nm; ++i) {
      const auto k = static_cast<std::size_t>(i);
      write_record(tab, mineral_25_row(species.minerals[k], ctx.work.minerals[k]));
    }
    write_record(tab, mineral_coefficient_heading());
    for (int i = 0; i < reaction.nm; ++i)
      write_record(tab, mineral_coefficient_rows(species.minerals[static_cast<std::size_t>(i)]));
  }

  if (reaction.ng > 0) {
    write_record(tab, species_heading(Line().a("\n\n\n").x(42).a(" ...... GASES ...... ").str(), "   (cc/mol)  "));
    for (int i = 0; i < reaction.ng; ++i) {
      const auto k = static_cast<std::size_t>(i);
      write_record(tab, gas_25_row(species.gases[k], ctx.work.gases[k]));
    }
    write_record(tab, gas_coefficient_heading());
    for (int i = 0; i < reaction.ng; ++i) {
      const GasRecord& g = species.gases[static_cast<std::size_t>(i)];
      Line row;
      row.x(2).a(g.name.view(), 20);
      write_record(tab, maier_kelly_fields(row, g.a, g.b, g.c, g.Tmax).str());
    }
  }

  // H2O alone is enough to open this section, but the coefficient table further down needs at
  // least one aqueous species, since H2O has no such coefficients.
  if (reaction.na > 0 || reaction.nw > 0) {
    write_record(tab,
                 species_heading(Line().a("\n\n\n").x(36).a(" ...... AQUEOUS SPECIES ...... ").str(), "   (cc/mol)  "));
    for (int i = 0; i < reaction.na; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const AqueousRecord& s = species.aqueous[k];
      write_record(tab, aqueous_25_row(s.name.view(), s.Gf, s.Hf, s.S, ctx.work.aqueous[k].V, ctx.work.aqueous[k].Cp));
    }
    if (reaction.nw > 0) {
      const H2OProperties& w = ctx.h2o.reference_h2o.props;
      write_record(tab, aqueous_25_row("H2O", w.G, w.H, w.S, w.V, w.Cp));
    }
    if (reaction.na > 0) {
      write_record(tab, eos_coefficient_heading());
      for (int i = 0; i < reaction.na; ++i)
        write_record(tab, eos_coefficient_row(species.aqueous[static_cast<std::size_t>(i)]));
    }
  }

  write_record(tab, "\n\n\n STANDARD STATE PROPERTIES OF THE REACTION AT 25 DEG C AND 1 BAR\n\n");
  // The caution refers to the reaction row below, whose sums counted the unknown values as zero.
  if (incomplete) write_record(tab, incomplete_data);
  const GridLabels& labels = grid_labels(ctx.options.iopt, ctx.options.iplot);
  write_record(tab, reaction_table_heading(labels));
  // Uses the same column choice as the elevated-temperature table, so the 25 degC row reads in the
  // same order.
  write_record(tab, full_row(reference_state(ctx), table_columns(ctx.options.iopt, ctx.options.iplot), at25));
}

// Changes the species records permanently, so anything that prints blanks for unknown values must
// run first. Returns true only for an unknown Gf or a3; unknown transition data are zeroed without
// being reported.
bool clear_missing_values(const ReactionRecord& reaction, SpeciesRecords& species) {
  bool incomplete = false;
  for (int i = 0; i < reaction.nm; ++i) {
    MineralRecord& m = species.minerals[static_cast<std::size_t>(i)];
    if (m.Gf == missing_mineral_value) {
      incomplete = true;
      m.Gf = m.Hf = 0.0;
    }
    // Bounded by 3 as well as by ntran, so a larger ntran cannot carry the index past the third
    // transition.
    for (int k = 0; k < m.ntran && k < 3; ++k) {
      const auto t = static_cast<std::size_t>(k);
      // Each of the three is tested on its own, so a known Htr survives beside an unknown Vtr.
      for (double* v : {&m.Htr[t], &m.Vtr[t], &m.dPdTtr[t]})
        if (*v == missing_mineral_value) *v = 0.0;
    }
  }
  for (int i = 0; i < reaction.na; ++i) {
    AqueousRecord& s = species.aqueous[static_cast<std::size_t>(i)];
    if (s.a3 != missing_a3) continue;
    incomplete = true;
    s.a1 = s.a2 = s.a3 = s.a4 = 0.0;
  }
  return incomplete;
}

void reaction_block(TableContext& ctx, int ireac) {
  const ReactionRecord& reaction = ctx.reactions.reaction[static_cast<std::size_t>(ireac - 1)];
  std::ostream& tab = ctx.tab_file.stream;
  const std::string stars(36, '*');

  write_record(tab, Line().a("\n\n").a(stars).a(" REACTION ").i(ireac, 2).x(2).a(stars).a("\n").str());
  write_record(tab, Line().a(" REACTION TITLE: \n\n").x(6).a(reaction.title.view(), 80).a("\n\n").str());
  // Plot files receive only the reaction number and title here; stoichiometry and species data go
  // to the TAB file alone.
  if (ctx.flags.plot_files_wanted) {
    for (FileStream& plot : ctx.plot_files) write_record(plot.stream, Line().a("\n\n REACTION ").i(ireac, 2).str());
    for (FileStream& plot : ctx.plot_files)
      write_record(plot.stream, Line().a(" TITLE: ").a(reaction.title.view(), 80).str());
  }

  write_record(tab, " REACTION STOICHIOMETRY: \n");
  write_record(tab, Line()
                        .x(8)
                        .a(" COEFF.")
                        .x(3)
                        .a("NAME")
                        .x(16)
                        .x(3)
                        .a("FORMULA")
                        .x(22)
                        .a("\n")
                        .x(8)
                        .a(std::string(7, '-'))
                        .x(3)
                        .a(dashes(20))
                        .x(3)
                        .a(dashes(20))
                        .str());
  // Reactants (negative coefficients) come first, then products. An empty side is skipped because
  // writing it would still produce a record.
  for (bool products : {false, true}) {
    const std::string lines = stoichiometry_lines(reaction, ctx.species, products);
    if (!lines.empty()) write_record(tab, lines);
  }

  species_tables_25(ctx, ireac);

  write_record(tab, "\n\n STANDARD STATE PROPERTIES OF THE REACTION AT ELEVATED TEMPERATURES AND PRESSURES \n\n");
  // This call has to follow species_tables_25, which still needs the markers, and precede the
  // table evaluation, which would otherwise use them as numbers. The caution is repeated because
  // it now applies to the second table.
  if (clear_missing_values(reaction, ctx.species)) write_record(tab, incomplete_data);
  write_record(tab, reaction_table_heading(grid_labels(ctx.options.iopt, ctx.options.iplot)));
}

}  // namespace tavirkon
