// Tarvik's computation for Node: the same library as tarvik.mjs, the WebAssembly module read from
// the file beside this one (the loader, built for browsers, takes its bytes as wasmBinary).
import { readFile } from 'node:fs/promises';

import createTarvikCore from './tarvik-core.mjs';
import { wrap } from './library.mjs';

export { CalculationError } from './library.mjs';

export async function load(options = {}) {
  const settings = { ...options };
  if (!settings.wasmBinary && !settings.locateFile) {
    settings.wasmBinary = await readFile(new URL('./tarvik-core.wasm', import.meta.url));
  }
  return wrap(await createTarvikCore(settings));
}
