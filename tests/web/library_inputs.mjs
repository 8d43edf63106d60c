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

test('zoneMany takes numbers in every kind of array that the declaration names', () => {
  const values = [30, 45, -60, 0, 90];
  const cases = [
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
  for (const [what, latitudes, numbers] of cases) {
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

test('zoneMany refuses a value that is no number, naming its index', () => {
  // What Number() would have read as a latitude (null, a blank cell's "", [] and false as 0, true
  // as 1, "52.5" as 52.5) is no number here, as it is for zone.
  const far = Array.from({ length: 70000 }, () => 45);
  far[69999] = '45';
  const cases = [
    [[null], 0], [[''], 0], [[[]], 0], [[true], 0], [[false], 0], [['52.5'], 0], [[30, undefined], 1],
    [[30, 45, , 60], 2], [[30, 45n], 1], [[Object(45)], 0], [[{ valueOf: () => 45 }], 0], [[Symbol('45')], 0],
    [{ length: 2, 0: 30 }, 1], [new BigInt64Array([45n]), 0], [new BigUint64Array([1n, 2n]), 0], [far, 69999],
  ];
  for (const [latitudes, index] of cases) {
    assert.throws(() => tarvik.zoneMany(latitudes),
                  (error) => error instanceof TypeError && new RegExp(`\\bindex ${index}\\b`).test(error.message),
                  `index ${index} of the case with ${typeof latitudes[index]} there`);
  }
  // zone refuses the same values.
  for (const value of [null, '', '52.5', true, 45n]) assert.throws(() => tarvik.zone(value), TypeError);
});

test('zoneMany refuses what is no array of numbers', () => {
  for (const latitudes of [undefined, null, 52.5, '52.5', '', Object('52.5'), true, 45n, new Set([30]), new Map(),
                           {}, { length: -1 }, { length: 1.5 }, { length: '1', 0: 30 }, { length: Infinity },
                           (x) => x, new DataView(new ArrayBuffer(8))]) {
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
