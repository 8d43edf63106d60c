"""Where pickle finds the ufuncs of a tarvik.Ellipsoid: by their names, "wgs84.zone" or
"a=6378137;f=1/298:257223563.zone_area", as the attributes of this module. In a process that has
not made that ellipsoid yet (a Dask worker), it is made from the key."""


def __getattr__(key):
    if key.startswith("__"):
        raise AttributeError(key)
    from tarvik import _from_key

    return _from_key(key)
