// The calculator page: the window's controls and behaviour in a browser. The numbers follow the
// browser's language (navigator.language) as the window's follow the system's regional settings;
// the captions follow the language options, English until one is chosen.
import { compiled, compiling } from './start.mjs';
import createTarvikCore from './tarvik-core.mjs';
import { wrap, CalculationError } from './library.mjs';
import { LocaleNumbers } from './numbers.mjs';
import { CAPTIONS, UNIT_TIPS, NOT_A_LATITUDE, CALCULATION_FAILED, UNAVAILABLE, OK, ENGLISH, GERMAN } from './texts.mjs';

// The computation: its module compiled (started by start.mjs, most often before this script ran),
// then instantiated through the loader, which takes the compiled module in place of fetching the
// file itself. Where the compilation has ended already, the module is instantiated at once (the
// main thread may instantiate a compiled module), so that the computation is ready as this script
// ends; else, or where the browser refuses that, once it ends. A failure of either step is the
// promise's rejection.
function instantiated(module) {
  return new Promise((resolve, reject) => {
    createTarvikCore({
      instantiateWasm(imports, receive) {
        let instance = null;
        try {
          instance = new WebAssembly.Instance(module, imports);
        } catch (error) {
          if (!(error instanceof RangeError)) {
            reject(error);
            return {};
          }
        }
        // Instantiated at once, the exports are the answer: newer loaders take what this returns
        // as the module's exports (older ones ignore it), so that an empty object there would
        // replace the exports that receive() has just set. Instantiated later, {} says so.
        if (instance) {
          receive(instance, module);
          return instance.exports;
        }
        WebAssembly.instantiate(module, imports).then((later) => receive(later, module), reject);
        return {};
      },
    }).then(resolve, reject);
  });
}
const compiledModule = compiled();
const loading = (compiledModule ? instantiated(compiledModule) : compiling().then(instantiated)).then(wrap);

const element = (id) => document.getElementById(id);
const numbers = LocaleNumbers.forLanguage(navigator.language);

const box = element('txtPhi');
const button = element('Command1');
const psiValue = element('lblPsi');
const zoneValue = element('lblZ');
const options = [element('optLanguage0-button'), element('optLanguage1-button')];
const dialog = element('warning');

// The language of the captions: the checked option, English while neither is (as at start).
const currentLanguage = () => (options[1].checked && !options[0].checked ? GERMAN : ENGLISH);

function caption(id) {
  return element(id).textContent;
}

function setCaption(id, text) {
  const target = element(id);
  const legend = target.tagName === 'FIELDSET' ? target.querySelector('legend') : null;
  (legend ?? target).textContent = text;
}

function applyLanguage() {
  const language = currentLanguage();
  for (const row of CAPTIONS) setCaption(row[0], row[1 + language]);
  element('unavailable').textContent = UNAVAILABLE[language];
  document.title = CAPTIONS[0][1 + language];
  element('warningTitle').textContent = document.title;
  element('warningOk').textContent = OK[language];
  for (const [id, english, german] of UNIT_TIPS) element(id).title = language === GERMAN ? german : english;
  document.documentElement.lang = language === GERMAN ? 'de' : 'en';
}

// The first 40 characters of what the user typed, with an ellipsis where there was more.
function quoted(text) {
  const characters = [...text];
  return characters.length > 40 ? `${characters.slice(0, 40).join('')}\u2026` : text;
}

const fill = (template, first, second) => template.replace('%1', () => first).replace('%2', () => second);

// A warning over the page; afterwards the box has the focus and its text is selected, so that the
// next key typed replaces it.
function warn(message) {
  element('warningText').textContent = message;
  // A modal dialog gives the focus back, as it closes, to what had it when it opened: the box takes
  // it first, so that no key typed just after the dialog closes reaches the button that opened it.
  // The close event, a task later, makes sure of it where an engine gives nothing back.
  box.focus();
  dialog.addEventListener('close', () => box.focus(), { once: true });
  dialog.showModal();
  element('warningOk').focus();
}

function announce(text) {
  // The same text twice in a row is still heard: the region is emptied first.
  const region = element('announcement');
  region.textContent = '';
  requestAnimationFrame(() => { region.textContent = text; });
}

// The library, once its WebAssembly module is instantiated; false where it cannot be made (a
// browser without WebAssembly, or with it switched off).
let tarvik = null;

function calculate() {
  if (tarvik === false) {
    warn(UNAVAILABLE[currentLanguage()]);
    return;
  }
  if (tarvik === null) {
    // Asked for before the module is ready (a fast Enter on a slow line): answered when it is.
    loading.then(calculate, calculate);
    return;
  }
  const text = box.value;
  const language = currentLanguage();
  const phi = numbers.read(text);
  if (phi === undefined) {
    warn(fill(NOT_A_LATITUDE[language], quoted(text), numbers.designed('52,5')));
    return;
  }
  let result;
  try {
    result = tarvik.zone(phi);
  } catch (error) {
    if (!(error instanceof CalculationError)) throw error;
    warn(fill(CALCULATION_FAILED[language], quoted(text), error.message));
    return;
  }
  // Both results are there before either is shown.
  // The exact values' true digits, as the computation rounds them.
  psiValue.value = numbers.localized(result.psiText);
  zoneValue.value = numbers.localized(result.zText);
  announce(`${caption('zlbPsi')} ${psiValue.value}, ${caption('zlbZ')} ${zoneValue.value}`);
}

// The key filter. Typed and composed text keeps the separator, the stand-ins for it and the
// digits and loses everything else; pasted and dropped text passes unfiltered, as in the window.
const FILTERED_INPUT = new Set(['insertText', 'insertReplacementText']);

box.addEventListener('beforeinput', (event) => {
  if (!FILTERED_INPUT.has(event.inputType) || event.data === null) return;
  if (![...event.data].every((c) => numbers.typeable(c))) event.preventDefault();
});

// Text that an input method or a dead key composes cannot be refused while it is composed; what
// it commits goes through the same filter, and the caret stays where the kept text ends.
let beforeComposition = null;
box.addEventListener('compositionstart', () => {
  beforeComposition = { value: box.value, start: box.selectionStart, end: box.selectionEnd };
});
box.addEventListener('compositionend', (event) => {
  const before = beforeComposition;
  beforeComposition = null;
  if (before === null || event.data === null) return;
  const kept = [...event.data].filter((c) => numbers.typeable(c)).join('');
  if (kept === event.data) return;
  box.value = before.value.slice(0, before.start) + kept + before.value.slice(before.end);
  const caret = before.start + kept.length;
  box.setSelectionRange(caret, caret);
});

box.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' && !event.isComposing) {
    event.preventDefault();
    calculate();
  }
});

// Each time the box or a value receives the focus its whole text is selected. A click that
// brought the focus keeps that selection instead of placing the caret: the mouse's release would
// place it (Chromium and Firefox place it on the press, WebKit after the release), so the release
// is taken and the text selected again. A drag that brought the focus selects what it covers.
function selectOnFocus(field) {
  let selectedByFocus = false;
  let dragged = false;
  field.addEventListener('focus', () => {
    field.select();
    selectedByFocus = true;
  });
  field.addEventListener('mousedown', () => { dragged = false; });
  field.addEventListener('mousemove', (event) => { if (event.buttons !== 0) dragged = true; });
  field.addEventListener('mouseup', (event) => {
    if (selectedByFocus && !dragged) {
      event.preventDefault();
      field.select();
    }
    selectedByFocus = false;
  });
  field.addEventListener('blur', () => { selectedByFocus = false; });
}
for (const field of [box, psiValue, zoneValue, element('lblA'), element('lblF'), element('lblB'), element('lblE')]) {
  selectOnFocus(field);
}

button.addEventListener('click', calculate);
for (const option of options) option.addEventListener('change', applyLanguage);
element('warningOk').addEventListener('click', () => dialog.close());

// The designed numbers with the user's digits and separator.
element('lblA').value = numbers.designed('6377397,155');
element('lblF').value = numbers.designed('0,003342773182');
box.value = numbers.designed('45,0');

loading.then((library) => {
  tarvik = library;
  element('lblB').value = numbers.text(library.constants.b);
  element('lblE').value = numbers.text(library.constants.e);
  document.body.dataset.ready = 'true';
  performance.mark('tarvik-ready');
}, () => {
  // No dead button: the page says that this browser cannot run the calculator, and the button
  // says it again.
  tarvik = false;
  element('unavailable').textContent = UNAVAILABLE[currentLanguage()];
  element('unavailable').hidden = false;
  document.body.dataset.ready = 'unavailable';
});

// Offline after the first visit. A new version, once deployed, is found when the page is next
// opened: its worker stores every file of it (the page and the manifest from the network, the files
// named after their contents from the browser's cache where it has them) and takes over, and the
// page, shown by the version before, loads again once, now all of it the new version's.
// The worker is registered once the page has loaded and the browser is idle: its installation
// fetches and stores every file of the site, work that the page's first calculation need not wait
// behind.
if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
  const controlled = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (controlled) location.reload();
  });
  const register = () => navigator.serviceWorker.register('sw.js').catch(() => {});
  const whenIdle = () => (globalThis.requestIdleCallback
    ? requestIdleCallback(register, { timeout: 1000 })
    : setTimeout(register, 0));
  if (document.readyState === 'complete') whenIdle();
  else addEventListener('load', whenIdle, { once: true });
}
