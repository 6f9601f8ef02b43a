"""Shared fixtures of the Python package's tests: the bundled database, the
source and build trees, and the C++ interface's own values at a point."""

import os
import subprocess
import sys

import pytest

import tavirkon

SOURCE_DIR = os.environ.get("TAVIRKON_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BINARY_DIR = os.environ.get("TAVIRKON_BINARY_DIR", os.path.join(SOURCE_DIR, "build"))
REFERENCE_VALUES = os.environ.get("TAVIRKON_REFERENCE_VALUES",
                                  os.path.join(BINARY_DIR, "python", "python_reference_values"))
PACKAGE_PATH = os.path.dirname(os.path.dirname(tavirkon.__file__))


@pytest.fixture(scope="session")
def db():
    return tavirkon.Database()


def cpp_values(*args):
    """{name: value} of the C++ interface at one point (exact, from hex floats)."""
    out = subprocess.run([REFERENCE_VALUES, *map(str, args)], capture_output=True, text=True, check=True).stdout
    values = {}
    for pair in out.split():
        name, text = pair.split("=")
        values[name] = int(text) if name == "rejection" else float.fromhex(text)
    return values


def run_python(args, cwd=None, env=None, **kw):
    """The test's interpreter on args, with the package on its path."""
    e = dict(os.environ)
    e["PYTHONPATH"] = PACKAGE_PATH
    e.setdefault("MPLBACKEND", "Agg")
    e.update(env or {})
    return subprocess.run([sys.executable, *args], cwd=cwd, env=e, capture_output=True, text=True, **kw)
