// Firefox ESR for the page's tests, driven through its own WebDriver BiDi by puppeteer-core (which
// downloads no browser): one browser with one page, and a command a line on standard input, its
// answer a line on standard output (browser.py's FirefoxPage speaks it).
//   node firefox.mjs TOOLS SETTINGS_JSON
// SETTINGS: language (navigator.language), width, height, dark (the dark scheme), wasm (false:
// WebAssembly switched off), serviceWorkers (false: none registered, for the benchmark).
import { createRequire } from 'node:module';
import { createInterface } from 'node:readline';
import { resolve } from 'node:path';

const [tools, settingsJson] = process.argv.slice(2);
const settings = JSON.parse(settingsJson);
const require = createRequire(resolve(tools, 'package.json'));
const { default: puppeteer } = await import(require.resolve('puppeteer-core'));

const prefs = {
  'intl.accept_languages': settings.language,
  // 0 dark, 1 light: what the page's prefers-color-scheme reports.
  'layout.css.prefers-color-scheme.content-override': settings.dark ? 0 : 1,
  // Scrollbars over the page, as a phone's, taking no room from it.
  'ui.useOverlayScrollbars': 1,
};
if (settings.wasm === false) prefs['javascript.options.wasm'] = false;
if (settings.serviceWorkers === false) prefs['dom.serviceWorkers.enabled'] = false;
const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: '/usr/bin/firefox-esr',
  headless: true,
  extraPrefsFirefox: prefs,
  defaultViewport: { width: settings.width ?? 1024, height: settings.height ?? 900 },
});
const page = await browser.newPage();
const errors = [];
page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
page.on('pageerror', (error) => errors.push(String(error)));

// Keys as Selenium writes them: its special keys are characters of the private use area, and a
// modifier stays held until the end of the text.
const SPECIAL = {
  '\uE003': 'Backspace', '\uE004': 'Tab', '\uE006': 'Enter', '\uE007': 'Enter', '\uE00C': 'Escape',
  '\uE00D': ' ', '\uE012': 'ArrowLeft', '\uE013': 'ArrowUp', '\uE014': 'ArrowRight', '\uE015': 'ArrowDown',
  '\uE017': 'Delete', '\uE011': 'Home', '\uE010': 'End',
};
const MODIFIERS = { '\uE008': 'Shift', '\uE009': 'Control', '\uE00A': 'Alt' };

async function keys(text) {
  const held = [];
  for (const character of text) {
    if (character === '\uE000') {
      while (held.length) await page.keyboard.up(held.pop());
    } else if (MODIFIERS[character]) {
      await page.keyboard.down(MODIFIERS[character]);
      held.push(MODIFIERS[character]);
    } else {
      await page.keyboard.press(SPECIAL[character] ?? character);
    }
  }
  while (held.length) await page.keyboard.up(held.pop());
}

// A function body as WebDriver takes one, with its arguments; the last of an asynchronous one is
// the callback that ends it.
const call = (body, args) => `(function () { ${body} }).apply(null, ${JSON.stringify(args)})`;
const callAsync = (body, args) =>
  `new Promise((done) => (function () { ${body} }).apply(null, [...${JSON.stringify(args)}, done]))`;

const commands = {
  goto: ({ url }) => page.goto(url, { waitUntil: 'load' }).then(() => null),
  reload: () => page.reload({ waitUntil: 'load' }).then(() => null),
  title: () => page.title(),
  script: ({ body, args }) => page.evaluate(call(body, args)),
  asyncScript: ({ body, args }) => page.evaluate(callAsync(body, args)),
  click: ({ selector }) => page.click(selector).then(() => null),
  keys: ({ text }) => keys(text).then(() => null),
  viewport: ({ width, height, scale }) =>
    page.setViewport({ width, height, deviceScaleFactor: scale ?? 1 }).then(() => null),
  errors: () => errors.splice(0),
  // For the benchmark: a script run in each document before its own, and the HTTP cache on or off.
  preload: ({ source }) => page.evaluateOnNewDocument(source).then(() => null),
  cache: ({ enabled }) => page.setCacheEnabled(enabled).then(() => null),
  screenshot: ({ path }) => page.screenshot({ path, fullPage: true }).then(() => null),
};

const lines = createInterface({ input: process.stdin });
process.stdout.write(`${JSON.stringify({ ready: true })}\n`);
for await (const line of lines) {
  const { command, ...parameters } = JSON.parse(line);
  if (command === 'quit') break;
  let answer;
  try {
    answer = { result: (await commands[command](parameters)) ?? null };
  } catch (error) {
    answer = { error: String(error && error.message ? error.message : error) };
  }
  process.stdout.write(`${JSON.stringify(answer)}\n`);
}
// Firefox's closing is asked for, then made sure of: a browser left behind would keep the test's
// display and ports.
lines.close();
await Promise.race([browser.close(), new Promise((resolve) => setTimeout(resolve, 10000))]);
browser.process()?.kill('SIGKILL');
process.exit(0);
