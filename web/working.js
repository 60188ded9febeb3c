// The working of a result, as a teacher writes it on the board: the
// operation's steps with the student's numbers, exact, and the three forms
// of Z1, Z2 and the result (algebraic, trigonometric, exponential), in
// MathML.
//
// The numbers start as the program holds them: the shortest decimal that
// reads back to the same float (a typed 16777217 is held as 16777216).
// From there everything is exact: rationals of big integers (BigInt), no
// rounding on the way. The last line quotes the program's own result,
// which comes with the result (host.md), and says why it differs where the
// exact value, rounded to six significant digits, isn't what it wrote.
//
// What is decided about the numbers (their arguments in degrees, which
// range) comes from the program with them; this file works out the exact
// values and writes them.
"use strict";
const Working = (() => {
  // ---- Exact rationals: { n, d }, d > 0, reduced.
  const abs = (x) => (x < 0n ? -x : x);
  const gcd = (a, b) => {
    [a, b] = [abs(a), abs(b)];
    while (b)
      [a, b] = [b, a % b];
    return a;
  };
  function fraction(n, d = 1n) {
    if (d < 0n)
      [n, d] = [-n, -d];
    const g = gcd(n, d) || 1n;
    return { n: n / g, d: d / g };
  }
  const add = (x, y) => fraction(x.n * y.d + y.n * x.d, x.d * y.d);
  const sub = (x, y) => fraction(x.n * y.d - y.n * x.d, x.d * y.d);
  const mul = (x, y) => fraction(x.n * y.n, x.d * y.d);
  const div = (x, y) => fraction(x.n * y.d, x.d * y.n);
  const neg = (x) => ({ n: -x.n, d: x.d });
  const equal = (x, y) => x.n === y.n && x.d === y.d;
  const ten = (k) => 10n ** BigInt(k);

  // A decimal text ("-1.5", "1e+38", "0.0001") as a rational.
  function rationalOf(text) {
    const m = /^(-?)(\d+)(?:\.(\d*))?(?:e([+-]?\d+))?$/.exec(text);
    if (!m)
      return null;
    const decimals = (m[3] ?? "").length;
    const exponent = Number(m[4] ?? 0) - decimals;
    const digits = BigInt(m[1] + m[2] + (m[3] ?? ""));
    return exponent >= 0 ? fraction(digits * ten(exponent)) : fraction(digits, ten(-exponent));
  }

  // The shortest decimal that reads back to the float `value`.
  function shortest(value) {
    if (value === 0)
      return "0";
    for (let digits = 1; digits < 9; ++digits) {
      const text = value.toPrecision(digits);
      if (Math.fround(Number(text)) === value)
        return text;
    }
    return value.toPrecision(9);
  }

  // floor(log10 |x|), x not zero.
  function magnitude(x) {
    const n = abs(x.n);
    let e = n.toString().length - x.d.toString().length;
    const atLeast = (k) => (k >= 0 ? n >= x.d * ten(k) : n * ten(-k) >= x.d);
    if (!atLeast(e))
      --e;
    return e;
  }

  // x rounded to `digits` significant digits, ties to even.
  function rounded(x, digits = 6) {
    if (x.n === 0n)
      return x;
    const shift = magnitude(x) - (digits - 1);
    const scaled = shift >= 0 ? fraction(x.n, x.d * ten(shift)) : fraction(x.n * ten(-shift), x.d);
    let q = scaled.n / scaled.d;  // toward zero
    let rest = abs(scaled.n - q * scaled.d) * 2n;
    const away = scaled.n < 0n ? -1n : 1n;
    if (rest > scaled.d || (rest === scaled.d && q % 2n !== 0n))
      q += away;
    return shift >= 0 ? fraction(q * ten(shift)) : fraction(q, ten(-shift));
  }

  // Whether x's decimal ends: its denominator has no factor but 2 and 5.
  function ends(x) {
    let d = x.d;
    while (d % 2n === 0n) d /= 2n;
    while (d % 5n === 0n) d /= 5n;
    return d === 1n;
  }

  // ---- MathML.
  const mn = (text) => `<mn>${text}</mn>`;
  const mo = (text) => `<mo>${text}</mo>`;
  const mi = (text) => `<mi>${text}</mi>`;
  const mfrac = (a, b) => `<mfrac><mrow>${a}</mrow><mrow>${b}</mrow></mfrac>`;
  const msqrt = (a) => `<msqrt>${a}</msqrt>`;
  const sup = (a, b) => `<msup>${a}<mrow>${b}</mrow></msup>`;
  const sub1 = (letter, index) => `<msub>${mi(letter)}${mn(index)}</msub>`;
  // In a row of its own, so that the brackets are as tall as what they hold.
  const paren = (a) => `<mrow>${mo("(")}${a}${mo(")")}</mrow>`;
  // cos θ, sin θ: a function name, applied.
  const space = '<mspace width="0.25em"></mspace>';
  const applied = (name, a) => `${mi(name)}<mo>&#x2061;</mo>${space}${a}`;
  const math = (a) => `<math>${a}</math>`;
  const minus = "−";

  // A non-negative integer or ending decimal, |x|, in school notation: its
  // digits, or m·10ⁿ where zeros would crowd it (10³⁸, 1.4·10⁻⁴⁵).
  function decimalBody(x, approximate = false) {
    const n = abs(x.n);
    let places = 0;
    while (ten(places) % x.d !== 0n)
      ++places;
    let digits = (n * (ten(places) / x.d)).toString();
    let exponent = -places;  // x = digits·10^exponent
    while (digits.length > 1 && digits.endsWith("0")) {
      digits = digits.slice(0, -1);
      ++exponent;
    }
    const lead = digits.length - 1 + exponent;  // the first digit's power of ten
    if (exponent > 6 || lead < -5 || (approximate && lead >= 6)) {
      const mantissa = digits.length > 1 ? `${digits[0]}.${digits.slice(1)}` : digits;
      const power = sup(mn("10"), lead < 0 ? mo(minus) + mn(-lead) : mn(lead));
      return mantissa === "1" ? power : mn(mantissa) + mo("·") + power;
    }
    if (exponent >= 0)
      return mn(digits + "0".repeat(exponent));
    const all = digits.padStart(-exponent + 1, "0");
    return mn(`${all.slice(0, all.length + exponent)}.${all.slice(all.length + exponent)}`);
  }

  // |x| in school notation: an ending decimal as such, any other rational
  // as a reduced fraction.
  function body(x) {
    if (ends(x))
      return decimalBody(x);
    return mfrac(decimalBody(fraction(abs(x.n))), decimalBody(fraction(x.d)));
  }
  // x with its sign; in brackets when negative and `bracketed`.
  function number(x, bracketed = false) {
    if (x.n >= 0n)
      return body(x);
    const signed = `<mrow>${mo(minus)}${body(x)}</mrow>`;
    return bracketed ? paren(signed) : signed;
  }
  // An ending decimal that is a simpler fraction as well (0.44 = 11/25).
  const teaches = (x) => ends(x) && x.d !== 1n && ten(magnitude(fraction(x.d))) !== x.d &&
                         x.d <= 10000n;

  // a + bi in school notation: 1 − 2i, i, 25, 11/25 + 2/25 i.
  function complex(z) {
    const imaginary = (b) => (b.n === 1n && b.d === 1n ? mi("i") : body(b) + mi("i"));
    if (z.im.n === 0n)
      return number(z.re);
    const im = imaginary(fraction(abs(z.im.n), z.im.d));
    if (z.re.n === 0n)
      return z.im.n < 0n ? mo(minus) + im : im;
    return number(z.re) + mo(z.im.n < 0n ? minus : "+") + im;
  }
  const bracketedComplex = (z) => (z.re.n !== 0n && z.im.n !== 0n) || z.re.n < 0n || z.im.n < 0n
    ? paren(complex(z)) : complex(z);
  // A term b·i of a sum, with its sign: "+ 4i", "− 4i".
  const plusTerm = (x, unit = "") => mo(x.n < 0n ? minus : "+") +
    (unit && abs(x.n) === 1n && x.d === 1n ? "" : body(fraction(abs(x.n), x.d))) + unit;

  // ---- The working.
  const named = (name) => `${sub1("Z", name[1])}`;

  function steps(key, z1, z2) {
    const rows = [];
    const eq = (a) => mo("=") + a;
    const part = (x) => number(x, true);
    if (key === "somma" || key === "sottrazione") {
      const op = key === "somma" ? "+" : minus;
      const combine = key === "somma" ? add : sub;
      const result = { re: combine(z1.re, z2.re), im: combine(z1.im, z2.im) };
      rows.push(["Si " + (key === "somma" ? "sommano" : "sottraggono") +
                 " le parti reali e le parti immaginarie:",
                 math(named("Z1") + mo(op) + named("Z2") +
                      eq(paren(part(z1.re) + mo(op) + part(z2.re)) + mo("+") +
                         paren(part(z1.im) + mo(op) + part(z2.im)) + mi("i")) +
                      eq(complex(result)))]);
      return { rows, result };
    }
    if (key === "prodotto") {
      const result = productRows(rows, z1, z2, named("Z1") + mo("·") + named("Z2"));
      return { rows, result };
    }
    // The quotient: numerator and denominator times Z2's conjugate.
    const denominator = add(mul(z2.re, z2.re), mul(z2.im, z2.im));
    if (denominator.n === 0n)
      return { rows, result: null };
    const conjugate = { re: z2.re, im: neg(z2.im) };
    rows.push(["Si moltiplicano numeratore e denominatore per il coniugato di Z2, " +
               "che ha la parte immaginaria di segno opposto:",
               math(mover(named("Z2")) + eq(complex(conjugate)))]);
    rows.push(["", math(mfrac(named("Z1"), named("Z2")) +
                        eq(mfrac(bracketedComplex(z1), bracketedComplex(z2))) +
                        eq(mfrac(bracketedComplex(z1) + mo("·") + bracketedComplex(conjugate),
                                 bracketedComplex(z2) + mo("·") + bracketedComplex(conjugate))))]);
    const top = productRows(rows, z1, conjugate, "", "Il numeratore:");
    rows.push(["Il denominatore è la somma dei quadrati delle parti di Z2 (" +
               "i termini con i si annullano):",
               math(bracketedComplex(z2) + mo("·") + bracketedComplex(conjugate) +
                    eq(sup(part(z2.re), mn(2)) + mo("+") + sup(part(z2.im), mn(2))) +
                    eq(number(denominator)))]);
    const result = { re: div(top.re, denominator), im: div(top.im, denominator) };
    let last = mfrac(complex(top), number(denominator)) +
               eq(fractionPart(top.re, denominator, true) +
                  mo(top.im.n < 0n ? minus : "+") +
                  fractionPart(fraction(abs(top.im.n), top.im.d), denominator, false) + mi("i"));
    if (!equal(denominator, fraction(1n)))
      last += eq(complex(result));
    rows.push(["Si divide ciascuna parte per il denominatore:", math(mfrac(named("Z1"), named("Z2")) +
                                                                    eq(last))]);
    return { rows, result };
  }
  // The bar of the conjugate over Z2.
  const mover = (a) => `<mover accent="true">${a}${mo("‾")}</mover>`;
  // p/q, as written before it is worked out.
  const fractionPart = (p, q, signed) =>
    (signed && p.n < 0n ? mo(minus) : "") + mfrac(body(fraction(abs(p.n), p.d)), body(q));

  // (a + bi)(c + di): the four partial products, i² = −1, the parts
  // collected. Returns the product.
  function productRows(rows, z1, z2, name, lead = "Si moltiplica ogni termine per ogni termine:") {
    const eq = (a) => mo("=") + a;
    const part = (x) => number(x, true);
    const ac = mul(z1.re, z2.re), ad = mul(z1.re, z2.im), bc = mul(z1.im, z2.re);
    const bd = mul(z1.im, z2.im);
    const result = { re: sub(ac, bd), im: add(ad, bc) };
    const i = mi("i");
    rows.push([lead, math((name ? name + mo("=") : "") + bracketedComplex(z1) + bracketedComplex(z2) +
      eq(part(z1.re) + mo("·") + part(z2.re) + mo("+") + part(z1.re) + mo("·") + part(z2.im) + i +
         mo("+") + part(z1.im) + i + mo("·") + part(z2.re) + mo("+") + part(z1.im) + i + mo("·") +
         part(z2.im) + i)) + math(
      mo("=") + (number(ac) + plusTerm(ad, i) + plusTerm(bc, i) + plusTerm(bd, sup(i, mn(2)))))]);
    rows.push([`Poiché ${"i²"} = −1, l'ultimo termine cambia segno; si raccolgono le parti:`,
      math(mo("=") + number(ac) + plusTerm(ad, i) + plusTerm(bc, i) + plusTerm(neg(bd)) +
        eq(paren(number(ac) + plusTerm(neg(bd))) + mo("+") + paren(number(ad) + plusTerm(bc)) + i) +
        eq(complex(result)))]);
    return result;
  }

  // ---- The forms.

  // The largest square s² dividing m (m > 0), by the small primes and a
  // check that what is left is a square: { s, t } with m = s²·t.
  function squarePart(m) {
    let s = 1n, t = 1n;
    for (let p = 2n; p < 1000n && p * p <= m; p += p === 2n ? 1n : 2n) {
      while (m % (p * p) === 0n) {
        m /= p * p;
        s *= p;
      }
      if (m % p === 0n) {
        m /= p;
        t *= p;
      }
    }
    const r = isqrt(m);
    if (r * r === m)
      return { s: s * r, t };
    return { s, t: t * m };
  }
  function isqrt(m) {
    if (m < 2n)
      return m;
    let x = BigInt(Math.floor(Math.sqrt(Number(m))));
    for (;;) {
      const next = (x + m / x) / 2n;
      if (abs(next - x) <= 1n) {
        let r = next < x ? next : x;
        while ((r + 1n) * (r + 1n) <= m) ++r;
        while (r * r > m) --r;
        return r;
      }
      x = next;
    }
  }

  // |z| = √(a² + b²), simplified: { coefficient, root } with
  // |z| = coefficient·√root, root square-free of small primes.
  function modulus(z) {
    const square = add(mul(z.re, z.re), mul(z.im, z.im));
    // √(p/q) = √(p·q)/q
    const { s, t } = squarePart(square.n * square.d);
    return { coefficient: fraction(s, square.d), root: t, square };
  }
  function modulusMath(m) {
    if (m.root === 1n)
      return number(m.coefficient);
    const root = msqrt(decimalBody(fraction(m.root)));
    const { n, d } = m.coefficient;
    const top = n === 1n ? root : decimalBody(fraction(n)) + root;
    return d === 1n ? top : mfrac(top, decimalBody(fraction(d)));
  }
  const toNumber = (x) => Number(x.n) / Number(x.d);
  // A number computed in double, to six significant digits, in school
  // notation.
  function approximately(value) {
    const x = rounded(rationalOf(value.toPrecision(17)));
    return (x.n < 0n ? mo(minus) : "") + decimalBody(fraction(abs(x.n), x.d), true);
  }

  // The argument as a multiple of π/4 (k), where it is one: only then is
  // its tangent rational with a rational angle. Within the range.
  function quarterTurns(z, range) {
    const [a, b] = [z.re, z.im];
    let k = null;
    if (b.n === 0n)
      k = a.n > 0n ? 0 : 4;
    else if (a.n === 0n)
      k = b.n > 0n ? 2 : -2;
    else if (equal(a, b))
      k = a.n > 0n ? 1 : -3;
    else if (equal(a, neg(b)))
      k = a.n > 0n ? -1 : 3;
    if (k !== null && range === "positive" && k < 0)
      k += 8;
    return k;
  }
  function quarterMath(k) {
    if (k === 0)
      return mn(0);
    const g = Number(gcd(BigInt(k), 4n));
    const [p, q] = [Math.abs(k) / g, 4 / g];
    const top = (p === 1 ? "" : mn(p)) + mi("π");
    return (k < 0 ? mo(minus) : "") + (q === 1 ? top : mfrac(top, mn(q)));
  }
  const degreesText = (value) => Number(value.toPrecision(6)).toString();

  // The forms of one number: { algebraic, trigonometric, exponential,
  // modulus, argument } as MathML, or a sentence where there are none.
  function forms(z, degrees, range) {
    const algebraic = complex(z);
    const m = modulus(z);
    const exact = m.root === 1n;
    const rApprox = approximately(Math.sqrt(toNumber(m.square)));
    // A root of more than a dozen digits shows nothing a student can use.
    const r = m.root < 10n ** 12n ? modulusMath(m) : null;
    const rShown = !r ? mo("≈") + rApprox
                 : exact && ends(m.coefficient) ? r : r + mo("≈") + rApprox;
    if (z.re.n === 0n && z.im.n === 0n)
      return { algebraic, modulus: rShown, argument: null };
    const k = quarterTurns(z, range);
    // θ as its sign and its size: cos(−θ) is bracketed, e^(−iθ) has the
    // sign first.
    let negative, size, thetaDegrees, sizeRadians;
    if (k !== null) {
      negative = k < 0;
      size = quarterMath(Math.abs(k));
      thetaDegrees = (negative ? mo(minus) : "") + mn(Math.abs(k * 45)) + mo("°");
      sizeRadians = size;
    } else {
      negative = degrees < 0;
      size = mn(degreesText(Math.abs(degrees))) + mo("°");
      thetaDegrees = (negative ? mo(minus) : "") + size;
      sizeRadians = mn(degreesText((Math.abs(degrees) * Math.PI) / 180));
    }
    const theta = negative ? paren(mo(minus) + size) : size;
    const rFactor = exact && m.coefficient.n === 1n && m.coefficient.d === 1n ? "" : r ?? rApprox;
    const trigonometric = rFactor + paren(applied("cos", theta) + mo("+") + mi("i") + mo("&#x2062;") +
                                          space + applied("sin", theta));
    const exponential = (rFactor ? rFactor + mo("·") : "") +
      sup(mi("e"), (negative ? mo(minus) : "") + mi("i") + (k === null ? mo("·") : "") + sizeRadians);
    const radians = (negative ? mo(minus) : "") + sizeRadians;
    const argument = k !== null && k !== 0 ? radians + mo("=") + thetaDegrees
      : thetaDegrees + (k === null ? mo("≈") + radians + space + mtext("rad") : "");
    return { algebraic, trigonometric, exponential, modulus: rShown, argument };
  }
  const mtext = (text) => `<mtext>${text}</mtext>`;

  // ---- The panel.
  // Each formula on a line of its own, which scrolls sideways when it is
  // too long for the panel.
  const lines = (formulae) => formulae.replace(/<math>/g, '<div class="formula"><math>')
    .replace(/<\/math>/g, "</math></div>");
  const escape = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;");
  const paragraph = (text, className = "") =>
    `<p${className ? ` class="${className}"` : ""}>${text}</p>`;

  // What the numbers are as the program holds them, exactly.
  function held(z) {
    return { re: rationalOf(shortest(z.re)), im: rationalOf(shortest(z.im)) };
  }
  const finite = (z) => Number.isFinite(z.re) && Number.isFinite(z.im);
  const largest = "circa 3.4·10³⁸";

  // Why the program's result part differs from the exact one, or "".
  function partNote(exact, written, which) {
    if (written === "inf" || written === "-inf")
      return `La parte ${which} esatta supera il più grande numero che il programma sa ` +
             `scrivere (${largest}): il programma scrive ${written}.`;
    if (written === "nan")
      return `La parte ${which} non è un numero per il programma: in un suo passaggio un valore ` +
             `supera il limite della calcolatrice (${largest}) e i limiti si annullano.`;
    const wrote = rationalOf(written.replace(/e([+-])0*(\d)/, "e$1$2"));
    return wrote && !equal(rounded(exact), wrote) ? "different" : "";
  }

  // The whole panel for a result as the host hands it over (host.md), its
  // arguments in `range`, as HTML, its headings from level `level` down.
  function panel(result, range, level = 3) {
    const { operation } = result;
    const html = [`<h${level}>${escape(operation.title)}</h${level}>`, lines(operation.formula)];
    if (!finite(result.z1) || !finite(result.z2)) {
      html.push(paragraph("I passaggi si fermano qui: un dato supera il limite della calcolatrice " +
                          `(${largest}) o non è un numero, e non ha un valore esatto.`));
      return html.join("");
    }
    const z1 = held(result.z1), z2 = held(result.z2);
    const shortNote = [result.z1, result.z2].some((z) => [z.re, z.im].some((v) =>
      shortest(v).replace(/^-|\.|e.*$/g, "").replace(/^0+/, "").length >= 7));
    html.push(paragraph(`${math(named("Z1") + mo("=") + complex(z1))}, ` +
                        `${math(named("Z2") + mo("=") + complex(z2))}`, "dati"));
    if (shortNote)
      html.push(paragraph("Il programma tiene i numeri in precisione singola, con circa sette " +
                          "cifre: un numero più lungo è tenuto arrotondato (16777217 diventa " +
                          "16777216), e i passaggi partono da come lo tiene.", "nota"));
    const { rows, result: exact } = steps(operation.key, z1, z2);
    if (!exact) {
      html.push(paragraph("Z2 = 0: il quoziente non esiste: non si può dividere per zero. " +
                          "Il programma scrive " + `<samp>${escape(result.result.text)}</samp>.`));
      return html.join("");
    }
    html.push("<ol>", ...rows.map(([text, formula]) => `<li>${text}${lines(formula)}</li>`), "</ol>");
    const notes = [partNote(exact.re, result.result.parts[0], "reale"),
                   partNote(exact.im, result.result.parts[1], "immaginaria")];
    const decimals = ["re", "im"].filter((p) => teaches(exact[p]));
    if (decimals.length > 0)
      html.push(paragraph(decimals.map((p) =>
        math(number(exact[p]) + mo("=") + mfrac(mn(abs(exact[p].n)), mn(exact[p].d)) +
             (exact[p].n < 0n ? mtext(" (con il segno meno)") : ""))).join(", ")));
    html.push(paragraph(`Il programma scrive: <samp>${escape(result.result.text)}</samp>`, "riga"));
    const written = notes.filter((note) => note && note !== "different");
    if (written.length > 0)
      html.push(...written.map((note) => paragraph(note)));
    else if (notes.includes("different"))
      html.push(paragraph("Il programma lavora in precisione singola (circa sette cifre) e " +
                          "arrotonda ogni passaggio: per questo il suo risultato differisce dal " +
                          "valore esatto arrotondato a sei cifre.", "nota"));
    if (finite(result.result))
      html.push(formsTable(operation, [[named("Z1"), z1, result.z1, "di Z1"],
                                       [named("Z2"), z2, result.z2, "di Z2"],
                                       [mrowName(operation), exact, result.result,
                                        resultWords[operation.key]]], range, level));
    return html.join("");
  }
  // The forms' headings as text, for a screen reader's list of headings,
  // which reads no MathML.
  const resultWords = { somma: "della somma", sottrazione: "della sottrazione",
                        prodotto: "del prodotto", quoziente: "del quoziente" };
  const mrowName = (operation) =>
    operation.key === "quoziente" ? mfrac(named("Z1"), named("Z2"))
                                  : named("Z1") + mo(operation.symbol) + named("Z2");

  function formsTable(operation, numbers, range, level) {
    const html = [`<h${level}>Le forme</h${level}>`,
      paragraph(`Argomenti ${range === "positive" ? "in [0°, 360°)" : "in (−180°, 180°]"}.`)];
    for (const [name, z, given, words] of numbers) {
      const f = forms(z, given.argument[range], range);
      const item = (term, content) =>
        `<dt>${term}</dt><dd>${content ? lines(math(content)) : "non definito"}</dd>`;
      html.push(`<div class="forme"><h${level + 1}><span class="per-lettore">Forme ${words}: </span>` +
                `${math(name + mo("=") + f.algebraic)}</h${level + 1}><dl>` +
                item("modulo", f.modulus) + item("argomento", f.argument) +
                (f.trigonometric ? item("forma trigonometrica", f.trigonometric) +
                                   item("forma esponenziale", f.exponential) : "") + "</dl></div>");
    }
    if (operation.polarRule)
      html.push(paragraph(`Nella forma trigonometrica ${operation.polarRule} ` +
                          (operation.key === "prodotto"
                            ? math(mi("r") + mo("=") + sub1("r", 1) + mo("·") + sub1("r", 2) +
                                   mo(",") + mi("θ") + mo("=") + sub1("θ", 1) + mo("+") + sub1("θ", 2))
                            : math(mi("r") + mo("=") + mfrac(sub1("r", 1), sub1("r", 2)) + mo(",") +
                                   mi("θ") + mo("=") + sub1("θ", 1) + mo(minus) + sub1("θ", 2))) +
                          ", a meno di multipli di 360°."));
    return html.join("");
  }

  // A formula too wide for its panel scrolls, and takes the focus so that a
  // keyboard can scroll it too. All the measures first, then the changes: a
  // change between two measures would lay the page out again.
  function reachByKeys(container) {
    const wide = [...container.querySelectorAll(".formula")]
      .filter((formula) => formula.scrollWidth > formula.clientWidth);
    for (const formula of wide)
      formula.tabIndex = 0;
  }

  // Shows the panel in `container`, its headings from `level` down. The
  // formulae too wide for it are found once the panel has been painted, as
  // measuring lays out the formulae out of view too, which the page
  // otherwise leaves for when they are scrolled to.
  function show(container, result, range, level = 3) {
    container.innerHTML = panel(result, range, level);
    const shown = container.firstElementChild;
    const afterPaint = () => setTimeout(() => {
      if (container.firstElementChild === shown)  // else another result since
        reachByKeys(container);
    });
    (typeof requestAnimationFrame === "function" ? requestAnimationFrame : setTimeout)(afterPaint);
  }

  return { show, reachByKeys, panel, forms, steps, shortest, rationalOf, rounded, modulus, quarterTurns, held,
           complex, number };
})();
if (typeof module === "object")
  module.exports = Working;
