// What the library takes and what it refuses, under Node's test runner: zoneMany on every kind of
// array that its declaration names (the results those of zone for the same numbers, bit for bit),
// a TypeError naming the index of a value that is no number, and the exact b and e that the
// results are computed with beside the window's shown constants.
//   node library_inputs.mjs TARVIK_MJS EXACT_B EXACT_E
// EXACT_B and EXACT_E are the doubles nearest a (1 - f) and sqrt(2f - f^2), from exact_constants.py.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const [libraryPath, exactB, exactE] = process.argv.slice(2);
const { load } = await import(pathToFileURL(libraryPath));
const tarvik = await load();

// zone's doubles for one latitude, NaN for both where it fails.
function single(phi) {
  try {
    const { psi, z } = tarvik.zone(phi);
    return [psi, z];
  } catch {
    return [NaN, NaN];
  }
}

function assertSameAsZone(latitudes, numbers, what) {
  const { psi, z } = tarvik.zoneMany(latitudes);
  assert.ok(psi instanceof Float64Array && z instanceof Float64Array, what);
  assert.deepEqual([...psi].map((value, i) => [value, z[i]]), numbers.map(single), what);
}

// Every kind of array that the declarations name, with the numbers that they hold.
const values = [30, 45, -60, 0, 90];
const arrayKinds = [
  ['an array', values, values],
  ['an array with NaN and infinities', [52.5, NaN, Infinity, -Infinity, -0], [52.5, NaN, Infinity, -Infinity, -0]],
  ['an empty array', [], []],
  ['an array-like object', { length: 2, 0: 30, 1: 45 }, [30, 45]],
  ['an array-like with a getter', { length: 1, get 0() { return 52.5; } }, [52.5]],
  ['arguments', (function args() { return arguments; })(30, 45), [30, 45]],
  ['a frozen array', Object.freeze([30, 45]), [30, 45]],
  ['a Float64Array view into a larger buffer', new Float64Array(new Float64Array([1, 30, 45, 2]).buffer, 8, 2), [30, 45]],
  ['a Float32Array', new Float32Array([52.5, 0.1]), [52.5, Math.fround(0.1)]],
  ['an Int8Array', new Int8Array([-90, 45, 127]), [-90, 45, 127]],
  ['a Uint8Array', new Uint8Array([0, 45, 255]), [0, 45, 255]],
  ['a Uint8ClampedArray', new Uint8ClampedArray([0, 45, 255]), [0, 45, 255]],
  ['an Int16Array', new Int16Array([30, -45]), [30, -45]],
  ['a Uint16Array', new Uint16Array([30, 45]), [30, 45]],
  ['an Int32Array', new Int32Array([30, -45, 2 ** 31 - 1]), [30, -45, 2 ** 31 - 1]],
  ['a Uint32Array', new Uint32Array([30, 2 ** 32 - 1]), [30, 2 ** 32 - 1]],
];

test('zoneMany takes numbers in every kind of array that the declaration names', () => {
  for (const [what, latitudes, numbers] of arrayKinds) {
    assertSameAsZone(latitudes, numbers, what);
  }
});

test('zoneMany takes more than one batch of 65,536 from an array and a typed array alike', () => {
  const numbers = Array.from({ length: 70000 }, (_, i) => (i * 0.0137) % 180 - 90);
  const fromArray = tarvik.zoneMany(numbers);
  const fromTyped = tarvik.zoneMany(Float64Array.from(numbers));
  const fromInts = tarvik.zoneMany(Int32Array.from(numbers, Math.trunc));
  for (const i of [0, 1, 65535, 65536, 65537, 69999]) {
    assert.deepEqual([fromArray.psi[i], fromArray.z[i]], single(numbers[i]), `index ${i}`);
    assert.deepEqual([fromTyped.psi[i], fromTyped.z[i]], single(numbers[i]), `index ${i}`);
    assert.deepEqual([fromInts.psi[i], fromInts.z[i]], single(Math.trunc(numbers[i])), `index ${i}`);
  }
});

// What Number() would have read as a latitude (null, a blank cell's "", [] and false as 0, true as
// 1, "52.5" as 52.5) is no number here, as it is for zone: each with the index that must be named.
const far = Array.from({ length: 70000 }, () => 45);
far[69999] = '45';
const noNumbers = [
  [[null], 0], [[''], 0], [[[]], 0], [[true], 0], [[false], 0], [['52.5'], 0], [[30, undefined], 1],
  [[30, 45, , 60], 2], [[30, 45n], 1], [[Object(45)], 0], [[{ valueOf: () => 45 }], 0], [[Symbol('45')], 0],
  [{ length: 2, 0: 30 }, 1], [new BigInt64Array([45n]), 0], [new BigUint64Array([1n, 2n]), 0], [far, 69999],
];
// And what is no array of numbers at all.
const noArrays = [undefined, null, 52.5, '52.5', '', Object('52.5'), true, 45n, new Set([30]), new Map(),
                  {}, { length: -1 }, { length: 1.5 }, { length: '1', 0: 30 }, { length: Infinity },
                  (x) => x, new DataView(new ArrayBuffer(8))];

test('zoneMany refuses a value that is no number, naming its index', () => {
  for (const [latitudes, index] of noNumbers) {
    assert.throws(() => tarvik.zoneMany(latitudes),
                  (error) => error instanceof TypeError && new RegExp(`\\bindex ${index}\\b`).test(error.message),
                  `index ${index} of the case with ${typeof latitudes[index]} there`);
  }
  // zone refuses the same values.
  for (const value of [null, '', '52.5', true, 45n]) assert.throws(() => tarvik.zone(value), TypeError);
});

test('zoneMany refuses what is no array of numbers', () => {
  for (const latitudes of noArrays) {
    assert.throws(() => tarvik.zoneMany(latitudes), TypeError, String(latitudes));
  }
  assert.throws(() => tarvik.zoneMany(), TypeError);
});

test('the constants: the window\'s shown a, f, b and e, and the exact b and e beside them', () => {
  const { constants } = tarvik;
  assert.deepEqual({ a: constants.a, f: constants.f, b: constants.b, e: constants.e },
                   { a: 6377397.155, f: 0.003342773182, b: 6356078.962819303, e: 0.08169683122039581 });
  assert.deepEqual(constants.exact, { b: Number(exactB), e: Number(exactE) });
});

// The derived quantities, each with its parameters' names as the messages give them.
const derived = [
  ['bandArea', ['phi1', 'phi2'], [30, 31]],
  ['cellArea', ['phi1', 'phi2', 'lambda1', 'lambda2'], [30, 31, 0, 1]],
  ['authalicLatitude', ['phi'], [45]],
  ['inverseAuthalicLatitude', ['xi'], [45]],
  ['latitudeOfZoneArea', ['z'], [1e14]],
];

test('the derived quantities refuse an argument that is no number, naming it, and digits not 1 to 15', () => {
  for (const [name, parameters, good] of derived) {
    const call = (...args) => tarvik[name](...args);
    parameters.forEach((parameter, position) => {
      for (const value of [undefined, null, '', '45', true, 45n, Object(45), { valueOf: () => 45 }, [45]]) {
        const args = good.slice();
        args[position] = value;
        assert.throws(() => call(...args), (error) => error instanceof TypeError && error.message.includes(parameter),
                      `${name} with ${typeof value} for ${parameter}`);
      }
    });
    for (const digits of [0, 16, -1, 1.5, NaN, Infinity, '15', null]) {
      assert.throws(() => call(...good, { digits }), RangeError, `${name} with digits ${String(digits)}`);
    }
    // The default is 15 digits; 1 and 15 are taken.
    assert.equal(call(...good).text, call(...good, { digits: 15 }).text, name);
    assert.match(call(...good, { digits: 1 }).text, /^-?\d(e[+-]\d\d+)?$/, name);
  }
});

test('an argument out of range throws RangeError naming its value, and the next call is computed', () => {
  const cases = [
    [() => tarvik.bandArea(91, 0), /\b91 is beyond the poles/],
    [() => tarvik.bandArea(0, -90.5), /-90\.5 is beyond the poles/],
    [() => tarvik.bandArea(NaN, 0), /nan/i],
    [() => tarvik.bandArea(0, -Infinity), /-inf/i],
    [() => tarvik.cellArea(91, 0, 0, 1), /\b91\b/],
    [() => tarvik.cellArea(0, 1, 5, 5), /longitude 5 to 5\b/],
    [() => tarvik.cellArea(0, 1, 10, 9), /longitude 10 to 9\b/],
    [() => tarvik.cellArea(0, 1, -180, 180.00000000000003), /-180 to 180\.00000000000003/],
    // The difference 360 + 1e-14 is exact here, not its double 360.
    [() => tarvik.cellArea(0, 1, -1e-14, 360), /no cell/],
    [() => tarvik.cellArea(0, 1, NaN, 1), /nan/i],
    [() => tarvik.cellArea(0, 1, 0, Infinity), /inf/i],
    [() => tarvik.authalicLatitude(-90.00000000000001), /-90\.000000000000014/],
    [() => tarvik.authalicLatitude(Infinity), /inf/i],
    [() => tarvik.inverseAuthalicLatitude(100), /authalic latitude 100 is beyond/],
    [() => tarvik.inverseAuthalicLatitude(NaN), /nan/i],
    [() => tarvik.latitudeOfZoneArea(3e14), /300000000000000/],
    [() => tarvik.latitudeOfZoneArea(-Infinity), /-inf/i],
    [() => tarvik.latitudeOfZoneArea(NaN), /nan/i],
  ];
  for (const [call, message] of cases) {
    assert.throws(call, (error) => error instanceof RangeError && message.test(error.message), String(call));
    assert.equal(tarvik.bandArea(30, 31).text, '3830410461846.33', `after ${call}`);
  }
  // The edges of the ranges are inside: the poles, a whole turn of longitude, the differences of
  // longitudes that lie within (0, 360] exactly, and the pole's zone area as its nearest double.
  const band = tarvik.bandArea(-90, 90).value;
  assert.equal(tarvik.cellArea(-90, 90, -180, 180).value, band);
  assert.ok(Number.isFinite(tarvik.cellArea(-90, 90, 1e-14, 360).value));
  assert.equal(tarvik.cellArea(-90, 90, 1, 1 + 2 ** -52).value > 0, true);
  assert.equal(tarvik.latitudeOfZoneArea(tarvik.zone(90).z).value < 90, true);
  assert.equal(tarvik.latitudeOfZoneArea(-tarvik.zone(90).z).value > -90, true);
});

// bandArea's and cellArea's doubles between adjacent numbers, NaN where one is out of range.
function adjacent(numbers, call) {
  return numbers.slice(1).map((phi, i) => {
    try {
      return call(numbers[i], phi).value;
    } catch {
      return NaN;
    }
  });
}

test('bandAreas and cellAreas take what zoneMany takes, and give the areas between adjacent latitudes', () => {
  for (const [what, latitudes, numbers] of arrayKinds) {
    const bands = tarvik.bandAreas(latitudes);
    const cells = tarvik.cellAreas(latitudes, 350, 370);
    assert.ok(bands instanceof Float64Array && cells instanceof Float64Array, what);
    assert.deepEqual([...bands], adjacent(numbers, (a, b) => tarvik.bandArea(a, b)), what);
    assert.deepEqual([...cells], adjacent(numbers, (a, b) => tarvik.cellArea(a, b, 350, 370)), what);
  }
  assert.deepEqual([...tarvik.bandAreas([30])], []);
});

test('bandAreas and cellAreas refuse what zoneMany refuses, and longitudes that make no cell', () => {
  for (const [latitudes, index] of noNumbers) {
    for (const call of [() => tarvik.bandAreas(latitudes), () => tarvik.cellAreas(latitudes, 0, 1)]) {
      assert.throws(call, (error) => error instanceof TypeError && new RegExp(`\\bindex ${index}\\b`).test(error.message),
                    `index ${index}`);
    }
  }
  for (const latitudes of noArrays) {
    assert.throws(() => tarvik.bandAreas(latitudes), TypeError, String(latitudes));
    assert.throws(() => tarvik.cellAreas(latitudes, 0, 1), TypeError, String(latitudes));
  }
  for (const [lambda1, lambda2] of [[null, 1], [0, '1'], [0, undefined], [0n, 1]]) {
    assert.throws(() => tarvik.cellAreas([30, 31], lambda1, lambda2), TypeError);
  }
  // Whatever the latitudes, none of them too.
  for (const latitudes of [[], [30], [30, 31], new Float64Array(70000)]) {
    for (const [lambda1, lambda2] of [[0, 0], [1, 0], [0, 361], [NaN, 1], [0, Infinity]]) {
      assert.throws(() => tarvik.cellAreas(latitudes, lambda1, lambda2),
                    (error) => error instanceof RangeError && /no cell/.test(error.message), `${lambda1} to ${lambda2}`);
    }
  }
});
