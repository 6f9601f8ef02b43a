"""The example scripts run and write what they say; cmake --install puts
the package where the interpreter finds it."""

import csv
import os
import subprocess
import sys

import numpy as np
import pytest

import tavirkon
from conftest import BINARY_DIR, SOURCE_DIR, run_python
from plot_files import png_size

EXAMPLES = os.path.join(SOURCE_DIR, "examples", "python")


def run_example(name, *args, cwd):
    p = run_python([os.path.join(EXAMPLES, name), *args], cwd=cwd)
    assert p.returncode == 0, p.stderr
    return p.stdout


def test_quartz_solubility_plot(tmp_path):
    pytest.importorskip("matplotlib")
    out = run_example("quartz_solubility.py", "quartz.png", cwd=tmp_path)
    assert "wrote quartz.png" in out
    # The values printed are those at 25 and 300 degC themselves, not at the nearest grid points.
    at_25, at_300 = (10.0 ** tavirkon.Database().reaction("QUARTZ = SiO2,aq", T=T, P="psat").logK * 60.084e3
                     for T in (25, 300))
    assert f"SiO2 at 25 degC: {at_25:.1f} mg/kg, at 300 degC: {at_300:.0f} mg/kg" in out
    assert f"{at_25:.1f}" == "6.0"
    width, height = png_size(tmp_path / "quartz.png")
    assert width > 300 and height > 200


def test_logk_table_csv(tmp_path, db):
    pytest.importorskip("pandas")
    run_example("logk_table.py", "logk.csv", cwd=tmp_path)
    rows = list(csv.reader(open(tmp_path / "logk.csv")))
    header, body = rows[0], rows[1:]
    assert header[:3] == ["T (degC)", "P (bar)", "CALCITE + H+ = Ca+2 + HCO3-"] and len(header) == 7
    assert len(body) == 15
    quartz = db.reaction("QUARTZ = SiO2,aq", T=[float(row[0]) for row in body], P="psat").logK
    column = header.index("QUARTZ = SiO2,aq")
    assert [float(row[column]) for row in body] == pytest.approx(quartz, abs=5e-5)


def test_dielectric_grid(tmp_path):
    out = run_example("dielectric_grid.py", "epsilon.csv", cwd=tmp_path)
    lines = out.splitlines()
    assert lines[0].split()[:3] == ["T", "(degC)", "500"] and len(lines) == 8
    assert lines[3].split()[0] == "200"
    rows = list(csv.DictReader(open(tmp_path / "epsilon.csv")))
    assert len(rows) == 35
    row = next(r for r in rows if r["T_degC"] == "200" and r["P_bar"] == "1000")
    assert float(row["epsilon"]) == float(tavirkon.water(T=200, P=1000).epsilon)


def configured_prefix():
    for line in open(os.path.join(BINARY_DIR, "CMakeCache.txt")):
        if line.startswith("CMAKE_INSTALL_PREFIX:"):
            return line.split("=", 1)[1].strip()
    raise AssertionError("no CMAKE_INSTALL_PREFIX in the cache")


def package_files(directory):
    return sorted(f for f in os.listdir(directory) if f != "__pycache__")


def test_install_puts_the_package_where_the_interpreter_finds_it(tmp_path):
    stage, prefix = tmp_path / "stage", configured_prefix()
    p = subprocess.run(["cmake", "--install", BINARY_DIR, "--component", "python"],
                       env={**os.environ, "DESTDIR": str(stage)}, capture_output=True, text=True)
    assert p.returncode == 0, p.stderr
    # The interpreter's own search path, without the test's PYTHONPATH.
    search = subprocess.run([sys.executable, "-c", "import sys; print('\\n'.join(sys.path))"],
                            env={k: v for k, v in os.environ.items() if k != "PYTHONPATH"},
                            capture_output=True, text=True).stdout.split()
    found = [d for d in search if d.startswith(prefix) and os.path.isdir(f"{stage}{d}/tavirkon")]
    assert found, f"the package is not in a directory of sys.path under {prefix}"
    installed = f"{stage}{found[0]}"
    assert package_files(installed + "/tavirkon") == package_files(os.path.dirname(tavirkon.__file__))
    q = subprocess.run([sys.executable, "-c", "import tavirkon; print(tavirkon.__file__); "
                        "print(tavirkon.Database().reaction('QUARTZ = SiO2,aq', T=25, P=1).logK)"],
                       env={**os.environ, "PYTHONPATH": installed}, capture_output=True, text=True, cwd=tmp_path)
    assert q.returncode == 0, q.stderr
    assert q.stdout.startswith(installed) and np.isfinite(float(q.stdout.split()[-1]))
