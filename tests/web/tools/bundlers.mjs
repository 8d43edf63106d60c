// The npm package where JavaScript users build: a tiny app that imports it by its name, bundled for
// browsers by esbuild, by Vite (Rollup) and by webpack, each bundle loaded in Debian's headless
// Chromium and asked for 52.5 and the band from 52 to 53; the same app under Node, which takes the package's Node entry; and
// TypeScript's strict check of an example that uses every type. It lives beside the tools that it
// imports (install_tools.sh puts it there).
//   node TOOLS/bundlers.mjs APP SERVE
// APP is a folder with the package installed (node_modules/tarvik); SERVE is the site's server
// (web/serve.py).
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';

import * as esbuild from 'esbuild';
import puppeteer from 'puppeteer-core';
import * as vite from 'vite';
import webpack from 'webpack';

const [app, serve] = process.argv.slice(2).map((path) => resolve(path));
const require = createRequire(import.meta.url);
let failures = 0;
const fail = (message) => {
  failures += 1;
  console.error(`FAIL: ${message}`);
};

// The true digits of 52.5 degrees, as the window shows them.
const EXPECTED = '52.3145300315623 201950198275512';
// And tarvik-zone's of the band from 52 to 53 degrees (--band --digits 15 52 53).
const BAND = '2719779833704.01';
const main = `import { load, CalculationError } from 'tarvik';
const tarvik = await load();
const { psiText, zText } = tarvik.zone(52.5);
let refused = false;
try { tarvik.zone(Infinity); } catch (error) { refused = error instanceof CalculationError; }
const many = tarvik.zoneMany(new Float64Array([52.5, NaN]));
const band = tarvik.bandArea(52, 53).text;
const rows = tarvik.cellAreas(new Float64Array([52, 53]), 0, 1);
const result = [psiText, zText, refused, many.psi[0] === tarvik.zone(52.5).psi, Number.isNaN(many.z[1]),
                band, rows[0] === tarvik.cellArea(52, 53, 0, 1).value].join(' ');
if (typeof document === 'undefined') console.log(result);
else document.body.dataset.result = result;
`;
const expected = `${EXPECTED} true true true ${BAND} true`;
mkdirSync(join(app, 'src'), { recursive: true });
writeFileSync(join(app, 'src', 'main.mjs'), main);
writeFileSync(join(app, 'index.html'),
  '<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>app</title></head>' +
  '<body><script type="module" src="./src/main.mjs"></script></body></html>\n');
const page = (script, module) => '<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>app</title></head>' +
  `<body><script${module ? ' type="module"' : ''} src="${script}"></script></body></html>\n`;

// esbuild: the browser platform's conditions, one ES module.
await esbuild.build({
  entryPoints: [join(app, 'src', 'main.mjs')], bundle: true, platform: 'browser', format: 'esm', target: 'es2022',
  outfile: join(app, 'dist-esbuild', 'main.js'), absWorkingDir: app, logLevel: 'error',
});
writeFileSync(join(app, 'dist-esbuild', 'index.html'), page('main.js', true));

// Vite: its production build, Rollup underneath.
await vite.build({
  root: app, logLevel: 'error', configFile: false,
  build: { outDir: join(app, 'dist-vite'), target: 'es2022', emptyOutDir: true },
});

// webpack: for the web, in production.
await new Promise((done, reject) => webpack({
  context: app, entry: './src/main.mjs', mode: 'production', target: 'web',
  output: { path: join(app, 'dist-webpack'), filename: 'main.js' },
}, (error, stats) => {
  if (error || stats.hasErrors()) reject(error ?? new Error(stats.toString('errors-only')));
  else done();
}));
writeFileSync(join(app, 'dist-webpack', 'index.html'), page('main.js', false));

// None of the bundles may hold the Node entry's file reading.
for (const bundler of ['esbuild', 'vite', 'webpack']) {
  const folder = join(app, `dist-${bundler}`);
  const files = readdirSync(folder, { recursive: true }).filter((name) => String(name).endsWith('.js'));
  const source = files.map((name) => readFileSync(join(folder, String(name)), 'utf8')).join('\n');
  if (source.includes('node:fs')) fail(`${bundler}'s bundle takes node:fs`);
}

// Each bundle in headless Chromium, served as a site.
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-dev-shm-usage', '--disable-background-networking', '--disable-component-update',
         '--no-first-run'],
});
try {
  for (const bundler of ['esbuild', 'vite', 'webpack']) {
    const server = spawn('/usr/bin/python3', [serve, join(app, `dist-${bundler}`)], { stdio: ['ignore', 'pipe', 'inherit'] });
    const address = await new Promise((done) => createInterface({ input: server.stdout }).once('line', done));
    try {
      const tab = await browser.newPage();
      const errors = [];
      tab.on('pageerror', (error) => errors.push(String(error)));
      await tab.goto(address, { waitUntil: 'load' });
      const result = await tab.waitForFunction(() => document.body.dataset.result, { timeout: 20000 })
        .then((handle) => handle.jsonValue(), () => `nothing (${errors.join('; ')})`);
      if (result !== expected) fail(`${bundler}'s bundle in Chromium gives ${result}`);
      else console.log(`${bundler}: the bundle calculates 52.5 and a band in Chromium`);
      await tab.close();
    } finally {
      server.kill();
    }
  }
} finally {
  await browser.close();
}

// Under Node, by the package's name: its Node entry.
const node = spawnSync(process.execPath, [join(app, 'src', 'main.mjs')], { cwd: app, encoding: 'utf8' });
if (node.stdout.trim() !== expected) fail(`under Node ${process.version}: ${node.stdout.trim()} ${node.stderr}`);
else console.log(`Node ${process.version}: the package calculates 52.5 and a band`);

// TypeScript, strict, on an example that uses every type of the package.
writeFileSync(join(app, 'example.ts'), `import { load, CalculationError } from 'tarvik';
import type { Constants, DigitsOption, Tarvik, Zone, Zones, ZoneValue } from 'tarvik';

const tarvik: Tarvik = await load();
const constants: Constants = tarvik.constants;
const zone: Zone = tarvik.zone(52.5, { digits: 10 });
const zones: Zones = tarvik.zoneMany(new Float64Array([1, 2, 3]));
const fromTable: Zones = tarvik.zoneMany({ length: 2, 0: 30, 1: 45 });
const options: DigitsOption = { digits: 12 };
const band: ZoneValue = tarvik.bandArea(52, 53, options);
const cell: ZoneValue = tarvik.cellArea(52, 53, 0, 1 / 120);
const xi: ZoneValue = tarvik.authalicLatitude(52.5, { digits: 10 });
const phi: number = tarvik.inverseAuthalicLatitude(xi.value).value + tarvik.latitudeOfZoneArea(zone.z).value;
const rows: Float64Array = tarvik.cellAreas([52, 53, 54], 0, 1);
const bands: Float64Array = tarvik.bandAreas(new Float64Array([52, 53]));
const total: number = zone.z + zones.psi[0] + fromTable.z[1] + constants.a + constants.exact.b + constants.exact.e +
  band.value + cell.value + phi + rows[1] + bands[0];
const text: string = zone.psiText + zone.zText + band.text + xi.text;
try {
  tarvik.zone(Infinity);
} catch (error) {
  if (error instanceof CalculationError) {
    const reason: string = error.message;
    void [reason, total, text];
  }
}
`);
writeFileSync(join(app, 'tsconfig.json'), JSON.stringify({
  compilerOptions: { strict: true, noEmit: true, target: 'ES2022', module: 'NodeNext', moduleResolution: 'NodeNext',
                     lib: ['ES2022'], types: [] },
  files: ['example.ts'],
}));
const tsc = spawnSync(process.execPath, [require.resolve('typescript/bin/tsc'), '-p', app], { encoding: 'utf8' });
if (tsc.status !== 0) fail(`tsc --strict: ${tsc.stdout}${tsc.stderr}`);
else console.log('TypeScript takes the example, strict');

if (failures > 0) process.exit(1);
