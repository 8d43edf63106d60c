# Type information of the package tarvik: the ufuncs are numpy ufuncs (their calls take what any
# ufunc takes: array-likes, out=, where=, dtype=...), the rest plain Python.
from typing import SupportsIndex, Union

import numpy as np

__all__ = ["Ellipsoid", "geocentric_latitude", "zone", "zone_area", "zone_texts", "ellipsoid_names", "band_area",
           "cell_area", "authalic_latitude", "inverse_authalic_latitude", "latitude_of_zone_area"]

# phi (degrees) -> psi (degrees)
geocentric_latitude: np.ufunc
# phi (degrees) -> z (square metres)
zone_area: np.ufunc
# phi (degrees) -> (psi, z)
zone: np.ufunc
# (phi1, phi2) (degrees) -> z(phi2) - z(phi1) (square metres)
band_area: np.ufunc
# (phi1, phi2, lam1, lam2) (degrees) -> the cell's area (square metres)
cell_area: np.ufunc
# phi (degrees) -> xi (degrees)
authalic_latitude: np.ufunc
# xi (degrees) -> phi (degrees)
inverse_authalic_latitude: np.ufunc
# z (square metres) -> phi (degrees)
latitude_of_zone_area: np.ufunc

_Latitude = Union[float, int, np.floating, np.integer, np.ndarray]

def ellipsoid_names() -> list[str]: ...
def zone_texts(phi: _Latitude, digits: SupportsIndex = 15) -> tuple[str, str]: ...

class Ellipsoid:
    name: str | None
    a: str
    f: str
    geocentric_latitude: np.ufunc
    zone_area: np.ufunc
    zone: np.ufunc
    band_area: np.ufunc
    cell_area: np.ufunc
    authalic_latitude: np.ufunc
    inverse_authalic_latitude: np.ufunc
    latitude_of_zone_area: np.ufunc
    def __init__(self, name: str | None = None, *, a: str | int | None = None, f: str | int | None = None) -> None: ...
    def zone_texts(self, phi: _Latitude, digits: SupportsIndex = 15) -> tuple[str, str]: ...
