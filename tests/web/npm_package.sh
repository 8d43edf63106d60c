#!/usr/bin/env bash
# The library's npm tarball as a user gets it: npm pack, then installed (offline) into an empty
# project, imported by its name under Node, and asked for the reference rows, one call each and
# all at once, and for bands, cells and latitudes derived from them.
#   npm_package.sh NPM NODE LIBRARY_FOLDER VERSION
set -euo pipefail
npm=$1 node=$2 library=$3 version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export npm_config_cache="$work/cache" npm_config_update_notifier=false

(cd "$work" && "$npm" pack --silent "$library" >pack.out) || fail "npm pack failed"
tarball="$work/tarvik-$version.tgz"
[ -f "$tarball" ] || fail "npm pack made $(cat "$work/pack.out"), not tarvik-$version.tgz"
contents=$(tar -tzf "$tarball" | sort | tr '\n' ' ')
[ "$contents" = "package/LICENSE package/library.mjs package/package.json package/tarvik-core-wasm.mjs package/tarvik-core.mjs package/tarvik-core.wasm package/tarvik.d.ts package/tarvik.mjs package/tarvik.node.mjs " ] ||
  fail "the tarball holds: $contents"

mkdir "$work/app"
cd "$work/app"
echo '{ "name": "app", "private": true, "type": "module" }' >package.json
"$npm" install --silent --offline --no-audit --no-fund "$tarball" || fail "npm install of the tarball failed"
# The reference values (10 significant digits) and an infinite latitude's reason.
cat >check.mjs <<'END'
import { load, CalculationError } from 'tarvik';
const tarvik = await load();
const rows = [[30, 29.83413386, 1.270609228e14], [45, 44.80815381, 1.798918484e14],
              [60, 59.83357755, 2.205680051e14], [90, 90, 2.549753571e14], [-45, -44.80815381, -1.798918484e14]];
let failed = false;
for (const [phi, psi, z] of rows) {
  const result = tarvik.zone(phi);
  if (result.psi.toPrecision(10) !== psi.toPrecision(10) || result.z.toPrecision(10) !== z.toPrecision(10)) {
    console.error(`FAIL: zone(${phi}) = ${result.psi}, ${result.z}; expected ${psi}, ${z}`);
    failed = true;
  }
}
if (tarvik.constants.a !== 6377397.155 || tarvik.constants.f !== 0.003342773182) {
  console.error('FAIL: constants', tarvik.constants);
  failed = true;
}
// A table at once: the same doubles as one call each, NaN for a latitude that fails.
const many = tarvik.zoneMany(Float64Array.from([...rows.map(([phi]) => phi), Infinity]));
rows.forEach(([phi], i) => {
  const one = tarvik.zone(phi);
  if (many.psi[i] !== one.psi || many.z[i] !== one.z) {
    console.error(`FAIL: zoneMany gives ${many.psi[i]}, ${many.z[i]} for ${phi}; zone gives ${one.psi}, ${one.z}`);
    failed = true;
  }
});
if (!Number.isNaN(many.z[rows.length])) { console.error('FAIL: zoneMany of an infinite latitude:', many.z[rows.length]); failed = true; }
// The derived quantities on the same rows: the band from 30 to 60 degrees their zones' difference
// (9 digits of the 10), the latitude of 45 degrees' zone area 45 (7 digits), the authalic latitude
// of the pole the pole, a latitude beyond the poles a RangeError.
const derived = [[tarvik.bandArea(30, 60).value.toPrecision(9), (2.205680051e14 - 1.270609228e14).toPrecision(9)],
                 [tarvik.cellAreas([30, 60], 0, 360)[0], tarvik.bandArea(30, 60).value],
                 [tarvik.latitudeOfZoneArea(1.798918484e14, { digits: 7 }).text, '45'],
                 [tarvik.authalicLatitude(90).value, 90]];
for (const [got, expected] of derived) {
  if (got !== expected) { console.error(`FAIL: a derived quantity is ${got}, not ${expected}`); failed = true; }
}
try {
  tarvik.bandArea(91, 0);
  console.error('FAIL: no error for a band beyond the poles');
  failed = true;
} catch (error) {
  if (!(error instanceof RangeError)) { console.error('FAIL: not a RangeError:', error); failed = true; }
}
try {
  tarvik.zone(Infinity);
  console.error('FAIL: no error for an infinite latitude');
  failed = true;
} catch (error) {
  if (!(error instanceof CalculationError)) { console.error('FAIL: not a CalculationError:', error); failed = true; }
}
if (failed) process.exit(1);
console.log(`the npm package answers the reference rows under Node ${process.versions.node}`);
END
"$node" check.mjs
