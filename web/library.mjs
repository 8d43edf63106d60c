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

// Whether latitudes is a typed array whose elements are numbers: all but BigInt64Array and
// BigUint64Array, which go the way of an array and are refused there.
function isNumericTypedArray(latitudes) {
  const kind = typedArrayKind.call(latitudes);
  return kind !== undefined && !kind.startsWith('Big');
}

// Copies latitudes[from, from + length) into the module's heap at the element index `at`, a typed
// array's numbers converted to doubles as they are copied, any other array's elements each read
// once (so that a getter's value is the one checked) and refused with a TypeError that names the
// index where one is no number.
function copyLatitudes(latitudes, numeric, from, length, heap, at) {
  if (numeric) {
    heap.set(latitudes.subarray(from, from + length), at);
    return;
  }
  for (let i = 0; i < length; i += 1) {
    const value = latitudes[from + i];
    if (typeof value !== 'number') {
      throw new TypeError(`the latitude at index ${from + i} is not a number but ${kindOf(value)}`);
    }
    heap[at + i] = value;
  }
}

// TypeError where an argument is no number: converted, a null or a blank cell's "" would be 0, and
// another argument's result.
function checkNumber(value, what) {
  if (typeof value !== 'number') throw new TypeError(`${what} is not a number but ${kindOf(value)}`);
}

function checkDigits(digits) {
  if (!Number.isInteger(digits) || digits < 1 || digits > 15) throw new RangeError('digits must be 1 to 15');
}

export function wrap(core) {
  let buffers = null;
  // Three arrays of BATCH doubles in the module's memory, made once.
  const batchBuffers = () => {
    if (buffers === null) {
      const bytes = BATCH * Float64Array.BYTES_PER_ELEMENT;
      buffers = [core._malloc(bytes), core._malloc(bytes), core._malloc(bytes)];
    }
    return buffers;
  };
  const reason = () => core.UTF8ToString(core._tarvik_error());
  // The result of one derived quantity's calculation, whose status is 0, 2 for an argument out of
  // its range (RangeError, with the reason that names the value) or 1 for another failure.
  const derived = (status) => {
    if (status === 2) throw new RangeError(reason());
    if (status !== 0) throw new CalculationError(reason());
    return { value: core._tarvik_value(), text: core.UTF8ToString(core._tarvik_value_text()) };
  };
  // The areas between adjacent latitudes, cells from lambda1 to lambda2 where cell is 1. The
  // table crosses into the module in batches of BATCH latitudes, each batch's last latitude the
  // next one's first, so that every latitude is read once and every pair meets in one batch.
  const adjacentAreas = (latitudes, cell, lambda1, lambda2) => {
    const count = latitudeCount(latitudes);
    const numeric = isNumericTypedArray(latitudes);
    const areas = new Float64Array(Math.max(count - 1, 0));
    const [input, output] = batchBuffers();
    let held = 0;  // latitudes at the batch's start already there: the last of the one before
    let next = 0;  // the index of the next latitude to read
    let done = 0;  // how many areas are written
    // At least one crossing, which checks the longitudes even of a table with no area.
    do {
      const length = Math.min(BATCH - held, count - next);
      copyLatitudes(latitudes, numeric, next, length, core.HEAPF64, input / 8 + held);
      next += length;
      const filled = held + length;
      if (core._tarvik_band_areas(input, output, filled, cell, lambda1, lambda2) < 0) throw new RangeError(reason());
      const heap = core.HEAPF64;
      const written = Math.max(filled - 1, 0);
      areas.set(heap.subarray(output / 8, output / 8 + written), done);
      done += written;
      if (filled > 0) {
        heap[input / 8] = heap[input / 8 + filled - 1];
        held = 1;
      }
    } while (next < count);
    return areas;
  };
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
      checkDigits(digits);
      if (core._tarvik_zone(phi, digits) !== 0) throw new CalculationError(reason());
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
      const numeric = isNumericTypedArray(latitudes);
      const psi = new Float64Array(count);
      const z = new Float64Array(count);
      const [input, psiOut, zOut] = batchBuffers();
      for (let start = 0; start < count; start += BATCH) {
        const length = Math.min(BATCH, count - start);
        copyLatitudes(latitudes, numeric, start, length, core.HEAPF64, input / 8);
        core._tarvik_zone_many(input, psiOut, zOut, length);
        const heap = core.HEAPF64;
        psi.set(heap.subarray(psiOut / 8, psiOut / 8 + length), start);
        z.set(heap.subarray(zOut / 8, zOut / 8 + length), start);
      }
      return { psi, z };
    },
    // The quantities derived from the zone area z(phi), latitudes (-90 to 90) and longitudes in
    // degrees, areas in square metres: each { value, text }, the double nearest the exact value of
    // its definition at the numbers given, and the text of that exact value rounded to `digits`
    // significant digits (1 to 15, 15 by default), in zone's layout. An argument that is no number
    // throws TypeError, one out of its range (NaN included) RangeError with the reason, which
    // names the value ("the latitude 91 is beyond the poles (-90 to 90)").
    //
    // The area between the parallels phi1 and phi2, z(phi2) - z(phi1): negative where phi2 lies
    // south of phi1, 0 where they are equal; never the difference of two rounded zones.
    bandArea(phi1, phi2, { digits = 15 } = {}) {
      checkNumber(phi1, 'the latitude phi1');
      checkNumber(phi2, 'the latitude phi2');
      checkDigits(digits);
      return derived(core._tarvik_band_area(phi1, phi2, digits));
    },
    // The area of the cell between the parallels phi1 and phi2 and the meridians lambda1 and
    // lambda2: the band's times (lambda2 - lambda1)/360, the difference taken exactly, which must
    // lie above 0 and at most 360.
    cellArea(phi1, phi2, lambda1, lambda2, { digits = 15 } = {}) {
      checkNumber(phi1, 'the latitude phi1');
      checkNumber(phi2, 'the latitude phi2');
      checkNumber(lambda1, 'the longitude lambda1');
      checkNumber(lambda2, 'the longitude lambda2');
      checkDigits(digits);
      return derived(core._tarvik_cell_area(phi1, phi2, lambda1, lambda2, digits));
    },
    // The authalic latitude xi of phi in degrees: sin xi = z(phi) / z(90).
    authalicLatitude(phi, { digits = 15 } = {}) {
      checkNumber(phi, 'the latitude phi');
      checkDigits(digits);
      return derived(core._tarvik_authalic_latitude(phi, digits));
    },
    // The latitude in degrees whose authalic latitude is xi.
    inverseAuthalicLatitude(xi, { digits = 15 } = {}) {
      checkNumber(xi, 'the authalic latitude xi');
      checkDigits(digits);
      return derived(core._tarvik_inverse_authalic_latitude(xi, digits));
    },
    // The latitude in degrees whose zone area is z; |z| must not exceed z(90), the pole's.
    latitudeOfZoneArea(z, { digits = 15 } = {}) {
      checkNumber(z, 'the zone area z');
      checkDigits(digits);
      return derived(core._tarvik_latitude_of_zone_area(z, digits));
    },
    // The areas of the bands between adjacent latitudes of a table (taken as zoneMany takes
    // them): a Float64Array of one fewer, [i] from latitudes[i] to latitudes[i + 1], each the
    // double of bandArea, NaN where a latitude is out of range.
    bandAreas(latitudes) {
      return adjacentAreas(latitudes, 0, 0, 0);
    },
    // The same for the cells from lambda1 to lambda2: a grid's row areas. Longitudes that make no
    // cell throw RangeError, as cellArea does, whatever the latitudes.
    cellAreas(latitudes, lambda1, lambda2) {
      checkNumber(lambda1, 'the longitude lambda1');
      checkNumber(lambda2, 'the longitude lambda2');
      return adjacentAreas(latitudes, 1, lambda1, lambda2);
    },
  };
}
