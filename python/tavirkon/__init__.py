"""TAVIRKON: standard molal thermodynamic properties of reactions, species
and H2O at high temperature and pressure, computed by the program's C++
equations (Haar-Gallagher-Kell or IAPWS-95 H2O, the revised HKF equations
for aqueous species, Maier-Kelly heat capacities for minerals and gases).

    >>> import tavirkon
    >>> db = tavirkon.Database()
    >>> r = db.reaction("QUARTZ = SiO2,aq", T=[25, 100, 200], P="psat")
    >>> r.logK                      # numpy array, one value per temperature

Contents: Database (species, reactions, diagrams), water (H2O properties),
UnknownSpeciesError (a KeyError), UnbalancedReactionError (a ValueError),
and the submodule tavirkon.plot (log K plots and diagrams with matplotlib).

Units: the keyword units="..." takes a comma-separated list of C or K
(temperature), bar or MPa (pressure), cal or J (energy), in any order and
any case, e.g. "K,MPa,J" or "J"; units not named stay degC, bar and cal.
Inputs and outputs are both in these units. Volumes are always cm3/mol and
densities g/cm3; quantities per pressure (beta, Q) follow the pressure unit.
"""

import numbers
import os

import numpy as np

from . import _build, _tavirkon
from ._diagram import DiagramResult
from ._diagram import activities_option as _activities_option
from ._diagram import axis_option as _axis_option
from ._diagram import names_option as _names_option
from ._results import LogKSearchResult, ReactionResult, Result, SpeciesResult, WaterResult, unit_names
from ._states import States as _States
from ._states import _number_array
from ._states import options as _options
from ._states import states as _states
from ._states import text_option as _text_option

UnknownSpeciesError = _tavirkon.UnknownSpeciesError
UnbalancedReactionError = _tavirkon.UnbalancedReactionError
UnknownSpeciesError.__module__ = UnbalancedReactionError.__module__ = __name__

__version__ = _build.VERSION
__all__ = ["Database", "water", "UnknownSpeciesError", "UnbalancedReactionError", "Result", "ReactionResult",
           "LogKSearchResult", "SpeciesResult", "WaterResult", "DiagramResult", "unit_names", "plot"]

_KINDS = ("mineral", "gas", "aqueous")

_STATE_DOC = """
    States (the arrays broadcast together like numpy arrays; the result has
    their shape, a scalar gives shape ()):
      T=..., P=...        temperature and pressure
      T=..., P="psat"     on the liquid-vapour saturation curve at each T
                          (the liquid side unless phase="vapour")
      T=..., P="psat1"    the greater of the saturation pressure and
                          1.01322 bar at each T, as speciation databases
                          take it below 100 degC
      T=..., rho=...      temperature and the density of H2O (g/cm3)
      T="psat", P=...     on the saturation curve at each pressure
    Other keywords:
      units="C,bar,cal"   units of inputs and outputs: any of C|K, bar|MPa,
                          cal|J, comma-separated, in any order
      threads=None        threads to compute on (None: one per core); the
                          numbers are the same for any count
      water="hgk"         H2O equation of state: "hgk" (Haar-Gallagher-Kell),
                          "iapws95", or "dew" (the Deep Earth Water model,
                          100-1200 degC and 1-60 kbar)
      dielectric=None     dielectric equation of H2O: "johnson-norton" (the
                          default with hgk and iapws95), "iapws97" or
                          "sverjensky2014" (the default with dew)
      dew_numerics=None   with water="dew": "sound" (the default) or
                          "spreadsheet" (the published DEW spreadsheet's
                          numerics, which reproduce published DEW tables)
      phase="liquid"      on the saturation curve: "liquid" or "vapour"
"""


def _bundled_path(file="kovadata.dat"):
    data_dir = _build.DATA_DIR
    if data_dir is not None:
        path = os.path.join(data_dir, file)
        if os.path.isfile(path):
            return path
    return None


def _name(value, what="name"):
    if not isinstance(value, str):
        raise TypeError(f"a species {what} must be a text (str), not {type(value).__name__}")
    return value


def _reaction_given(equation_or_terms):
    """An equation text, or terms as {name: coefficient} or (name,
    coefficient) pairs, as the core takes them."""
    if isinstance(equation_or_terms, str):
        return equation_or_terms
    if isinstance(equation_or_terms, (bytes, bytearray, memoryview)):
        # Iterated, bytes would be read as a list of small integers.
        raise TypeError("a reaction equation must be a text (str), not "
                        f"{type(equation_or_terms).__name__}: decode it first")
    items = equation_or_terms.items() if isinstance(equation_or_terms, dict) else equation_or_terms
    try:
        pairs = list(items)
    except TypeError:
        raise TypeError("a reaction is an equation text (str) such as \"CALCITE + H+ = Ca+2 + HCO3-\" or terms "
                        f"{{name: coefficient}}, not {type(equation_or_terms).__name__}") from None
    terms = []
    for pair in pairs:
        if isinstance(pair, (str, bytes)) or not hasattr(pair, "__len__") or len(pair) != 2:
            raise TypeError(f"a reaction term is a (name, coefficient) pair, not {pair!r}")
        name, coefficient = pair
        _name(name)
        if isinstance(coefficient, bool) or not isinstance(coefficient, (int, float)) and not hasattr(
                coefficient, "__float__"):
            raise TypeError(f"the coefficient of {name} must be a number, not {type(coefficient).__name__}")
        terms.append((name, float(coefficient)))
    return terms


class Database:
    """A thermodynamic database: the bundled one (path=None), "dew" (the
    bundled database of the Deep Earth Water species: the default species
    with the DEW rows laid over them; a file named dew is reached as
    "./dew"), or a database file of the program's layout.

        db = tavirkon.Database()
        "QUARTZ" in db                      # True
        db.names("gas")                     # the gases, in database order
        db.info("QUARTZ")["parameters"]     # every parameter, with db.info(...)["units"]
        db.reaction("CALCITE + H+ = Ca+2 + HCO3-", T=[25, 100], P=1000).logK
        db.species("Na+", T=300, P="psat").G
        db.find_logK("QUARTZ = SiO2,aq", -2.9, P=[500, 1000], T_range=(100, 350)).T

    Names are compared exactly (case included); a name that is not there
    raises UnknownSpeciesError (a KeyError) with close names as suggestions.
    """

    def __init__(self, path=None):
        if path is None:
            bundled = _bundled_path()
            self._db = _tavirkon.Database(bundled) if bundled else _tavirkon.Database()
        else:
            path = os.fspath(path)
            if isinstance(path, bytes):
                path = os.fsdecode(path)
            bundled = _tavirkon.bundled_database_path(path)
            if bundled is not None:
                path = _bundled_path(os.path.basename(bundled)) or bundled
            if not os.path.exists(path):
                raise FileNotFoundError(f"no database file {path!r}")
            # A directory or a file that cannot be read: an OSError of its kind.
            self._db = _tavirkon.Database(path)

    @property
    def path(self):
        """The path of the database file."""
        return self._db.path

    def __len__(self):
        return len(self._db)

    def __contains__(self, name):
        return self._db.contains(_name(name))

    def __repr__(self):
        return f"<tavirkon.Database {self.path!r}: {len(self)} species>"

    def names(self, kind=None):
        """The species names in database order: all of them, or those of one
        kind ("mineral", "gas" or "aqueous")."""
        if kind is not None:
            _text_option("kind", kind, _KINDS)
        return self._db.names(kind)

    def kind(self, name):
        """The kind of a species: "mineral", "gas" or "aqueous"."""
        return self._db.kind(_name(name))

    def close_names(self, name, max_count=5):
        """Up to max_count names close to name (case-insensitive matches
        first, then small edit distances)."""
        return self._db.close_names(_name(name), max_count)

    def info(self, name):
        """Everything the database holds about a species, as a dict:
        name, formula, kind, phase_transitions (minerals), parameters
        ({column: value} as the database holds them, e.g. Gf, Hf, S, V,
        a_1, b_x1e3_1, c_x1em5_1, ..., Ttr_1, Htr_1, ..., Tmax for minerals
        and gases; Gf, Hf, S, hkf_a1_x10, ..., hkf_omega_x1em5, charge for
        aqueous species; a column named ..._x1e3 holds the value times 10^3),
        units ({column: unit of the value as held}), citations (the full
        reference of each citation key, "KEY: reference") and notes."""
        return self._db.info(_name(name))

    def reaction(self, equation_or_terms, T=None, P=None, rho=None, *, units="C,bar,cal", check_balance=True,
                 threads=None, water="hgk", dielectric=None, dew_numerics=None, phase="liquid"):
        given = _reaction_given(equation_or_terms)
        s = _states(T, P, rho)
        o = _options(phase, units, threads, water, dielectric, dew_numerics)
        columns = _tavirkon.compute_reaction(self._db, given, bool(check_balance), s.kind, s.a, s.b, **o)
        return ReactionResult(columns, s, units, water, o["dielectric"], dew_numerics)

    reaction.__doc__ = """log K, dG, dH, dS, dV and dCp of a reaction at every state point.

    equation_or_terms: an equation such as "CALCITE + H+ = Ca+2 + HCO3-" or
      "2 Fe+2 + 0.5 O2,g + 2 H+ = 2 Fe+3 + H2O" (coefficient, blank, name;
      terms joined by " + ", sides by " = "; fractions such as 1/2 allowed),
      or terms {name: coefficient} / [(name, coefficient), ...] with
      reactants negative. "H2O" is H2O from the H2O equations.
    check_balance=True: refuse a reaction whose elements or charge do not
      balance (UnbalancedReactionError, a ValueError, spells out the
      imbalance as products minus reactants, e.g. "O: -1, charge: +2");
      False computes it anyway.
""" + _STATE_DOC + """
    Returns a ReactionResult: numpy arrays logK, dG, dH (energy/mol), dS,
    dCp (energy/(mol K)), dV (cm3/mol), the computed state T, P, rho, the
    flags rejected (with the text in reason), dG_only, near_transition,
    beyond_T_limit, beyond_P_limit; .units, .to_dict(), .to_pandas().
    A rejected point is NaN in every property, never a number.

    Raises UnknownSpeciesError (KeyError) for a name not in the database,
    UnbalancedReactionError (ValueError), ValueError for a malformed
    equation (with the position of the fault) or an unknown unit or
    option, TypeError for arguments of the wrong type.

        db.reaction("QUARTZ = SiO2,aq", T=[25, 100, 200], P="psat").logK
        db.reaction("CALCITE + H+ = Ca+2 + HCO3-", T=np.arange(0, 501, 50)[:, None],
                    P=[500, 1000, 2000], units="K,MPa,J")   # shape (11, 3)
    """

    def species(self, name, T=None, P=None, rho=None, *, units="C,bar,cal", threads=None, water="hgk",
                dielectric=None, dew_numerics=None, phase="liquid"):
        s = _states(T, P, rho)
        o = _options(phase, units, threads, water, dielectric, dew_numerics)
        columns = _tavirkon.compute_species(self._db, _name(name), s.kind, s.a, s.b, **o)
        return SpeciesResult(columns, s, units, water, o["dielectric"], name, dew_numerics)

    species.__doc__ = """The apparent standard molal properties of one species at every state
    point: G, H (energy/mol, apparent from the elements), S, Cp
    (energy/(mol K)), V (cm3/mol). name is a species of the database or
    "H2O" (the H2O equations' own values).
""" + _STATE_DOC + """
    Returns a SpeciesResult with the same state fields and flags as
    reaction(). Raises UnknownSpeciesError (KeyError) for a name not in
    the database.

        db.species("Na+", T=[25, 300], P="psat").G
    """


    def find_logK(self, equation_or_terms, logK, *, T=None, P=None, T_range=None, P_range=None, units="C,bar,cal",
                  check_balance=True, threads=None, water="hgk", dielectric=None, dew_numerics=None):
        given = _reaction_given(equation_or_terms)
        logK = _real("logK", logK)
        if (P is None) == (T is None) or (T_range is None) == (P_range is None) or (
                P is not None and T_range is None) or (T is not None and P_range is None):
            raise TypeError("give the isobars P=... with the temperature range T_range=(min, max), or the "
                            "isotherms T=... with the pressure range P_range=(min, max)")
        searched, name, values, bounds = ("T", "P", P, T_range) if T is None else ("P", "T", T, P_range)
        x = _number_array(name, values)
        low, high = _pair(f"{searched}_range", bounds)
        o = _options("liquid", units, threads, water, dielectric, dew_numerics)
        del o["phase"]
        columns = _tavirkon.find_logK(self._db, given, bool(check_balance), logK, searched,
                                      np.ascontiguousarray(x).ravel(), low, high, **o)
        s = _States(f"{searched}(logK) on {'isobars' if searched == 'T' else 'isotherms'}", x.shape, x.ravel(),
                    np.empty(0), {name: x})
        return LogKSearchResult(columns, s, units, water, o["dielectric"], logK, searched, (low, high), dew_numerics)

    find_logK.__doc__ = """The temperature on each isobar, or the pressure on each isotherm, at
    which log K of a reaction takes the value logK, with the reaction's
    properties there (the console dialogue's univariant-curve search).

    equation_or_terms, check_balance: as for reaction().
    P=..., T_range=(min, max): search T along each isobar P (any shape)
      between min and max.
    T=..., P_range=(min, max): search P along each isotherm T.
    units, threads, water, dielectric, dew_numerics: as for reaction().

    The search is the dialogue's: a golden-section search on |log K - logK|
    between the two bounds (never evaluated themselves), to within
    (|logK| + 1)/1e6, giving up after 51 contractions of the bracket. It
    assumes one crossing inside the range.

    Returns a LogKSearchResult of the shape of the isopleths: the fields of
    reaction() at the point found (T, P, rho, logK, dG, ...; NaN where
    nothing was found), the flag found, and not_found_reason ("" where
    found; else why: log K does not reach the value inside the range, or
    the search reached a state beyond the limits of the H2O equations).
    Raises ValueError for bounds not in increasing order, a state below
    absolute zero or at a pressure not above zero, and the errors of
    reaction().

        r = db.find_logK("QUARTZ = SiO2,aq", -2.9, P=[500, 1000, 1500], T_range=(100, 350))
        r.T, r.found        # [113.75..., 105.06..., nan], [True, True, False]
    """

    def diagram(self, element=None, *, x, y, T=25, P=1, activities=None, total_activity=1e-6, species=None,
                minerals=None, aqueous=None, gases=None, resolution=200, basis=None, units="C,bar,cal", threads=None,
                water="hgk", dielectric=None, dew_numerics=None):
        elements = _names_option("element", element)
        if isinstance(P, str):
            if P != "psat":
                raise ValueError(f"P must be a number or \"psat\", not {P!r}")
            P = None
        else:
            P = _real("P", P)
        if isinstance(resolution, bool) or not isinstance(resolution, numbers.Integral):
            raise TypeError(f"resolution must be a whole number, not {type(resolution).__name__}")
        if basis is None:
            basis = _bundled_path("basis.dat")
        else:
            basis = os.fsdecode(os.fspath(basis))
            if not os.path.exists(basis):
                raise FileNotFoundError(f"no basis file {basis!r}")
        o = _options("liquid", units, threads, water, dielectric, dew_numerics)
        del o["phase"]
        values = _tavirkon.compute_diagram(
            self._db, elements, _axis_option("x", x), _axis_option("y", y), _real("T", T), P,
            _activities_option(activities), _real("total_activity", total_activity), _names_option("species", species),
            _names_option("minerals", minerals), _names_option("aqueous", aqueous), _names_option("gases", gases),
            int(resolution), basis, **o)
        return DiagramResult(values)

    diagram.__doc__ = """A predominance or activity diagram: which candidate species is stable
    where over two axes, by the maximum-affinity method (the command line's
    tavirkon diagram, with the same numbers).

    element: the element to balance on ("Fe"), a list of them, or None for
      the elements of the candidates that no axis or fixed species carries.
    x, y: the axes, as texts "VARIABLE:MIN:MAX" or (VARIABLE, MIN, MAX):
      pH, Eh (V), pe, log fO2, "log a SiO2,aq", "log a K+/H+" (an activity
      ratio a(X)/a(H+)^z), "log f CO2,g", T, P.
    T, P: the state where no axis gives it (P="psat": the liquid side of
      the saturation curve), in the units of units=.
    activities: {basis species: activity} held fixed (others: 1e-3; H2O 1,
      pH 7, pe 0); total_activity: of each aqueous candidate (1e-6).
    species, minerals, aqueous, gases: the candidates, as lists or texts of
      names separated by blanks (default: every species of the database
      holding the balanced elements).
    resolution: grid points on each axis when an axis is T or P (200).
    basis: a basis file (default: the bundled data/basis.dat).
    units, threads, water, dielectric: as for reaction().

    Returns a DiagramResult (help(tavirkon.DiagramResult)): kind, fields
    (species, polygons, area, label), boundaries (reaction, logK, line,
    equation, segments), limits (the stability of H2O), candidates, and
    the grid of a raster diagram; tavirkon.plot.diagram(d) draws it.
    Raises ValueError for a request that cannot be drawn (no species holds
    the element, an axis not in the basis, an empty or reversed range, a
    total activity not above zero), UnknownSpeciesError for a candidate
    not in the database, OSError for a basis file that cannot be read.

        d = db.diagram("Fe", x="pH:0:14", y="Eh:-1:1.2", T=25, P=1)
        [f.species for f in d.fields], d.field("Fe+3").area
    """


def _real(name, value):
    if isinstance(value, (bool, str, bytes)) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} must be a real number, not {type(value).__name__}")
    return float(value)


def _pair(name, value):
    try:
        low, high = value
    except (TypeError, ValueError):
        raise TypeError(f"{name} must be a pair (min, max) of numbers, not {value!r}") from None
    return _real(f"{name}[0]", low), _real(f"{name}[1]", high)


def water(T=None, P=None, rho=None, *, units="C,bar,cal", threads=None, water="hgk", dielectric=None,
          dew_numerics=None, phase="liquid"):
    s = _states(T, P, rho)
    o = _options(phase, units, threads, water, dielectric, dew_numerics)
    columns = _tavirkon.compute_water(s.kind, s.a, s.b, **o)
    return WaterResult(columns, s, units, water, o["dielectric"], dew_numerics)


water.__doc__ = """Every property of H2O at every state point.
""" + _STATE_DOC + """
    Returns a WaterResult with, by name (units for units="C,bar,cal"):
      T (degC), P (bar), rho = density (g/cm3)
      A, G, U, H   Helmholtz and Gibbs energy, internal energy, enthalpy
                   (cal/mol, the program's standard-state convention)
      S, Cv, Cp    entropy and isochoric and isobaric heat capacity
                   (cal/(mol K))
      alpha        isobaric expansivity (1/K)
      beta         isothermal compressibility (1/bar)
      epsilon      dielectric constant
      Z, Y, Q, X   Born functions: Z = -1/epsilon, Y (1/K), Q (1/bar), X (1/K2)
      dalpha_dT    temperature derivative of alpha (1/K2)
    and the flags rejected (with reason) and in_critical_region. Energies
    follow the energy unit, beta and Q the pressure unit.

        tavirkon.water(T=[25, 300], P=1000).epsilon
        tavirkon.water(T=300, P="psat", phase="vapour").density
    """


def __getattr__(name):
    # tavirkon.plot is imported on first use: it is also run as a program
    # (python3 -m tavirkon.plot), and it needs matplotlib only when it draws.
    if name == "plot":
        import importlib
        return importlib.import_module(".plot", __name__)
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
