"""Timing of the Python package against the C++ interface (pytest-benchmark
is not in Debian):

  1. db.reaction("CALCITE + H+ = Ca+2 + HCO3-", T=..., P=...) over 100,000
     one-phase points (250 isobars 500-5000 bar x 400 temperatures
     0-1000 degC) against bench/calcite_points_timing, the C++ interface on
     the same points and thread count; the aim is at most 1.25 times its time.
  2. import tavirkon plus opening the bundled database, in a new
     interpreter; the aim is under 0.3 s.

    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTAVIRKON_BENCH=ON && cmake --build build -j8
    PYTHONPATH=build/python /usr/bin/python3 bench/python_timing.py [build/bench/calcite_points_timing]
"""

import os
import subprocess
import sys
import time

import numpy as np

import tavirkon

REPEATS = 9
CALCITE = "CALCITE + H+ = Ca+2 + HCO3-"


def best_time(f, repeats=REPEATS):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        f()
        best = min(best, time.perf_counter() - start)
    return best


def cpp_time(program, threads):
    out = subprocess.run([program, str(threads), str(REPEATS)], capture_output=True, text=True, check=True)
    seconds, count, _ = out.stdout.split()
    return float(seconds), int(count)


def import_and_open_time():
    code = ("import time; start = time.perf_counter(); import tavirkon; tavirkon.Database(); "
            "print(time.perf_counter() - start)")
    times = []
    for _ in range(REPEATS):
        start = time.perf_counter()
        out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True,
                             env={**os.environ, "PYTHONPATH": os.path.dirname(os.path.dirname(tavirkon.__file__))})
        times.append((float(out.stdout), time.perf_counter() - start))
    return min(t[0] for t in times), min(t[1] for t in times)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "bench", "calcite_points_timing")
    db = tavirkon.Database()
    T = np.linspace(0, 1000, 400)[None, :]
    P = np.linspace(500, 5000, 250)[:, None]
    cores = os.cpu_count() or 1
    print(f"{CALCITE}, {T.size * P.size:,} points; best of {REPEATS}")
    print(f"{'threads':>8} {'C++ (s)':>10} {'Python (s)':>11} {'ratio':>7}")
    ok = True
    for threads in sorted({1, min(4, cores), min(8, cores)}):
        cpp, count = cpp_time(program, threads)
        assert count == T.size * P.size
        py = best_time(lambda: db.reaction(CALCITE, T=T, P=P, threads=threads))
        ratio = py / cpp
        ok &= ratio <= 1.25
        print(f"{threads:>8} {cpp:10.4f} {py:11.4f} {ratio:7.3f}")
    inside, whole = import_and_open_time()
    ok &= inside < 0.3
    print(f"import tavirkon + Database(): {inside:.3f} s (whole interpreter run {whole:.3f} s)")
    print("within the aims" if ok else "OUTSIDE THE AIMS")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
