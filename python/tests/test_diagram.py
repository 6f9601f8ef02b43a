"""Diagrams from Python: the command line's diagram to the last digit, the
grid of a raster diagram as arrays, refusals as the package's exceptions,
and the drawing with matplotlib."""

import json
import os
import subprocess

import numpy as np
import pytest

import tavirkon
from conftest import BINARY_DIR

TAVIRKON = os.path.join(BINARY_DIR, "tavirkon")
KSIL = "K-FELDSPAR MUSCOVITE KAOLINITE QUARTZ"

# (command-line arguments, the same diagram in Python)
DIAGRAMS = [
    (["Fe", "--x", "pH:0:14", "--y", "Eh:-1:1.2", "--T", "250", "--P", "psat", "--activity", "1e-6"],
     dict(element="Fe", x="pH:0:14", y="Eh:-1:1.2", T=250, P="psat", total_activity=1e-6)),
    (["--minerals", KSIL, "--x", "log a SiO2,aq:-6:-1", "--y", "log a K+/H+:0:8", "--T", "200", "--P", "psat"],
     dict(minerals=KSIL, x=("log a SiO2,aq", -6, -1), y="log a K+/H+:0:8", T=200, P="psat")),
    (["Fe", "--x", "pH:2:12", "--y", "T:25:300", "--P", "psat", "--resolution", "21"],
     dict(element="Fe", x="pH:2:12", y="T:25:300", P="psat", resolution=21)),
]


def native_json(arguments):
    if not os.path.exists(TAVIRKON):
        pytest.skip("built without the command line")
    p = subprocess.run([TAVIRKON, "diagram", *arguments, "--format", "json"], capture_output=True, text=True)
    assert p.returncode == 0, p.stderr
    return json.loads(p.stdout)


def assert_same(ours, theirs, where="diagram"):
    """Every member of the command line's JSON is in ours with the same value
    (numbers to the bit; JSON's null is NaN)."""
    if isinstance(theirs, dict):
        assert isinstance(ours, dict), f"{where}: {ours!r}"
        for key, value in theirs.items():
            assert key in ours, f"{where}: no member {key} in Python's diagram"
            assert_same(ours[key], value, f"{where}.{key}")
    elif isinstance(theirs, list):
        assert isinstance(ours, list) and len(ours) == len(theirs), f"{where}: {len(ours)} items for {len(theirs)}"
        for k, (a, b) in enumerate(zip(ours, theirs)):
            assert_same(a, b, f"{where}[{k}]")
    else:
        assert ours == theirs, f"{where}: {ours!r} in Python, {theirs!r} from the command line"


@pytest.mark.parametrize("arguments,question", DIAGRAMS, ids=["Fe Eh-pH", "K silicates", "Fe T-pH raster"])
def test_the_diagram_of_the_command_line(db, arguments, question):
    d = db.diagram(**question)
    assert_same(d.to_dict(), native_json(arguments))
    assert sum(f.area for f in d.fields) + d.unclaimed.area == pytest.approx(
        (d.x.max - d.x.min) * (d.y.max - d.y.min), rel=1e-9)


def test_exact_fields_are_polygons_and_boundaries_lines(db):
    d = db.diagram("Fe", x="pH:0:14", y="Eh:-1:1.2", T=25, P=1)
    assert d.kind == "exact" and d.grid is None and d.x.label == "pH" and d.y.unit == "V"
    assert {"Fe+2", "Fe+3"} <= {f.species for f in d.fields}
    for f in d.fields:
        assert all(p.ndim == 2 and p.shape[1] == 2 for p in f.polygons) and f.area > 0
    # Fe+2/Fe+3 is horizontal: the line holds no pH term.
    b = next(b for b in d.boundaries if {b.left, b.right} == {"Fe+2", "Fe+3"})
    assert b.line.a == pytest.approx(0, abs=1e-12) and b.segments.shape[1:] == (2, 2)
    assert {l.kind for l in d.limits} == {"h2o_oxidation", "h2o_reduction"}
    with pytest.raises(KeyError, match="fields: "):
        d.field("QUARTZ")
    with pytest.raises(ValueError, match="no grid"):
        d.winners()


def test_raster_grid_as_arrays(db):
    d = db.diagram("Fe", x="pH:2:12", y=("T", 25, 300), P="psat", resolution=11)
    g = d.grid
    assert d.kind == "raster" and g.x.shape == (11,) and g.y.shape == (11,) and g.winner.shape == (11, 11)
    assert g.x[0] == 2 and g.x[-1] == 12 and g.y[0] == 25 and g.y[-1] == 300
    names = d.winners()
    assert names.shape == (11, 11)
    assert set(names.ravel()) <= {f.species for f in d.fields} | {""}


# (arguments, exception, words of the message)
REFUSALS = [
    (dict(element="Xx", x="pH:0:14", y="Eh:-1:1.2"), ValueError, "Xx"),
    (dict(element="Fe", x="pH:14:0", y="Eh:-1:1.2"), ValueError, "pH"),
    (dict(element="Fe", x="log a Zz+:0:1", y="Eh:-1:1.2"), (ValueError, KeyError), "Zz+"),
    (dict(element="Fe", x="pH:0:14", y="Eh:-1:1.2", total_activity=0), ValueError, "activity"),
    (dict(element="Fe", x="pH to 14", y="Eh:-1:1.2"), ValueError, "pH to 14"),
    (dict(minerals="K-FELDSPAR MUSCOVIT", x="pH:0:14", y="Eh:-1:1.2"), tavirkon.UnknownSpeciesError, "MUSCOVITE"),
    (dict(element="Fe", x="pH:0:14", y="Eh:-1:1.2", P="psat1"), ValueError, "psat"),
    (dict(element="Fe", x=("pH", 0), y="Eh:-1:1.2"), TypeError, "(variable, min, max)"),
    (dict(element="Fe", x="pH:0:14", y="Eh:-1:1.2", activities=[("Cl-", 1)]), TypeError, "dict"),
    (dict(element="Fe", x="pH:0:14", y="Eh:-1:1.2", basis="no-such-basis.dat"), FileNotFoundError, "no-such-basis"),
]


@pytest.mark.parametrize("arguments,error,words", REFUSALS, ids=[w for _, _, w in REFUSALS])
def test_refusals(db, arguments, error, words):
    with pytest.raises(error) as e:
        db.diagram(**arguments)
    assert words in str(e.value)


def test_drawn_with_fields_labels_and_units(db, tmp_path):
    matplotlib = pytest.importorskip("matplotlib", reason="tavirkon.plot.diagram needs matplotlib (python3-matplotlib)")
    matplotlib.use("Agg")
    import tavirkon.plot
    from plot_files import png_size

    d = db.diagram("Fe", x="pH:0:14", y="Eh:-1:1.2", T=25, P=1)
    ax = tavirkon.plot.diagram(d)
    assert len(ax.patches) == sum(len(f.polygons) for f in d.fields) + len(d.unclaimed.polygons)
    assert {t.get_text() for t in ax.texts} >= {f.species for f in d.fields}
    assert ax.get_xlabel() == "pH" and ax.get_ylabel() == "Eh (V)" and "25 °C" in ax.get_title()
    assert ax.get_xlim() == (0, 14) and ax.get_ylim() == (-1, 1.2)
    png_size(tavirkon.plot.save(ax, tmp_path / "fe.png"))
    raster = tavirkon.plot.diagram(db.diagram("Fe", x="pH:2:12", y="T:25:300", P="psat", resolution=11))
    assert raster.get_ylabel() == "T (°C)" and len(raster.collections) >= 1
    with pytest.raises(TypeError, match="takes a diagram"):
        tavirkon.plot.diagram(db.reaction("QUARTZ = SiO2,aq", T=25, P=1))
