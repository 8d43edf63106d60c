// The compilation of the computation's WebAssembly module, started as early as the page can start
// it. The site's page loads this small module on its own (async: it runs as soon as it arrives,
// before the page's script, which is larger and waits for the document), so that the module's
// file, which the page's head has asked for already, is compiled off the main thread while the
// page's script arrives and sets the page up (its first Intl.NumberFormat, the longest part of
// that, blocks the main thread, which the fetch's answer needs before a compilation can start).
// The page's script begins with this module too: whichever runs first starts the compilation and
// the other takes the same promise. The single-file page brings the module's bytes along and
// compiles them at once.
const WASM_FILE = 'tarvik-core.wasm';

// The module's file compiled as it arrives; from its bytes where the stream cannot be compiled (a
// host that serves it under another media type, a browser without compileStreaming). Rejected
// where the browser has no WebAssembly or refuses to compile it.
function compile() {
  const bytes = globalThis.tarvikModuleBytes;
  if (bytes) return WebAssembly.compile(bytes);
  const fromBytes = () => fetch(WASM_FILE, { credentials: 'same-origin' }).then((response) => {
    if (!response.ok) throw new TypeError(`${WASM_FILE}: ${response.status} ${response.statusText}`);
    return response.arrayBuffer();
  }).then((buffer) => WebAssembly.compile(buffer));
  if (typeof WebAssembly.compileStreaming !== 'function') return fromBytes();
  return WebAssembly.compileStreaming(fetch(WASM_FILE, { credentials: 'same-origin' })).catch(fromBytes);
}

// The compiled module, the same promise for every caller.
export function compiling() {
  if (!globalThis.tarvikCompiling) {
    let promise;
    try {
      promise = compile();
    } catch (error) {
      promise = Promise.reject(error);
    }
    // Its failure is the page script's to report (the calculator unavailable), which may take the
    // promise only later: not an unhandled rejection meanwhile.
    promise.then((module) => { globalThis.tarvikCompiled = module; }, () => {});
    globalThis.tarvikCompiling = promise;
  }
  return globalThis.tarvikCompiling;
}

// The compiled module where its compilation has ended already, else null.
export function compiled() {
  return globalThis.tarvikCompiled ?? null;
}

compiling();
