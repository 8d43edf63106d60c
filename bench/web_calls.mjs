// The library under Node on 10^6 latitudes of zone_throughput.sh's kind (random, six decimals,
// -90 to 90): zone() for each, its 15-digit texts included, and zoneMany() on all of them at once
// (the doubles, one crossing into the module for each 65,536); the time per latitude, the median
// of ROUNDS rounds.
//   node web_calls.mjs TARVIK_MJS [ROUNDS]
import { pathToFileURL } from 'node:url';

const [library, rounds = '5'] = process.argv.slice(2);
const { load } = await import(pathToFileURL(library));
const tarvik = await load();
const count = 1_000_000;
let seed = 20261214;
const random = () => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
};
const latitudes = Float64Array.from({ length: count }, () => Math.round((random() * 180 - 90) * 1e6) / 1e6);

function measure(name, run) {
  const times = [];
  let sum = 0;
  for (let round = 0; round < Number(rounds); round += 1) {
    const start = process.hrtime.bigint();
    sum += run();
    times.push(Number(process.hrtime.bigint() - start) / count);
  }
  times.sort((x, y) => x - y);
  console.log(`${name} under Node: ${times[times.length >> 1].toFixed(1)} ns a latitude ` +
              `(median of ${rounds} rounds of ${count}; checksum ${sum.toExponential(3)})`);
}

measure('zone()', () => {
  let sum = 0;
  for (const phi of latitudes) sum += tarvik.zone(phi).z;
  return sum;
});
measure('zoneMany()', () => tarvik.zoneMany(latitudes).z.reduce((x, y) => x + y, 0));
