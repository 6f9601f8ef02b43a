"""Quartz solubility along the liquid-vapour saturation curve of H2O, 0 to
350 degC: log K of QUARTZ = SiO2,aq is the log molality of dissolved silica
in equilibrium with quartz (unit activities). Writes a plot.

    PYTHONPATH=build/python /usr/bin/python3 examples/python/quartz_solubility.py [quartz.png]
"""

import sys

import numpy as np

import tavirkon
import tavirkon.plot

out = sys.argv[1] if len(sys.argv) > 1 else "quartz_solubility.png"
# The saturation curve starts at the triple point, 0.01 degC.
r = tavirkon.Database().reaction("QUARTZ = SiO2,aq", T=np.r_[0.01, np.arange(5, 351, 5)], P="psat")
ax = tavirkon.plot.logk(r, label="quartz, on the saturation curve")
ax.set_ylabel("log m SiO2,aq (= log K)")
tavirkon.plot.save(ax, out)


def mg_per_kg(T):
    """mg SiO2 per kg H2O at a temperature of the grid (r.at refuses one that is not)."""
    return 10.0 ** r.at(T=T)["logK"] * 60.084e3


print(f"wrote {out}; SiO2 at 25 degC: {mg_per_kg(25):.1f} mg/kg, at 300 degC: {mg_per_kg(300):.0f} mg/kg")
