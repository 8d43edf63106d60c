"""Threads: numpy releases the interpreter lock around the ufuncs' loops, so that threads compute
at once; four threads give the same bits as one, on the same ellipsoid and on different ones."""

from concurrent.futures import ThreadPoolExecutor

import numpy as np

import tarvik
from conftest import same_bits


def test_four_threads_give_the_same_bits_as_one():
    rng = np.random.default_rng(4)
    phi = np.concatenate([rng.uniform(-90, 90, 200_000), 10.0 ** rng.uniform(-300, 0, 20_000), [100.0, np.nan]])
    wgs84 = tarvik.Ellipsoid("wgs84")
    with np.errstate(invalid="ignore"):
        one = [tarvik.zone_area(phi), wgs84.geocentric_latitude(phi), *tarvik.zone(phi)]
        chunks = np.array_split(phi, 16)

        # The floating-point status is each thread's own: one thread's invalid latitude is not
        # another's error.
        def work(index):
            chunk = chunks[index]
            with np.errstate(invalid="raise" if index % 2 else "ignore"):
                try:
                    return index, tarvik.zone_area(chunk), wgs84.geocentric_latitude(chunk), *tarvik.zone(chunk)
                except FloatingPointError:
                    return index, None

        with ThreadPoolExecutor(max_workers=4) as pool:
            results = dict((result[0], result[1:]) for result in pool.map(work, range(len(chunks))))
    # Only the last chunk holds 100, and it is raised only where its thread asked for it.
    last = len(chunks) - 1
    assert results[last] == (None,) if last % 2 else results[last][0] is not None
    for k in range(4):
        joined = np.concatenate([results[i][k] for i in range(last)])
        assert same_bits(joined, one[k][: joined.size])


def test_threads_share_an_output_array():
    phi = np.linspace(-90, 90, 400_001)
    expected = tarvik.zone_area(phi)
    out = np.empty_like(phi)
    parts = np.array_split(np.arange(phi.size), 4)
    with ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(lambda part: tarvik.zone_area(phi[part[0]:part[-1] + 1], out=out[part[0]:part[-1] + 1]), parts))
    assert same_bits(out, expected)
