"""The dielectric constant of H2O over a temperature-pressure grid, 0 to
600 degC and 500 to 5000 bar, printed as a table (a dash where the state is
beyond the H2O equations or in the vapour-liquid region). With a file name,
also written as CSV.

    PYTHONPATH=build/python /usr/bin/python3 examples/python/dielectric_grid.py [epsilon.csv]
"""

import sys

import numpy as np

import tavirkon

T = np.arange(0, 601, 100)
P = np.array([500, 1000, 2000, 3000, 5000])
w = tavirkon.water(T=T[:, None], P=P)  # shape (T, P)

print("T (degC) " + "".join(f"{p:>9.0f}" for p in P) + "   P (bar)")
for i, t in enumerate(T):
    cells = "".join(f"{'-':>9}" if w.rejected[i, j] else f"{w.epsilon[i, j]:9.2f}" for j in range(len(P)))
    print(f"{t:8.0f} {cells}")

if len(sys.argv) > 1:
    with open(sys.argv[1], "w") as f:
        f.write("T_degC,P_bar,epsilon,density_g_cm3\n")
        for t, p, e, d in zip(w.T.ravel(), w.P.ravel(), w.epsilon.ravel(), w.density.ravel()):
            f.write(f"{t:g},{p:g},{'' if np.isnan(e) else repr(float(e))},{'' if np.isnan(d) else repr(float(d))}\n")
