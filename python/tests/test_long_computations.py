"""Long and large computations: Ctrl-C stops one at once, and a request whose
arrays cannot be had is refused with its size."""

import os
import signal
import subprocess
import sys
import time

import pytest

from conftest import PACKAGE_PATH

# Computes a grid that takes many seconds on one thread, saying when it starts.
LONG_GRID = """
import sys, numpy, tavirkon
db = tavirkon.Database()
T = numpy.linspace(0.5, 999.5, 3_000_000)
print("computing", flush=True)
db.reaction("QUARTZ = SiO2,aq", T=T, P=1000.0, threads=int(sys.argv[1]))
print("finished", flush=True)
"""


def python_process(code, *args):
    env = dict(os.environ, PYTHONPATH=PACKAGE_PATH)
    return subprocess.Popen([sys.executable, "-c", code, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, env=env)


@pytest.mark.parametrize("threads", [1, 4])
def test_ctrl_c_stops_a_long_computation_with_keyboard_interrupt(threads):
    p = python_process(LONG_GRID, str(threads))
    try:
        assert p.stdout.readline().strip() == "computing"
        time.sleep(0.5)
        sent = time.monotonic()
        p.send_signal(signal.SIGINT)
        out, err = p.communicate(timeout=60)
        waited = time.monotonic() - sent
    finally:
        p.kill()
    assert "KeyboardInterrupt" in err
    assert "finished" not in out
    # The whole grid takes well over ten seconds; stopping takes a few chunks.
    assert waited < 5, f"ended {waited:.1f} s after Ctrl-C"


@pytest.mark.skipif("asan" in os.environ.get("LD_PRELOAD", ""),
                    reason="the sanitizers' runtime reserves its own address space")
def test_arrays_that_cannot_be_had_are_refused_with_the_requests_size():
    # The address space limited to 300 MB more than the process has: the
    # 385 MB of result arrays for 5 million points cannot be had.
    code = """
import resource, numpy, tavirkon
db = tavirkon.Database()
T = numpy.linspace(0.5, 999.5, 5_000_000)
P = numpy.full(T.shape, 1000.0)
with open("/proc/self/status") as f:
    size = next(int(line.split()[1]) * 1024 for line in f if line.startswith("VmSize:"))
resource.setrlimit(resource.RLIMIT_AS, (size + 300_000_000, resource.RLIM_INFINITY))
try:
    db.reaction("QUARTZ = SiO2,aq", T=T, P=P, threads=1)
except MemoryError as e:
    print(e)
"""
    p = python_process(code)
    out, err = p.communicate(timeout=120)
    assert p.returncode == 0, err
    assert "a request of 5000000 points, whose results would take 385000000 bytes" in out
