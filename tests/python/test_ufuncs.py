"""The ufuncs against tarvik-zone of the same build (the same bits), and numpy's ways with them:
broadcasting, out=, where=, dtypes, views, errors; the ellipsoids, the texts, xarray and pandas."""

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
from conftest import same_bits, zone_reference

SOURCE = os.path.join(os.path.dirname(__file__), "..", "..")

# The published reference rows (tests/support/ReferenceRows.h): latitude, psi in degrees and z,
# each rounded to 10 significant digits. Those beyond the poles are for the window, which takes any
# latitude; the ufuncs, like tarvik-zone, take -90 to 90.
REFERENCE_ROWS = [
    (0, 0, 0),
    (30, 29.83413386, 1.270609228e14),
    (45, 44.80815381, 1.798918484e14),
    (60, 59.83357755, 2.205680051e14),
    (90, 90, 2.549753571e14),
    (-45, -44.80815381, -1.798918484e14),
]
BEYOND_THE_POLES = [100, 135, 180, 270, -90.00000000000001, 90.00000000000001, np.inf, -np.inf, 1e308]


def hardest_latitudes():
    with open(os.path.join(SOURCE, "tests", "core", "data", "hardest_latitudes.txt"), encoding="ascii") as file:
        return np.array([float.fromhex(line.split()[0]) for line in file if not line.startswith("#")])


def many_latitudes():
    """A few thousand latitudes: uniform over -90 to 90, tiny ones down to the subnormals, the
    poles and their neighbours, short decimals, and both zeros."""
    rng = np.random.default_rng(20270103)
    tiny = 10.0 ** rng.uniform(-320, 0, 1000) * rng.choice([-1, 1], 1000)
    decimals = np.round(rng.uniform(-90, 90, 500), 3)
    edges = [0.0, -0.0, 90.0, -90.0, np.nextafter(90, 0), np.nextafter(-90, 0), 5e-324, -5e-324, 2.2250738585072014e-308]
    return np.concatenate([rng.uniform(-90, 90, 2000), tiny, decimals, edges])


@pytest.fixture(scope="module")
def reference(zone_program):
    """Latitudes with psi and z from tarvik-zone."""
    phi = np.concatenate([[row[0] for row in REFERENCE_ROWS], hardest_latitudes(), many_latitudes()]).astype(np.float64)
    psi, z = zone_reference(phi)
    return phi, psi, z


def test_same_bits_as_tarvik_zone(reference):
    phi, psi, z = reference
    assert same_bits(tarvik.geocentric_latitude(phi), psi)
    assert same_bits(tarvik.zone_area(phi), z)
    both = tarvik.zone(phi)
    assert isinstance(both, tuple) and same_bits(both[0], psi) and same_bits(both[1], z)
    # One element at a time, as Python floats: numpy's scalar path.
    for i in range(0, phi.size, 97):
        assert same_bits(tarvik.zone_area(float(phi[i])), z[i])
        assert same_bits(tarvik.geocentric_latitude(float(phi[i])), psi[i])


def test_reference_rows():
    for phi, psi, z in REFERENCE_ROWS:
        psi_text, z_text = tarvik.zone_texts(phi, 10)
        assert (float(psi_text), float(z_text)) == (psi, z)
        assert np.float64(f"{tarvik.geocentric_latitude(phi):.10g}") == psi
        assert np.float64(f"{tarvik.zone_area(phi):.10g}") == z


@pytest.mark.parametrize(
    "name, options",
    [
        ("bessel", []),
        ("grs80", ["--ellipsoid", "grs80"]),
        ("wgs84", ["--ellipsoid", "wgs84"]),
        (dict(a="6378137", f="1/298.257223563"), ["-a", "6378137", "-f", "1/298.257223563"]),
        (dict(a="6378388", f="0.003367003367"), ["-a", "6378388", "-f", "0.003367003367"]),
    ],
)
def test_ellipsoids_same_bits_as_tarvik_zone(reference, name, options):
    phi = reference[0][::7]
    psi, z = zone_reference(phi, *options)
    ellipsoid = tarvik.Ellipsoid(**name) if isinstance(name, dict) else tarvik.Ellipsoid(name)
    assert same_bits(ellipsoid.geocentric_latitude(phi), psi)
    assert same_bits(ellipsoid.zone_area(phi), z)
    assert all(same_bits(got, want) for got, want in zip(ellipsoid.zone(phi), (psi, z)))
    psi_texts, z_texts = zone_reference(phi[:5], *options, digits=15, texts=True)
    assert [ellipsoid.zone_texts(value) for value in phi[:5].tolist()] == list(zip(psi_texts, z_texts))


@pytest.mark.parametrize("digits", range(1, 18))
def test_texts_as_tarvik_zone_writes_them(reference, digits):
    phi = np.concatenate([reference[0][:40], [0.0, -0.0, 1e-300, -90.0, 5e-324]])
    psi_texts, z_texts = zone_reference(phi, digits=digits, texts=True)
    assert [tarvik.zone_texts(value, digits) for value in phi.tolist()] == list(zip(psi_texts, z_texts))


def test_texts_refuse_what_has_none():
    assert tarvik.zone_texts(45) == tarvik.zone_texts(45.0, digits=15)
    assert tarvik.zone_texts(np.float32(45)) == tarvik.zone_texts(np.array(45.0))
    for bad in (0, 18, -1):
        with pytest.raises(ValueError, match="digits"):
            tarvik.zone_texts(45, bad)
    for phi in (np.nan, 90.5, np.inf, -100):
        with pytest.raises(ValueError, match="latitude"):
            tarvik.zone_texts(phi)
    for bad in ("45", None, object(), [45.0], np.array([45.0]), 1j):
        with pytest.raises(TypeError):
            tarvik.zone_texts(bad)
    with pytest.raises(TypeError):
        tarvik.zone_texts(45, 15.0)


@pytest.fixture(scope="module")
def base(reference):
    """24 latitudes (no NaN, within the poles) with their tarvik-zone values, as 4 x 6."""
    phi, psi, z = (values[:24].reshape(4, 6) for values in reference)
    return phi, psi, z


def test_any_shape_and_broadcasting(base):
    phi, psi, z = base
    assert same_bits(tarvik.zone_area(phi), z)
    assert same_bits(tarvik.zone_area(phi.reshape(2, 3, 4)), z.reshape(2, 3, 4))
    assert same_bits(tarvik.zone(phi.T)[0], psi.T)  # Fortran order
    assert same_bits(tarvik.zone_area(phi[::2, ::-3]), z[::2, ::-3])  # strided, backwards
    assert same_bits(tarvik.zone_area(np.broadcast_to(phi[0], (5, 6))), np.broadcast_to(z[0], (5, 6)))  # stride 0
    assert same_bits(tarvik.zone_area(phi.tolist()), z)  # nested lists
    zero_d = tarvik.zone_area(np.array(phi[0, 1]))
    assert np.ndim(zero_d) == 0 and same_bits(zero_d, z[0, 1])
    assert isinstance(tarvik.zone_area(45.0), np.float64)
    for shape in [(0,), (3, 0), (0, 0, 2)]:
        empty = tarvik.zone(np.empty(shape))
        assert empty[0].shape == shape and empty[1].shape == shape and empty[1].dtype == np.float64
    # Inside a record array: a view with the record's stride.
    records = np.zeros(24, dtype=[("id", "i4"), ("phi", "f8"), ("name", "S3")])
    records["phi"] = phi.ravel()
    assert same_bits(tarvik.geocentric_latitude(records["phi"]), psi.ravel())
    # Not aligned: numpy copies through a buffer.
    raw = np.zeros(24 * 8 + 1, dtype=np.uint8)
    unaligned = raw[1:].view(np.float64)
    unaligned[:] = phi.ravel()
    assert not unaligned.flags.aligned and same_bits(tarvik.zone_area(unaligned), z.ravel())
    # Byte-swapped.
    assert same_bits(tarvik.zone_area(phi.astype(">f8")), z)


def test_out_and_where(base):
    phi, psi, z = base
    out = np.full_like(phi, -1.0)
    assert tarvik.zone_area(phi, out=out) is out and same_bits(out, z)
    psi_out, z_out = np.empty((6, 4)).T, np.empty_like(phi)  # a non-contiguous out
    result = tarvik.zone(phi, out=(psi_out, z_out))
    assert result[0] is psi_out and result[1] is z_out and same_bits(psi_out, psi) and same_bits(z_out, z)
    mask = (np.arange(24) % 3 == 0).reshape(4, 6)
    kept = np.full_like(phi, 7.0)
    tarvik.zone_area(phi, out=kept, where=mask)
    assert same_bits(kept, np.where(mask, z, 7.0))
    # where= broadcasts too, and an out of float32 takes the values rounded (same_kind casting).
    row_mask = np.array([True, False, True, False, True, False])
    kept = np.zeros_like(phi)
    tarvik.geocentric_latitude(phi, out=kept, where=row_mask)
    assert same_bits(kept, np.where(row_mask, psi, 0.0))
    single = np.empty(phi.shape, np.float32)
    tarvik.zone_area(phi, out=single)
    assert np.array_equal(single, z.astype(np.float32))
    with pytest.raises(TypeError):
        tarvik.zone_area(phi, out=np.empty(phi.shape, np.int64))


def test_input_types(zone_program):
    # float32, float16, booleans and integers become doubles exactly; psi and z are float64.
    cases = {
        np.float32: np.array([0.5, -33.75, 89.99], np.float32),
        np.float16: np.array([0.5, -33.75, 60.0], np.float16),
        np.int8: np.arange(-90, 91, 15, dtype=np.int8),
        np.uint8: np.arange(0, 91, 10, dtype=np.uint8),
        np.int16: np.arange(-90, 91, 30, dtype=np.int16),
        np.int32: np.arange(-90, 91, 45, dtype=np.int32),
        np.int64: np.arange(-90, 91, 45, dtype=np.int64),
        np.uint64: np.arange(0, 91, 45, dtype=np.uint64),
        np.bool_: np.array([False, True]),
    }
    for dtype, values in cases.items():
        psi, z = zone_reference(values.astype(np.float64))
        got_psi, got_z = tarvik.zone(values)
        assert got_psi.dtype == np.float64 and got_z.dtype == np.float64, dtype
        assert same_bits(got_psi, psi) and same_bits(got_z, z), dtype
    assert same_bits(tarvik.zone_area(45), zone_reference([45.0])[1][0])
    assert same_bits(tarvik.zone_area(np.float32(52.5)), zone_reference([52.5])[1][0])


@pytest.mark.parametrize(
    "bad",
    ["45", b"45", None, object(), ["45"], np.array(["45"]), np.array([45.0], dtype=object), 1j, np.array([1 + 0j]),
     np.datetime64("2027-01-03")],
)
def test_types_without_a_loop_are_type_errors(bad):
    for ufunc in (tarvik.geocentric_latitude, tarvik.zone_area, tarvik.zone, tarvik.Ellipsoid("grs80").zone):
        with pytest.raises(TypeError):
            ufunc(bad)


def test_nan_is_quiet_and_beyond_the_poles_is_invalid(zone_program):
    with np.errstate(all="raise"):
        psi, z = tarvik.zone(np.array([np.nan, -np.nan, 30.0]))
    assert np.isnan(psi[:2]).all() and np.isnan(z[:2]).all() and not np.isnan(z[2])
    for phi in BEYOND_THE_POLES:
        for ufunc in (tarvik.zone_area, tarvik.geocentric_latitude, tarvik.zone, tarvik.Ellipsoid("wgs84").zone_area):
            with np.errstate(invalid="raise"), pytest.raises(FloatingPointError, match="invalid value"):
                ufunc(phi)
            with np.errstate(invalid="ignore"):
                assert np.isnan(ufunc(phi)).all()
    # Under the default warning the rest of the array is computed; only the invalid operation is
    # reported, once, and none of the computation's own underflows (tiny latitudes).
    mixed = np.array([30.0, 100.0, -np.inf, 1e-310, np.nan, -90.0])
    psi, z = zone_reference(mixed[[0, 3, 5]])
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        with np.errstate(all="warn"):
            result = tarvik.zone_area(mixed)
    assert [str(w.message) for w in caught] == ["invalid value encountered in zone_area"]
    assert same_bits(result[[0, 3, 5]], z) and np.isnan(result[[1, 2, 4]]).all()
    # A call after an invalid one starts clean; and ±90 are the poles, not beyond them.
    with np.errstate(invalid="raise", over="raise", divide="raise"):
        assert same_bits(tarvik.zone(np.array([90.0, -90.0]))[0], [90.0, -90.0])
    # The flags of one buffer of a cast input are not lost by the next (float32 goes in chunks).
    long = np.full(100_000, 45.0, np.float32)
    long[3] = 100.0
    with np.errstate(invalid="raise"), pytest.raises(FloatingPointError):
        tarvik.zone_area(long.astype(">f4"))


def test_ellipsoid_objects():
    assert tarvik.ellipsoid_names() == ["bessel", "grs80", "wgs84"]
    bessel = tarvik.Ellipsoid("bessel")
    phi = np.linspace(-90, 90, 181)
    assert same_bits(bessel.zone_area(phi), tarvik.zone_area(phi))
    assert tarvik.Ellipsoid("wgs84") is tarvik.Ellipsoid("wgs84")
    assert repr(tarvik.Ellipsoid(a="6378137", f="1/298.257223563")) == "Ellipsoid(a='6378137', f='1/298.257223563')"
    assert (tarvik.Ellipsoid("grs80").a, tarvik.Ellipsoid("grs80").f) == ("6378137", "1/298.257222101")
    with pytest.raises(ValueError, match="'clarke'"):
        tarvik.Ellipsoid("clarke")
    for a, f, named in [("6378137", "1/0", "f = '1/0'"), ("-1", "0.003", "a = '-1'"), ("6378137", "1.5", "1.5"),
                        ("six", "0.003", "six"), ("6378137", "", "f = ''")]:
        with pytest.raises(ValueError, match=named):
            tarvik.Ellipsoid(a=a, f=f)
    with pytest.raises(ValueError, match="beyond the largest double"):
        tarvik.Ellipsoid(a="1e160", f="0.003")
    with pytest.raises(TypeError):
        tarvik.Ellipsoid(a=6378137.0, f="1/298.257223563")  # a double is not the standard's decimal
    with pytest.raises(TypeError):
        tarvik.Ellipsoid()
    with pytest.raises(TypeError):
        tarvik.Ellipsoid("wgs84", a="1", f="0")
    assert same_bits(tarvik.Ellipsoid(a=6378137, f="1/298.257223563").zone_area(phi),
                     tarvik.Ellipsoid("wgs84").zone_area(phi))


def test_pickled_in_another_process():
    # What Dask and multiprocessing do with the ufuncs and ellipsoids: a new interpreter gets them
    # by name and makes the ellipsoids there.
    custom = tarvik.Ellipsoid(a="6378388", f="1/297")
    sent = pickle.dumps([tarvik.zone, custom.zone_area, tarvik.Ellipsoid("wgs84").geocentric_latitude, custom])
    script = "import pickle, sys; z, a, g, e = pickle.loads(sys.stdin.buffer.read()); " \
             "print(repr(z(45.0)[1]), repr(a(45.0)), repr(g(45.0)), e)"
    run = subprocess.run([sys.executable, "-c", script], input=sent, capture_output=True, check=True)
    expected = (f"{tarvik.zone(45.0)[1]!r} {custom.zone_area(45.0)!r} "
                f"{tarvik.Ellipsoid('wgs84').geocentric_latitude(45.0)!r} {custom!r}")
    assert run.stdout.decode().strip() == expected


def test_xarray_and_pandas_keep_their_labels(base):
    xr = pytest.importorskip("xarray")
    pd = pytest.importorskip("pandas")
    phi, psi, z = base
    data = xr.DataArray(phi, dims=("station", "epoch"), coords={"station": list("abcd"), "epoch": np.arange(6)},
                        name="phi", attrs={"units": "degree"})
    area = tarvik.zone_area(data)
    assert isinstance(area, xr.DataArray) and area.dims == data.dims
    assert list(area.coords["station"].values) == list("abcd") and same_bits(area.values, z)
    psi_array, z_array = tarvik.zone(data)
    assert isinstance(psi_array, xr.DataArray) and same_bits(psi_array.values, psi) and same_bits(z_array.values, z)
    dataset = xr.Dataset({"phi": data})
    assert same_bits(tarvik.geocentric_latitude(dataset)["phi"].values, psi)
    series = pd.Series(phi[0], index=pd.Index(list("uvwxyz"), name="site"), name="phi")
    zones = tarvik.zone_area(series)
    assert isinstance(zones, pd.Series) and zones.index.equals(series.index) and same_bits(zones.to_numpy(), z[0])
    frame = pd.DataFrame({"north": phi[1], "south": -phi[1]})
    psi_frame = tarvik.Ellipsoid("bessel").geocentric_latitude(frame)
    assert list(psi_frame.columns) == ["north", "south"] and same_bits(psi_frame["south"].to_numpy(), -psi[1])


def test_dask_array_in_threads(base):
    da = pytest.importorskip("dask.array")
    phi, psi, z = base
    lazy = da.from_array(phi, chunks=(2, 3))
    z_lazy = tarvik.zone_area(lazy)
    assert isinstance(z_lazy, da.Array)
    assert same_bits(z_lazy.compute(scheduler="threads"), z)
    assert same_bits(tarvik.Ellipsoid("bessel").geocentric_latitude(lazy).compute(), psi)
    # Dask's __array_ufunc__ takes two-result ufuncs only from its own list; apply_gufunc takes any.
    psi_lazy, z_lazy = da.apply_gufunc(tarvik.zone, "()->(),()", lazy, output_dtypes=(float, float))
    assert same_bits(psi_lazy.compute(), psi) and same_bits(z_lazy.compute(), z)


def test_help_shows_the_docstring_with_an_example():
    for ufunc in (tarvik.zone, tarvik.zone_area, tarvik.geocentric_latitude):
        text = pydoc.render_doc(ufunc, renderer=pydoc.plaintext)
        assert ufunc.__name__ + "(x" in text and "Example" in text and ">>> " in text
    assert "Example" in tarvik.zone.__doc__ and "psi, z = tarvik.zone" in tarvik.zone.__doc__
    assert ">>> " in tarvik.zone_texts.__doc__ and ">>> " in tarvik.Ellipsoid.__doc__
    folder = os.path.dirname(tarvik.__file__)
    assert os.path.isfile(os.path.join(folder, "py.typed")) and os.path.isfile(os.path.join(folder, "__init__.pyi"))


def test_the_examples_give_what_they_show():
    globs = {"np": np, "tarvik": tarvik}
    finder = doctest.DocTestFinder()
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    tests = finder.find(tarvik, "tarvik", globs=globs)
    for ufunc in (tarvik.zone, tarvik.zone_area, tarvik.geocentric_latitude):
        tests.append(doctest.DocTestParser().get_doctest(ufunc.__doc__, dict(globs), ufunc.__name__, None, 0))
    for test in tests:
        runner.run(test)
    assert runner.summarize(verbose=False).failed == 0
    assert sum(len(test.examples) for test in tests) >= 10
