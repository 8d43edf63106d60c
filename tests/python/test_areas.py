"""The ufuncs of the quantities derived from the zone area (band_area, cell_area, authalic_latitude,
inverse_authalic_latitude, latitude_of_zone_area) against tarvik-zone of the same build (the same
bits), on the hardest arguments of tests/core/data and a few thousand others; their broadcasting,
errors, pickling and examples."""

import doctest
import os
import pickle
import pydoc
import subprocess
import sys
import warnings

import numpy as np
import pytest

import tarvik
from conftest import derived_reference, same_bits

SOURCE = os.path.join(os.path.dirname(__file__), "..", "..")
W120 = 1 / 120  # the double nearest 1/120, as tarvik-zone reads --longitude-step 1/120
BESSEL_POLE = 254975357060718.78  # z(90) of Bessel's ellipsoid to 17 digits, below the exact value


def hardest(function, columns=1):
    """The hardest arguments of one function of tests/core/data/hardest_areas.txt."""
    with open(os.path.join(SOURCE, "tests", "core", "data", "hardest_areas.txt"), encoding="ascii") as file:
        rows = [line.split("\t") for line in file if line.startswith(function + "\t")]
    values = np.array([[float.fromhex(row[1]), float.fromhex(row[2])] for row in rows])
    return values[:, 0] if columns == 1 else values


def many(rng, count, low, high):
    """Uniform values, tiny ones of both signs down to the subnormals, short decimals."""
    tiny = 10.0 ** rng.uniform(-320, 0, count // 4) * rng.choice([-1, 1], count // 4) * min(abs(low), high)
    return np.concatenate([rng.uniform(low, high, count), tiny, np.round(rng.uniform(low, high, count // 4), 3)])


def band_rows():
    rng = np.random.default_rng(20270104)
    south = rng.uniform(-90, 90, 1500)
    narrow = rng.uniform(-90, 89, 500)
    special = [[60, 60.0001], [60.0001, 60], [-90, 90], [90, -90], [0, 0], [-0.0, 0], [45, 45], [-1e-9, 1e-9],
               [89.99, 90], [5e-324, 0], [45, np.nextafter(45, 90)], [-33.87, 52.5], [1e-300, 2e-300]]
    return np.concatenate([special, hardest("band", 2), np.column_stack([south, rng.uniform(-90, 90, 1500)]),
                           np.column_stack([narrow, narrow + 10.0 ** rng.uniform(-9, 0, 500)])])


# Each quantity: the ufunc's name, tarvik-zone's options and the arguments of the cases. Cells go
# from longitude lam1 to lam2, a width that tarvik-zone's --longitude-step gives as the double
# nearest it and that the difference of the longitudes here is exactly.
QUANTITIES = {
    "band_area": (["--band"], band_rows),
    "authalic_latitude": (["--authalic"], lambda: np.concatenate(
        [[0.0, -0.0, 90, -90, 45, -30, 5e-324, 1e-300, np.nextafter(90, 0)], hardest("authalic"),
         many(np.random.default_rng(1), 2000, -90, 90)])),
    "inverse_authalic_latitude": (["--inverse-authalic"], lambda: np.concatenate(
        [[0.0, -0.0, 90, -90, 44.8717, 30, 5e-324, 1e-300, np.nextafter(90, 0)], hardest("inverse-authalic"),
         many(np.random.default_rng(2), 2000, -90, 90)])),
    "latitude_of_zone_area": (["--from-area"], lambda: np.concatenate(
        [[0.0, -0.0, 1e14, -2.5e14, BESSEL_POLE, -BESSEL_POLE, 1.0, 5e-324], hardest("latitude-of-zone"),
         many(np.random.default_rng(3), 2000, -2.5e14, 2.5e14)])),
}
CELLS = [("1/120", 0.0, W120), ("360", -180.0, 180.0), ("0.5", 10.0, 10.5), ("7.25", -3.0, 4.25)]


@pytest.fixture(scope="module")
def cases():
    return {name: arguments() for name, (options, arguments) in QUANTITIES.items()}


@pytest.mark.parametrize("name", QUANTITIES)
def test_same_bits_as_tarvik_zone(cases, name, zone_program):
    options = QUANTITIES[name][0]
    arguments = cases[name]
    expected = derived_reference(arguments, *options)
    ufunc = getattr(tarvik, name)
    got = ufunc(*arguments.T) if arguments.ndim == 2 else ufunc(arguments)
    assert same_bits(got, expected)
    # One element at a time, as Python floats: numpy's scalar path.
    for i in range(0, len(arguments), 211):
        row = np.atleast_1d(arguments[i]).tolist()
        assert same_bits(ufunc(*row), expected[i])


@pytest.mark.parametrize("step, lam1, lam2", CELLS)
def test_cells_same_bits_as_tarvik_zone(cases, step, lam1, lam2, zone_program):
    rows = cases["band_area"][::2]
    expected = derived_reference(rows, "--longitude-step", step)
    assert same_bits(tarvik.cell_area(rows[:, 0], rows[:, 1], lam1, lam2), expected)


@pytest.mark.parametrize(
    "ellipsoid, options",
    [("wgs84", ["--ellipsoid", "wgs84"]), (dict(a="6378388", f="1/297"), ["-a", "6378388", "-f", "1/297"])],
)
def test_ellipsoids_same_bits_as_tarvik_zone(cases, ellipsoid, options, zone_program):
    made = tarvik.Ellipsoid(**ellipsoid) if isinstance(ellipsoid, dict) else tarvik.Ellipsoid(ellipsoid)
    for name, (quantity_options, _) in QUANTITIES.items():
        arguments = cases[name][::9]
        expected = derived_reference(arguments, *options, *quantity_options)
        ufunc = getattr(made, name)
        got = ufunc(*arguments.T) if arguments.ndim == 2 else ufunc(arguments)
        assert same_bits(got, expected), name
    rows = cases["band_area"][::9]
    expected = derived_reference(rows, *options, "--longitude-step", "1/120")
    assert same_bits(made.cell_area(rows[:, 0], rows[:, 1], 0, W120), expected)


def test_a_grids_row_areas(zone_program):
    # The parallels of a grid of 1/120 degree, each the double nearest its multiple of 1/120 (as
    # tarvik-zone's table makes them), and one cell of each row.
    lat = np.arange(-90 * 120, 90 * 120 + 1) / 120
    rows = tarvik.cell_area(lat[:-1], lat[1:], 0, 1 / 120)
    run = subprocess.run([zone_program, "--from", "-90", "--to", "90", "--step", "1/120", "--longitude-step", "1/120",
                          "--digits", "17"], capture_output=True, text=True, check=True)
    table = np.array([line.split("\t") for line in run.stdout.splitlines()], dtype=np.float64)
    assert rows.shape == (21600,) and same_bits(lat[:-1], table[:, 0]) and same_bits(rows, table[:, 2])
    assert same_bits(rows[:10800], rows[10800:][::-1])  # mirrored about the equator


def test_broadcasting_and_out():
    lat = np.linspace(-90, 90, 7)
    # Every band between two of the parallels: (7, 1) against (7,), antisymmetric bit for bit.
    bands = tarvik.band_area(lat[:, None], lat)
    assert bands.shape == (7, 7) and same_bits(np.diag(bands), np.zeros(7))  # +0 for equal parallels
    assert same_bits(bands, -bands.T + 0.0)
    assert same_bits(bands[2], [tarvik.band_area(lat[2], x) for x in lat])
    # Cells of three widths on every row: (3, 1) longitudes against (6,) parallels.
    widths = np.array([[1.0], [W120], [360.0]])
    cells = tarvik.cell_area(lat[:-1], lat[1:], 0, widths)
    assert cells.shape == (3, 6)
    assert same_bits(cells[2], tarvik.band_area(lat[:-1], lat[1:]))
    assert same_bits(cells[1], [tarvik.cell_area(a, b, 0, W120) for a, b in zip(lat[:-1], lat[1:])])
    # The same cells from other longitudes of the same exact width, and from integers and float32.
    assert same_bits(tarvik.cell_area(lat[:-1], lat[1:], np.array([[-180], [10]]), np.array([[180], [370]])),
                     np.stack([cells[2], cells[2]]))
    assert same_bits(tarvik.cell_area([-90, 0, 45], [0, 45, 90], 0, 1), tarvik.cell_area(
        np.array([-90, 0, 45], np.float32), np.array([0, 45, 90], np.float32), np.float32(0), np.float32(1)))
    out = np.full((3, 6), -1.0)
    mask = np.array([True, False, True, False, True, False])
    assert tarvik.cell_area(lat[:-1], lat[1:], 0, widths, out=out, where=mask) is out
    assert same_bits(out, np.where(mask, cells, -1.0))
    assert tarvik.band_area(np.empty((0, 3)), 0).shape == (0, 3)
    assert isinstance(tarvik.authalic_latitude(45), np.float64)
    with pytest.raises(ValueError):
        tarvik.cell_area(lat[:3], lat[:2], 0, 1)  # shapes that do not broadcast


# Arguments out of range for each ufunc: latitudes beyond the poles, infinities, cells that are
# none (the east longitude not above the west one, or more than 360 beyond it), areas beyond the
# pole's.
OUT_OF_RANGE = {
    "band_area": [(91, 0), (0, -90.00000000000001), (np.inf, 0), (0, -np.inf), (1e308, 1e308)],
    "cell_area": [(91, 0, 0, 1), (0, 10, 0, 0), (0, 10, 5, 1), (0, 10, 0, 360.00000000000006), (0, 10, -1e-300, 360),
                  (0, 10, -np.inf, 0), (0, 10, 0, np.inf), (0, 10, -1e300, 1e300)],
    "authalic_latitude": [(90.5,), (-100,), (np.inf,)],
    "inverse_authalic_latitude": [(90.00000000000001,), (-np.inf,)],
    "latitude_of_zone_area": [(2.6e14,), (-3e14,), (np.inf,), (1e300,)],
}
ARGUMENTS = {"band_area": 2, "cell_area": 4, "authalic_latitude": 1, "inverse_authalic_latitude": 1,
             "latitude_of_zone_area": 1}


@pytest.mark.parametrize("name", OUT_OF_RANGE)
def test_out_of_range_is_invalid_and_nan_is_quiet(name):
    for ufunc in (getattr(tarvik, name), getattr(tarvik.Ellipsoid("grs80"), name)):
        for arguments in OUT_OF_RANGE[name]:
            with np.errstate(invalid="raise"), pytest.raises(FloatingPointError, match="invalid value"):
                ufunc(*arguments)
            with np.errstate(invalid="ignore"):
                assert np.isnan(ufunc(*arguments))
        # NaN in any argument is NaN without a warning, also beside an argument out of range.
        valid = (10.0, 20.0, 0.0, 1.0)[:ARGUMENTS[name]]
        for k in range(ARGUMENTS[name]):
            arguments = list(valid)
            arguments[k] = np.nan
            with np.errstate(all="raise"):
                assert np.isnan(ufunc(*arguments))
        with np.errstate(all="raise"):
            assert not np.isnan(ufunc(*valid))
    # Under the default warning the rest of the array is computed, and only the invalid operation
    # is reported, once.
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        with np.errstate(all="warn"):
            result = tarvik.band_area(np.array([0.0, 100.0, np.nan, 1e-310]), 30.0)
    assert [str(w.message) for w in caught] == ["invalid value encountered in band_area"]
    assert np.isnan(result[1:3]).all() and same_bits(result[[0, 3]], tarvik.band_area([0.0, 1e-310], 30.0))


def test_a_band_beyond_the_largest_double_overflows():
    # Its zone to the pole, 1.27E+308 m^2, is a double; the band from pole to pole is not.
    large = tarvik.Ellipsoid(a="4.5e153", f="0.003")
    with np.errstate(over="raise"), pytest.raises(FloatingPointError, match="overflow"):
        large.band_area(-90, 90)
    with np.errstate(over="ignore"):
        assert large.band_area(-90, 90) == np.inf and large.band_area(90, -90) == -np.inf
    with np.errstate(all="raise"):
        assert 1.2e308 < large.cell_area(-90, 90, 0, 180) < 1.3e308


@pytest.mark.parametrize("bad", ["45", None, object(), np.array([45.0], dtype=object), 1j, np.datetime64("2027-01-03")])
def test_types_without_a_loop_are_type_errors(bad):
    for name, count in ARGUMENTS.items():
        for ufunc in (getattr(tarvik, name), getattr(tarvik.Ellipsoid("wgs84"), name)):
            for k in range(count):
                arguments = [10.0, 20.0, 0.0, 1.0][:count]
                arguments[k] = bad
                with pytest.raises(TypeError):
                    ufunc(*arguments)


def test_pickled_in_another_process():
    custom = tarvik.Ellipsoid(a="6378388", f="1/297")
    ufuncs = [tarvik.cell_area, custom.cell_area, custom.band_area, custom.authalic_latitude,
              custom.inverse_authalic_latitude, tarvik.Ellipsoid("wgs84").latitude_of_zone_area]
    arguments = [(10, 20, 0, W120), (10, 20, 0, W120), (10, 20), (45,), (45,), (1e14,)]
    script = ("import pickle, sys; ufuncs, arguments = pickle.loads(sys.stdin.buffer.read()); "
              "print(' '.join(repr(float(u(*a))) for u, a in zip(ufuncs, arguments)))")
    run = subprocess.run([sys.executable, "-c", script], input=pickle.dumps((ufuncs, arguments)), capture_output=True,
                         check=True)
    assert run.stdout.decode().split() == [repr(float(u(*a))) for u, a in zip(ufuncs, arguments)]
    assert [u.__name__ for u in ufuncs[1:3]] == ["a=6378388;f=1/297.cell_area", "a=6378388;f=1/297.band_area"]


def test_the_examples_give_what_they_show():
    globs = {"np": np, "tarvik": tarvik}
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    for name in ARGUMENTS:
        ufunc = getattr(tarvik, name)
        assert ">>> " in ufunc.__doc__ and f"{name}(x" in pydoc.render_doc(ufunc, renderer=pydoc.plaintext)
        runner.run(doctest.DocTestParser().get_doctest(ufunc.__doc__, dict(globs), name, None, 0))
    assert runner.summarize(verbose=False).failed == 0
