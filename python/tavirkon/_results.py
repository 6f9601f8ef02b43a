"""Result objects: the arrays the compiled core computed, shaped like the
broadcast inputs, with their units and flags."""

import numpy as np

from . import _tavirkon

_REASONS = np.array(_tavirkon.rejection_reasons())
_CAUTIONS = ("dG_only", "near_transition", "beyond_T_limit", "beyond_P_limit")
# Set only under the DEW model; its results alone carry them.
_DEW_CAUTIONS = ("mineral_volume_constant", "h2o_extrapolated")


def unit_names(units):
    """The unit texts of a units argument such as "K,MPa,J"."""
    u = _tavirkon.units(units)
    e = u["energy"]
    return {"T": u["temperature"], "P": u["pressure"], "rho": "g/cm3", "energy": f"{e}/mol",
            "entropy": f"{e}/(mol K)", "volume": "cm3/mol", "per_kelvin": "1/K", "per_kelvin2": "1/K2",
            "per_pressure": f"1/{u['pressure']}", "none": ""}


class Result:
    """Values at every point of a computation.

    Every field is a numpy array of the shape of the broadcast inputs
    (``shape``); read it as an attribute (``r.logK``) or by name
    (``r["logK"]``). ``fields`` lists the numeric fields, ``flags`` the
    boolean ones, and ``units`` gives the unit of each numeric field.

    A point the equations reject has NaN in every property, ``rejected``
    set and its ``reason`` text; T, P and rho keep what is known of the
    state. Cautions (``dG_only``: only log K and dG have numbers, for
    charged species at low density; ``near_transition``: a mineral within
    25 K of a phase transition, no dCp; ``beyond_T_limit``,
    ``beyond_P_limit``: beyond the heat-capacity limits of a mineral or
    gas) leave the numbers in place. Under water="dew" two more:
    ``mineral_volume_constant`` (minerals above 5 kbar, whose volumes are
    held constant) and ``h2o_extrapolated`` (above 1000 degC, beyond the
    1-kbar fit of the Gibbs energy of H2O). ``flagged`` is set where the
    point is rejected or has any caution.
    """

    kind = "result"
    _flags = ("rejected",) + _CAUTIONS
    _dew_flags = _DEW_CAUTIONS

    def __init__(self, columns, states, units, properties, water, dielectric, label, dew_numerics=None):
        shape = states.shape
        self.shape = shape
        self.state = states.kind
        self.requested = states.requested
        self.water_model = {"water": water, "dielectric": dielectric}
        if water == "dew":
            self.water_model["dew_numerics"] = dew_numerics or "sound"
            self._flags = self._flags + self._dew_flags
        self.label = label
        self._data = {}
        self.units = {}
        names = unit_names(units)
        for name, unit_kind in (("T", "T"), ("P", "P"), ("rho", "rho")) + tuple(properties):
            self._data[name] = columns[name].reshape(shape)
            self.units[name] = names[unit_kind]
        code = columns["rejection"]
        self._rejection = code.reshape(shape)
        self._data["rejected"] = (code != 0).reshape(shape)
        for flag in self._flags[1:]:
            self._data[flag] = columns[flag].reshape(shape)
        self.fields = tuple(self.units)
        self.flags = self._flags

    @property
    def reason(self):
        """Why each point was rejected ("" where it was not)."""
        # Made on first use: a long array of texts costs more than the
        # computation of its points.
        if "reason" not in self._data:
            self._data["reason"] = _REASONS[self._rejection]
        return self._data["reason"]

    def __getattr__(self, name):
        data = self.__dict__.get("_data")
        if data is not None and name in data:
            return data[name]
        raise AttributeError(f"{type(self).__name__} has no field {name!r}")

    def __getitem__(self, name):
        if name == "reason":
            return self.reason
        try:
            return self._data[name]
        except KeyError:
            raise KeyError(f"{name!r} is not a field of this result (fields: {', '.join(self._data)}, "
                           "reason)") from None

    def __dir__(self):
        return sorted(set(super().__dir__()) | set(self._data))

    @property
    def size(self):
        return int(np.prod(self.shape, dtype=np.int64))

    @property
    def flagged(self):
        """True where a point is rejected or has a caution."""
        out = self._data["rejected"].copy()
        for flag in self._flags[1:]:
            out |= self._data[flag]
        return out

    def to_dict(self):
        """Every field and flag by name (arrays of the result's shape), and
        ``reason``. The arrays are the result's own, not copies."""
        self.reason  # noqa: B018 (made on first use)
        return dict(self._data)

    def to_pandas(self):
        """A pandas DataFrame with one row per point (the points in C order of
        the result's shape) and one column per field, flag and ``reason``.
        The units are in ``DataFrame.attrs["units"]``. Needs pandas."""
        try:
            import pandas
        except ImportError:
            raise ImportError("to_pandas() needs pandas, which is not importable here "
                              "(Debian: python3-pandas; pip: pandas)") from None
        frame = pandas.DataFrame({name: np.ravel(value) for name, value in self.to_dict().items()})
        frame.attrs["units"] = dict(self.units)
        frame.attrs["label"] = self.label
        return frame

    def at(self, **state):
        """Every field, flag and ``reason`` at the one point whose state has
        the given values, as a dict of scalars: ``r.at(T=25)["logK"]``,
        ``r.at(T=300, P=1000)``. A value matches the value given in the
        request (T, P or rho, in the result's units) or, for what was not
        given, the computed one, to within 1e-9 of it. Raises KeyError where
        no point has the value (naming the nearest there is) or where
        several do (name more of the state)."""
        if not state:
            raise TypeError("name the point: at(T=..., P=...)")
        match = np.ones(self.shape, dtype=bool)
        for name, value in state.items():
            if name not in ("T", "P", "rho"):
                raise TypeError(f"at() takes T, P or rho, not {name!r}")
            values = np.broadcast_to(self.requested.get(name, self._data[name]), self.shape)
            hit = np.isclose(values, value, rtol=1e-9, atol=1e-12)
            if not hit.any():
                finite = values[np.isfinite(values)]
                nearest = f"; the nearest is {name} = {finite.flat[np.argmin(abs(finite - value))]:g}" \
                    if finite.size else ""
                raise KeyError(f"no point of this result has {name} = {value:g}{nearest}")
            match &= hit
        found = np.flatnonzero(match)
        given = ", ".join(f"{k} = {v:g}" for k, v in state.items())
        if found.size == 0:
            raise KeyError(f"no point of this result has {given}")
        if found.size > 1:
            raise KeyError(f"{found.size} points of this result have {given}: name more of the state")
        index = np.unravel_index(found[0], self.shape)
        return {name: value[index].item() for name, value in self.to_dict().items()}

    def __len__(self):
        if not self.shape:
            raise TypeError("len() of a result at one point")
        return self.shape[0]

    def __repr__(self):
        return (f"<tavirkon {self.kind} result {self.label!r}: shape {self.shape}, {self.state}, "
                f"{int(np.count_nonzero(self._data['rejected']))} of {self.size} points rejected>")


class ReactionResult(Result):
    """log K and the standard molal properties of reaction at every point:
    logK, dG, dH (energy/mol), dS, dCp (energy/(mol K)), dV (cm3/mol), with
    T, P, rho the computed state (on the saturation curve P or T as H2O gives
    it; rho NaN where H2O is not needed). ``equation`` is the reaction as
    the program writes it."""

    kind = "reaction"
    properties = (("logK", "none"), ("dG", "energy"), ("dH", "energy"), ("dS", "entropy"), ("dV", "volume"),
                  ("dCp", "entropy"))

    def __init__(self, columns, states, units, water, dielectric, dew_numerics=None):
        super().__init__(columns, states, units, self.properties, water, dielectric, columns["equation"],
                         dew_numerics)
        self.equation = columns["equation"]
        self.imbalance = columns["imbalance"]


class LogKSearchResult(ReactionResult):
    """The points at which log K takes the value sought, one per isobar or
    isotherm (the shape of the isopleths given): the fields of a
    ReactionResult at the point found, NaN where none was; the flag
    ``found`` and ``not_found_reason`` ("" where found). ``logK_sought``,
    ``searched`` ("T" on isobars or "P" on isotherms) and ``search_range``
    (min, max) describe the search."""

    kind = "log K search"
    _flags = ReactionResult._flags + ("found",)

    def __init__(self, columns, states, units, water, dielectric, logK, searched, search_range, dew_numerics=None):
        super().__init__(columns, states, units, water, dielectric, dew_numerics)
        self.logK_sought = logK
        self.searched = searched
        self.search_range = search_range
        reasons = np.array(columns["not_found_reason"], dtype=str)
        self._data["not_found_reason"] = reasons.reshape(states.shape)

    @property
    def flagged(self):
        """True where nothing was found, or the point found is rejected or
        has a caution."""
        out = ~self._data["found"]
        for flag in ReactionResult._flags:
            out |= self._data[flag]
        return out


class SpeciesResult(Result):
    """The apparent standard molal properties of one species at every point:
    G, H (energy/mol, from the elements), S, Cp (energy/(mol K)), V
    (cm3/mol), with T, P, rho the computed state."""

    kind = "species"
    properties = (("G", "energy"), ("H", "energy"), ("S", "entropy"), ("Cp", "entropy"), ("V", "volume"))

    def __init__(self, columns, states, units, water, dielectric, name, dew_numerics=None):
        super().__init__(columns, states, units, self.properties, water, dielectric, name, dew_numerics)
        self.name = name


class WaterResult(Result):
    """Every H2O property at every point, by name. The state: T, P, rho
    (= density, g/cm3). Properties: A, G, U, H (energy/mol; the program's
    standard-state convention), S, Cv, Cp (energy/(mol K)), alpha (1/K),
    beta (1/pressure unit), epsilon (dielectric constant), Z (= -1/epsilon),
    Y (1/K), Q (1/pressure unit), dalpha_dT (1/K2), X (1/K2). Flags:
    rejected (with reason) and in_critical_region (the scaled equation near
    the critical point gave the values); under water="dew" also
    h2o_extrapolated (above 1000 degC)."""

    kind = "water"
    _flags = ("rejected", "in_critical_region")
    _dew_flags = ("h2o_extrapolated",)

    def __init__(self, columns, states, units, water, dielectric, dew_numerics=None):
        props = (("density", "rho"),) + tuple(_tavirkon.water_property_units().items())
        super().__init__(columns, states, units, props, water, dielectric, "H2O", dew_numerics)

    @property
    def flagged(self):
        """True where a point is rejected."""
        return self._data["rejected"].copy()
