// Puts the calculator's site together: the page, its style and scripts, the computation's
// module, the icons and the manifest, and a service worker that knows them all; and the page as
// one file, everything inside it, that works when opened from disk.
//
//   node build-site.mjs SITE_SOURCE LIBRARY ICONS APP_ID OUT_FOLDER SINGLE_FILE
//
// LIBRARY holds tarvik.mjs, tarvik-core.mjs and tarvik-core.wasm; ICONS the icon theme's layout
// (NxN/apps/APP_ID.png) at 32, 192 and 512 pixels.
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [source, library, icons, appId, out, singleFile] = process.argv.slice(2);
if (!singleFile) {
  console.error('usage: build-site.mjs SITE_SOURCE LIBRARY ICONS APP_ID OUT_FOLDER SINGLE_FILE');
  process.exit(2);
}

const files = new Map();  // name in the site: contents
for (const name of ['index.html', 'tarvik.css', 'app.mjs', 'numbers.mjs', 'texts.mjs', 'manifest.webmanifest']) {
  files.set(name, readFileSync(join(source, name)));
}
for (const name of ['tarvik.mjs', 'tarvik-core.mjs', 'tarvik-core.wasm']) {
  files.set(name, readFileSync(join(library, name)));
}
for (const size of [32, 192, 512]) {
  files.set(`icon-${size}.png`, readFileSync(join(icons, `${size}x${size}`, 'apps', `${appId}.png`)));
}

// The service worker's store is named after the contents, so that any change makes a new one.
const digest = createHash('sha256');
for (const [name, contents] of [...files].sort(([x], [y]) => (x < y ? -1 : 1))) {
  digest.update(name).update('\0').update(contents).update('\0');
}
const version = digest.digest('hex').slice(0, 16);
const stored = ['./', ...files.keys()];
files.set('sw.js', readFileSync(join(source, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(stored)));

mkdirSync(out, { recursive: true });
for (const [name, contents] of files) writeFileSync(join(out, name), contents);

// The single file. Its modules become one script: each in a function of its own, which returns
// what it exports, and each import a read of those exports; a page opened from disk may load no
// module from a file beside it.
const text = (name) => files.get(name).toString('utf8');
const modules = ['numbers.mjs', 'texts.mjs', 'tarvik-core.mjs', 'tarvik.mjs', 'app.mjs'];
const moduleVariable = (name) => `module_${name.replace(/\W/gu, '_')}`;
let bundle = `globalThis.tarvikModuleBytes = Uint8Array.from(atob(${JSON.stringify(
  files.get('tarvik-core.wasm').toString('base64'))}), (c) => c.charCodeAt(0));\n`;
for (const name of modules) {
  const exported = [];
  const code = text(name)
    .replace(/^import \{([^}]*)\} from '\.\/([^']+)';$/gmu,
      (_, names, from) => `const {${names}} = ${moduleVariable(from)};`)
    .replace(/^import (\w+) from '\.\/([^']+)';$/gmu, (_, local, from) => `const ${local} = ${moduleVariable(from)}.default;`)
    .replace(/^export default (\w+);$/gmu, (_, local) => { exported.push(`default: ${local}`); return ''; })
    .replace(/^export ((?:async )?function|class|const) (\w+)/gmu, (_, kind, local) => {
      exported.push(local);
      return `${kind} ${local}`;
    });
  if (/^\s*(?:import|export)\b/mu.test(code)) throw new Error(`${name}: an import or export that the single file cannot take`);
  bundle += `const ${moduleVariable(name)} = (() => {\n${code}\nreturn { ${exported.join(', ')} };\n})();\n`;
}

const sha256 = (contents) => `'sha256-${createHash('sha256').update(contents).digest('base64')}'`;
const style = text('tarvik.css');
const icon = `data:image/png;base64,${files.get('icon-32.png').toString('base64')}`;
const policy = `default-src 'none'; script-src ${sha256(bundle)} 'wasm-unsafe-eval'; style-src ${sha256(style)}; ` +
  "img-src data:; object-src 'none'; base-uri 'none'; form-action 'none'";
let page = text('index.html');
const replace = (pattern, replacement) => {
  if (!pattern.test(page)) throw new Error(`index.html has no ${pattern}`);
  page = page.replace(pattern, () => replacement);
};
replace(/<meta http-equiv="Content-Security-Policy" content="[^"]*">/u,
  `<meta http-equiv="Content-Security-Policy" content="${policy}">`);
replace(/<link rel="manifest"[^>]*>\n/u, '');
replace(/<link rel="apple-touch-icon"[^>]*>\n/u, '');
replace(/(?:<link rel="(?:modulepreload|preload)"[^>]*>\n)+/u, '');
replace(/href="icon-32\.png"/u, `href="${icon}"`);
replace(/<link rel="stylesheet" href="tarvik\.css">/u, `<style>${style}</style>`);
replace(/<script type="module" src="app\.mjs"><\/script>/u, `<script type="module">${bundle}</script>`);
writeFileSync(singleFile, page);
