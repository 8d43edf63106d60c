#!/usr/bin/env python3
"""The Python ufuncs on 10^6 latitudes, next to what a user could write otherwise: the C++ loop over
ZoneCalculation::Calculate (zone_array_loop, the floor), numpy's own arithmetic of the textbook
formulas, and a Python loop over GeographicLib's maths (python3-geographiclib's Math.sincosd and
Math.atan2d, with math.atanh), then the ufunc in 1, 2 and all of the machine's threads. Each time
is the median of the rounds, in nanoseconds per latitude; the numpy and GeographicLib variants
are also compared with the ufunc, in units of the last place (they are not correctly rounded).

    python_ufunc.py ZONE_ARRAY_LOOP [ROUNDS]        (with tarvik on PYTHONPATH; 11 rounds unless given)
"""

import math
import os
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

import numpy as np

import tarvik

COUNT = 1_000_000
A = 6377397.155
F = 0.003342773182


def median_ns(rounds, work, count=COUNT):
    times = []
    for _ in range(rounds):
        start = time.perf_counter_ns()
        work()
        times.append((time.perf_counter_ns() - start) / count)
    return statistics.median(times)


def textbook(phi):
    """What a user writes today with numpy: the formulas in double precision."""
    e2 = 2 * F - F * F
    e = math.sqrt(e2)
    b = A * (1 - F)
    psi = np.degrees(np.arctan((1 - e2) * np.tan(np.radians(phi))))
    s = np.sin(np.radians(phi))
    z = np.pi * b * b * (s / (1 - e2 * s * s) + np.arctanh(e * s) / e)
    return psi, z


def geographiclib_loop(phi):
    from geographiclib.geomath import Math

    e2 = 2 * F - F * F
    e = math.sqrt(e2)
    b = A * (1 - F)
    psi = []
    z = []
    for value in phi:
        s, c = Math.sincosd(value)
        psi.append(Math.atan2d((1 - e2) * s, c))
        z.append(math.pi * b * b * (s / (1 - e2 * s * s) + math.atanh(e * s) / e))
    return psi, z


def ulps(values, exact):
    """The largest distance in units of the last place of the exact values."""
    values = np.asarray(values, dtype=np.float64)
    finite = np.isfinite(exact) & (exact != 0)
    return float(np.max(np.abs(values[finite] - exact[finite]) / np.spacing(np.abs(exact[finite]))))


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    loop, rounds = argv[1], int(argv[2]) if len(argv) == 3 else 11
    rng = np.random.default_rng(6)
    phi = rng.uniform(-90, 90, COUNT)
    print(f"{COUNT} latitudes uniform in -90 to 90, median of {rounds} rounds, ns per latitude; "
          f"numpy {np.__version__}, {os.cpu_count()} cores")

    with tempfile.NamedTemporaryFile(suffix=".f64") as file:
        phi.tofile(file.name)
        floor_ns, checksum = subprocess.run([loop, file.name, str(rounds)], capture_output=True, text=True,
                                            check=True).stdout.split()
    floor_ns = float(floor_ns)
    psi, z = tarvik.zone(phi)
    ours = (int(psi.view(np.uint64).sum(dtype=np.uint64)) + int(z.view(np.uint64).sum(dtype=np.uint64))) % 2**64
    assert ours == int(checksum), "the C++ loop and the ufunc differ"

    psi_out, z_out = np.empty_like(phi), np.empty_like(phi)
    zone_ns = median_ns(rounds, lambda: tarvik.zone(phi, out=(psi_out, z_out)))
    area_ns = median_ns(rounds, lambda: tarvik.zone_area(phi, out=z_out))
    numpy_ns = median_ns(rounds, lambda: textbook(phi))
    numpy_psi, numpy_z = textbook(phi)
    part = phi[: COUNT // 20]
    geographiclib_ns = median_ns(max(3, rounds // 4), lambda: geographiclib_loop(part), part.size)
    geo_psi, geo_z = geographiclib_loop(part)

    print(f"C++ loop over Calculate (zone_array_loop)  {floor_ns:8.1f}")
    print(f"tarvik.zone, out= given                    {zone_ns:8.1f}   {zone_ns / floor_ns:.3f} x the C++ loop")
    print(f"tarvik.zone_area alone                     {area_ns:8.1f}   {area_ns / floor_ns:.3f} x the C++ loop")
    print(f"numpy's textbook formulas (psi and z)      {numpy_ns:8.1f}   {zone_ns / numpy_ns:.2f} x for tarvik.zone; "
          f"off by up to {ulps(numpy_psi, psi):.3g} ulp (psi), {ulps(numpy_z, z):.3g} ulp (z)")
    print(f"Python loop, GeographicLib's Math ({part.size} latitudes) {geographiclib_ns:8.1f}   "
          f"{geographiclib_ns / zone_ns:.1f} x tarvik.zone's time; off by up to {ulps(geo_psi, psi[:part.size]):.3g} ulp (psi), "
          f"{ulps(geo_z, z[:part.size]):.3g} ulp (z)")

    # Threads, each with its share of 4 x 10^6 latitudes; numpy releases the lock around each loop.
    many = rng.uniform(-90, 90, 4 * COUNT)
    out = (np.empty_like(many), np.empty_like(many))
    one_thread = None
    for threads in sorted({1, 2, os.cpu_count() or 1}):
        bounds = np.linspace(0, many.size, threads + 1).astype(int)
        slices = [slice(bounds[i], bounds[i + 1]) for i in range(threads)]
        with ThreadPoolExecutor(max_workers=threads) as pool:
            def work():
                list(pool.map(lambda s: tarvik.zone(many[s], out=(out[0][s], out[1][s])), slices))
            ns = median_ns(rounds, work, many.size)
        one_thread = one_thread or ns
        print(f"tarvik.zone in {threads:2d} threads (4 x 10^6 latitudes)  {ns:8.1f}   speed-up {one_thread / ns:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
