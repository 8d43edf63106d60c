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
