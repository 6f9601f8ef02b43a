"""Result shapes follow numpy broadcasting of the inputs; rejected points
are NaN with their flag and reason; threads change nothing; long arrays
are computed with the interpreter released."""

import threading
import time

import numpy as np
import pytest

import tavirkon

CALCITE = "CALCITE + H+ = Ca+2 + HCO3-"

# (state keywords, shape of the result)
SHAPES = [
    (dict(T=25, P=1), ()),
    (dict(T=[25, 100, 200], P=1000), (3,)),
    (dict(T=np.arange(0, 301, 50)[:, None], P=[500, 1000]), (7, 2)),
    (dict(T=np.full((2, 3, 4), 300.0), P=np.array([500, 1000, 2000, 3000])), (2, 3, 4)),
    (dict(T=[[25, 100], [150, 200]], P="psat"), (2, 2)),
    (dict(T=[25, 50, 75], P="psat1"), (3,)),
    (dict(T="psat", P=[10, 50, 100, 150]), (4,)),
    (dict(T=400, rho=[0.4, 0.6, 0.8]), (3,)),
    (dict(T=np.empty(0), P=1000), (0,)),
]


@pytest.mark.parametrize("state,shape", SHAPES, ids=[str(s) for _, s in SHAPES])
def test_every_field_has_the_broadcast_shape(db, state, shape):
    for r in (db.reaction(CALCITE, **state), db.species("QUARTZ", **state), tavirkon.water(**state)):
        assert r.shape == shape
        for name, value in r.to_dict().items():
            assert np.shape(value) == shape, (r.kind, name)


def test_broadcast_points_are_the_points_of_their_inputs(db):
    T, P = np.array([100.0, 200.0, 300.0]), np.array([500.0, 2000.0])
    grid = db.reaction(CALCITE, T=T[:, None], P=P)
    for i, t in enumerate(T):
        for j, p in enumerate(P):
            one = db.reaction(CALCITE, T=t, P=p)
            assert grid.logK[i, j] == one.logK and grid.dG[i, j] == one.dG
    np.testing.assert_array_equal(grid.T, np.broadcast_to(T[:, None], (3, 2)))
    np.testing.assert_array_equal(grid.P, np.broadcast_to(P, (3, 2)))


def test_psat1_takes_one_atmosphere_below_the_boiling_point(db):
    r = db.reaction("QUARTZ = SiO2,aq", T=[25, 100, 200], P="psat1")
    s = db.reaction("QUARTZ = SiO2,aq", T=[25, 100, 200], P="psat")
    assert r.P[0] == pytest.approx(1.01322)
    assert r.P[2] == s.P[2] and r.logK[2] == s.logK[2]


# (state keywords, reason) of points the equations reject.
REJECTED = [
    (dict(T=300, rho=0.2), "on the liquid-vapour saturation curve or inside its dome"),
    (dict(T=2500, P=1000), "outside -20 to 2250 degC (temperature range of the HGK H2O equations)"),
    (dict(T=-300, P=1000), "at or below absolute zero"),
    (dict(T=600, P=500), "below 0.35 g/cm3 (density limit of the HKF equations for ions)"),
    (dict(T=380, P=300), "at 350 to 400 degC below 500 bar (near-critical limit of the HKF equations for ions)"),
]


@pytest.mark.parametrize("state,reason", REJECTED, ids=[r for _, r in REJECTED])
def test_rejected_points_are_nan_with_flag_and_reason(db, state, reason):
    r = db.reaction(CALCITE, **state)
    assert bool(r.rejected) and r.reason == reason and bool(r.flagged)
    for field in ("logK", "dG", "dH", "dS", "dV", "dCp"):
        assert np.isnan(r[field]), field
    if "HKF" not in reason:  # H2O itself is there
        w = tavirkon.water(**state)
        assert bool(w.rejected) and w.reason == reason
        assert all(np.isnan(w[f]) for f in ("G", "H", "Cp", "epsilon", "Z"))


def test_cautions_keep_their_numbers_and_leave_out_the_rest(db):
    r = db.reaction(CALCITE, T=[25, 400], P=500)
    assert r.rejected.tolist() == [False, False] and r.dG_only.tolist() == [False, True]
    assert np.isfinite(r.logK).all() and np.isfinite(r.dG).all()
    assert np.isnan([r.dH[1], r.dS[1], r.dV[1], r.dCp[1]]).all()
    q = db.species("QUARTZ", T=[500, 570], P=1)  # 570 degC: 5 K from the alpha-beta transition
    assert q.near_transition.tolist() == [False, True]
    assert np.isfinite(q.Cp[0]) and np.isnan(q.Cp[1]) and np.isfinite(q.H).all()
    assert r.flagged.tolist() == [False, True]


def test_results_are_bit_identical_for_any_thread_count(db):
    T = np.linspace(0, 1000, 157)[:, None]
    P = np.linspace(100, 5000, 13)
    one = db.reaction(CALCITE, T=T, P=P, threads=1)
    four = db.reaction(CALCITE, T=T, P=P, threads=4)
    every = db.reaction(CALCITE, T=T, P=P)
    for name, value in one.to_dict().items():
        assert value.tobytes() == four[name].tobytes() == every[name].tobytes(), name
    w1, w4 = tavirkon.water(T=T, P=P, threads=1), tavirkon.water(T=T, P=P, threads=4)
    for name, value in w1.to_dict().items():
        assert value.tobytes() == w4[name].tobytes(), name


def test_long_arrays_are_computed_with_the_interpreter_released(db):
    T = np.linspace(0, 1000, 60000)
    thread = threading.Thread(target=lambda: db.reaction(CALCITE, T=T, P=2000, threads=1))
    ticks = 0
    thread.start()
    while thread.is_alive():
        ticks += 1
        time.sleep(0.001)
    thread.join()
    # With the interpreter held for the whole computation this thread would
    # get at most a tick or two in.
    assert ticks > 20
