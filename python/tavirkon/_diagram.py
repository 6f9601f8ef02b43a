"""The result of Database.diagram: fields, boundaries, limits and the grid of
a predominance or activity diagram, as attributes."""

import math
import numbers

import numpy as np


class Record:
    """A member of a diagram (a field, boundary, limit, candidate, axis):
    its values as attributes and by name."""

    def __init__(self, values):
        self.__dict__.update(values)

    def __getitem__(self, name):
        return self.__dict__[name]

    def keys(self):
        return self.__dict__.keys()

    def __repr__(self):
        shown = ", ".join(f"{k}={v!r}" for k, v in self.__dict__.items() if not isinstance(v, (list, np.ndarray)))
        return f"{type(self).__name__}({shown})"


def _plain(value):
    """value with numpy arrays as lists, tuples as lists and NaN as None."""
    if isinstance(value, np.ndarray):
        return _plain(value.tolist())
    if isinstance(value, Record):
        return {k: _plain(v) for k, v in value.__dict__.items()}
    if isinstance(value, dict):
        return {k: _plain(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [_plain(v) for v in value]
    if isinstance(value, float) and math.isnan(value):
        return None
    return value


class DiagramResult:
    """A predominance or activity diagram (from Database.diagram).

    kind            "exact" (every field a convex polygon, computed exactly)
                    or "raster" (a T or P axis: a grid of winners)
    x, y            the axes: variable, species, min, max, label, unit
    elements        the balanced elements
    state           T, P, rho of the diagram (NaN where an axis gives it) and
                    psat (on the saturation curve)
    models          the H2O equations: water, dielectric
    units, total_activity, activities (every basis species held fixed,
                    defaults included)
    fields          the species that win somewhere: species, kind, polygons
                    (a list of (n, 2) arrays of axis values; raster: none),
                    area (in axis units), label (x, y inside the field)
    boundaries      between two fields: left, right, reaction, logK, line
                    (a, b, c of a x + b y + c = 0; raster: zeros), equation
                    (as text), and
                    segments (an (n, 2, 2) array: segment, end, x and y)
    limits          lines that are not between fields: the stability limits
                    of H2O ("h2o_oxidation", "h2o_reduction") and saturations
    candidates      every species considered, with its formation reaction
                    and, where it has no field, why (note)
    unclaimed       where no candidate wins: area, polygons
    grid            raster diagrams: x, y (1-d arrays) and winner (an array
                    of shape (len(y), len(x)): the index in fields, -1
                    where none wins); None for an exact diagram
    """

    def __init__(self, values):
        values = dict(values)
        for key in ("x", "y", "state", "models", "units", "unclaimed"):
            values[key] = Record(values[key])
        for key in ("fields", "boundaries", "limits", "candidates"):
            values[key] = [Record(v) for v in values[key]]
        for line in values["boundaries"] + values["limits"]:
            line.line = Record(line.line)
        if values["grid"] is not None:
            values["grid"] = Record(values["grid"])
        self.__dict__.update(values)

    def field(self, species):
        """The field of a species, or KeyError naming the species that have one."""
        for f in self.fields:
            if f.species == species:
                return f
        raise KeyError(f"{species} has no field in the diagram; fields: {', '.join(f.species for f in self.fields)}")

    def winners(self):
        """Raster diagrams: the species name of every grid point (shape
        (len(y), len(x)), "" where none wins)."""
        if self.grid is None:
            raise ValueError("an exact diagram has no grid: its fields are polygons")
        names = np.array([f.species for f in self.fields] + [""], dtype=object)
        return names[np.where(self.grid.winner < 0, len(self.fields), self.grid.winner)]

    def to_dict(self):
        """Every member as plain lists, dicts, numbers and texts (NaN as
        None), laid out as the command line's JSON (the winners of the grid
        row by row in one list; no grid for an exact diagram)."""
        out = {k: _plain(v) for k, v in self.__dict__.items()}
        if self.grid is None:
            del out["grid"]
        else:
            out["grid"]["winner"] = self.grid.winner.ravel().tolist()
        return out

    def __repr__(self):
        return (f"<tavirkon.DiagramResult {self.kind} {self.x.label} vs {self.y.label}: "
                f"{', '.join(f.species for f in self.fields)}>")


def names_option(name, value):
    """A list of species names from a list or a text of names separated by blanks."""
    if value is None:
        return []
    if isinstance(value, str):
        return value.split()
    if isinstance(value, (bytes, bytearray)):
        raise TypeError(f"{name} must be texts (str), not bytes")
    out = list(value)
    for v in out:
        if not isinstance(v, str):
            raise TypeError(f"{name} must hold species names (str), not {type(v).__name__}")
    return out


def _number_text(value):
    return repr(float(value))


def axis_option(name, value):
    """An axis as the core reads it: "pH:0:14", or (variable, min, max)
    such as ("log a SiO2,aq", -6, -1)."""
    if isinstance(value, str):
        return value
    try:
        variable, low, high = value
    except (TypeError, ValueError):
        raise TypeError(f"{name} must be a text such as \"pH:0:14\" or a (variable, min, max) triple, "
                        f"not {value!r}") from None
    if not isinstance(variable, str):
        raise TypeError(f"the variable of {name} must be a text such as \"pH\", not {type(variable).__name__}")
    for v in (low, high):
        if isinstance(v, bool) or not isinstance(v, numbers.Real):
            raise TypeError(f"the range of {name} must be numbers, not {v!r}")
    return f"{variable}:{_number_text(low)}:{_number_text(high)}"


def activities_option(value):
    """{species: activity} as (name, activity) pairs."""
    if value is None:
        return []
    if not isinstance(value, dict):
        raise TypeError(f"activities must be a dict {{species: activity}}, not {type(value).__name__}")
    out = []
    for k, v in value.items():
        if not isinstance(k, str):
            raise TypeError(f"an activity is given for a species name (str), not {k!r}")
        if isinstance(v, bool) or not isinstance(v, numbers.Real):
            raise TypeError(f"the activity of {k} must be a number, not {v!r}")
        out.append((k, float(v)))
    return out
