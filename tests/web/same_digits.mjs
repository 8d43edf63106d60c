// Reads tarvik-zone's lines (latitude, psi, z, 17 digits each) and computes each latitude with the
// web library: every value must be the same double.
//   node same_digits.mjs TARVIK_MJS NATIVE_OUTPUT
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const [libraryPath, nativePath] = process.argv.slice(2);
const { load } = await import(pathToFileURL(libraryPath));
const tarvik = await load();

let lines = 0;
const differing = [];
for (const line of readFileSync(nativePath, 'utf8').split('\n')) {
  if (line === '') continue;
  const [latitude, psi, z] = line.split('\t');
  const result = tarvik.zone(Number(latitude));
  lines += 1;
  if (!Object.is(result.psi, Number(psi)) || !Object.is(result.z, Number(z))) {
    differing.push(`${latitude}: native ${psi} ${z}, web ${result.psi.toPrecision(17)} ${result.z.toPrecision(17)}`);
  }
}
if (lines < 4000) {
  console.error(`FAIL: only ${lines} lines from tarvik-zone`);
  process.exit(1);
}
if (differing.length > 0) {
  console.error(differing.slice(0, 10).join('\n'));
  console.error(`FAIL: ${differing.length} of ${lines} latitudes with other digits than tarvik-zone's`);
  process.exit(1);
}
console.log(`${lines} latitudes with the same psi and z as tarvik-zone, to the bit`);

// The same latitudes at once, repeated past a batch of 65,536, with a failing one among them.
const latitudes = readFileSync(nativePath, 'utf8').trimEnd().split('\n').map((line) => Number(line.split('\t')[0]));
const many = Float64Array.from({ length: 70000 }, (_, i) => (i === 12345 ? NaN : latitudes[i % latitudes.length]));
const { psi, z } = tarvik.zoneMany(many);
for (let i = 0; i < many.length; i += 1) {
  const single = i === 12345 ? { psi: NaN, z: NaN } : tarvik.zone(many[i]);
  if (!Object.is(psi[i], single.psi) || !Object.is(z[i], single.z)) {
    console.error(`FAIL: zoneMany gives ${psi[i]} ${z[i]} for ${many[i]}, zone ${single.psi} ${single.z}`);
    process.exit(1);
  }
}
console.log(`zoneMany: ${many.length} latitudes at once, the same bits as one by one, NaN for NaN`);

// WebAssembly has no floating-point flags; the steps' values are checked instead, and an infinite
// latitude fails at the same step, for the same reason, as in the native builds.
for (const phi of [Infinity, -Infinity]) {
  let reason = 'no error';
  try {
    tarvik.zone(phi);
  } catch (error) {
    reason = `${error.name}: ${error.message}`;
  }
  const expected = 'CalculationError: floating-point invalid operation after the argument of the arc tangent';
  if (reason !== expected) {
    console.error(`FAIL: zone(${phi}) gave "${reason}", not "${expected}"`);
    process.exit(1);
  }
}
