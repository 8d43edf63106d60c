// Types of tarvik.mjs and tarvik.node.mjs: the geocentric latitude and the zone area of the Bessel
// 1841 ellipsoid.

/**
 * The ellipsoid's constants as the window shows them, a and b in metres, f and e without unit: a
 * and f as defined (6377397.155, 0.003342773182), b and e as the window's adopted steps compute
 * them in double precision (6356078.962819303, 0.08169683122039581). The results are computed
 * from the exact b and e instead, which `exact` gives.
 */
export interface Constants {
  a: number;
  f: number;
  b: number;
  e: number;
  /**
   * b = a (1 - f) and e = sqrt(2f - f^2), the exact constants that psi and z are computed from,
   * each rounded to the nearest double (6356078.962819302, 0.08169683122039496). b is one unit in
   * the last place below the shown one, e differs from its 14th significant digit on.
   */
  exact: { b: number; e: number };
}

/**
 * The results for one latitude: psi in degrees, z (the zone's area) in square metres, each the
 * double nearest the exact value; and their exact values rounded to the digits asked for, in the
 * layout of printf's %g ("52.3145300315623", "-6.96987716883655e-15").
 */
export interface Zone {
  psi: number;
  z: number;
  psiText: string;
  zText: string;
}

/** The results for many latitudes, in their order; NaN where a calculation fails. */
export interface Zones {
  psi: Float64Array;
  z: Float64Array;
}

/**
 * One quantity derived from the zone area: the double nearest its exact value, and that exact value
 * rounded to the digits asked for (half away from zero), in the layout of Zone's texts
 * ("44.8720876478241", "3.8304e+12").
 */
export interface ZoneValue {
  value: number;
  text: string;
}

/** The digits of a text: 1 to 15 significant digits, 15 by default; RangeError for others. */
export interface DigitsOption {
  digits?: number;
}

export interface Tarvik {
  constants: Constants;
  /**
   * psi and z for a geographic latitude in degrees, texts of `digits` significant digits (1 to 15,
   * 15 by default); throws CalculationError where it fails.
   */
  zone(phi: number, options?: { digits?: number }): Zone;
  /**
   * psi and z for many latitudes in degrees (an array, any typed array of numbers, an array-like
   * of numbers), without a crossing into the module for each; NaN where a calculation fails.
   * Throws TypeError, naming the index, for a value that is no number (null, a string, a hole),
   * and for an argument that is no array of numbers (a string).
   */
  zoneMany(latitudes: Float64Array | ArrayLike<number>): Zones;
  /**
   * The area in square metres of the band between the parallels phi1 and phi2 (degrees, -90 to
   * 90), z(phi2) - z(phi1) exactly, then rounded: negative where phi2 lies south of phi1, 0 where
   * they are equal. Throws TypeError for an argument that is no number, RangeError naming the
   * value for a latitude out of range (NaN included).
   */
  bandArea(phi1: number, phi2: number, options?: DigitsOption): ZoneValue;
  /**
   * The area in square metres of the cell between the parallels phi1 and phi2 and the meridians
   * lambda1 and lambda2 (degrees): the band's times (lambda2 - lambda1)/360, the difference taken
   * exactly, which must lie above 0 and at most 360 (RangeError otherwise, as for the latitudes).
   */
  cellArea(phi1: number, phi2: number, lambda1: number, lambda2: number, options?: DigitsOption): ZoneValue;
  /**
   * The authalic latitude xi of phi, in degrees: the latitude on the sphere of the ellipsoid's
   * surface at which the sphere's zone is the same share of its half, sin xi = z(phi) / z(90).
   * RangeError for a latitude out of range (-90 to 90, NaN).
   */
  authalicLatitude(phi: number, options?: DigitsOption): ZoneValue;
  /** The latitude in degrees whose authalic latitude is xi (-90 to 90; RangeError otherwise). */
  inverseAuthalicLatitude(xi: number, options?: DigitsOption): ZoneValue;
  /**
   * The latitude in degrees whose zone area is z, in square metres; RangeError where |z| exceeds
   * z(90), the pole's (zone(90).z is the largest double that does not), or z is NaN or infinite.
   */
  latitudeOfZoneArea(z: number, options?: DigitsOption): ZoneValue;
  /**
   * The areas of the bands between adjacent latitudes of a table in degrees, taken as zoneMany
   * takes them: one fewer than the latitudes, [i] from latitudes[i] to latitudes[i + 1], each the
   * value of bandArea; NaN where a latitude is out of range.
   */
  bandAreas(latitudes: Float64Array | ArrayLike<number>): Float64Array;
  /**
   * The same for the cells from lambda1 to lambda2, each the value of cellArea: a grid's row
   * areas. Throws RangeError, as cellArea does, where the longitudes make no cell.
   */
  cellAreas(latitudes: Float64Array | ArrayLike<number>, lambda1: number, lambda2: number): Float64Array;
}

/** A failed calculation, with the reason that the window's warning gives. */
export class CalculationError extends Error {}

/**
 * Loads the WebAssembly module: its bytes come with the package (in a browser or a bundle) or are
 * read from the file beside it (under Node); wasmBinary or locateFile name others.
 */
export function load(options?: {
  wasmBinary?: ArrayBuffer | Uint8Array;
  locateFile?: (path: string, prefix: string) => string;
}): Promise<Tarvik>;
