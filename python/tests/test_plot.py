"""log K plots: lines per isobar or along the saturation curve, flagged
points left out and marked, files that are valid PNG and SVG, and the
command-line entry with its refusals."""

import os

import numpy as np
import pytest

import tavirkon
from conftest import run_python
from plot_files import png_size, svg_paths

matplotlib = pytest.importorskip("matplotlib")
matplotlib.use("Agg")
import tavirkon.plot  # noqa: E402

CALCITE = "CALCITE + H+ = Ca+2 + HCO3-"


def data_lines(ax):
    """The drawn lines of the reactions (not the markers or legend proxies)."""
    return [line for line in ax.get_lines() if line.get_linestyle() != "None"]


def test_one_line_per_isobar_with_flagged_points_left_out_and_marked(db):
    r = db.reaction(CALCITE, T=np.arange(0, 701, 50)[None, :], P=np.array([500, 2000])[:, None])
    ax = tavirkon.plot.logk(r)
    lines = data_lines(ax)
    assert [line.get_label() for line in lines] == ["P = 500 bar", "P = 2000 bar"]
    x, y = lines[0].get_data()
    flagged = r.flagged[0]
    assert np.array_equal(x, r.T[0]) and np.isnan(y[flagged]).all() and np.array_equal(y[~flagged], r.logK[0][~flagged])
    markers = {line.get_label() for line in ax.get_lines() if line.get_linestyle() == "None"}
    assert {"caution (left out of the line)", "rejected (no number)"} <= markers
    assert ax.get_xlabel() == "T (°C)" and ax.get_ylabel() == "log K" and ax.get_title() == CALCITE


def test_saturation_curves_of_several_reactions_in_kelvin(db):
    results = [db.reaction(e, T=np.arange(273.15, 600, 25), P="psat", units="K")
               for e in ("QUARTZ = SiO2,aq", CALCITE)]
    ax = tavirkon.plot.logk(results, color="black")
    assert [line.get_label() for line in data_lines(ax)] == ["QUARTZ = SiO2,aq, Psat", f"{CALCITE}, Psat"]
    assert ax.get_xlabel() == "T (K)"
    with pytest.raises(TypeError, match="takes reaction results"):
        tavirkon.plot.logk(tavirkon.water(T=25, P=1))
    with pytest.raises(ValueError, match="different temperature units"):
        tavirkon.plot.logk([results[0], db.reaction(CALCITE, T=25, P="psat")])


def test_saved_files_are_valid_png_and_svg(db, tmp_path):
    ax = tavirkon.plot.logk(db.reaction("QUARTZ = SiO2,aq", T=np.arange(0, 351, 25), P="psat"))
    ax.figure.set_size_inches(6, 4)
    png = tavirkon.plot.save(ax, tmp_path / "logk.png", dpi=100)
    width, height = png_size(png)
    assert 500 < width <= 700 and 300 < height <= 450  # 600 x 400 before the tight crop
    assert len(svg_paths(tavirkon.plot.save(ax.figure, tmp_path / "logk.svg"))) > 0
    with pytest.raises(ValueError, match="ends in .png, .svg, .pdf"):
        tavirkon.plot.save(ax, tmp_path / "logk.jpeg")


def test_three_line_plot_of_the_readme(tmp_path):
    p = run_python(["-c", "import tavirkon, tavirkon.plot\n"
                          "r = tavirkon.Database().reaction('QUARTZ = SiO2,aq', T=range(0, 351, 25), P='psat')\n"
                          "tavirkon.plot.save(tavirkon.plot.logk(r), 'logk.png')"], cwd=tmp_path)
    assert p.returncode == 0, p.stderr
    png_size(tmp_path / "logk.png")


# (arguments after -o FILE, exit status, text on standard error)
COMMAND_LINES = [
    (["QUARTZ = SiO2,aq", "--T", "0:350:25", "--P", "psat"], 0, ""),
    ([CALCITE, "--T", "0:600:50", "--P", "500,1000", "--units", "K,MPa"], 0, ""),
    (["QUARTZ = SiO2,aq", "--T", "100:1000:100", "--rho", "0.5,0.8"], 0, ""),
    (["quartz = SiO2,aq", "--T", "0:350:25", "--P", "psat"], 1, "close names: QUARTZ"),
    (["QUARTZ = SiO2,aq + H2O", "--T", "25", "--P", "1"], 1, "does not balance"),
    (["QUARTZ = SiO2,aq", "--T", "0:350:30", "--P", "psat"], 2, "--T: the step does not divide the range"),
    (["QUARTZ = SiO2,aq", "--T", "25"], 2, "give one of --P and --rho"),
    (["QUARTZ = SiO2,aq", "--T", "25", "--P", "1", "--units", "F"], 1, "unknown unit \"F\""),
    (["CO2,aq + H2O = HCO3- + H+", "--T", "300:1200:100", "--P", "500,20000", "--water", "dew", "--db", "dew",
      "--dew-numerics", "spreadsheet"], 0, ""),
    (["QUARTZ = SiO2,aq", "--T", "600", "--P", "2000", "--dew-numerics", "sound"], 2,
     "--dew-numerics goes with --water dew"),
    (["QUARTZ = SiO2,aq", "--T", "600", "--P", "2000", "--water", "dew", "--dew-numerics", "exact"], 2,
     "invalid choice: 'exact'"),
]


@pytest.mark.parametrize("args,status,message", COMMAND_LINES, ids=[" ".join(a[1:]) for a, _, _ in COMMAND_LINES])
def test_command_line(tmp_path, args, status, message):
    out = tmp_path / ("logk.svg" if "--rho" in args else "logk.png")
    p = run_python(["-m", "tavirkon.plot", *args, "-o", str(out)])
    assert p.returncode == status, p.stderr
    assert message in p.stderr
    if status == 0:
        svg_paths(out) if out.suffix == ".svg" else png_size(out)
    else:
        assert not out.exists()


# (H2O options of the command line, the database, the water_model of the results)
H2O_OPTIONS = [
    ([], None, {"water": "hgk", "dielectric": "johnson-norton"}),
    (["--water", "iapws95", "--dielectric", "sverjensky2014"], None, {"water": "iapws95", "dielectric": "sverjensky2014"}),
    (["--water", "dew", "--db", "dew"], "dew", {"water": "dew", "dielectric": "sverjensky2014", "dew_numerics": "sound"}),
    (["--water", "dew", "--db", "dew", "--dew-numerics", "spreadsheet", "--dielectric", "johnson-norton"], "dew",
     {"water": "dew", "dielectric": "johnson-norton", "dew_numerics": "spreadsheet"}),
]


@pytest.mark.parametrize("options,database,model", H2O_OPTIONS, ids=[" ".join(o) or "defaults" for o, _, _ in H2O_OPTIONS])
def test_command_line_draws_the_results_of_its_h2o_options(tmp_path, monkeypatch, options, database, model):
    drawn = []
    draw = tavirkon.plot.logk
    monkeypatch.setattr(tavirkon.plot, "logk", lambda results, ax: drawn.extend(results) or draw(results, ax))
    eq = "CO2,aq + H2O = HCO3- + H+"
    status = tavirkon.plot.main([eq, "--T", "600,1100", "--P", "5000,50000", *options, "-o", str(tmp_path / "p.png")])
    assert status == 0 and len(drawn) == 1
    assert drawn[0].water_model == model
    expected = tavirkon.Database(database).reaction(eq, T=np.array([600, 1100])[None, :], P=np.array([5000, 50000])[:, None],
                                                    **{k: v for k, v in model.items()})
    np.testing.assert_array_equal(drawn[0].logK, expected.logK)
    png_size(tmp_path / "p.png")


def test_extrapolated_h2o_is_left_out_of_the_line_and_marked():
    r = tavirkon.Database("dew").reaction("CO2,aq + H2O = HCO3- + H+", T=np.arange(800, 1201, 100), P=20000, water="dew")
    assert list(r.h2o_extrapolated) == [False, False, False, True, True] and not r.rejected.any()
    ax = tavirkon.plot.logk(r)
    (line,) = data_lines(ax)
    y = line.get_data()[1]
    assert np.isnan(y[3:]).all() and np.array_equal(y[:3], r.logK[:3])
    markers = [m for m in ax.get_lines() if m.get_linestyle() == "None" and m.get_label() == "_nolegend_"]
    assert len(markers) == 1 and np.array_equal(markers[0].get_data()[0], r.T[3:])


def test_command_line_keeps_an_existing_file_unless_forced(tmp_path):
    out = tmp_path / "logk.png"
    out.write_text("mine")
    args = ["-m", "tavirkon.plot", "QUARTZ = SiO2,aq", "--T", "0:300:50", "--P", "psat", "-o", str(out)]
    p = run_python(args)
    assert p.returncode == 1 and "exists (--force replaces it)" in p.stderr and out.read_text() == "mine"
    assert run_python(args + ["--force"]).returncode == 0
    png_size(out)


def test_command_line_without_matplotlib_says_so(tmp_path):
    out = tmp_path / "logk.png"
    p = run_python(["-c", "import runpy, sys\nsys.modules['matplotlib'] = None\n"
                          f"sys.argv = ['tavirkon.plot', 'QUARTZ = SiO2,aq', '--T', '25', '--P', '1', '-o', {str(out)!r}]\n"
                          "runpy.run_module('tavirkon.plot', run_name='__main__')"])
    assert p.returncode == 1
    assert "needs matplotlib" in p.stderr and "python3-matplotlib" in p.stderr and not out.exists()


def test_help_has_an_example():
    p = run_python(["-m", "tavirkon.plot", "--help"])
    assert p.returncode == 0 and "tavirkon plot \"QUARTZ = SiO2,aq\" --T 0:350:25 --P psat -o logk.png" in p.stdout
