"""The univariant search as a method of the database: the same numbers as
the command line (which the C++ tests hold to the dialogue's TAB file), the
shape of the isopleths, and the reason where nothing is found."""

import csv
import io
import os
import subprocess

import numpy as np
import pytest

from conftest import BINARY_DIR

QUARTZ = "QUARTZ = SiO2,aq"
TAVIRKON = os.path.join(BINARY_DIR, "tavirkon")

# (command-line arguments, the same question in Python)
SEARCHES = [
    ("--find-logK -2.9 --P 500,1000,1500 --T 100:350", dict(logK=-2.9, P=[500, 1000, 1500], T_range=(100, 350))),
    ("--find-logK -2.2 --T 150,200,250 --P 100:5000", dict(logK=-2.2, T=[150, 200, 250], P_range=(100, 5000))),
    ("--find-logK -2.2 --T 473.15 --P 10:500 --units K,MPa,J",
     dict(logK=-2.2, T=[473.15], P_range=(10, 500), units="K,MPa,J")),
]


@pytest.mark.parametrize("arguments,question", SEARCHES, ids=[s[0] for s in SEARCHES])
def test_the_numbers_of_the_command_line(db, arguments, question):
    if not os.path.exists(TAVIRKON):
        pytest.skip("built without the command line")
    out = subprocess.run([TAVIRKON, "reaction", QUARTZ, "--format", "csv", *arguments.split()],
                         capture_output=True, text=True, check=True).stdout
    rows = list(csv.DictReader(io.StringIO(out)))
    q = dict(question)
    r = db.find_logK(QUARTZ, q.pop("logK"), **q)
    assert len(rows) == r.size and r.found.any() and r.logK_sought == float(rows[0]["logK_sought"])
    energy = "J" if "J" in q.get("units", "") else "cal"
    for k, row in enumerate(rows):
        assert r.found[k] == (row["found"] == "1")
        assert r.not_found_reason[k] == row["not_found_reason"]
        for field, column in (("logK", "logK"), ("dG", f"dG_{energy}/mol"), ("rho", "rho_g/cm3")):
            value = float(row[column]) if row[column] else np.nan
            assert r[field][k] == value or np.isnan(r[field][k]) and np.isnan(value), (field, k)
        T = [c for c in row if c.startswith("T_")][0]
        assert r.T[k] == float(row[T]) if row[T] else np.isnan(r.T[k])


def test_shapes_reasons_and_the_state_refused(db):
    one = db.find_logK(QUARTZ, -2.9, P=500, T_range=(100, 350))
    assert one.shape == () and bool(one.found) and abs(float(one.logK) + 2.9) <= 3.9e-6
    grid = db.find_logK(QUARTZ, -2.2, T=[[150, 200], [250, 300]], P_range=(100, 5000))
    assert grid.shape == (2, 2) and grid.not_found_reason.shape == (2, 2)
    assert grid.found[0, 1] and not grid.found[1, 1] and np.isnan(grid.P[1, 1]) and grid.T[1, 1] == 300
    assert grid.not_found_reason[1, 1] == "log K does not reach the value sought inside the search range"
    assert bool(grid.flagged[1, 1]) and not grid.flagged[0, 1]
    # Beyond 30 kbar the H2O equations stop the search; the state is named in the caller's units.
    beyond = db.find_logK(QUARTZ, -2.5, T=300, P_range=(10, 5000), units="MPa")
    assert not beyond.found
    assert str(beyond.not_found_reason).startswith("the search reached a state beyond the limits of the H2O "
                                                   "equations (T = 300 degC, P = 3093.9")
    assert beyond.searched == "P" and beyond.search_range == (10.0, 5000.0)


def test_help_text_and_repr(db):
    assert "golden-section" in db.find_logK.__doc__ and "T_range=(min, max)" in db.find_logK.__doc__
    r = db.find_logK(QUARTZ, -2.9, P=[500, 2000], T_range=(100, 350))
    assert repr(r).startswith("<tavirkon log K search result 'QUARTZ = SiO2,aq': shape (2,), T(logK) on isobars")
    assert set(r.to_dict()) >= {"found", "not_found_reason", "logK", "reason"}
