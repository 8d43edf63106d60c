// Writes tarvik-core-wasm.mjs: the WebAssembly module's bytes as a JavaScript module, for the
// package's browser entry, which bundlers take as any other module.
//   node wasm-module.mjs tarvik-core.wasm tarvik-core-wasm.mjs
import { readFileSync, writeFileSync } from 'node:fs';

const [wasm, out] = process.argv.slice(2);
const base64 = readFileSync(wasm).toString('base64');
writeFileSync(out, `// The bytes of tarvik-core.wasm; written by wasm-module.mjs.\n` +
  `export default Uint8Array.from(atob(${JSON.stringify(base64)}), (c) => c.charCodeAt(0));\n`);
