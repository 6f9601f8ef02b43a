// The Deep Earth Water model of H2O: check values of the published DEW
// spreadsheet and of an independent implementation in both numerics,
// thermodynamic consistency over the model's range, the exact ∫V dP, the
// power-function dielectric constant over the other equations of state,
// and the refusals at the edges of the range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "water/dew/dew_gibbs.h"
#include "water/dew/zhang_duan.h"
#include "water/dielectric/sverjensky2014.h"
#include "water/water_model.h"

namespace tavirkon {
namespace {

constexpr double kelvin = 273.15;

WaterModelRequest dew_request(double t, double P, DewNumerics numerics = DewNumerics::sound,
                              DielectricEquation dielectric = DielectricEquation::sverjensky2014) {
  WaterModelRequest q;
  q.equation = WaterEquation::dew;
  q.dielectric = dielectric;
  q.T = t;
  q.P = P;
  q.dew_numerics = numerics;
  return q;
}

// --- Check values ------------------------------------------------------------

enum class Qty { rho, G, eps, Q, Y, X, N, U, V, S, H, Cp };

struct DewH2O {
  double rho, G, eps, Q, Y, X, N, U, V, S, H, Cp;
  double of(Qty q) const {
    switch (q) {
      case Qty::rho: return rho;
      case Qty::G: return G;
      case Qty::eps: return eps;
      case Qty::Q: return Q;
      case Qty::Y: return Y;
      case Qty::X: return X;
      case Qty::N: return N;
      case Qty::U: return U;
      case Qty::V: return V;
      case Qty::S: return S;
      case Qty::H: return H;
      case Qty::Cp: return Cp;
    }
    return NAN;
  }
};

// Through the entry; N and U, which have no slot, from the density's
// derivatives at the entry's density.
DewH2O dew_h2o(double t, double P, DewNumerics numerics) {
  const WaterModelResult r = water_model_properties(dew_request(t, P, numerics));
  EXPECT_FALSE(r.out_of_range) << t << " °C " << P << " bar";
  const PhaseGroup& p = r.liquid.props;
  const double T = t + kelvin;
  const dielectric::PowerFunctionBorn b =
      dielectric::sverjensky2014_born(T, dew::density_partials(dew::zhang_duan_isotherm(T), r.liquid.rho));
  return {r.liquid.rho,         p[slot::gibbs_energy], p[slot::dielectric_constant], p[slot::born_q],
          p[slot::born_y],      p[slot::born_x],       b.N,
          b.U,                  r.molar_mass / r.liquid.rho,
          p[slot::entropy],     p[slot::enthalpy],     p[slot::heat_capacity_p]};
}

struct CheckValue {
  Qty quantity;
  double t, P;
  double consistent;   // the reference implementation, sound numerics
  double sheet = NAN;  // the reference implementation, the spreadsheet's numerics
  double source = NAN; // the spreadsheet's published value
  int sheet_digits = 0;
};

// The H2O rows of ../shared/dew/check_values.csv (columns oracle_consistent,
// oracle_sheet, source_value, sheet_digits).
const CheckValue check_values[] = {
    {Qty::rho, 100, 5000, 1.1082003472018829, 1.1082001568365099, 1.1082, 6},
    {Qty::rho, 1000, 5000, 0.5976233784502072, 0.5976228515434264, 0.597623, 6},
    {Qty::rho, 100, 10000, 1.1965907356923404, 1.196590809265375, 1.196591, 6},
    {Qty::rho, 1000, 10000, 0.7983303253654829, 0.7983305572009086, 0.798331, 6},
    {Qty::rho, 100, 20000, 1.3210502595930935, 1.3210501741349696, 1.32105, 6},
    {Qty::rho, 1000, 20000, 1.0007354784396016, 1.000735498329401, 1.000735, 6},
    {Qty::rho, 100, 50000, 1.5781164369144864, 1.5781163791900874, 1.578116, 6},
    {Qty::rho, 1000, 50000, 1.2876633061267995, 1.2876633619582654, 1.287663, 6},
    {Qty::G, 100, 5000, -56028.08307055304, -56019.85419280259, -56019.85419280258, 15},
    {Qty::G, 1000, 5000, -84292.03578386857, -84262.02882119802, -84262.028821198, 15},
    {Qty::G, 100, 10000, -54163.04130738931, -54155.0044805759, -54155.004480575895, 15},
    {Qty::G, 1000, 10000, -81238.35420136293, -81210.38766217152, -81210.38766217149, 15},
    {Qty::G, 100, 20000, -50749.654553863766, -50735.12222268582, -50735.122222685815, 15},
    {Qty::G, 1000, 20000, -76490.19785919962, -76433.07602205427, -76433.07602205424, 15},
    {Qty::G, 100, 50000, -41857.82125692418, -41823.26077175944, -41823.26077175943, 15},
    {Qty::G, 1000, 50000, -65330.01827448477, -65187.4811353253, -65187.48113532527, 15},
    {Qty::eps, 100, 5000, 65.63572133560243, 65.63570692336681, 65.63571, 7},
    {Qty::eps, 1000, 5000, 6.104656475870056, 6.10464930611377, 6.10465, 6},
    {Qty::eps, 100, 10000, 72.40048992445908, 72.40049561476965, 72.4005, 7},
    {Qty::eps, 1000, 10000, 8.978000041840518, 8.978003514912738, 8.978, 6},
    {Qty::eps, 100, 20000, 82.1624450342264, 82.16243824017553, 82.16244, 7},
    {Qty::eps, 1000, 20000, 12.131304906366795, 12.131305227552081, 12.13131, 6},
    {Qty::eps, 100, 50000, 103.12897907944414, 103.12897425749614, 103.12897, 7},
    {Qty::eps, 1000, 50000, 16.972660221879824, 16.972661202190313, 16.97266, 7},
    {Qty::Q, 100, 5000, 3.729234838574944e-07, 3.231981746459462e-07, 3.2319817e-07, 7},
    {Qty::Q, 1000, 5000, 2.137632034884695e-05, 1.4502860919090067e-05, 1.450286092e-05, 10},
    {Qty::Q, 100, 10000, 2.2261588864368138e-07, 1.94534781166732e-07, 1.9453478e-07, 8},
    {Qty::Q, 1000, 10000, 5.358337151555131e-06, 3.1265089662653786e-06, 3.12650897e-06, 8},
    {Qty::Q, 100, 20000, 1.2490395144788098e-07, 1.0918151047420953e-07, 1.0918151e-07, 8},
    {Qty::Q, 1000, 20000, 1.6359189702840134e-06, 8.772925696138611e-07, 8.7729257e-07, 9},
    {Qty::Q, 100, 50000, 6.03375189614955e-08, 5.0687884505349736e-08, 5.068788e-08, 7},
    {Qty::Q, 1000, 50000, 4.042011477845854e-07, 2.0640645402717415e-07, 2.0640645e-07, 7},
    {Qty::Y, 100, 5000, -5.977632735531352e-05},
    {Qty::X, 100, 5000, -4.1129553862485546e-08},
    {Qty::N, 100, 5000, -5.092853430138551e-11},
    {Qty::U, 100, 5000, 2.4393434883384134e-09},
    {Qty::V, 100, 5000, 16.256338527132883},
    {Qty::S, 100, 5000, 19.915996176419956},
    {Qty::H, 100, 5000, -48596.42909732193},
    {Qty::Cp, 100, 5000, 12.949952037586424},
    {Qty::Y, 1000, 5000, -0.00030040871131340455},
    {Qty::X, 1000, 5000, -2.2348994961055651e-07},
    {Qty::N, 1000, 5000, -9.335724832032334e-09},
    {Qty::U, 1000, 5000, 5.079764990363698e-08},
    {Qty::V, 1000, 5000, 30.14487158571056},
    {Qty::S, 1000, 5000, 38.657911063956064},
    {Qty::H, 1000, 5000, -35074.71631279291},
    {Qty::Cp, 1000, 5000, 4.808858700564896},
    {Qty::Y, 100, 10000, -5.1078239480261916e-05},
    {Qty::X, 100, 10000, -8.262761328227867e-09},
    {Qty::N, 100, 10000, -1.777409958238282e-11},
    {Qty::U, 100, 10000, 1.2645843158932917e-09},
    {Qty::V, 100, 10000, 15.055506835072121},
    {Qty::S, 100, 10000, 19.12040586756261},
    {Qty::H, 100, 10000, -47028.26185790832},
    {Qty::Cp, 100, 10000, 12.686987557049836},
    {Qty::Y, 1000, 10000, -0.0001829927548844208},
    {Qty::X, 1000, 10000, -1.5706646523119262e-07},
    {Qty::N, 1000, 10000, -9.80990215787272e-10},
    {Qty::U, 1000, 10000, 1.0960273284875224e-08},
    {Qty::V, 1000, 10000, 22.566197759996708},
    {Qty::S, 1000, 10000, 36.97962871474559},
    {Qty::H, 1000, 10000, -34157.739903184585},
    {Qty::Cp, 1000, 10000, 4.453926471086653},
    {Qty::Y, 100, 20000, -4.263681109494164e-05},
    {Qty::X, 100, 20000, 1.5344863242577943e-08},
    {Qty::N, 100, 20000, -5.348071735974627e-12},
    {Qty::U, 100, 20000, 5.685209728749948e-10},
    {Qty::V, 100, 20000, 13.63708902759614},
    {Qty::S, 100, 20000, 17.803506149144688},
    {Qty::H, 100, 20000, -44106.27623431042},
    {Qty::Cp, 100, 20000, 13.942886186497121},
    {Qty::Y, 1000, 20000, -0.00012809671544213082},
    {Qty::X, 1000, 20000, -1.2197982553488578e-07},
    {Qty::N, 1000, 20000, -1.3187982702128025e-10},
    {Qty::U, 1000, 20000, 2.8438061466869257e-09},
    {Qty::V, 1000, 20000, 18.002039887793682},
    {Qty::S, 1000, 20000, 35.299594029620934},
    {Qty::H, 1000, 20000, -31548.519720387703},
    {Qty::Cp, 1000, 20000, 4.287907329804278},
    {Qty::Y, 100, 50000, -3.542407887226496e-05},
    {Qty::X, 100, 50000, 1.0767844448471052e-07},
    {Qty::N, 100, 50000, -6.898610163204228e-13},
    {Qty::U, 100, 50000, -5.724776755339794e-12},
    {Qty::V, 100, 50000, 11.415684913100113},
    {Qty::S, 100, 50000, 13.201220038255428},
    {Qty::H, 100, 50000, -36931.785999649175},
    {Qty::Cp, 100, 50000, 33.23790914512875},
    {Qty::Y, 1000, 50000, -9.023148385996698e-05},
    {Qty::X, 1000, 50000, -1.0012799623219044e-07},
    {Qty::N, 1000, 50000, -1.1781174538361359e-11},
    {Qty::U, 1000, 50000, 6.021479986439506e-10},
    {Qty::V, 1000, 50000, 13.990675912159597},
    {Qty::S, 1000, 50000, 32.81529233040491},
    {Qty::H, 1000, 50000, -23551.22884402974},
    {Qty::Cp, 1000, 50000, 4.374930063509033},
    {Qty::Y, 300, 1000, -0.0001599284561981499},
    {Qty::X, 300, 1000, -8.311836605002641e-07},
    {Qty::N, 300, 1000, -4.051168867674464e-09},
    {Qty::U, 300, 1000, 5.6056778410833504e-08},
    {Qty::V, 300, 1000, 21.901181585946855},
    {Qty::S, 300, 1000, 28.107653808099997},
    {Qty::H, 300, 1000, -46447.597648877476},
    {Qty::Cp, 300, 1000, 19.890973374334497},
    {Qty::Y, 600, 6000, -0.000152789268222922},
    {Qty::X, 600, 6000, -2.7992066384801334e-07},
    {Qty::N, 600, 6000, -1.0944908070319648e-09},
    {Qty::U, 600, 6000, 1.6533698793738962e-08},
    {Qty::V, 600, 6000, 21.32232554561515},
    {Qty::S, 600, 6000, 32.715877289988676},
    {Qty::H, 600, 6000, -40644.252253246},
    {Qty::Cp, 600, 6000, 15.569979327409383},
    {Qty::Y, 1200, 60000, -0.00010573055205742625},
    {Qty::X, 1200, 60000, -1.0978668843687194e-07},
    {Qty::N, 1200, 60000, -9.866852025523526e-12},
    {Qty::U, 1200, 60000, 4.879221279258051e-10},
    {Qty::V, 1200, 60000, 13.789683170530592},
    {Qty::S, 1200, 60000, 31.55100966068194},
    {Qty::H, 1200, 60000, -22015.071557035328},
    {Qty::Cp, 1200, 60000, -16.296938044110256},
};

std::string trace(const CheckValue& c) {
  static const char* const names[] = {"rho", "G", "eps", "Q", "Y", "X", "N", "U", "V", "S", "H", "Cp"};
  return std::string(names[static_cast<int>(c.quantity)]) + " at " + std::to_string(c.t) + " °C, " +
         std::to_string(c.P) + " bar";
}

TEST(DewCheckValues, SoundNumericsEqualTheReference) {
  for (const CheckValue& c : check_values) {
    SCOPED_TRACE(trace(c));
    EXPECT_NEAR(dew_h2o(c.t, c.P, DewNumerics::sound).of(c.quantity), c.consistent, 1e-9 * std::fabs(c.consistent));
  }
}

// To the significant digits of the published value, and to the reference's
// spreadsheet-faithful value far closer.
TEST(DewCheckValues, SpreadsheetNumericsReproduceTheSpreadsheet) {
  int rows = 0;
  for (const CheckValue& c : check_values) {
    if (c.sheet_digits == 0) continue;
    SCOPED_TRACE(trace(c));
    ++rows;
    const double v = dew_h2o(c.t, c.P, DewNumerics::spreadsheet).of(c.quantity);
    const double digit = std::pow(10.0, std::floor(std::log10(std::fabs(c.source))) - c.sheet_digits + 1);
    EXPECT_NEAR(v, c.source, 0.5 * digit);
    EXPECT_NEAR(v, c.sheet, 1e-12 * std::fabs(c.sheet));
  }
  EXPECT_EQ(rows, 32);
}

// --- Thermodynamic consistency ----------------------------------------------

// Central differences inside the range, at its corners and across it.
TEST(DewConsistency, DerivativesAgreeWithDifferences) {
  const double ts[] = {100.02, 250, 400, 600, 800, 999, 1100, 1199.98};
  const double Ps[] = {1000.2, 2000, 5000, 10000, 30000, 59999.8};
  const double hT = 0.01, hP = 0.1;
  const auto at = [](double t, double P) { return water_model_properties(dew_request(t, P)); };
  const auto near = [](double fd, double analytic, double rel) {
    EXPECT_NEAR(fd, analytic, rel * std::fabs(analytic) + 1e-14);
  };
  for (const double t : ts) {
    for (const double P : Ps) {
      SCOPED_TRACE(std::to_string(t) + " °C, " + std::to_string(P) + " bar");
      const WaterModelResult r = at(t, P), tp = at(t + hT, P), tm = at(t - hT, P), pp = at(t, P + hP),
                             pm = at(t, P - hP);
      ASSERT_FALSE(r.out_of_range || tp.out_of_range || tm.out_of_range || pp.out_of_range || pm.out_of_range);
      const auto dT = [&](int k) { return (tp.liquid.props[k] - tm.liquid.props[k]) / (2 * hT); };
      const auto dP = [&](int k) { return (pp.liquid.props[k] - pm.liquid.props[k]) / (2 * hP); };
      const PhaseGroup& p = r.liquid.props;
      const double T = t + kelvin, V = r.molar_mass / r.liquid.rho;
      near(-dT(slot::gibbs_energy), p[slot::entropy], 1e-8);
      near(dP(slot::gibbs_energy) * dew::cm3_bar_per_cal, V, 1e-8);
      near(T * dT(slot::entropy), p[slot::heat_capacity_p], 1e-6);
      near(-(tp.liquid.rho - tm.liquid.rho) / (2 * hT) / r.liquid.rho, p[slot::expansivity], 1e-7);
      near((pp.liquid.rho - pm.liquid.rho) / (2 * hP) / r.liquid.rho, p[slot::compressibility], 1e-7);
      near(dT(slot::expansivity), p[slot::dalpha_dt], 1e-5);
      near(dP(slot::born_z), p[slot::born_q], 1e-7);
      near(dT(slot::born_z), p[slot::born_y], 1e-7);
      near(dT(slot::born_y), p[slot::born_x], 1e-5);
    }
  }
}

// ∫V dP from 1 kbar: the closed form against composite Simpson quadrature of
// V = M/ρ over the exact densities.
TEST(DewGibbsEnergy, ExactIntegralAgreesWithQuadrature) {
  struct State {
    double t, P;
  };
  for (const State s : {State{100, 60000}, State{600, 5000}, State{1200, 60000}, State{1000, 1500}}) {
    SCOPED_TRACE(std::to_string(s.t) + " °C, " + std::to_string(s.P) + " bar");
    const dew::ZhangDuanIsotherm iso = dew::zhang_duan_isotherm(s.t + kelvin);
    const int n = 20000;
    const double h = (s.P - dew::lower_pressure) / n;
    double sum = 0;
    for (int k = 0; k <= n; ++k) {
      const double w = (k == 0 || k == n) ? 1.0 : (k % 2 ? 4.0 : 2.0);
      sum += w * dew::molar_mass / dew::density(iso, dew::lower_pressure + k * h);
    }
    const double simpson = sum * h / 3.0 / dew::cm3_bar_per_cal;
    const double G = dew::gibbs_energy(iso, dew::density(iso, dew::lower_pressure),
                                      dew::density_partials(iso, dew::density(iso, s.P))).G;
    EXPECT_NEAR(G - dew::gibbs_energy_1kbar(iso.T).G, simpson, 1e-6);
  }
}

// At 1 kbar the exact G is the fit's and continuous; the spreadsheet's is the
// fit's at 1000 bar exactly and one 20-bar rectangle more just above it (its
// jump there: 10.5, 49 and 55 cal at 300, 1000 and 1200 °C).
TEST(DewGibbsEnergy, AtOneKilobar) {
  struct Case {
    double t, sheet_jump;
  };
  for (const Case c : {Case{300, 10.5}, Case{1000, 49}, Case{1200, 55}}) {
    SCOPED_TRACE(std::to_string(c.t) + " °C");
    const double G_1kb = dew::gibbs_energy_1kbar(c.t + kelvin).G;
    const auto G = [&](double P, DewNumerics n) {
      return water_model_properties(dew_request(c.t, P, n)).liquid.props[slot::gibbs_energy];
    };
    const WaterModelResult mid = water_model_properties(dew_request(c.t, 1000.005));
    const double V_cal = mid.molar_mass / mid.liquid.rho / dew::cm3_bar_per_cal;
    EXPECT_EQ(G(1000, DewNumerics::sound), G_1kb);
    EXPECT_NEAR(G(1000.01, DewNumerics::sound) - G_1kb, 0.01 * V_cal, 1e-9);
    EXPECT_EQ(G(1000, DewNumerics::spreadsheet), G_1kb);
    EXPECT_NEAR(G(1000.01, DewNumerics::spreadsheet) - G_1kb, c.sheet_jump, 0.5);
  }
}

// --- Requests ----------------------------------------------------------------

struct Edge {
  const char* what;
  WaterRequestKind kind;
  double t, P, rho;
  bool refused;
  WaterLimit limit = WaterLimit::none;
  bool extrapolated = false;
  DielectricEquation dielectric = DielectricEquation::sverjensky2014;
  bool dielectric_out_of_range = false;
};

using K = WaterRequestKind;
using L = WaterLimit;
const Edge edges[] = {
    {"at 100 degC", K::temperature_pressure, 100, 5000, 0, false},
    {"below 100 degC", K::temperature_pressure, 99.99, 5000, 0, true, L::temperature},
    {"at 1000 degC, the end of the G fit", K::temperature_pressure, 1000, 5000, 0, false},
    {"above 1000 degC, G extrapolated", K::temperature_pressure, 1000.01, 5000, 0, false, L::none, true},
    {"at 1200 degC", K::temperature_pressure, 1200, 60000, 0, false, L::none, true},
    {"above 1200 degC", K::temperature_pressure, 1200.01, 5000, 0, true, L::temperature},
    {"at 1 kbar", K::temperature_pressure, 100, 1000, 0, false},
    {"below 1 kbar", K::temperature_pressure, 600, 999.9, 0, true, L::pressure},
    {"at 60 kbar", K::temperature_pressure, 100, 60000, 0, false},
    {"above 60 kbar", K::temperature_pressure, 600, 60000.1, 0, true, L::pressure},
    {"T rho inside", K::temperature_density, 600, 0, 1.0, false},
    {"T rho below 1 kbar", K::temperature_density, 600, 0, 0.3, true, L::pressure},
    {"T rho beyond 60 kbar", K::temperature_density, 100, 0, 1.7, true, L::pressure},
    {"T rho no density", K::temperature_density, 600, 0, 0, true, L::density},
    {"on the saturation curve by T", K::saturation_by_temperature, 300, 0, 0, true, L::request_kind},
    {"on the saturation curve by P", K::saturation_by_pressure, 0, 50, 0, true, L::request_kind},
    {"no dielectric constant", K::temperature_pressure, 600, 5000, 0, false, L::none, false,
     DielectricEquation::none},
    {"Johnson-Norton at 5 kbar", K::temperature_pressure, 600, 5000, 0, false, L::none, false,
     DielectricEquation::johnson_norton},
    {"Johnson-Norton beyond 5 kbar", K::temperature_pressure, 600, 5001, 0, false, L::none, false,
     DielectricEquation::johnson_norton, true},
    {"R8-97 at 10 kbar", K::temperature_pressure, 600, 10000, 0, false, L::none, false,
     DielectricEquation::iapws97},
    {"R8-97 beyond 10 kbar", K::temperature_pressure, 600, 10001, 0, false, L::none, false,
     DielectricEquation::iapws97, true},
};

TEST(DewRequests, RefusedBeyondTheRangeFlaggedWhereExtrapolated) {
  for (const DewNumerics numerics : {DewNumerics::sound, DewNumerics::spreadsheet}) {
    for (const Edge& c : edges) {
      SCOPED_TRACE(std::string(c.what) + (numerics == DewNumerics::sound ? "" : ", spreadsheet"));
      WaterModelRequest q = dew_request(c.t, c.P, numerics, c.dielectric);
      q.kind = c.kind;
      q.rho = c.rho;
      const WaterModelResult r = water_model_properties(q);
      EXPECT_EQ(r.out_of_range, c.refused);
      EXPECT_EQ(r.limit, c.limit);
      if (c.refused) continue;
      EXPECT_EQ(r.extrapolated, c.extrapolated);
      EXPECT_EQ(r.extrapolation,
                c.extrapolated ? WaterExtrapolation::dew_gibbs_energy_temperature : WaterExtrapolation::none);
      EXPECT_EQ(r.dielectric_out_of_range, c.dielectric_out_of_range);
      EXPECT_FALSE(r.saturated);
      const PhaseGroup& p = r.liquid.props;
      for (const int k : {slot::gibbs_energy, slot::entropy, slot::enthalpy, slot::heat_capacity_p,
                          slot::heat_capacity_v, slot::expansivity, slot::compressibility})
        EXPECT_TRUE(std::isfinite(p[k])) << "slot " << k + 1;
      const double eps = p[slot::dielectric_constant];
      if (c.dielectric_out_of_range)
        EXPECT_TRUE(std::isnan(eps) && std::isnan(p[slot::born_z]) && std::isnan(p[slot::born_x]));
      else if (c.dielectric == DielectricEquation::none)
        EXPECT_TRUE(eps == 0.0 && p[slot::born_z] == 0.0 && p[slot::born_x] == 0.0);
      else
        EXPECT_GT(eps, 1.0);
      for (int k = 0; k < property_slot_count; ++k)  // the one phase in both places, NaN included
        EXPECT_EQ(std::memcmp(&r.vapour.props[k], &r.liquid.props[k], sizeof(double)), 0) << "slot " << k + 1;
    }
  }
}

// A (T, ρ) request answers as the (T, P) request at the pressure it implies;
// the standard-state flag changes nothing (G is fitted on the
// apparent-formation convention).
TEST(DewRequests, DensityRequestAndStandardStateFlag) {
  const WaterModelResult tp = water_model_properties(dew_request(700, 15000));
  WaterModelRequest q = dew_request(700, 0);
  q.kind = WaterRequestKind::temperature_density;
  q.rho = tp.liquid.rho;
  const WaterModelResult td = water_model_properties(q);
  ASSERT_FALSE(td.out_of_range);
  EXPECT_NEAR(td.P, 15000, 1e-9);
  for (int k = 0; k < property_slot_count; ++k)
    EXPECT_NEAR(td.liquid.props[k], tp.liquid.props[k], 1e-11 * std::fabs(tp.liquid.props[k])) << "slot " << k + 1;
  q = dew_request(700, 15000);
  q.standard_state = false;
  EXPECT_EQ(water_model_properties(q).liquid.props, tp.liquid.props);
}

// --- The power function over the other equations of state --------------------

// Its Born functions from the slots of HGK and IAPWS-95 agree with
// differences of Z; the other slots are the equation's own.
TEST(Sverjensky2014, OverTheOtherEquationsOfState) {
  struct Case {
    WaterEquation equation;
    double t, P;
  };
  for (const Case c : {Case{WaterEquation::hgk, 500, 2000}, Case{WaterEquation::hgk, 150, 20000},
                       Case{WaterEquation::iapws95, 400, 5000}, Case{WaterEquation::iapws95, 900, 1500}}) {
    SCOPED_TRACE(std::to_string(c.t) + " °C, " + std::to_string(c.P) + " bar");
    const auto at = [&](double t, double P, DielectricEquation d) {
      WaterModelRequest q;
      q.equation = c.equation;
      q.dielectric = d;
      q.T = t;
      q.P = P;
      const WaterModelResult r = water_model_properties(q);
      EXPECT_FALSE(r.out_of_range || r.dielectric_out_of_range);
      return r.liquid.props;
    };
    constexpr DielectricEquation power = DielectricEquation::sverjensky2014;
    const PhaseGroup p = at(c.t, c.P, power), jn = at(c.t, c.P, DielectricEquation::johnson_norton);
    for (int k = 0; k < property_slot_count; ++k) {
      const bool dielectric = k == slot::dielectric_constant || k == slot::born_z || k == slot::born_y ||
                              k == slot::born_q || k == slot::born_x;
      if (!dielectric) {
        EXPECT_EQ(p[k], jn[k]) << "slot " << k + 1;
      }
    }
    const double hT = 0.01, hP = 0.1;
    const PhaseGroup tp = at(c.t + hT, c.P, power), tm = at(c.t - hT, c.P, power), pp = at(c.t, c.P + hP, power),
                     pm = at(c.t, c.P - hP, power);
    // (to the precision of the equations' density roots)
    EXPECT_NEAR((pp[slot::born_z] - pm[slot::born_z]) / (2 * hP), p[slot::born_q], 1e-5 * std::fabs(p[slot::born_q]));
    EXPECT_NEAR((tp[slot::born_z] - tm[slot::born_z]) / (2 * hT), p[slot::born_y], 1e-5 * std::fabs(p[slot::born_y]));
    EXPECT_NEAR((tp[slot::born_y] - tm[slot::born_y]) / (2 * hT), p[slot::born_x], 1e-4 * std::fabs(p[slot::born_x]));
  }
}

// Outside 100–1200 °C and 1–60 kbar no numbers in the dielectric slots, the
// state flagged and the equation of state's properties kept.
TEST(Sverjensky2014, BeyondItsRangeNoNumbers) {
  struct Case {
    WaterEquation equation;
    WaterRequestKind kind;
    double t, P;
  };
  for (const Case c : {Case{WaterEquation::hgk, K::temperature_pressure, 25, 1},
                       Case{WaterEquation::hgk, K::temperature_pressure, 300, 500},
                       Case{WaterEquation::hgk, K::saturation_by_temperature, 300, 0},
                       Case{WaterEquation::iapws95, K::temperature_pressure, 99, 5000}}) {
    SCOPED_TRACE(std::to_string(c.t) + " °C, " + std::to_string(c.P) + " bar");
    WaterModelRequest q;
    q.equation = c.equation;
    q.dielectric = DielectricEquation::sverjensky2014;
    q.kind = c.kind;
    q.T = c.t;
    q.P = c.P;
    const WaterModelResult r = water_model_properties(q);
    ASSERT_FALSE(r.out_of_range);
    EXPECT_TRUE(r.dielectric_out_of_range);
    for (const WaterPhase* phase : {&r.liquid, &r.vapour}) {
      EXPECT_TRUE(std::isnan(phase->props[slot::dielectric_constant]));
      EXPECT_TRUE(std::isnan(phase->props[slot::born_q]));
      EXPECT_TRUE(std::isfinite(phase->props[slot::gibbs_energy]));
    }
  }
}

}  // namespace
}  // namespace tavirkon
