// The page's texts in its two languages, the window's own: the captions (in the order in which
// a switch writes them), the values' unit tips, and the warnings of a failed calculation.

export const ENGLISH = 0;
export const GERMAN = 1;

// Target element, English, German. The language options name each other in the other language
// in the German set ("englisch", and "german" rather than "deutsch"), as the window does.
export const CAPTIONS = [
  ['title', 'Ellipsoid Zone Area', 'Ellipsoid Zonenfläche'],
  ['fraLanguage', 'Select Language', 'Sprache auswählen'],
  ['optLanguage0', 'english', 'englisch'],
  ['optLanguage1', 'deutsch', 'german'],
  ['fraEllipsoid', 'Ellipsoid Data (Bessel 1841)', 'Ellipsoid Daten (Bessel 1841)'],
  ['zlbA', 'semi-major axis  a =', 'grosse Halbachse  a ='],
  ['zlbF', 'flattening  f =', 'Abplattung  f ='],
  ['zlbB', 'semi-minor axis  b =', 'kleine Halbachse  b ='],
  ['zlbE', 'numeric eccentricity  e =', 'numerische Exzentrizität  e ='],
  ['fraPhi', 'Enter desired Latitude (degrees)', 'Breitengrad eingeben (Grad)'],
  ['zlbPhi', 'geographic latitude  phi =', 'geographischer Breitengrad  phi ='],
  ['fraResult', 'Results', 'Ergebnisse'],
  ['zlbPsi', 'geocentric latitude  psi =', 'geozentrischer Breitengrad  psi ='],
  ['zlbZ', 'ellipsoid zone area  z =', 'Ellipsoid Zonenfläche  z ='],
];

export const UNIT_TIPS = [
  ['lblA', 'semi-major axis in metres', 'große Halbachse in Metern'],
  ['lblF', 'flattening, without unit', 'Abplattung, ohne Einheit'],
  ['lblB', 'semi-minor axis in metres', 'kleine Halbachse in Metern'],
  ['lblE', 'numeric eccentricity, without unit', 'numerische Exzentrizität, ohne Einheit'],
  ['lblPsi', 'geocentric latitude in degrees', 'geozentrischer Breitengrad in Grad'],
  ['lblZ', 'zone area in square metres', 'Zonenfläche in Quadratmetern'],
];

// %1 is the text of the box (quoted), %2 an example in the user's number format.
export const NOT_A_LATITUDE = [
  '\u201C%1\u201D is not a number.\n\nPlease enter a latitude in degrees, for example %2.',
  '\u201E%1\u201C ist keine Zahl.\n\nBitte geben Sie einen Breitengrad in Grad ein, zum Beispiel %2.',
];

// %1 is the text of the box (quoted), %2 the reason.
export const CALCULATION_FAILED = [
  'The calculation for the latitude \u201C%1\u201D failed:\n%2',
  'Die Berechnung für den Breitengrad \u201E%1\u201C ist fehlgeschlagen:\n%2',
];

export const OK = ['OK', 'OK'];

// Where the computation's WebAssembly module cannot be made.
export const UNAVAILABLE = [
  'This browser cannot run the calculator: it runs no WebAssembly, or has it switched off.',
  'Dieser Browser kann den Rechner nicht ausführen: Er führt kein WebAssembly aus, oder es ist abgeschaltet.',
];
