"""log K of several reactions along the saturation curve, 0 to 350 degC, as
one CSV table with pandas: a column per reaction, a row per temperature.

    PYTHONPATH=build/python /usr/bin/python3 examples/python/logk_table.py [logk.csv]
"""

import sys

import numpy as np
import pandas as pd

import tavirkon

REACTIONS = [
    "CALCITE + H+ = Ca+2 + HCO3-",
    "QUARTZ = SiO2,aq",
    "GYPSUM = Ca+2 + SO4-2 + 2 H2O",
    "H2O = H+ + OH-",
    "CO2,g + H2O = HCO3- + H+",
]

out = sys.argv[1] if len(sys.argv) > 1 else "logk_table.csv"
db = tavirkon.Database()
T = np.r_[0.01, np.arange(25, 351, 25)]  # the saturation curve starts at the triple point
results = [db.reaction(equation, T=T, P="psat") for equation in REACTIONS]
table = pd.DataFrame({"T (degC)": T, "P (bar)": results[0].P})
for r in results:
    table[r.equation] = r.logK
table.to_csv(out, index=False, float_format="%.4f")
print(f"wrote {out}: {len(table)} temperatures, {len(REACTIONS)} reactions")
print(table.round(3).to_string(index=False))
