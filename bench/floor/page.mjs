// The calculator page's floor (bench/web_page.py): the page's own HTML and style with this script
// in place of the page's, the least that a page of the same look does to answer a latitude. The
// computation is the textbook formulas in JavaScript's doubles (no WebAssembly, not correctly
// rounded), psi = atan((1 - e^2) tan phi) and z = pi b^2 (sin phi / (1 - e^2 sin^2 phi) +
// atanh(e sin phi) / e); the numbers are the browser's language's, written by one
// Intl.NumberFormat of 15 significant digits and read with its decimal separator. It shows a, f,
// b and e as the page does, and answers Enter in the box and the button.
const A = 6377397.155;
const F = 0.003342773182;
const B = A * (1 - F);
const E2 = F * (2 - F);
const E = Math.sqrt(E2);
const RADIANS = Math.PI / 180;

const format = new Intl.NumberFormat(navigator.language, { maximumSignificantDigits: 15, useGrouping: false });
const separator = format.formatToParts(1.5).find((part) => part.type === 'decimal')?.value ?? '.';
const element = (id) => document.getElementById(id);
const box = element('txtPhi');

function calculate() {
  const phi = Number(box.value.trim().replace(separator, '.')) * RADIANS;
  const sine = Math.sin(phi);
  element('lblPsi').value = format.format(Math.atan((1 - E2) * Math.tan(phi)) / RADIANS);
  element('lblZ').value = format.format(Math.PI * B * B * (sine / (1 - E2 * sine * sine) + Math.atanh(E * sine) / E));
}

box.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' && !event.isComposing) {
    event.preventDefault();
    calculate();
  }
});
element('Command1').addEventListener('click', calculate);

// The designed numbers ("45,0") with the language's separator.
for (const id of ['lblA', 'lblF', 'txtPhi']) element(id).value = element(id).value.replace(',', separator);
element('lblB').value = format.format(B);
element('lblE').value = format.format(E);
document.body.dataset.ready = 'true';
performance.mark('tarvik-ready');
