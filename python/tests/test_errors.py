"""Every refusal of the package: its type and the message that names what
was wrong."""

import os
import re

import numpy as np
import pytest

import tavirkon
from conftest import SOURCE_DIR

CALCITE = "CALCITE + H+ = Ca+2 + HCO3-"
TP = dict(T=25, P=1)

# (call on the database, exception type, message pattern)
ERRORS = [
    (lambda db: db.reaction("quartz = SiO2,aq", **TP), tavirkon.UnknownSpeciesError,
     r"^quartz is not in the database; close names: QUARTZ"),
    (lambda db: db.species("Calcite", **TP), KeyError, r"Calcite is not in the database; close names: CALCITE"),
    (lambda db: db.info("NOSUCHTHING"), KeyError, r"NOSUCHTHING is not in the database"),
    (lambda db: db.reaction("QUARTZ = SiO2,aq + H2O", **TP), tavirkon.UnbalancedReactionError,
     r"does not balance \(products minus reactants\): H: \+2, O: \+1$"),
    (lambda db: db.reaction({"CALCITE": -1, "Ca+2": 1}, **TP), ValueError, r"C: -1, O: -3, charge: \+2"),
    (lambda db: db.reaction("CALCITE + H+ Ca+2 + HCO3-", **TP), ValueError, r"cannot read the reaction"),
    (lambda db: db.reaction("QUARTZ = SiO2,aq", T=25, P="1 bar"), ValueError, r"numbers, \"psat\" or \"psat1\""),
    (lambda db: db.reaction("QUARTZ = SiO2,aq", T="hot", P=1), ValueError, r"T must be numbers or \"psat\""),
    (lambda db: db.reaction(CALCITE, T=["a", "b"], P=1), TypeError, r"T must hold real numbers"),
    (lambda db: db.reaction(CALCITE, T=[1 + 2j], P=1), TypeError, r"T must hold real numbers, not complex"),
    (lambda db: db.reaction(CALCITE, T=25), TypeError, r"give pressures P=..."),
    (lambda db: db.reaction(CALCITE, P=1), TypeError, r"give the temperatures"),
    (lambda db: db.reaction(CALCITE, T=25, P=1, rho=1), TypeError, r"either P or rho"),
    (lambda db: db.reaction(CALCITE, T=[1, 2, 3], P=[1, 2]), ValueError,
     r"T of shape \(3,\) and P of shape \(2,\) do not broadcast"),
    (lambda db: db.reaction(CALCITE, **TP, units="K,psi"), ValueError, r"unknown unit \"psi\" in \"K,psi\""),
    (lambda db: db.reaction(CALCITE, **TP, units=["K"]), TypeError, r"units must be a text"),
    (lambda db: db.reaction(CALCITE, **TP, threads=0), ValueError, r"threads must be 1 or more"),
    (lambda db: db.reaction(CALCITE, **TP, threads=2.5), TypeError, r"threads must be a whole number"),
    (lambda db: db.reaction(CALCITE, **TP, water="steam"), ValueError, r"unknown H2O equation \"steam\""),
    (lambda db: db.reaction(CALCITE, **TP, dielectric="x"), ValueError, r"unknown dielectric equation \"x\""),
    (lambda db: db.reaction(CALCITE, **TP, phase="solid"), ValueError, r"phase must be one of"),
    (lambda db: db.reaction(42, **TP), TypeError, r"a reaction is an equation text"),
    (lambda db: db.reaction([("CALCITE", "one")], **TP), TypeError, r"the coefficient of CALCITE must be a number"),
    (lambda db: db.reaction({"CALCITE": 0, "Ca+2": 1}, **TP, check_balance=False), ValueError,
     r"the coefficient of CALCITE must be a nonzero number"),
    (lambda db: db.species(7, **TP), TypeError, r"a species name must be a text"),
    (lambda db: db.names("rock"), ValueError, r"kind must be one of 'mineral', 'gas', 'aqueous'"),
    (lambda db: 5 in db, TypeError, r"a species name must be a text"),
    (lambda db: tavirkon.water(T=300, P="psat", rho=0.5), TypeError, r"either P or rho"),
    (lambda db: tavirkon.Database("/no/such/file.dat"), FileNotFoundError, r"no database file '/no/such/file.dat'"),
    (lambda db: db.reaction(CALCITE, **TP).no_such_field, AttributeError, r"has no field 'no_such_field'"),
    (lambda db: db.reaction(b"QUARTZ = SiO2,aq", **TP), TypeError, r"must be a text \(str\), not bytes"),
    (lambda db: db.reaction({b"QUARTZ": -1, "SiO2,aq": 1}, **TP), TypeError, r"name must be a text \(str\), not bytes"),
    (lambda db: db.reaction([7], **TP), TypeError, r"a reaction term is a \(name, coefficient\) pair, not 7"),
    (lambda db: db.species(b"QUARTZ", **TP), TypeError, r"name must be a text \(str\), not bytes"),
    (lambda db: db.info(b"QUARTZ"), TypeError, r"name must be a text \(str\), not bytes"),
    (lambda db: db.names(b"gas"), TypeError, r"kind must be a text \(str\), not bytes"),
    (lambda db: db.reaction(CALCITE, **TP, units=b"K"), TypeError, r"units must be a text \(str\), not bytes"),
    # The compiled core's own check that the two state arrays go together.
    (lambda db: tavirkon._tavirkon.compute_reaction(db._db, CALCITE, True, "T,P", np.array([25.0, 50.0]),
                                                    np.array([1.0]), "liquid", "C,bar,cal", 0, "hgk",
                                                    "johnson-norton"),
     ValueError, r"the state arrays must have one value per point"),
    (lambda db: tavirkon._tavirkon.compute_water("psat(T)", np.array([25.0]), np.array([1.0]), "liquid",
                                                 "C,bar,cal", 0, "hgk", "johnson-norton"),
     ValueError, r"the state arrays must have one value per point"),
    (lambda db: db.find_logK(CALCITE, -2.9, P=500, T=300), TypeError, r"give the isobars P=... with"),
    (lambda db: db.find_logK(CALCITE, -2.9, P=500, P_range=(1, 2)), TypeError, r"give the isobars P=... with"),
    (lambda db: db.find_logK(CALCITE, "-2.9", P=500, T_range=(100, 350)), TypeError, r"logK must be a real number"),
    (lambda db: db.find_logK(CALCITE, -2.9, P=500, T_range=350), TypeError, r"T_range must be a pair"),
    (lambda db: db.find_logK(CALCITE, -2.9, P=500, T_range=(350, 100)), ValueError,
     r"the search range 350 to 100 does not run from a lower to a higher value"),
    (lambda db: db.find_logK(CALCITE, -2.9, P=[500, 0], T_range=(100, 350)), ValueError,
     r"an isobar 0 bar is not above zero"),
    (lambda db: db.find_logK(b"QUARTZ = SiO2,aq", -2.9, P=500, T_range=(100, 350)), TypeError, r"not bytes"),
    (lambda db: db.find_logK(CALCITE, -2.9, P=500, T_range=(100, 350), units="K,psi"), ValueError,
     r"unknown unit \"psi\""),
]


@pytest.mark.parametrize("call,error,message", ERRORS, ids=[e[2][:40] for e in ERRORS])
def test_refusal(db, call, error, message):
    with pytest.raises(error) as caught:
        call(db)
    assert re.search(message, str(caught.value)), str(caught.value)


def test_unknown_species_carries_the_name_and_suggestions(db):
    with pytest.raises(tavirkon.UnknownSpeciesError) as caught:
        db.species("quartz", **TP)
    assert caught.value.name == "quartz" and caught.value.suggestions[0] == "QUARTZ"
    assert isinstance(caught.value, KeyError)


def test_unbalanced_reaction_carries_the_imbalance_and_can_be_computed_anyway(db):
    with pytest.raises(tavirkon.UnbalancedReactionError) as caught:
        db.reaction("QUARTZ = SiO2,aq + H2O", **TP)
    assert caught.value.imbalance == "H: +2, O: +1" and isinstance(caught.value, ValueError)
    r = db.reaction("QUARTZ = SiO2,aq + H2O", **TP, check_balance=False)
    assert r.imbalance == "H: +2, O: +1" and np.isfinite(r.logK)


def test_a_database_file_that_is_not_one_is_refused(tmp_path):
    bad = tmp_path / "bad.dat"
    bad.write_text("not a database\n")
    with pytest.raises(ValueError):
        tavirkon.Database(bad)


def test_a_file_that_cannot_be_read_is_an_os_error(tmp_path):
    with pytest.raises(IsADirectoryError):
        tavirkon.Database(tmp_path)
    with pytest.raises(OSError, match="not a regular file: /dev/null"):
        tavirkon.Database("/dev/null")


def test_a_stop_of_the_core_is_a_value_error_with_its_message(tmp_path, db):
    # One stray line shifts every record after it: the database is refused
    # as it is opened, at the first record that cannot be read.
    lines = open(os.path.join(SOURCE_DIR, "data", "kovadata.dat")).read().splitlines(keepends=True)
    stray = tmp_path / "stray.dat"
    stray.write_text("".join(lines[:299] + ["stray\n"] + lines[299:]))
    with pytest.raises(ValueError, match=r"error in thermodynamic database .*stray.dat, record \d+") as caught:
        tavirkon.Database(stray)
    assert "unknown exception" not in str(caught.value)


# Every kind of error of the compiled core, and the Python exception it becomes.
KINDS = [
    ("refused", ValueError),
    ("usage", ValueError),
    ("unknown species", tavirkon.UnknownSpeciesError),
    ("unbalanced reaction", tavirkon.UnbalancedReactionError),
    ("file", OSError),
    ("stopped", ValueError),
    ("cancelled", KeyboardInterrupt),
    ("too large", MemoryError),
    ("internal", RuntimeError),
]


@pytest.mark.parametrize("kind,error", KINDS, ids=[k for k, _ in KINDS])
def test_each_kind_of_error_of_the_core_has_its_exception(kind, error):
    with pytest.raises(BaseException) as caught:
        tavirkon._tavirkon._raise_error(kind, f"a {kind} error")
    assert type(caught.value) is error, type(caught.value)
    assert str(caught.value) == f"a {kind} error"


def test_an_unknown_kind_is_a_fault_of_the_core():
    with pytest.raises(RuntimeError, match='no kind of error "mystery"'):
        tavirkon._tavirkon._raise_error("mystery", "?")
