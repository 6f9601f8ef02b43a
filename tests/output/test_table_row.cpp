// Row layouts of the property tables and the plot files, and the choice of
// row that table_row makes from the validity flags of a point.
#include <gtest/gtest.h>

#include "output/output_fixture.h"
#include "output/table_row.h"

namespace tavirkon {
namespace {

// Checks how a point's state and reaction properties become fixed-width text. table_columns turns
// the grid switches into three indices into a StateVector (0 temperature, 1 pressure, 2 density),
// and the row functions use them to order the state fields before adding properties or a warning.
// Several tests share this layout, the point and the sample, so changing one of these constants
// shifts expected strings in more than one test.
const TableColumns isobars = table_columns(2, 1);  // P, T, density
const StateVector point{350.0, 500.0, 0.6251};
const ReactionProperties sample{12.34, -5.67, 8.9, -12345.6, 54321.4, -3.25, 0, 0};  // dV dS dCp dH dG logK

TEST(TableColumns, FollowTheGridLabelsWithTheLiquidDensityOnTheSaturationCurve) {
  struct Case {
    int iopt, iplot, isopleth, increment, dependent;
  };
  // iplot 1 and 2 swap isopleth and increment, while iopt picks the dependent variable: 1 gives
  // pressure, 2 density. With iplot 3, iopt picks whether temperature or pressure comes first, and
  // density is dependent both times.
  for (const Case& c : {Case{1, 1, 2, 0, 1}, Case{2, 1, 1, 0, 2}, Case{1, 2, 0, 2, 1}, Case{2, 2, 0, 1, 2},
                        Case{1, 3, 0, 1, 2}, Case{2, 3, 1, 0, 2}}) {
    const TableColumns t = table_columns(c.iopt, c.iplot);
    EXPECT_EQ(t.isopleth, c.isopleth) << c.iopt << "," << c.iplot;
    EXPECT_EQ(t.increment, c.increment) << c.iopt << "," << c.iplot;
    EXPECT_EQ(t.dependent, c.dependent) << c.iopt << "," << c.iplot;
  }
}

// The row does not keep the order of ReactionProperties: it prints log K, dG, dH, dS, dV, dCp, so
// 12.34, the first value of sample, appears as 12.3 in the next to last column.
TEST(RowLayouts, FullRowPlacesEveryColumn) {
  // Columns in the order isopleth (P), increment (t), dependent (rho); Fw.0 keeps its point.
  EXPECT_EQ(full_row(point, isobars, sample),
            "    500.000     350.000       0.625      -3.250      54321.     -12346.       -5.7        12.3         8.9\n");
}

TEST(RowLayouts, NumbersTooWideForTheirFieldsPrintAsAsterisks) {
  const ReactionProperties huge{0, 0, 0, 0, -1.0e12, 0, 0, 0};
  const std::string row = full_row({25.0, 1.0e9, 1.0}, isobars, huge);
  EXPECT_EQ(row.substr(0, 12), "  ********* ");
  // Offset 47 is the start of the dG column, after one field of 11 characters and three of 12. It
  // holds because the pressure that overflowed fills only its own field and pushes nothing to the
  // right.
  EXPECT_EQ(row.substr(47, 12), "  **********");
}

TEST(RowLayouts, WarningRowsFollowTheStatePart) {
  // Taken as the common prefix, so this test fixes only what follows the state fields.
  const std::string state = state_part(point, isobars);
  struct Case {
    std::string row, tail;
  };
  const Name20 quartz{"QUARTZ"};
  for (const Case& c : {
           Case{transition_proximity_row(point, isobars, sample),
                "     -3.250      54321.     -12346.       -5.7        12.3    TRANSITION\n"},
           Case{dG_only_row(point, isobars, sample),
                "     -3.250      54321.   *** DELTA G ONLY (CHARGED AQUEOUS SPECIES) ***\n"},
           Case{aqueous_range_row(point, isobars),
                "   *** BEYOND RANGE OF APPLICABILITY OF AQUEOUS SPECIES EQNS ***\n"},
           Case{T_caution_row(point, isobars), "   *** CAUTION: BEYOND T LIMIT OF CP COEFFS FOR A MINERAL OR GAS ***\n"},
           Case{P_caution_row(point, isobars),
                "   *** CAUTION: BEYOND P LIMIT OF APPROXIMATIONS IN MINERAL/GAS EQNS ***\n"},
           Case{phase_transition_row(point, isobars, 1, quartz),
                "            PHASE TRANSITION #1 for QUARTZ              \n"},
       }) {
    EXPECT_EQ(c.row, state + c.tail);
  }
}

TEST(RowLayouts, DomeAndEquationOfStateRowsCarryTwoStateFields) {
  EXPECT_EQ(dome_row(point, isobars),
            "    500.000     350.000                         T-DH2O FALLS WITHIN LIQ-VAP T-DH2O DOME \n");
  EXPECT_EQ(eos_range_row(point, isobars),
            "    500.000     350.000                *** BEYOND RANGE OF APPLICABILITY OF H2O EQUATION OF STATE **\n");
}

TEST(PlotLayouts, HeadersAndDataLines) {
  EXPECT_EQ(plot_header_one_phase("PRES(bars)", 500.0, "TEMP(degC)", "logK "),
            "\n PRES(bars) =   500.0000 ; TEMP(degC), logK  = \n");
  EXPECT_EQ(plot_header_saturation("TEMP(degC)", "delCp"), "\n TEMP(degC), delCp = \n");
  // The mantissa lies between 0.1 and 1, so 350 is written 0.3500000E+03 and not 3.5E+02.
  EXPECT_EQ(plot_data_line(350.0, -3.25), "  0.3500000E+03 -0.3250000E+01");
}

}  // namespace
}  // namespace tavirkon
