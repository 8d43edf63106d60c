"""Geocentric latitude and zone area on the Bessel 1841 ellipsoid, or another one, as numpy ufuncs;
and the quantities derived from the zone area: bands, cells, the authalic latitude, its inverse and
the latitude of a zone area.

Each value is the float64 nearest the exact value: the same bits as the window and tarvik-zone.

>>> import numpy as np, tarvik
>>> psi, z = tarvik.zone(np.array([0.0, 45.0, 90.0]))
>>> tarvik.zone_texts(45.0)
('44.8081538082391', '179891848397840')
>>> tarvik.Ellipsoid("wgs84").zone_area(45.0)   # doctest: +SKIP
"""

import numbers as _numbers
import operator as _operator

from tarvik._tarvik import (authalic_latitude, band_area, cell_area, geocentric_latitude, inverse_authalic_latitude,
                            latitude_of_zone_area, zone, zone_area)
from tarvik import _registry, _tarvik  # noqa: F401 (_registry: where pickle finds the ellipsoids)

__all__ = ["Ellipsoid", "geocentric_latitude", "zone", "zone_area", "zone_texts", "ellipsoid_names", "band_area",
           "cell_area", "authalic_latitude", "inverse_authalic_latitude", "latitude_of_zone_area"]


def ellipsoid_names():
    """The names that Ellipsoid(name) knows, "bessel" (the default one) first."""
    return list(_tarvik._names())


def _latitude(phi):
    # A Python or numpy real number, or a 0-d array of one; texts, None and other objects are a
    # TypeError, as they are for the ufuncs.
    if isinstance(phi, _numbers.Real) and not isinstance(phi, (str, bytes)):
        value = float(phi)
    else:
        import numpy as np

        array = np.asarray(phi) if hasattr(phi, "__array__") else None
        if array is None or array.ndim != 0 or array.dtype.kind not in "biuf":
            raise TypeError(f"the latitude must be a real number, not {type(phi).__name__}")
        value = float(array)
    if not abs(value) <= 90.0:  # NaN included
        raise ValueError(f"latitude {phi!r}: only -90 to 90 have texts")
    return value


def _digits(digits):
    digits = _operator.index(digits)
    if not 1 <= digits <= 17:
        raise ValueError(f"digits {digits}: 1 to 17 significant digits")
    return digits


def _texts(owner, phi, digits):
    value = _latitude(phi)
    return _tarvik._texts(owner, value, _digits(digits))


def zone_texts(phi, digits=15):
    """The texts of psi (degrees) and z (square metres) of latitude phi in degrees, as a pair.

    As the window shows them with 15 digits and as ``tarvik-zone --digits N`` writes them:
    ASCII digits, "." and an exponent "E+14", without the user's locale. 1 to 15 digits are the
    exact value rounded half away from zero; 16 and 17 are the double's own value rounded, as
    tarvik-zone writes them (17 digits read back as the same double). A latitude beyond the
    poles or NaN is a ValueError, digits outside 1 to 17 too; a text is a TypeError.

    >>> tarvik.zone_texts(45)
    ('44.8081538082391', '179891848397840')
    >>> tarvik.zone_texts(45, digits=5)
    ('44.808', '1.7989E+14')
    """
    return _texts(None, phi, digits)


def _exact_text(value, what):
    # An int is exact; a float is not what the standard defines (1/298.257223563 has no double),
    # so the definition is taken only as text.
    if isinstance(value, bool) or not isinstance(value, (str, int)):
        raise TypeError(f"{what} must be a text (an exact decimal such as \"6378137\" or \"1/298.257223563\"), "
                        f"not {type(value).__name__}")
    return str(value)


class Ellipsoid:
    """An ellipsoid, by name (bessel, grs80, wgs84) or by its semi-major axis a in metres and its
    flattening f, as exact decimal texts (f also as "1/" and a decimal).

    Its geocentric_latitude, zone_area, zone, band_area, cell_area, authalic_latitude,
    inverse_authalic_latitude and latitude_of_zone_area are numpy ufuncs on that ellipsoid, which
    behave as the module's ufuncs do on the Bessel ellipsoid; zone_texts too.

    >>> wgs84 = tarvik.Ellipsoid("wgs84")
    >>> psi, z = wgs84.zone([30.0, 60.0])
    >>> print(tarvik.Ellipsoid(a="6378137", f="1/298.257223563").zone_area(30.0) == wgs84.zone_area(30.0))
    True

    A name that is not known, or a definition that is no ellipsoid (a <= 0, f outside 0 to 1, a
    text that is no decimal), is a ValueError that names it.

    The same name or definition gives the same object, whose ufuncs pickle by their names
    ("wgs84.zone"): a Dask worker or another process that unpickles one makes the ellipsoid there.
    """

    __slots__ = ("name", "a", "f", "_capsule", *_tarvik._ufunc_names, "__weakref__")
    _made = {}

    def __new__(cls, name=None, *, a=None, f=None):
        if name is not None:
            if a is not None or f is not None:
                raise TypeError("Ellipsoid takes a name or a and f, not both")
            if not isinstance(name, str):
                raise TypeError(f"the ellipsoid's name must be a text, not {type(name).__name__}")
            key = name
        elif a is None or f is None:
            raise TypeError("Ellipsoid needs a name, or both a and f")
        else:
            a = _exact_text(a, "a")
            f = _exact_text(f, "f")
            # No "." in a key, which pickle would take for an attribute's; ":" is in no decimal.
            key = f"a={a};f={f}".replace(".", ":")
        made = cls._made.get(key)
        if made is not None:
            return made
        if name is not None:
            definition = _tarvik._definition(name)
            if definition is None:
                raise ValueError(f"no ellipsoid is named {name!r}; the names are {', '.join(ellipsoid_names())}")
            a, f = definition
        self = object.__new__(cls)
        self.name = name
        self.a = a
        self.f = f
        self._capsule, ufuncs = _tarvik._ellipsoid(a, f, key)
        for ufunc_name, ufunc in zip(_tarvik._ufunc_names, ufuncs):
            setattr(self, ufunc_name, ufunc)
        return cls._made.setdefault(key, self)

    def zone_texts(self, phi, digits=15):
        """The texts of psi and z on this ellipsoid, as tarvik.zone_texts gives them on Bessel's."""
        return _texts(self._capsule, phi, digits)

    def __reduce__(self):
        # Sent to another process by its definition, and made anew there.
        if self.name is not None:
            return (Ellipsoid, (self.name,))
        return (_from_definition, (self.a, self.f))

    def __repr__(self):
        if self.name is not None:
            return f"Ellipsoid({self.name!r})"
        return f"Ellipsoid(a={self.a!r}, f={self.f!r})"


def _from_definition(a, f):
    return Ellipsoid(a=a, f=f)


def _from_key(key):
    # The ellipsoid of a key of its ufuncs' names; AttributeError for a key that names none.
    try:
        if not key.startswith("a="):
            return Ellipsoid(key)
        a, _, f = key[2:].replace(":", ".").partition(";f=")
        return Ellipsoid(a=a, f=f)
    except (ValueError, TypeError):
        raise AttributeError(key) from None
