// Tarvik's computation for JavaScript: the geocentric latitude and the zone area of the Bessel 1841
// ellipsoid, computed by the same library as the window and tarvik-zone (compiled to WebAssembly),
// so that the same latitude gives the same bits and the same true digits.
//
//   import { load } from 'tarvik';
//   const tarvik = await load();
//   const { psi, z } = tarvik.zone(52.5);   // degrees, square metres
//
// This is the package's module for browsers and bundlers: the WebAssembly module's bytes come
// inside it (tarvik-core-wasm.mjs), so that every bundler takes it as plain JavaScript, with no
// file to copy or to find. load() takes the loader's options: wasmBinary, the bytes; or
// locateFile, which names where to fetch tarvik-core.wasm (a page that serves the file itself, and
// compiles it while it arrives). Node takes tarvik.node.mjs, which reads the file.
import createTarvikCore from './tarvik-core.mjs';
import { wrap } from './library.mjs';

export { CalculationError } from './library.mjs';

export async function load(options = {}) {
  const settings = { ...options };
  if (!settings.wasmBinary && !settings.locateFile) {
    settings.wasmBinary = (await import('./tarvik-core-wasm.mjs')).default;
  }
  return wrap(await createTarvikCore(settings));
}
