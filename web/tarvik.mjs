// Tarvik's computation for JavaScript: the geocentric latitude and the zone area of the Bessel 1841
// ellipsoid, computed by the same library as the window and tarvik-zone (compiled to WebAssembly),
// so that the same latitude gives the same bits.
//
//   import { load } from './tarvik.mjs';
//   const tarvik = await load();
//   const { psi, z } = tarvik.zone(52.5);   // degrees, square metres
//
// load() takes the loader's options. In a browser the loader fetches tarvik-core.wasm beside this
// file; under Node, whose fetch takes no file path, load() reads the file itself and hands the
// loader its bytes (wasmBinary).
import createTarvikCore from './tarvik-core.mjs';

// The reasons of failed calculations are those of the window, e.g. "floating-point invalid
// operation after the argument of the arc tangent".
export class CalculationError extends Error {
  constructor(reason) {
    super(reason);
    this.name = 'CalculationError';
  }
}

async function bytesUnderNode() {
  if (typeof process === 'undefined' || !process.versions || !process.versions.node) return undefined;
  const { readFile } = await import('node:fs/promises');
  return readFile(new URL('./tarvik-core.wasm', import.meta.url));
}

export async function load(options = {}) {
  const settings = { ...options };
  if (!settings.wasmBinary) {
    const bytes = await bytesUnderNode();
    if (bytes) settings.wasmBinary = bytes;
  }
  const core = await createTarvikCore(settings);
  return {
    // The ellipsoid's constants: a and b in metres, f and e without unit.
    constants: {
      a: core._tarvik_constant(0),
      f: core._tarvik_constant(1),
      b: core._tarvik_constant(2),
      e: core._tarvik_constant(3),
    },
    // psi in degrees and z in square metres for a geographic latitude phi in degrees, each the
    // double nearest the exact value, and their texts: the exact values rounded to `digits`
    // significant digits (1 to 15, 15 by default), in the layout of printf's %g ("52.3145300315623",
    // "-6.96987716883655e-15"). Throws CalculationError with the reason where the window shows a
    // warning.
    zone(phi, { digits = 15 } = {}) {
      if (typeof phi !== 'number') throw new TypeError('the latitude is not a number');
      if (!Number.isInteger(digits) || digits < 1 || digits > 15) throw new RangeError('digits must be 1 to 15');
      if (core._tarvik_zone(phi, digits) !== 0) throw new CalculationError(core.UTF8ToString(core._tarvik_error()));
      return {
        psi: core._tarvik_psi(),
        z: core._tarvik_z(),
        psiText: core.UTF8ToString(core._tarvik_psi_text()),
        zText: core.UTF8ToString(core._tarvik_z_text()),
      };
    },
  };
}
