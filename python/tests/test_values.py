"""The package hands on the C++ interface's numbers unchanged: bit for bit
against the interface itself, and to the printed digits against the TAB
file of the gypsum example."""

import math

import numpy as np
import pytest

import tavirkon
from conftest import cpp_values

GYPSUM = "GYPSUM = Ca+2 + SO4-2 + 2 H2O"

# Rows of gypsum.tab (one_phase_gypsum.answers): P bar, T degC, then
# log K, dG, dH, dS, dV, dCp as printed (None: no number printed).
GYPSUM_ROWS = [
    (500, 0, 1.024, -4.048, 5059, 373, -17.7, -44.0, -74.6),
    (500, 100, 0.980, -4.582, 7823, -5581, -36.3, -38.7, -64.0),
    (500, 200, 0.897, -5.731, 12408, -14275, -56.7, -60.5, -117.2),
    (500, 300, 0.777, -7.454, 19550, -31545, -89.4, -160.4, -262.0),
    (500, 400, 0.578, -9.716, 29927, None, None, None, None),
]
PRINTED_DECIMALS = {"rho": 3, "logK": 3, "dG": 0, "dH": 0, "dS": 1, "dV": 1, "dCp": 1}


def test_gypsum_rows_of_the_tab_file_to_the_printed_digits(db):
    r = db.reaction(GYPSUM, T=[row[1] for row in GYPSUM_ROWS], P=500)
    for i, (P, T, *printed) in enumerate(GYPSUM_ROWS):
        for name, value in zip(("rho", "logK", "dG", "dH", "dS", "dV", "dCp"), printed):
            got = r[name][i]
            if value is None:
                assert math.isnan(got), (T, name)
            else:
                assert round(float(got), PRINTED_DECIMALS[name]) == pytest.approx(value, abs=1e-9), (T, name)
    assert r.beyond_T_limit.tolist() == [False, False, True, True, True]
    assert r.dG_only.tolist() == [False, False, False, False, True]
    at_500 = db.reaction(GYPSUM, T=500, P=500)
    assert at_500.rejected and at_500.reason == "below 0.35 g/cm3 (density limit of the HKF equations for ions)"


# (what, name or equation, state keywords of the package, state of the helper, extra keywords)
CASES = [
    ("reaction", "CALCITE + H+ = Ca+2 + HCO3-", dict(T=350.0, P=1500.0), ("T,P", 350, 1500), {}),
    ("reaction", "QUARTZ = SiO2,aq", dict(T=250.0, P="psat"), ("psat(T)", 250, 0), {}),
    ("reaction", "QUARTZ = SiO2,aq", dict(T=600.0, rho=0.6), ("T,rho", 600, 0.6), {}),
    ("reaction", "H2O = H+ + OH-", dict(T=200.0, P=800.0), ("T,P", 200, 800, "iapws95", "iapws97"),
     dict(water="iapws95", dielectric="iapws97")),
    ("reaction", "GYPSUM = Ca+2 + SO4-2 + 2 H2O", dict(T=400.0, P=500.0), ("T,P", 400, 500), {}),
    ("species", "Na+", dict(T=300.0, P="psat"), ("psat(T)", 300, 0), {}),
    ("species", "H2O", dict(T=100.0, P=2000.0), ("T,P", 100, 2000), {}),
    ("species", "CO2,g", dict(T="psat", P=50.0), ("psat(P)", 0, 50), {}),
    ("water", None, dict(T=374.0, P=221.0), ("T,P", 374, 221), {}),
    ("water", None, dict(T=300.0, P="psat"), ("psat(T)", 300, 0), {}),
    ("water", None, dict(T=450.0, P=1000.0), ("T,P", 450, 1000, "iapws95", "johnson-norton"),
     dict(water="iapws95")),
]


def compute(db, what, name, state, options):
    if what == "reaction":
        return db.reaction(name, **state, **options)
    if what == "species":
        return db.species(name, **state, **options)
    return tavirkon.water(**state, **options)


@pytest.mark.parametrize("what,name,state,cpp_state,options", CASES,
                         ids=[f"{c[0]}-{c[1]}-{c[3][0]}" for c in CASES])
def test_values_equal_the_cpp_interface_bit_for_bit(db, what, name, state, cpp_state, options):
    r = compute(db, what, name, state, options)
    expected = cpp_values(what, *([name] if name else []), *cpp_state)
    assert int(r.rejected) == (expected.pop("rejection") != 0)
    for field, value in expected.items():
        got = float(r[field])
        assert got == value or (math.isnan(got) and math.isnan(value)), field


def test_vapour_side_of_the_saturation_curve_differs_from_the_liquid(db):
    liquid = tavirkon.water(T=300, P="psat")
    vapour = tavirkon.water(T=300, P="psat", phase="vapour")
    assert float(liquid.P) == float(vapour.P)
    assert float(vapour.density) < 0.1 < float(liquid.density)
    assert float(vapour.epsilon) < float(liquid.epsilon)


def test_units_convert_the_interface_values(db):
    eq = "CALCITE + H+ = Ca+2 + HCO3-"
    base = db.reaction(eq, T=[100.0, 300.0], P=[1000.0, 2000.0])
    si = db.reaction(eq, T=[373.15, 573.15], P=[100.0, 200.0], units="K,MPa,J")
    assert si.units == {**si.units, "T": "K", "P": "MPa", "dG": "J/mol", "dS": "J/(mol K)", "dV": "cm3/mol"}
    np.testing.assert_array_equal(si.logK, base.logK)
    np.testing.assert_array_equal(si.dV, base.dV)
    np.testing.assert_allclose(si.dG, base.dG * 4.184, rtol=1e-15)
    np.testing.assert_allclose(si.dCp, base.dCp * 4.184, rtol=1e-15)
    np.testing.assert_allclose(si.T, base.T + 273.15, rtol=1e-15)
    w_bar, w_mpa = tavirkon.water(T=300, P=1000), tavirkon.water(T=300, P=100, units="mpa")
    assert float(w_mpa.beta) == pytest.approx(float(w_bar.beta) * 10, rel=1e-15)
    assert float(w_mpa.alpha) == float(w_bar.alpha)
    assert float(w_mpa.epsilon) == float(w_bar.epsilon)


def test_done_when_one_liner():
    from conftest import run_python
    p = run_python(["-c", "import tavirkon; print(tavirkon.Database().reaction('QUARTZ = SiO2,aq', "
                          "T=[25, 100, 200], P='psat').logK)"])
    assert p.returncode == 0, p.stderr
    values = [float(v) for v in p.stdout.strip().strip("[]").split()]
    assert values == pytest.approx([-4.0, -3.078, -2.438], abs=1e-3)
