// See number_texts.sh. The page's modules are imported from the built site.
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const [siteSource, library, windowFile] = process.argv.slice(2);
const { load } = await import(pathToFileURL(`${library}/tarvik.node.mjs`));
const { LocaleNumbers } = await import(pathToFileURL(`${siteSource}/numbers.mjs`));
const tarvik = await load();
let failures = 0;
const fail = (message) => {
  if (++failures <= 20) console.error(`FAIL: ${message}`);
};

// Typed latitude, then psi and z as the window shows them: the true digits that the computation
// gives, in the language's characters.
const english = new LocaleNumbers('en-US');
const lines = readFileSync(windowFile, 'utf8').trimEnd().split('\n');
for (const line of lines) {
  const [typed, psi, z] = line.split('\t');
  const phi = english.read(typed);
  if (phi === undefined) {
    fail(`${typed} read as no number`);
    continue;
  }
  const result = tarvik.zone(phi);
  const shown = [english.localized(result.psiText), english.localized(result.zText)];
  if (shown[0] !== psi || shown[1] !== z) fail(`${typed}: ${shown.join(' ')}; the window: ${psi} ${z}`);
}

// Other languages, as the window writes and reads them under the same regional settings.
const shownCases = [
  ['de-DE', 6356078.962819303, '6356078,9628193'],
  ['de-DE', 0.08169683122039581, '0,0816968312203958'],
  ['en-US', 254975357123456.7, '254975357123457'],
  ['en-US', -6.969877169e-15, '-6.969877169E-15'],
  ['sv-SE', -6.96987716883655e-15, '\u22126,96987716883655E\u221215'],
  ['he-IL', -79.9341774155348, '-79.9341774155348'],
  ['ar-EG', -2.5e-10, '-\u0662\u066B\u0665E-\u0661\u0660'],
  ['de-DE', 90, '90'],
  ['en-US', -0, '-0'],
  ['en-US', 118128536495878.5, '118128536495879'],
  ['en-US', -118128536495878.5, '-118128536495879'],
  ['en-US', 1e22, '1E+22'],
  ['en-US', 1e-5, '1E-05'],
  ['en-US', 0.0001, '0.0001'],
  ['en-US', 999999999999999.5, '1E+15'],
];
for (const [language, value, text] of shownCases) {
  const shown = new LocaleNumbers(language).text(value);
  if (shown !== text) fail(`${language} ${value}: ${JSON.stringify(shown)}, not ${JSON.stringify(text)}`);
}
// A language tag that Intl refuses (WebKit reports "C" under the C locale) gives the page's
// default format, as the window falls back to the C locale's.
for (const tag of ['C', 'POSIX', '']) {
  const shown = LocaleNumbers.forLanguage(tag).text(-52.5);
  if (shown !== '-52.5') fail(`${JSON.stringify(tag)}: ${JSON.stringify(shown)}, not "-52.5"`);
}
const readCases = [
  ['de-DE', '45,0', 45], ['en-US', '52.5', 52.5], ['de-DE', '-1,5e1', -15], ['de-DE', '  7,25 ', 7.25],
  ['sv-SE', '1e2', 100], ['sv-SE', '2,5\u00D710^\u22122', 0.025], ['sv-SE', '-7,5', -7.5],
  ['ar-EG', '\u0664\u0665\u066B\u0665', 45.5], ['ar-EG', '45\u066B5', 45.5], ['ar-EG', '\u061C-\u0663', -3],
  ['he-IL', '\u200E-12.5', -12.5], ['ar-EG', '52.5', 52.5], ['fa-IR', '\u06F5\u06F2,\u06F5', 52.5],
  ['ja-JP', '\uFF0D\uFF14\uFF15\uFF0E\uFF15', -45.5], ['de-DE', '\uFF14\uFF15\uFF0C\uFF15', 45.5],
  ['en-US', '1.', 1], ['en-US', '.5', 0.5], ['en-US', '4.9e-324', 5e-324],
  ['de-DE', '1.234,5', undefined], ['de-DE', '52.520', undefined], ['en-US', '52,520', undefined],
  ['de-DE', '45 5', undefined], ['de-DE', '45.0', undefined], ['en-US', '45,0', undefined],
  ['de-DE', '', undefined], ['de-DE', ',', undefined], ['de-DE', '1,2,5', undefined],
  ['en-US', 'north', undefined], ['en-US', 'inf', undefined], ['en-US', 'nan', undefined],
  ['en-US', '1e400', undefined], ['en-US', '1e-400', undefined], ['ar-EG', '1.2,5', undefined],
  ['de-DE', '45\uFF0E5', undefined], ['de-DE', '\u0664\u0665', undefined], ['en-US', '1e', undefined],
];
for (const [language, text, value] of readCases) {
  const read = new LocaleNumbers(language).read(text);
  if (!Object.is(read, value)) fail(`${language} ${JSON.stringify(text)} read as ${read}, not ${value}`);
}

if (failures > 0) {
  console.error(`${failures} failures`);
  process.exit(1);
}
console.log(`${lines.length} latitudes and ${shownCases.length + readCases.length} texts as the window's`);
