"""The ufuncs on a Dask array computed by a distributed cluster of three worker processes: the same
bits as in this process. A script rather than a pytest test, since each worker process imports the
main module anew: whatever starts the cluster must stand under `if __name__ == "__main__"`.

    dask_cluster.py       (with tarvik on PYTHONPATH)
"""

import sys

import numpy as np


def main():
    import dask.array as da
    from dask.distributed import Client, LocalCluster

    import tarvik

    rng = np.random.default_rng(3)
    phi = np.concatenate([rng.uniform(-90, 90, 29_000), 10.0 ** rng.uniform(-300, 0, 1_000)])
    custom = tarvik.Ellipsoid(a="6378388", f="1/297")
    with np.errstate(invalid="ignore"):
        expected = [tarvik.zone_area(phi), tarvik.geocentric_latitude(phi), custom.zone_area(phi), *tarvik.zone(phi),
                    custom.cell_area(phi, 0.0, 0.0, 1 / 120), tarvik.authalic_latitude(phi)]
    with LocalCluster(n_workers=3, threads_per_worker=2, processes=True, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        lazy = da.from_array(phi, chunks=3_000)
        psi, z = da.apply_gufunc(tarvik.zone, "()->(),()", lazy, output_dtypes=(float, float))
        got = client.compute([tarvik.zone_area(lazy), tarvik.geocentric_latitude(lazy), custom.zone_area(lazy), psi, z,
                              custom.cell_area(lazy, 0.0, 0.0, 1 / 120), tarvik.authalic_latitude(lazy)], sync=True)
        # Every worker took part, each in its own process.
        workers = client.run(lambda: __import__("os").getpid())
    failures = [k for k, (a, b) in enumerate(zip(got, expected)) if not np.array_equal(a.view(np.uint64), b.view(np.uint64))]
    if failures or len(set(workers.values())) != 3:
        print(f"results that differ: {failures}; worker processes: {workers}", file=sys.stderr)
        return 1
    print(f"{phi.size} latitudes on 3 worker processes: the same bits")
    return 0


if __name__ == "__main__":
    sys.exit(main())
