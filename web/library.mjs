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

// b = a (1 - f) = 6356078.96281930290279... m and e = sqrt(2f - f^2) = 0.0816968312203949657...
// for a = 6377397.155 m and f = 0.003342773182, each the double nearest the exact value (the
// numbers that the module's exact evaluation starts from, fixed as the ellipsoid is).
const EXACT_B = 6356078.962819302;
const EXACT_E = 0.08169683122039496;

// The getter of every typed array's kind ("Float64Array", "BigInt64Array"), undefined for anything
// else: it reads the array's own internal slot, so that it also tells a typed array of another
// realm (a frame, a vm context).
const typedArrayKind = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(Int8Array.prototype),
                                                       Symbol.toStringTag).get;

// What a value that is no number is, for the TypeError that refuses it: "null", "a string".
function kindOf(value) {
  if (value === null || value === undefined) return String(value);
  return `${/^[aeiou]/u.test(typeof value) ? 'an' : 'a'} ${typeof value}`;
}

// How many latitudes an argument of zoneMany holds; TypeError where it is no array of them. A
// string has a length and indices too, but of characters: it is refused as a whole.
function latitudeCount(latitudes) {
  if (typeof latitudes !== 'object' || latitudes === null) {
    throw new TypeError(`the latitudes are not an array of numbers but ${kindOf(latitudes)}`);
  }
  const count = latitudes.length;
  if (!Number.isSafeInteger(count) || count < 0) {
    throw new TypeError(`the latitudes are not an array of numbers: their length is ${kindOf(count)}` +
                        (typeof count === 'number' ? ` (${count})` : ''));
  }
  return count;
}

export function wrap(core) {
  let buffers = null;
  return {
    // The ellipsoid's constants as the window shows them: a and f as defined, and b and e as its
    // adopted steps compute them in double precision, a and b in metres, f and e without unit.
    // The results are not computed from these b and e but from the exact ones, b = a (1 - f) and
    // e = sqrt(2f - f^2), given in `exact` each as the double nearest it: b one unit in the last
    // place below the shown one, e from its 14th significant digit on another.
    constants: {
      a: core._tarvik_constant(0),
      f: core._tarvik_constant(1),
      b: core._tarvik_constant(2),
      e: core._tarvik_constant(3),
      exact: { b: EXACT_B, e: EXACT_E },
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
    // psi and z for many latitudes in degrees (an array, a typed array or an array-like of
    // numbers) with one crossing into the module for each 65,536 of them: two Float64Arrays, NaN
    // where a calculation fails (an infinite or NaN latitude). A value that is no number (null, a
    // string, a bigint, a hole) is refused with a TypeError that names its index, as zone refuses
    // it: converted, it would be another latitude's result (a blank cell the equator's).
    zoneMany(latitudes) {
      const count = latitudeCount(latitudes);
      const kind = typedArrayKind.call(latitudes);
      // A typed array's elements are numbers but for those of BigInt64Array and BigUint64Array,
      // which go the way of an array and are refused there.
      const numeric = kind !== undefined && !kind.startsWith('Big');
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
        if (numeric) {
          // The typed array's numbers converted to doubles as they are copied.
          heap.set(latitudes.subarray(start, start + length), input / 8);
        } else {
          // Each element read once, so that a getter's value is the one checked.
          for (let i = 0; i < length; i += 1) {
            const value = latitudes[start + i];
            if (typeof value !== 'number') {
              throw new TypeError(`the latitude at index ${start + i} is not a number but ${kindOf(value)}`);
            }
            heap[input / 8 + i] = value;
          }
        }
        core._tarvik_zone_many(input, psiOut, zOut, length);
        psi.set(heap.subarray(psiOut / 8, psiOut / 8 + length), start);
        z.set(heap.subarray(zOut / 8, zOut / 8 + length), start);
      }
      return { psi, z };
    },
  };
}
