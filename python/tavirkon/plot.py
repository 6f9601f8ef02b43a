"""log K plots and diagrams with matplotlib (an optional dependency: the
rest of the package works without it).

    import tavirkon, tavirkon.plot
    r = tavirkon.Database().reaction("QUARTZ = SiO2,aq", T=range(0, 351, 25), P="psat")
    tavirkon.plot.save(tavirkon.plot.logk(r), "logk.png")
    d = tavirkon.Database().diagram("Fe", x="pH:0:14", y="Eh:-1:1.2", T=25, P=1)
    tavirkon.plot.save(tavirkon.plot.diagram(d), "fe.png")

As a program (also run by ``tavirkon plot``):

    python3 -m tavirkon.plot "QUARTZ = SiO2,aq" --T 0:350:25 --P psat -o logk.png
"""

import argparse
import os
import sys

import numpy as np

_MISSING = "tavirkon.plot needs matplotlib, which is not importable here (Debian: python3-matplotlib; pip: matplotlib)"
_FORMATS = (".png", ".svg", ".pdf")
_CAUTIONS = ("dG_only", "near_transition", "beyond_T_limit", "beyond_P_limit")
# Results under water="dew" also carry h2o_extrapolated (above 1000 degC,
# beyond the fit of the Gibbs energy of H2O), a caution of the same kind. Their
# mineral_volume_constant holds across the whole high-pressure range the model
# is for, and stays in the lines.
_DEW_CAUTIONS = ("h2o_extrapolated",)


def _matplotlib():
    try:
        import matplotlib  # noqa: F401
    except ImportError:
        raise ImportError(_MISSING) from None
    return matplotlib


def _unit_text(unit):
    return {"degC": "°C", "g/cm3": "g/cm³"}.get(unit, unit)


def _lines(result):
    """The lines of a result: (label, index array of its points in T order).
    An isobar per pressure, an isochore per density, or the saturation curve."""
    T = np.ravel(result.T)
    if result.state in ("T,P", "T,rho"):
        name = "P" if result.state == "T,P" else "rho"
        requested = np.ravel(result.requested[name])
        symbol = "P" if name == "P" else "ρ"
        unit = _unit_text(result.units[name])
        out = []
        for value in dict.fromkeys(requested.tolist()):
            points = np.flatnonzero(requested == value)
            t = np.ravel(result.requested["T"])[points]
            out.append((f"{symbol} = {value:g} {unit}", points[np.argsort(t, kind="stable")]))
        return out
    label = "P = max(Psat, 1.01322 bar)" if result.state == "psat1(T)" else "Psat"
    key = np.ravel(result.requested["T"]) if "T" in result.requested else T
    return [(label, np.argsort(key, kind="stable"))]


def logk(results, ax=None, *, label=None, mark_flagged=True, legend=True, **line_options):
    """Draws log K against temperature for one reaction result or a list of
    them (from Database.reaction), one line per isobar, isochore or the
    saturation curve, and returns the matplotlib Axes.

    Points that are rejected (no number) or carry a caution (dG_only,
    near_transition, beyond_T_limit, beyond_P_limit, and under water="dew"
    h2o_extrapolated) are left out of the lines; with mark_flagged=True cautions are marked with open circles at
    their log K and rejected points with crosses along the bottom of the
    axes. The axes are labelled with the temperature unit of the results.

    ax: an Axes to draw on (default: a new figure with pyplot).
    label: the legend label of a single-line result (default: the equation
    with the line's pressure or density when there is more than one
    reaction). line_options go to Axes.plot (color, linewidth, ...).

    Raises ImportError when matplotlib is not importable.
    """
    _matplotlib()
    from matplotlib.transforms import blended_transform_factory

    if not isinstance(results, (list, tuple)):
        results = [results]
    for r in results:
        if getattr(r, "kind", None) != "reaction":
            raise TypeError(f"tavirkon.plot.logk takes reaction results, not {type(r).__name__}")
    if ax is None:
        import matplotlib.pyplot as plt
        _, ax = plt.subplots()
    units = {r.units["T"] for r in results}
    if len(units) > 1:
        raise ValueError(f"the results are in different temperature units ({', '.join(sorted(units))})")

    bottom = blended_transform_factory(ax.transData, ax.transAxes)
    marked = {"caution": False, "rejected": False}
    for r in results:
        T = np.ravel(r.T)
        value = np.ravel(r.logK)
        rejected = np.ravel(r.rejected)
        caution = np.zeros_like(rejected)
        for flag in _CAUTIONS + tuple(f for f in _DEW_CAUTIONS if f in r.flags):
            caution |= np.ravel(r[flag])
        lines = _lines(r)
        for line_label, points in lines:
            text = label if label is not None and len(lines) == 1 else line_label
            if len(results) > 1 and label is None:
                text = f"{r.equation}, {line_label}"
            y = np.where(caution[points] | rejected[points], np.nan, value[points])
            (drawn,) = ax.plot(T[points], y, label=text, **line_options)
            if not mark_flagged:
                continue
            c = points[caution[points] & ~rejected[points]]
            if c.size:
                ax.plot(T[c], value[c], linestyle="none", marker="o", markerfacecolor="none",
                        color=drawn.get_color(), label="_nolegend_")
                marked["caution"] = True
            x = points[rejected[points] & np.isfinite(T[points])]
            if x.size:
                ax.plot(T[x], np.full(x.size, 0.02), transform=bottom, linestyle="none", marker="x",
                        color=drawn.get_color(), clip_on=False, label="_nolegend_")
                marked["rejected"] = True
    if marked["caution"]:
        ax.plot([], [], linestyle="none", marker="o", markerfacecolor="none", color="gray",
                label="caution (left out of the line)")
    if marked["rejected"]:
        ax.plot([], [], linestyle="none", marker="x", color="gray", label="rejected (no number)")
    ax.set_xlabel(f"T ({_unit_text(units.pop())})")
    ax.set_ylabel("log K")
    if len(results) == 1:
        ax.set_title(results[0].equation)
    if legend:
        ax.legend(fontsize="small")
    return ax


# Pale fills that keep the boundaries and labels readable.
_FIELD_COLOURS = ("#cfe0f5", "#f7d9c4", "#d4edd0", "#e9d5f0", "#f5efc4", "#cdeeee", "#f3d0d8", "#e0e0e0",
                  "#dcd3c4", "#c9d8c5")
_LIMIT_STYLE = {"h2o_oxidation": {"color": "#1f5fbf", "linestyle": "--"},
                "h2o_reduction": {"color": "#1f5fbf", "linestyle": "--"},
                "saturation": {"color": "#b3261e", "linestyle": ":"}}


def _axis_text(axis):
    unit = _unit_text(axis.unit)
    return f"{axis.label} ({unit})" if unit else axis.label


def _state_text(d):
    parts = []
    if d.x.variable != "T" and d.y.variable != "T":
        parts.append(f"T = {d.state.T:g} {_unit_text(d.units.T)}")
    if d.x.variable != "P" and d.y.variable != "P":
        parts.append("P = Psat" if d.state.psat else f"P = {d.state.P:g} {_unit_text(d.units.P)}")
    return ", ".join(parts)


def diagram(d, ax=None, *, labels=True, limits=True, colours=None):
    """Draws a diagram from Database.diagram and returns the matplotlib Axes:
    each field filled and labelled with its species inside itself, the
    boundaries between fields, the stability limits of H2O (dashed) and
    saturation limits (dotted), the area no candidate wins hatched, the
    axes with their units, and the state in the title.

    ax: an Axes to draw on (default: a new figure with pyplot).
    labels, limits: whether to write the species names and draw the limits.
    colours: fill colours, one per field in order (default: a pale palette).

    Raises ImportError when matplotlib is not importable.
    """
    _matplotlib()
    from matplotlib.collections import LineCollection
    from matplotlib.colors import ListedColormap
    from matplotlib.patches import Polygon

    if type(d).__name__ != "DiagramResult":
        raise TypeError(f"tavirkon.plot.diagram takes a diagram from Database.diagram, not {type(d).__name__}")
    if ax is None:
        import matplotlib.pyplot as plt
        _, ax = plt.subplots()
    colours = list(colours or _FIELD_COLOURS)
    colour = [colours[k % len(colours)] for k in range(len(d.fields))]
    if d.grid is not None:
        g = d.grid
        winner = np.ma.masked_less(g.winner, 0)
        if len(d.fields):
            ax.pcolormesh(g.x, g.y, winner, cmap=ListedColormap(colour), vmin=-0.5, vmax=len(d.fields) - 0.5,
                          shading="nearest")
    else:
        for f, c in zip(d.fields, colour):
            for p in f.polygons:
                ax.add_patch(Polygon(p, closed=True, facecolor=c, edgecolor="none"))
    for p in d.unclaimed.polygons:
        ax.add_patch(Polygon(p, closed=True, facecolor="white", edgecolor="gray", hatch="//", linewidth=0))
    segments = [s for b in d.boundaries for s in b.segments]
    if segments:
        ax.add_collection(LineCollection(segments, colors="black", linewidths=1.2))
    if limits:
        for limit in d.limits:
            if len(limit.segments):
                ax.add_collection(LineCollection(limit.segments, linewidths=1.2, **_LIMIT_STYLE[limit.kind]))
    if labels:
        for f in d.fields:
            ax.text(f.label[0], f.label[1], f.species, ha="center", va="center", fontsize="small")
        if d.unclaimed.area > 0 and d.grid is None:
            biggest = max(d.unclaimed.polygons, key=len)
            ax.text(*np.mean(biggest, axis=0), "no candidate", ha="center", va="center", fontsize="small",
                    color="gray")
    ax.set_xlim(d.x.min, d.x.max)
    ax.set_ylim(d.y.min, d.y.max)
    ax.set_xlabel(_axis_text(d.x))
    ax.set_ylabel(_axis_text(d.y))
    ax.set_title(f"{'-'.join(d.elements)}  {_state_text(d)}".strip(), fontsize="medium")
    return ax


def save(ax_or_figure, path, **options):
    """Writes the figure of an Axes (or a Figure) to path; the format follows
    the extension: .png, .svg or .pdf. options go to Figure.savefig."""
    _matplotlib()
    figure = getattr(ax_or_figure, "figure", ax_or_figure)
    if not hasattr(figure, "savefig"):
        raise TypeError(f"save takes a matplotlib Axes or Figure, not {type(ax_or_figure).__name__}")
    extension = os.path.splitext(os.fspath(path))[1].lower()
    if extension not in _FORMATS:
        raise ValueError(f"a plot file ends in {', '.join(_FORMATS)}, not {os.fspath(path)!r}")
    figure.savefig(path, format=extension[1:], bbox_inches="tight", **options)
    return path


_EXAMPLE = """example:
  tavirkon plot "QUARTZ = SiO2,aq" --T 0:350:25 --P psat -o logk.png
  tavirkon plot "CALCITE + H+ = Ca+2 + HCO3-" --T 0:600:25 --P 500,1000,2000 -o calcite.svg
  tavirkon plot "CO2,aq + H2O = HCO3- + H+" --T 300:1000:50 --P 10000,30000,60000 --water dew --db dew -o dew.png"""


def _parser():
    p = argparse.ArgumentParser(
        prog="tavirkon plot", epilog=_EXAMPLE, formatter_class=argparse.RawDescriptionHelpFormatter,
        description="Draws log K of reactions against temperature: one line per isobar, isochore or the "
                    "saturation curve.")
    p.add_argument("equation", nargs="+", help='reactions such as "CALCITE + H+ = Ca+2 + HCO3-"')
    p.add_argument("--T", required=True, metavar="VALUES",
                   help="temperatures: first:last:step or a,b,c")
    p.add_argument("--P", metavar="VALUES", help="pressures (a,b,c or first:last:step), psat or psat1")
    p.add_argument("--rho", metavar="VALUES", help="densities of H2O, g/cm3 (isochores)")
    p.add_argument("--phase", choices=("liquid", "vapour"), default="liquid",
                   help="side of the saturation curve (default liquid)")
    p.add_argument("--units", default="C,bar,cal", help="units, any of C|K, bar|MPa, cal|J, e.g. K,MPa")
    p.add_argument("--db", metavar="FILE",
                   help="database file (default: the bundled one), or dew (the bundled DEW species)")
    p.add_argument("--water", choices=("hgk", "iapws95", "dew"), default="hgk",
                   help="H2O equation of state: hgk (Haar-Gallagher-Kell, the default), iapws95, or dew (the "
                        "Deep Earth Water model, 100-1200 C and 1-60 kbar)")
    p.add_argument("--dielectric", choices=("johnson-norton", "iapws97", "sverjensky2014"),
                   help="dielectric constant of H2O: johnson-norton (the default with hgk and iapws95), iapws97, "
                        "or sverjensky2014 (the default with dew)")
    p.add_argument("--dew-numerics", choices=("sound", "spreadsheet"),
                   help="with --water dew: sound (the default: exact density, derivatives and integral of V dP) "
                        "or spreadsheet (the published DEW spreadsheet's, which reproduce published DEW tables)")
    p.add_argument("--no-balance-check", action="store_true",
                   help="draw reactions whose elements or charge do not balance")
    p.add_argument("-j", "--threads", type=int, help="threads to compute on (default: all cores)")
    p.add_argument("-o", "--output", required=True, metavar="FILE", help="plot file: .png, .svg or .pdf")
    p.add_argument("--force", action="store_true", help="replace an existing plot file")
    return p


def _values(parser, option, text):
    from . import _tavirkon
    try:
        return np.array(_tavirkon.parse_values(text))
    except ValueError as e:
        parser.error(f"{option}: {e}")


def _grid(parser, args):
    """T and P (or rho) arrays: each isopleth a row, the temperatures along it."""
    if (args.P is None) == (args.rho is None):
        parser.error("give one of --P and --rho")
    T = _values(parser, "--T", args.T)
    if args.rho is not None:
        return {"T": T[None, :], "rho": _values(parser, "--rho", args.rho)[:, None]}
    if args.P in ("psat", "psat1"):
        return {"T": T, "P": args.P}
    return {"T": T[None, :], "P": _values(parser, "--P", args.P)[:, None]}


def main(argv=None):
    parser = _parser()
    args = parser.parse_args(argv)
    if os.path.splitext(args.output)[1].lower() not in _FORMATS:
        parser.error(f"-o: a plot file ends in {', '.join(_FORMATS)}, not {args.output!r}")
    grid = _grid(parser, args)
    if args.dew_numerics is not None and args.water != "dew":
        parser.error("--dew-numerics goes with --water dew")
    try:
        _matplotlib()
    except ImportError as e:
        print(f"tavirkon plot: {e}", file=sys.stderr)
        return 1
    if os.path.exists(args.output) and not args.force:
        print(f"tavirkon plot: {args.output} exists (--force replaces it)", file=sys.stderr)
        return 1
    import tavirkon
    from matplotlib.figure import Figure

    try:
        db = tavirkon.Database(args.db)
        results = [db.reaction(e, **grid, units=args.units, check_balance=not args.no_balance_check,
                               threads=args.threads, water=args.water, dielectric=args.dielectric,
                               dew_numerics=args.dew_numerics, phase=args.phase) for e in args.equation]
        figure = Figure(figsize=(7, 5))
        logk(results, figure.add_subplot())
        save(figure, args.output)
    except (KeyError, ValueError, TypeError, OSError) as e:
        print(f"tavirkon plot: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
