// Numbers as the window writes and reads them, under the browser's language in place of the
// system's regional settings: its digits, its decimal separator and its signs, never a group
// separator, and "E" for the exponent whatever the language writes.
//
// The one place of the page where a number becomes a text or a text a number.

// Marks that only steer the direction of the text around them and show nothing themselves.
const DIRECTION_MARKS = /[\u061C\u200E\u200F\u202A-\u202E\u2066-\u2069]/gu;
const bare = (text) => text.replace(DIRECTION_MARKS, '');

const MINUS_SIGN = '\u2212';
// The full-width forms that East Asian input methods commit: digits, signs and the two marks.
const FULL_WIDTH_ZERO = 0xff10;
const FULL_WIDTH_PLUS = '\uff0b';
const FULL_WIDTH_COMMA = '\uff0c';
const FULL_WIDTH_MINUS = '\uff0d';
const FULL_WIDTH_FULL_STOP = '\uff0e';

const part = (parts, type) => bare(parts.find((p) => p.type === type)?.value ?? '');
const isAscii = (text) => /^[\x00-\x7f]*$/u.test(text);

// The C locale's syntax of a finite number, as the window's conversion accepts it.
const C_SYNTAX = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:e[+-]?\d+)?$/u;

// Up to 15 significant digits: every decimal of that length survives the round trip through a
// double, so a shown value never pretends to more digits than it holds.
const SIGNIFICANT_DIGITS = 15;

// The text of |value| in the form of printf's %.15g, trailing zeros dropped, with ASCII digits,
// "." and "e". toExponential rounds on the exact value of the double and takes the larger of two
// equally near results: an exact half goes away from zero, as in the window (printf would round
// 118128536495878.5 to even, ...878, where the window shows ...879).
export function windowForm(value) {
  const [mantissa, power] = Math.abs(value).toExponential(SIGNIFICANT_DIGITS - 1).split('e');
  const digits = mantissa.replace('.', '');
  const exponent = value === 0 ? 0 : Number(power);
  const sign = value < 0 || Object.is(value, -0) ? '-' : '';
  const withPoint = (whole) => {
    const text = whole <= 0 ? `0.${'0'.repeat(-whole)}${digits}` : `${digits.slice(0, whole)}.${digits.slice(whole)}`;
    return text.replace(/\.?0*$/u, '');
  };
  if (exponent >= -4 && exponent < SIGNIFICANT_DIGITS) return sign + withPoint(exponent + 1);
  const magnitude = String(Math.abs(exponent)).padStart(2, '0');
  return `${sign}${withPoint(1)}e${exponent < 0 ? '-' : '+'}${magnitude}`;
}

export class LocaleNumbers {
  // language: a BCP 47 tag such as navigator.language ("de-DE"). It is handed to Intl explicitly:
  // Intl's own default need not follow the browser's language.
  constructor(language) {
    const plain = new Intl.NumberFormat(language, { useGrouping: false });
    this.zero = plain.format(0).codePointAt(0);
    this.separator = part(plain.formatToParts(1.5), 'decimal') || '.';
    this.minus = part(plain.formatToParts(-1), 'minusSign') || '-';
    this.plus = part(new Intl.NumberFormat(language, { signDisplay: 'always' }).formatToParts(1), 'plusSign') || '+';
    this.group = part(new Intl.NumberFormat(language, { useGrouping: true }).formatToParts(1234567.5), 'group');
    this.exponent = part(new Intl.NumberFormat(language, { notation: 'scientific' }).formatToParts(1e10), 'exponentSeparator');
    this.pieces = this.#pieces();
  }

  // The numbers of a language tag, or where Intl refuses the tag (WebKit reports "C" under the C
  // locale) those of the page's default, English: the format that the window falls back to, the
  // C locale's.
  static forLanguage(language) {
    try {
      return new LocaleNumbers(language);
    } catch (error) {
      if (!(error instanceof RangeError)) throw error;
      return new LocaleNumbers('en-US');
    }
  }

  // The digit of a code point: ASCII, the language's own or full-width; -1 for anything else.
  digit(codePoint) {
    for (const first of [0x30, this.zero, FULL_WIDTH_ZERO]) {
      if (codePoint >= first && codePoint <= first + 9) return codePoint - first;
    }
    return -1;
  }

  // Whether a Latin keyboard lacks the separator, so that "." and "," stand for it.
  get separatorHasStandIns() {
    return !isAscii(this.separator);
  }

  // The text of a double as the window shows it (15 digits of its value).
  text(value) {
    return this.localized(windowForm(value));
  }

  // A number text in the layout of printf's %g with ASCII digits, "." and "e" (the computation's
  // true digits, or windowForm's) in the language's characters.
  localized(gForm) {
    const zero = this.zero;
    let text = '';
    for (const c of gForm) {
      if (c >= '0' && c <= '9') text += String.fromCodePoint(zero + (c.charCodeAt(0) - 0x30));
      else if (c === '.') text += this.separator;
      else if (c === '-') text += this.minus;
      else if (c === '+') text += this.plus;
      else text += 'E';
    }
    return text;
  }

  // A number designed as ASCII digits with a comma as decimal mark ("45,0"), with the language's
  // digits and decimal separator: the same digits, whatever the language.
  designed(commaText) {
    let text = '';
    for (const c of commaText) {
      if (c >= '0' && c <= '9') text += String.fromCodePoint(this.zero + (c.charCodeAt(0) - 0x30));
      else if (c === ',') text += this.separator;
      else text += c;
    }
    return text;
  }

  // The number of a text, or undefined where the text is no number: the language's digits,
  // ASCII or full-width digits, the language's separator, an optional sign and exponent, blanks
  // and direction marks around. A group separator, another decimal mark, and values that are not
  // finite or that underflow to zero are no number, as in the window.
  read(text) {
    const units = [...bare(text).trim()];
    let ascii = '';
    for (let i = 0; i < units.length; ) {
      const value = this.digit(units[i].codePointAt(0));
      if (value >= 0) {
        ascii += String(value);
        i += 1;
        continue;
      }
      const match = this.pieces.find(([piece]) => piece.every((c, k) => units[i + k] === c));
      if (!match) return undefined;
      ascii += match[1];
      i += match[0].length;
    }
    if (!C_SYNTAX.test(ascii)) return undefined;
    const value = Number(ascii);
    if (!Number.isFinite(value)) return undefined;
    // A text of non-zero digits that gives zero has underflowed.
    if (value === 0 && /[1-9]/u.test(ascii.split('e')[0])) return undefined;
    return value;
  }

  // The pieces of a number text, each with what it stands for in the C locale's syntax; longer
  // pieces first, so that "×10^" is matched before a piece that begins the same way.
  #pieces() {
    const pieces = [];
    const add = (text, ascii) => {
      if (text) pieces.push([[...text], ascii]);
    };
    add(this.exponent, 'e');
    add(this.separator, '.');
    if (this.separator === '.') add(FULL_WIDTH_FULL_STOP, '.');
    if (this.separator === ',') add(FULL_WIDTH_COMMA, '.');
    if (this.separatorHasStandIns) {
      for (const mark of ['.', ',', FULL_WIDTH_FULL_STOP, FULL_WIDTH_COMMA]) {
        if (mark !== this.group) add(mark, '.');
      }
    }
    add(this.minus, '-');
    add(this.plus, '+');
    for (const [text, ascii] of [['E', 'e'], ['e', 'e'], ['-', '-'], [MINUS_SIGN, '-'], [FULL_WIDTH_MINUS, '-'],
                                 ['+', '+'], [FULL_WIDTH_PLUS, '+']]) {
      add(text, ascii);
    }
    return pieces.sort((x, y) => y[0].length - x[0].length);
  }

  // Whether the key filter lets a typed character into the latitude box. Each of its UTF-16 units
  // must pass, as each reaches the window's filter as a 16-bit key code: the decimal separator
  // (its first character), "." and "," where they stand for it, digits (ASCII or the language's
  // own), and the control codes, among which the window's filter counts every code from 0x8000
  // up, which is negative as a 16-bit number (full-width digits and marks of East Asian input
  // methods among them).
  typeable(character) {
    for (let i = 0; i < character.length; i += 1) {
      const unit = character.charCodeAt(i);
      const passes = unit === this.separator.charCodeAt(0) ||
        ((unit === 0x2e || unit === 0x2c) && this.separatorHasStandIns) ||
        (unit >= 0x30 && unit <= 0x39) || (unit >= this.zero && unit <= this.zero + 9) ||
        unit < 0x20 || unit >= 0x8000;
      if (!passes) return false;
    }
    return true;
  }
}
