// The web library's bands, cells, authalic latitudes and their inverses against the native
// tarvik-zone, which computes them with the same core: a table of cases (the hardest to round that
// tests/core/data/hardest_areas.txt lists, zeros, signed zeros, subnormals, the poles and their
// neighbours, values just out of range) each to all 17 digits (the bits) and as texts of 15, 10
// and 1 digits; where tarvik-zone refuses a case, the library must throw RangeError. Then the
// tables at once: bandAreas and cellAreas on a 1/120-degree grid against tarvik-zone's rows, and
// across batches of 65,536 latitudes against the single calls.
//   node same_areas.mjs TARVIK_MJS TARVIK_ZONE HARDEST_AREAS
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const [libraryPath, zonePath, hardestPath] = process.argv.slice(2);
if (!existsSync(zonePath)) {
  console.error(`FAIL: no native tarvik-zone to compare with (${zonePath})`);
  process.exit(1);
}
const { load } = await import(pathToFileURL(libraryPath));
const tarvik = await load();

let failures = 0;
const fail = (message) => {
  failures += 1;
  if (failures <= 20) console.error(`FAIL: ${message}`);
};

// A hexadecimal double of the fixture ("-0x1.0cp+6"): its 53-bit significand is exact as a
// number, and each scaling by a power of two is exact down to the final value.
function fromHex(text) {
  const match = /^(-?)0x([0-9a-f])(?:\.([0-9a-f]*))?p([+-]\d+)$/i.exec(text);
  if (match === null) throw new Error(`not a hexadecimal double: ${text}`);
  const fraction = match[3] ?? '';
  let value = Number(BigInt(`0x${match[2]}${fraction}`));
  let exponent = Number(match[4]) - 4 * fraction.length;
  for (; exponent < -1000; exponent += 1000) value *= 2 ** -1000;
  value *= 2 ** exponent;
  return match[1] === '-' ? -value : value;
}
if (fromHex('0x1.8p+1') !== 3 || fromHex('-0x1p-1074') !== -5e-324 || fromHex('0x1.0cp+6') !== 67) {
  console.error('FAIL: the reading of the fixture\'s hexadecimal doubles');
  process.exit(1);
}

// tarvik-zone's results for lines of arguments: the last field of each output line (the result),
// '' where it refused the line. Its texts write the exponent as "E", the library's as "e".
function native(options, lines, digits) {
  const run = spawnSync(zonePath, [...options, '--digits', String(digits), '-i', '-'],
                        { input: `${lines.join('\n')}\n`, encoding: 'utf8', maxBuffer: 1 << 28 });
  if (run.status !== 0 && run.status !== 1) throw new Error(`tarvik-zone ${options.join(' ')}: ${run.stderr}`);
  const results = run.stdout.trimEnd().split('\n').map((line) => line.slice(line.lastIndexOf('\t') + 1).replace('E', 'e'));
  if (results.length !== lines.length) throw new Error(`tarvik-zone ${options.join(' ')}: ${results.length} lines for ${lines.length}`);
  return results;
}

// The number as tarvik-zone reads it back: the shortest text of the same double, "-0" for -0.
const text = (x) => (Object.is(x, -0) ? '-0' : String(x));

// The cells of the 1/120 and 1" grids' rows ("cell-120", "cell-3600") are cells from 0 to that
// width in longitude.
const hardest = { band: [], 'cell-120': [], 'cell-3600': [], authalic: [], 'inverse-authalic': [], 'latitude-of-zone': [] };
for (const line of readFileSync(hardestPath, 'utf8').split('\n')) {
  if (line === '' || line.startsWith('#')) continue;
  const [kind, first, second] = line.split('\t');
  if (!(kind in hardest)) {
    fail(`an unknown kind of case in ${hardestPath}: ${kind}`);
    continue;
  }
  hardest[kind].push(kind === 'band' || kind.startsWith('cell-') ? [fromHex(first), fromHex(second)] : [fromHex(first)]);
}
for (const [kind, cases] of Object.entries(hardest)) {
  if (cases.length < 24) {
    console.error(`FAIL: only ${cases.length} ${kind} cases in ${hardestPath}`);
    process.exit(1);
  }
}

const halfDegrees = Array.from({ length: 361 }, (_, i) => i / 2 - 90);
const polar = tarvik.zone(90).z;
// The doubles next to z(90): the nearest, its neighbours (the library must refuse what
// tarvik-zone refuses), and the same south of the equator.
const nextUp = (x) => {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, x);
  view.setBigUint64(0, view.getBigUint64(0) + (x >= 0 ? 1n : -1n));
  return view.getFloat64(0);
};
const nextDown = (x) => -nextUp(-x);
const edges = [0, -0, 5e-324, -5e-324, 1e-300, -1e-300, 1e-10, 45, -45, 52.5, 89.99999999999999, 90, -90,
               nextUp(90), nextDown(-90), 180];

// Each case: the library's call, tarvik-zone's options and the arguments' line.
const table = [];
const add = (name, options, args, call) => table.push({ name, options, args, call });
for (const [phi1, phi2] of [...hardest.band, [0, 0], [-0, 0], [0, -0], [0, 90], [-90, 90], [90, -90], [0, 5e-324],
                            [-1e-300, 1e-300], [89.99999999999999, 90], [45, nextUp(45)], [-90, -89.99999999],
                            [nextDown(-90), 0], [0, nextUp(90)], [91, 30],
                            ...halfDegrees.slice(0, -1).map((phi, i) => [phi, halfDegrees[i + 1]])]) {
  const line = `${text(phi1)}\t${text(phi2)}`;
  add(`bandArea(${text(phi1)}, ${text(phi2)})`, ['--band'], line, (d) => tarvik.bandArea(phi1, phi2, d));
  // The same band as cells of three widths, each the exact difference of its longitudes.
  for (const [lambda1, lambda2, width] of [[0, 1 / 120, '1/120'], [10, 10.5, '0.5'], [-180, 180, '360']]) {
    add(`cellArea(${text(phi1)}, ${text(phi2)}, ${lambda1}, ${lambda2})`, ['--band', '--longitude-step', width], line,
        (d) => tarvik.cellArea(phi1, phi2, lambda1, lambda2, d));
  }
}
for (const [kind, width] of [['cell-120', 120], ['cell-3600', 3600]]) {
  for (const [phi1, phi2] of hardest[kind]) {
    add(`cellArea(${text(phi1)}, ${text(phi2)}, 0, 1/${width})`, ['--band', '--longitude-step', `1/${width}`],
        `${text(phi1)}\t${text(phi2)}`, (d) => tarvik.cellArea(phi1, phi2, 0, 1 / width, d));
  }
}
for (const [phi] of [...hardest.authalic, ...edges.map((x) => [x]), ...halfDegrees.map((x) => [x])]) {
  add(`authalicLatitude(${text(phi)})`, ['--authalic'], text(phi), (d) => tarvik.authalicLatitude(phi, d));
}
for (const [xi] of [...hardest['inverse-authalic'], ...edges.map((x) => [x]), ...halfDegrees.map((x) => [x])]) {
  add(`inverseAuthalicLatitude(${text(xi)})`, ['--inverse-authalic'], text(xi), (d) => tarvik.inverseAuthalicLatitude(xi, d));
}
for (const [z] of [...hardest['latitude-of-zone'], [0], [-0], [5e-324], [-1e-300], [1e14], [-1e14], [polar], [nextUp(polar)],
                   [nextDown(polar)], [-polar], [nextDown(-polar)], [3e14], ...halfDegrees.map((x) => [tarvik.zone(x).z])]) {
  add(`latitudeOfZoneArea(${text(z)})`, ['--from-area'], text(z), (d) => tarvik.latitudeOfZoneArea(z, d));
}

// tarvik-zone once for each kind of case and each digits.
const groups = new Map();
for (const entry of table) {
  const key = entry.options.join(' ');
  if (!groups.has(key)) groups.set(key, []);
  groups.get(key).push(entry);
}
let compared = 0;
let refused = 0;
for (const entries of groups.values()) {
  const lines = entries.map((entry) => entry.args);
  for (const digits of [17, 15, 10, 1]) {
    const expected = native(entries[0].options, lines, digits);
    entries.forEach((entry, i) => {
      let result;
      try {
        result = entry.call(digits === 17 ? {} : { digits });
      } catch (error) {
        if (!(error instanceof RangeError)) fail(`${entry.name}: ${error}`);
        else if (expected[i] !== '') fail(`${entry.name} throws ${error.message}; tarvik-zone gives ${expected[i]}`);
        else if (digits === 17) refused += 1;
        return;
      }
      if (expected[i] === '') {
        fail(`${entry.name} gives ${result.text}; tarvik-zone refuses it`);
      } else if (digits === 17 ? !Object.is(result.value, Number(expected[i])) : result.text !== expected[i]) {
        fail(`${entry.name} with ${digits} digits: ${digits === 17 ? result.value : result.text}, tarvik-zone ${expected[i]}`);
      } else if (digits === 17) {
        compared += 1;
      }
    });
  }
}
if (failures === 0) console.log(`${compared} bands, cells, authalic latitudes and inverses with tarvik-zone's bits and texts ` +
            `of 15, 10 and 1 digits; ${refused} out of range refused by both`);

// A 1/120-degree grid's row areas at once: the rows of tarvik-zone's table, from one latitude to
// the next.
for (const [options, areas] of [[['--band'], (latitudes) => tarvik.bandAreas(latitudes)],
                                [['--band', '--longitude-step', '1/120'], (latitudes) => tarvik.cellAreas(latitudes, 0, 1 / 120)]]) {
  const run = spawnSync(zonePath, [...options, '--digits', '17', '--from', '-90', '--to', '90', '--step', '1/120'],
                        { encoding: 'utf8', maxBuffer: 1 << 28 });
  const rows = run.stdout.trimEnd().split('\n').map((line) => line.split('\t').map(Number));
  if (run.status !== 0 || rows.length !== 21600) throw new Error(`tarvik-zone ${options.join(' ')}: ${run.stderr}`);
  const latitudes = Float64Array.from([...rows.map((row) => row[0]), rows.at(-1)[1]]);
  const result = areas(latitudes);
  const differing = rows.filter((row, i) => !Object.is(result[i], row[2]));
  if (result.length !== rows.length || differing.length > 0) {
    fail(`${options.join(' ')} on the 1/120 grid: ${result.length} areas, ${differing.length} other than tarvik-zone's`);
  }
}
if (failures === 0) console.log('bandAreas and cellAreas: the 21,600 rows of a 1/120-degree grid, tarvik-zone\'s to the bit');

// Across batches: 70,000 latitudes, one out of range at either side of the batch's end (index
// 65,535 is the first batch's last and the second's first), against bandArea and cellArea.
const many = Array.from({ length: 70000 }, (_, i) => ((i * 0.0137) % 180) - 90);
many[1000] = NaN;
many[65535] = 91;
const single = (call) => {
  try {
    return call().value;
  } catch (error) {
    if (!(error instanceof RangeError)) throw error;
    return NaN;
  }
};
const bands = tarvik.bandAreas(many);
const cells = tarvik.cellAreas(many, -1, 2.5);
let nan = 0;
for (let i = 0; i + 1 < many.length; i += 1) {
  const band = single(() => tarvik.bandArea(many[i], many[i + 1]));
  const cell = single(() => tarvik.cellArea(many[i], many[i + 1], -1, 2.5));
  if (!Object.is(bands[i], band) || !Object.is(cells[i], cell)) {
    fail(`bandAreas and cellAreas at index ${i}: ${bands[i]} ${cells[i]}, one by one ${band} ${cell}`);
    break;
  }
  if (Number.isNaN(band)) nan += 1;
}
if (bands.length !== many.length - 1 || nan !== 4) fail(`bandAreas of ${many.length} latitudes: ${bands.length} areas, ${nan} NaN`);
if (failures === 0) console.log(`bandAreas and cellAreas: ${many.length} latitudes at once, the bits of one by one, NaN beside the 2 out of range`);

if (failures > 0) {
  console.error(`FAIL: ${failures} differences`);
  process.exit(1);
}
