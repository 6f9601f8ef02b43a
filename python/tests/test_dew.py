"""water="dew": the DEW model with its species, both numerics, its flags."""
import numpy as np
import pytest

import tavirkon


def test_bicarbonate_to_fifty_kbar_in_both_numerics():
    db = tavirkon.Database("dew")
    eq = "CO2,aq + H2O = HCO3- + H+"
    sound = db.reaction(eq, T=600, P=[5000, 50000], water="dew")
    sheet = db.reaction(eq, T=600, P=[5000, 50000], water="dew", dew_numerics="spreadsheet")
    np.testing.assert_allclose(sound.logK, [-9.583807147178801, -3.7476219892112614], rtol=1e-11)
    np.testing.assert_allclose(sheet.logK, [-9.584556511104411, -3.7301833667366022], rtol=1e-11)
    assert sound.water_model == {"water": "dew", "dielectric": "sverjensky2014", "dew_numerics": "sound"}
    assert "h2o_extrapolated" in sound.flags and "mineral_volume_constant" in sound.flags
    assert "h2o_extrapolated" not in db.reaction(eq, T=300, P=1000).flags


def test_edges_and_cautions():
    db = tavirkon.Database("dew")
    r = db.reaction("QUARTZ = SiO2,aq", T=[50, 600, 1100], P=20000, water="dew")
    assert list(r.rejected) == [True, False, False]
    assert "DEW H2O model" in r.reason[0]
    assert list(r.h2o_extrapolated) == [False, False, True]
    assert list(r.mineral_volume_constant) == [False, True, True]
    w = tavirkon.water(T=1100, P=20000, water="dew")
    assert w.h2o_extrapolated and not w.rejected


def test_refused_options():
    db = tavirkon.Database()
    with pytest.raises(ValueError, match="dew_numerics goes with"):
        db.reaction("QUARTZ = SiO2,aq", T=600, P=2000, dew_numerics="spreadsheet")
    with pytest.raises(ValueError, match="dew_numerics must be one of"):
        db.reaction("QUARTZ = SiO2,aq", T=600, P=2000, water="dew", dew_numerics="exact")
