"""The database as the package shows it, and the result objects: fields,
units, dictionaries, pandas and the documentation."""

import os
import shutil
import sys

import numpy as np
import pytest

import tavirkon
from conftest import SOURCE_DIR


def test_names_by_kind_and_membership(db):
    minerals, gases, aqueous = db.names("mineral"), db.names("gas"), db.names("aqueous")
    assert (len(minerals), len(gases), len(aqueous)) == (109, 29, 974)
    assert db.names() == minerals + gases + aqueous and len(db) == 1112
    assert "QUARTZ" in db and "quartz" not in db and "CO2,g" in gases
    assert db.kind("Na+") == "aqueous"


def test_info_gives_every_parameter_with_its_unit_and_citation(db):
    q = db.info("QUARTZ")
    assert (q["formula"], q["kind"], q["phase_transitions"]) == ("SiO2", "mineral", 1)
    assert q["parameters"]["V"] == 22.688 and q["units"]["V"] == "cm3/mol"
    assert q["parameters"]["Ttr_1"] == 848.0 and q["units"]["Ttr_1"] == "K"
    assert set(q["parameters"]) == set(q["units"])
    assert "a_2" in q["parameters"] and "a_3" not in q["parameters"]
    assert q["citations"] and q["citations"][0].startswith("HDNB78: Helgeson")
    na = db.info("Na+")
    assert na["parameters"]["charge"] == 1 and na["units"]["hkf_omega_x1em5"] == "1e5 cal/mol"
    assert "V" not in na["parameters"] and "Tmax" not in na["parameters"]


def test_a_database_file_by_path(tmp_path, db):
    copy = tmp_path / "my.dat"
    shutil.copy(os.path.join(SOURCE_DIR, "data", "kovadata.dat"), copy)
    mine = tavirkon.Database(copy)
    assert mine.path == str(copy) and mine.names() == db.names()
    assert mine.info("QUARTZ")["citations"] == ["HDNB78"]  # no references.md beside it: the keys alone


def test_the_bundled_dew_database_by_name(tmp_path, monkeypatch, db):
    dew = tavirkon.Database("dew")
    assert dew.path.endswith("dew.dat") and len(dew) == len(db) + 31
    assert "CaO,aq" in dew and "CaO,aq" not in db
    assert dew.info("HCl,aq")["parameters"]["Gf"] == -30410
    # A file named dew is ./dew.
    monkeypatch.chdir(tmp_path)
    shutil.copy(os.path.join(SOURCE_DIR, "data", "kovadata.dat"), tmp_path / "dew")
    assert len(tavirkon.Database("./dew")) == len(db) and len(tavirkon.Database("dew")) == len(dew)


def test_result_fields_units_and_dict(db):
    r = db.reaction("CALCITE + H+ = Ca+2 + HCO3-", T=[25, 600], P=500, units="J")
    assert r.fields == ("T", "P", "rho", "logK", "dG", "dH", "dS", "dV", "dCp")
    assert r.flags == ("rejected", "dG_only", "near_transition", "beyond_T_limit", "beyond_P_limit")
    assert r.units["dG"] == "J/mol" and r.units["logK"] == "" and r.units["T"] == "degC"
    d = r.to_dict()
    assert set(d) == set(r.fields) | set(r.flags) | {"reason"}
    assert d["logK"] is r.logK and r["dG"] is r.dG
    assert r.equation == "CALCITE + H+ = Ca+2 + HCO3-" and len(r) == 2
    assert "2 points" in repr(r) or "of 2 points" in repr(r)
    w = tavirkon.water(T=25, P=1)
    assert set(w.fields) >= {"density", "A", "G", "S", "U", "H", "Cv", "Cp", "alpha", "beta", "epsilon", "Z", "Y",
                             "Q", "dalpha_dT", "X"}
    assert w.flags == ("rejected", "in_critical_region")
    assert float(w.epsilon) == pytest.approx(78.3, abs=0.2) and float(w.density) == pytest.approx(0.99706, abs=1e-4)


def test_to_pandas_one_row_per_point(db):
    pandas = pytest.importorskip("pandas")
    r = db.reaction("QUARTZ = SiO2,aq", T=np.array([25, 100, 200])[:, None], P=[500, 1000])
    frame = r.to_pandas()
    assert isinstance(frame, pandas.DataFrame) and frame.shape[0] == 6
    assert frame["logK"].tolist() == r.logK.ravel().tolist()
    assert frame.attrs["units"]["dG"] == "cal/mol" and frame["rejected"].dtype == bool


def test_to_pandas_says_pandas_is_needed(db, monkeypatch):
    monkeypatch.setitem(sys.modules, "pandas", None)
    with pytest.raises(ImportError, match="to_pandas\\(\\) needs pandas"):
        db.reaction("QUARTZ = SiO2,aq", T=25, P=1).to_pandas()


def test_help_documents_the_arguments():
    doc = tavirkon.Database.reaction.__doc__
    for word in ('P="psat"', '"psat1"', "rho=", "units=", "check_balance", "threads=", "iapws95", "phase=",
                 "UnbalancedReactionError", "UnknownSpeciesError", "logK", "beyond_T_limit"):
        assert word in doc, word
    for word in ("epsilon", "dalpha_dT", "1/bar", "in_critical_region"):
        assert word in tavirkon.water.__doc__, word
    assert "K,MPa,J" in tavirkon.__doc__


def test_at_finds_the_point_of_a_value_or_says_it_is_not_there(db):
    r = db.reaction("QUARTZ = SiO2,aq", T=[[20, 30]], P=[[1], [500]])  # shape (2, 2)
    point = r.at(T=30, P=500)
    assert point["logK"] == r.logK[1, 1] and point["P"] == 500 and point["reason"] == ""
    s = db.reaction("QUARTZ = SiO2,aq", T=[25, 100], P="psat")
    assert s.at(P=s.P[1])["T"] == 100  # by a computed value where it was not given
    assert db.reaction("QUARTZ = SiO2,aq", T=[0.1 + 0.2], P=1).at(T=0.3)["T"] == 0.1 + 0.2
    # (lookup, exception, message)
    for call, error, message in [
        (lambda: r.at(T=25), KeyError, "no point of this result has T = 25; the nearest is T = 20"),
        (lambda: r.at(T=20), KeyError, "2 points of this result have T = 20: name more of the state"),
        (lambda: r.at(T=20, P=2), KeyError, "no point of this result has P = 2; the nearest is P = 1"),
        (lambda: r.at(logK=-4), TypeError, "at() takes T, P or rho, not 'logK'"),
        (lambda: r.at(), TypeError, "name the point"),
    ]:
        with pytest.raises(error) as caught:
            call()
        assert message in str(caught.value)
