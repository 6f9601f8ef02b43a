"""Reading the state arguments (T, P, rho, phase, units, threads) of a
computation into the flat arrays the compiled core takes."""

import numbers
import operator

import numpy as np

from . import _tavirkon

_SATURATION = {"psat": "psat(T)", "psat1": "psat1(T)"}


def _number_array(name, value):
    """value as a float64 array, or TypeError naming the argument."""
    if isinstance(value, (str, bytes)):
        raise TypeError(f"{name} must be a number or an array of numbers, not the text {value!r}")
    try:
        array = np.asarray(value)
    except (TypeError, ValueError) as e:
        raise TypeError(f"{name} must be a number or an array of numbers ({e})") from None
    if array.dtype == object:
        try:
            array = array.astype(float)
        except (TypeError, ValueError):
            raise TypeError(f"{name} must be a number or an array of numbers, not {type(value).__name__} "
                            f"holding {array.dtype} values") from None
    if array.dtype.kind not in "iuf":
        raise TypeError(f"{name} must hold real numbers, not {array.dtype} values")
    return array.astype(np.float64, copy=False)


class States:
    """The points of a computation: how they are given (``kind``), their
    shape, and the two flat input arrays the core reads."""

    def __init__(self, kind, shape, a, b, requested):
        self.kind = kind            # "T,P", "T,rho", "psat(T)", "psat1(T)" or "psat(P)"
        self.shape = shape
        self.a = a
        self.b = b
        self.requested = requested  # the inputs broadcast to shape, in the caller's units


def states(T=None, P=None, rho=None):
    """The points of T with P, T with rho, T with P="psat"/"psat1", or
    T="psat" with P (the saturation curve by pressure)."""
    if T is None:
        raise TypeError("give the temperatures: T=... (or T=\"psat\" with pressures P=...)")
    if P is None and rho is None:
        raise TypeError("give pressures P=..., P=\"psat\", P=\"psat1\" or densities rho=... with T")
    if P is not None and rho is not None:
        raise TypeError("give either P or rho, not both")
    if isinstance(T, str):
        if T != "psat":
            raise ValueError(f"T must be numbers or \"psat\", not {T!r}")
        if rho is not None or isinstance(P, str):
            raise TypeError("T=\"psat\" takes the saturation pressures P=... (numbers)")
        p = _number_array("P", P)
        return States("psat(P)", p.shape, p.ravel(), np.empty(0), {"P": p})
    t = _number_array("T", T)
    if isinstance(P, str):
        if P not in _SATURATION:
            raise ValueError(f"P must be numbers, \"psat\" or \"psat1\", not {P!r}")
        return States(_SATURATION[P], t.shape, t.ravel(), np.empty(0), {"T": t})
    name, other = ("P", P) if P is not None else ("rho", rho)
    o = _number_array(name, other)
    try:
        t, o = np.broadcast_arrays(t, o)
    except ValueError:
        raise ValueError(f"T of shape {t.shape} and {name} of shape {o.shape} do not broadcast "
                         "to one shape") from None
    kind = "T,P" if name == "P" else "T,rho"
    return States(kind, t.shape, np.ascontiguousarray(t).ravel(), np.ascontiguousarray(o).ravel(),
                  {"T": t, name: o})


def threads_count(threads):
    """threads as the core takes it: 0 for one per core."""
    if threads is None:
        return 0
    if isinstance(threads, bool) or not isinstance(threads, numbers.Integral):
        raise TypeError(f"threads must be a whole number or None, not {type(threads).__name__}")
    n = operator.index(threads)
    if n < 1:
        raise ValueError(f"threads must be 1 or more (or None for one per core), not {n}")
    return n


def text_option(name, value, choices=None):
    if not isinstance(value, str):
        raise TypeError(f"{name} must be a text (str), not {type(value).__name__}")
    if choices is not None and value not in choices:
        raise ValueError(f"{name} must be one of {', '.join(repr(c) for c in choices)}, not {value!r}")
    return value


def dielectric_of(water, dielectric):
    """The dielectric equation chosen, or the one that goes with the H2O
    equation: sverjensky2014 with dew, johnson-norton with the others."""
    if dielectric is None:
        return "sverjensky2014" if water == "dew" else "johnson-norton"
    return dielectric


def options(phase, units, threads, water, dielectric, dew_numerics=None):
    """The keyword arguments of the core shared by every computation."""
    text_option("phase", phase, ("liquid", "vapour", "vapor"))
    text_option("units", units)
    text_option("water", water)
    dielectric = text_option("dielectric", dielectric_of(water, dielectric))
    if dew_numerics is not None:
        text_option("dew_numerics", dew_numerics, ("sound", "spreadsheet"))
        if water != "dew":
            raise ValueError(f"dew_numerics goes with water=\"dew\", not water={water!r}")
    _tavirkon.units(units)  # refuses an unknown unit before anything is computed
    return {"phase": phase, "units": units, "threads": threads_count(threads), "water": water,
            "dielectric": dielectric, "dew_numerics": dew_numerics or ""}
