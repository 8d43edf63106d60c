// The library's functions over an instantiated computation module: what tarvik.mjs, its Node
// variant and the calculator page share.

// The reasons of failed calculations are those of the window, e.g. "floating-point invalid
// operation after the argument of the arc tangent".
export class CalculationError extends Error {
  constructor(reason) {
    super(reason);
    this.name = 'CalculationError';
  }
}

// How many latitudes cross into the module at once in zoneMany: 2^16 of them take 1.5 MB of its
// memory, which never has to grow.
const BATCH = 65536;

export function wrap(core) {
  let buffers = null;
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
    // psi and z for many latitudes (an array or a Float64Array of degrees) with one crossing into
    // the module for each 65,536 of them: two Float64Arrays, NaN where a calculation fails (an
    // infinite or NaN latitude).
    zoneMany(latitudes) {
      const count = latitudes.length;
      const psi = new Float64Array(count);
      const z = new Float64Array(count);
      if (buffers === null) {
        const bytes = BATCH * Float64Array.BYTES_PER_ELEMENT;
        buffers = [core._malloc(bytes), core._malloc(bytes), core._malloc(bytes)];
      }
      const [input, psiOut, zOut] = buffers;
      for (let start = 0; start < count; start += BATCH) {
        const length = Math.min(BATCH, count - start);
        const heap = core.HEAPF64;
        const chunk = latitudes instanceof Float64Array ? latitudes.subarray(start, start + length)
          : Float64Array.from(latitudes.slice(start, start + length), Number);
        heap.set(chunk, input / 8);
        core._tarvik_zone_many(input, psiOut, zOut, length);
        psi.set(heap.subarray(psiOut / 8, psiOut / 8 + length), start);
        z.set(heap.subarray(zOut / 8, zOut / 8 + length), start);
      }
      return { psi, z };
    },
  };
}
