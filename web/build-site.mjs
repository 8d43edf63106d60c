// Puts the calculator's site together: the page, its style, its script (the page's modules and the
// computation's loader joined into one module), the computation's WebAssembly module, the icons and
// the manifest, and a service worker that knows them all; and the page as one file, everything
// inside it, that works when opened from disk.
//
//   node build-site.mjs SITE_SOURCE LIBRARY ICONS APP_ID OUT_FOLDER SINGLE_FILE
//
// LIBRARY holds tarvik-core.mjs, library.mjs and tarvik-core.wasm; ICONS the icon theme's layout
// (NxN/apps/APP_ID.png) at 32, 192 and 512 pixels.
//
// Every file but the page, the manifest and the worker is named after its contents
// (app.0123abcd.mjs): a browser that keeps files for a while, as static hosts let it, then keeps
// each version's files under their own names, and a page never meets the files of another version.
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [source, library, icons, appId, out, singleFile] = process.argv.slice(2);
if (!singleFile) {
  console.error('usage: build-site.mjs SITE_SOURCE LIBRARY ICONS APP_ID OUT_FOLDER SINGLE_FILE');
  process.exit(2);
}

const read = (folder, name) => readFileSync(join(folder, name));
const text = (folder, name) => read(folder, name).toString('utf8');
const hash = (contents) => createHash('sha256').update(contents).digest('hex');
// A file's name in the site, with the start of its contents' hash; each such name is kept for the
// worker, which may take these files from the browser's cache.
const contentNamed = [];
const named = (name, contents) => {
  const result = name.replace(/\.(\w+)$/u, `.${hash(contents).slice(0, 10)}.$1`);
  contentNamed.push(result);
  return result;
};

// The modules, joined into one: each in a function of its own, which returns what it exports, and
// each import a read of those exports. The site's browser fetches one file for all of them, and a
// page opened from disk may load no module from a file beside it.
const modules = [
  ['start.mjs', text(source, 'start.mjs')],
  ['numbers.mjs', text(source, 'numbers.mjs')],
  ['texts.mjs', text(source, 'texts.mjs')],
  ['tarvik-core.mjs', text(library, 'tarvik-core.mjs')],
  ['library.mjs', text(library, 'library.mjs')],
  ['app.mjs', text(source, 'app.mjs')],
];
const namingWasm = (code, wasmFile) => code.replace(/^const WASM_FILE = 'tarvik-core\.wasm';$/gmu,
  () => `const WASM_FILE = ${JSON.stringify(wasmFile)};`);
const moduleVariable = (name) => `module_${name.replace(/\W/gu, '_')}`;
function joined(wasmFile) {
  let bundle = '';
  for (const [name, original] of modules) {
    const exported = [];
    const code = namingWasm(original, wasmFile)
      .replace(/^import \{([^}]*)\} from '\.\/([^']+)';$/gmu,
        (_, names, from) => `const {${names}} = ${moduleVariable(from)};`)
      .replace(/^import (\w+) from '\.\/([^']+)';$/gmu, (_, local, from) => `const ${local} = ${moduleVariable(from)}.default;`)
      .replace(/^export default (\w+);$/gmu, (_, local) => { exported.push(`default: ${local}`); return ''; })
      .replace(/^export ((?:async )?function|class|const) (\w+)/gmu, (_, kind, local) => {
        exported.push(local);
        return `${kind} ${local}`;
      });
    if (/^\s*(?:import|export)\b/mu.test(code)) throw new Error(`${name}: an import or export that the bundle cannot take`);
    bundle += `const ${moduleVariable(name)} = (() => {\n${code}\nreturn { ${exported.join(', ')} };\n})();\n`;
  }
  return bundle;
}

const files = new Map();  // name in the site: contents
const wasm = read(library, 'tarvik-core.wasm');
const wasmName = named('tarvik-core.wasm', wasm);
files.set(wasmName, wasm);
const style = read(source, 'tarvik.css');
const styleName = named('tarvik.css', style);
files.set(styleName, style);
// The start of the compilation also as a file of its own, which the page runs as soon as it
// arrives (the bundle begins with the same and takes its promise).
const start = Buffer.from(namingWasm(text(source, 'start.mjs'), wasmName));
if (!start.includes(wasmName)) throw new Error('start.mjs names no tarvik-core.wasm');
const startName = named('start.mjs', start);
files.set(startName, start);
const bundle = Buffer.from(joined(wasmName));
const bundleName = named('app.mjs', bundle);
files.set(bundleName, bundle);
const iconNames = {};
for (const size of [32, 192, 512]) {
  const icon = readFileSync(join(icons, `${size}x${size}`, 'apps', `${appId}.png`));
  iconNames[size] = named(`icon-${size}.png`, icon);
  files.set(iconNames[size], icon);
}

// The page and the manifest name the other files by their new names.
function replaced(contents, replacements, what) {
  let result = contents;
  for (const [pattern, replacement] of replacements) {
    if (!pattern.test(result)) throw new Error(`${what} has no ${pattern}`);
    result = result.replace(pattern, () => replacement);
  }
  return result;
}
const page = text(source, 'index.html');
files.set('index.html', replaced(page, [
  [/href="tarvik\.css"/u, `href="${styleName}"`],
  [/href="app\.mjs"/u, `href="${bundleName}"`],
  [/src="app\.mjs"/u, `src="${bundleName}"`],
  [/src="start\.mjs"/u, `src="${startName}"`],
  [/href="tarvik-core\.wasm"/u, `href="${wasmName}"`],
  [/href="icon-32\.png"/u, `href="${iconNames[32]}"`],
  [/href="icon-192\.png"/u, `href="${iconNames[192]}"`],
], 'index.html'));
files.set('manifest.webmanifest', replaced(text(source, 'manifest.webmanifest'), [
  [/"icon-192\.png"/u, JSON.stringify(iconNames[192])],
  [/"icon-512\.png"/u, JSON.stringify(iconNames[512])],
], 'manifest.webmanifest'));

// The service worker's version is made from every file's contents, so that any change makes a new
// store. The worker stores the page under the folder's address (./) alone: a host with clean URLs
// answers index.html with a redirect, which a navigation refuses to take from a worker. It takes
// the files named after their contents from the browser's cache where it can, the others from the
// network.
const digest = createHash('sha256');
for (const [name, contents] of [...files].sort(([x], [y]) => (x < y ? -1 : 1))) {
  digest.update(name).update('\0').update(contents).update('\0');
}
const version = digest.digest('hex').slice(0, 16);
files.set('sw.js', replaced(text(source, 'sw.js'), [
  [/@VERSION@/u, version],
  [/@FILES@/u, JSON.stringify(['./', ...[...files.keys()].filter((name) => name !== 'index.html')])],
  [/@CONTENT_NAMED@/u, JSON.stringify(contentNamed)],
], 'sw.js'));

mkdirSync(out, { recursive: true });
for (const name of readdirSync(out)) rmSync(join(out, name), { recursive: true });
for (const [name, contents] of files) writeFileSync(join(out, name), contents);

// The single file: the joined modules inline, the WebAssembly module's bytes handed over.
const sha256 = (contents) => `'sha256-${createHash('sha256').update(contents).digest('base64')}'`;
const inline = `globalThis.tarvikModuleBytes = Uint8Array.from(atob(${JSON.stringify(wasm.toString('base64'))}), ` +
  `(c) => c.charCodeAt(0));\n${joined(wasmName)}`;
const css = style.toString('utf8');
const icon = `data:image/png;base64,${files.get(iconNames[32]).toString('base64')}`;
const policy = `default-src 'none'; script-src ${sha256(inline)} 'wasm-unsafe-eval'; style-src ${sha256(css)}; ` +
  "img-src data:; object-src 'none'; base-uri 'none'; form-action 'none'";
writeFileSync(singleFile, replaced(page, [
  [/<meta http-equiv="Content-Security-Policy" content="[^"]*">/u,
    `<meta http-equiv="Content-Security-Policy" content="${policy}">`],
  [/<link rel="manifest"[^>]*>\n/u, ''],
  [/<link rel="apple-touch-icon"[^>]*>\n/u, ''],
  [/(?:<link rel="(?:modulepreload|preload)"[^>]*>\n)+/u, ''],
  [/<script type="module" async src="start\.mjs"><\/script>\n/u, ''],
  [/href="icon-32\.png"/u, `href="${icon}"`],
  [/<link rel="stylesheet" href="tarvik\.css">/u, `<style>${css}</style>`],
  [/<script type="module" src="app\.mjs"><\/script>/u, `<script type="module">${inline}</script>`],
], 'index.html'));
