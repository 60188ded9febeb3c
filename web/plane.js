// The complex plane beside the terminal: the last operation's Z1, Z2 and
// result as arrows from the origin, with what the operation does to them.
//
//   sum         Z2 drawn again from Z1's tip: the result closes the
//               parallelogram of Z1 and Z2;
//   difference  -Z2, and the parallelogram of Z1 and -Z2;
//   product     the arguments as arcs: α = arg Z1, then β = arg Z2 on from
//               it, ending where α + β = arg(Z1·Z2) does;
//   quotient    α, then β back from it, ending at α − β = arg(Z1/Z2).
//
// The values are the program's own floats, and the caption is the
// program's own text (host.md): the page writes no number of the program's.
// Both axes have one scale, so that angles are true; the origin is always
// in view. Each kind of line has its own dash pattern and label as well as
// its colour. Nothing that isn't a finite number gets near an attribute: a
// number with an infinite or NaN part is left out of the drawing, and the
// figure says so.
"use strict";
const ComplexPlane = (() => {
  const svgNS = "http://www.w3.org/2000/svg";
  const size = 400;        // the drawing's square, in its own units
  const inset = 30;        // room at the edges for labels
  const spare = 0.12;      // of the span, on each side of the points
  const dotBelow = 14;     // an arrow shorter than this is drawn as a dot
  const head = 11;         // arrowhead length
  const labelHeight = 15;  // a label's line, for keeping labels apart
  const charWidth = 8.2;   // a wide character of the labels' font
  const tickWidth = (text) => text.length * 6.5;  // the ticks' smaller font

  const element = (name, attributes = {}, text) => {
    const node = document.createElementNS(svgNS, name);
    for (const [key, value] of Object.entries(attributes))
      node.setAttribute(key, value);
    if (text !== undefined)
      node.textContent = text;
    return node;
  };
  // Coordinates with two decimals: a hundredth of a unit is far below a
  // pixel at any zoom.
  const at = (value) => value.toFixed(2);
  const finite = (z) => Number.isFinite(z.re) && Number.isFinite(z.im);
  const plus = (a, b) => ({ re: a.re + b.re, im: a.im + b.im });
  const minus = (z) => ({ re: -z.re, im: -z.im });
  const degrees = (z) => (Math.atan2(z.im === 0 ? 0 : z.im, z.re) * 180) / Math.PI;
  const isZero = (z) => z.re === 0 && z.im === 0;

  // A round step (1, 2 or 5 times a power of ten) of at least `rough`.
  function roundStep(rough) {
    const power = 10 ** Math.floor(Math.log10(rough));
    for (const factor of [1, 2, 5, 10]) {
      if (factor * power >= rough * 0.999)
        return { factor: factor === 10 ? 1 : factor,
                 exponent: Math.round(Math.log10(power)) + (factor === 10) };
    }
    return { factor: 1, exponent: Math.round(Math.log10(power)) + 1 };
  }

  // A tick's value, `count` steps from the origin, written as numbers are in
  // the dialogue: fixed from 1e-4 to below 1e6, else with a three-digit
  // exponent (2e+030).
  function tickText(count, step) {
    const mantissa = count * step.factor;  // an integer
    const value = mantissa * 10 ** step.exponent;
    const magnitude = Math.abs(value);
    if (magnitude >= 1e-4 && magnitude < 1e6)
      return step.exponent >= 0 ? String(Math.round(value))
                                : value.toFixed(-step.exponent).replace(/\.?0+$/, "");
    const digits = String(Math.abs(mantissa)).replace(/0+$/, "");
    const exponent = step.exponent + String(Math.abs(mantissa)).length - 1;
    const text = digits.length > 1 ? `${digits[0]}.${digits.slice(1)}` : digits;
    const sign = exponent < 0 ? "-" : "+";
    return `${mantissa < 0 ? "-" : ""}${text}e${sign}${String(Math.abs(exponent)).padStart(3, "0")}`;
  }

  // The view of the plane that holds every point with some room around,
  // the origin included, one scale on both axes.
  function viewOf(points) {
    let [left, right, bottom, top] = [0, 0, 0, 0];
    for (const p of points) {
      left = Math.min(left, p.re);
      right = Math.max(right, p.re);
      bottom = Math.min(bottom, p.im);
      top = Math.max(top, p.im);
    }
    let span = Math.max(right - left, top - bottom);
    if (!(span > 0))
      span = 2;  // only the origin: a view from -1 to 1
    const room = span * (1 + 2 * spare);
    const middle = { re: (left + right) / 2, im: (bottom + top) / 2 };
    const scale = (size - 2 * inset) / room;
    return {
      scale,
      // The origin, in the drawing's units (y grows downwards).
      x0: size / 2 - middle.re * scale,
      y0: size / 2 + middle.im * scale,
      low: { re: middle.re - room / 2, im: middle.im - room / 2 },
      high: { re: middle.re + room / 2, im: middle.im + room / 2 },
      step: roundStep(room / 6),
    };
  }

  class Drawing {
    constructor(svg, view) {
      this.svg = svg;
      this.view = view;
      this.taken = [];   // boxes taken by labels
      this.marks = [];   // points of the lines drawn, for labels to keep off
      this.queue = [];   // labels to place
      this.noteLines = 0;
    }

    x(z) { return this.view.x0 + z.re * this.view.scale; }
    y(z) { return this.view.y0 - z.im * this.view.scale; }

    add(node, parent = this.svg) { parent.appendChild(node); return node; }

    axes() {
      const { view } = this;
      const grid = this.add(element("g", { class: "griglia" }));
      const ticks = this.add(element("g", { class: "tacche" }));
      const stepValue = view.step.factor * 10 ** view.step.exponent;
      const along = (low, high) => {
        const counts = [];
        for (let k = Math.ceil(low / stepValue); k <= Math.floor(high / stepValue); ++k)
          counts.push(k);
        return counts;
      };
      // Tick labels sit beside the axes, kept inside the drawing.
      const labelY = Math.min(Math.max(view.y0 + 15, 14), size - 4);
      const labelX = Math.min(Math.max(view.x0 - 5, 40), size - 4);
      for (const k of along(view.low.re, view.high.re)) {
        if (k === 0)
          continue;
        const x = at(view.x0 + k * stepValue * view.scale);
        const text = tickText(k, view.step);
        this.add(element("line", { x1: x, y1: 0, x2: x, y2: size, "data-re": text }), grid);
        this.add(element("text", { x, y: at(labelY), "text-anchor": "middle" }, text), ticks);
        this.keepOff(Number(x) - tickWidth(text) / 2, labelY - 11, tickWidth(text));
      }
      for (const k of along(view.low.im, view.high.im)) {
        if (k === 0)
          continue;
        const y = at(view.y0 - k * stepValue * view.scale);
        const text = tickText(k, view.step);
        this.add(element("line", { x1: 0, y1: y, x2: size, y2: y, "data-im": text }), grid);
        this.add(element("text", { x: at(labelX), y: at(Number(y) + 4), "text-anchor": "end" },
                         text), ticks);
        this.keepOff(labelX - tickWidth(text), Number(y) - 7, tickWidth(text));
      }
      const axes = this.add(element("g", { class: "assi" }));
      this.add(element("line", { x1: 0, y1: at(view.y0), x2: size, y2: at(view.y0) }), axes);
      this.add(element("line", { x1: at(view.x0), y1: 0, x2: at(view.x0), y2: size }), axes);
      const names = this.add(element("g", { class: "nomi-assi" }));
      this.add(element("text", { x: size - 6, y: at(Math.min(Math.max(view.y0 - 7, 14), size - 22)),
                                 "text-anchor": "end" }, "Re"), names);
      // Below the notes, if any.
      this.add(element("text", { x: at(Math.min(Math.max(view.x0 + 7, 4), size - 30)),
                                 y: 16 + this.noteLines * labelHeight }, "Im"), names);
      this.add(element("text", { x: at(view.x0 - 5), y: at(view.y0 + 15), "text-anchor": "end",
                                 class: "zero" }, "0"), ticks);
    }

    // A tick label's place, for the labels to keep off.
    keepOff(left, top, width) {
      this.taken.push({ left, top, width });
    }

    // Marks the points of a line, every few units, for labels to keep off.
    mark(x1, y1, x2, y2) {
      const steps = Math.ceil(Math.hypot(x2 - x1, y2 - y1) / 6);
      for (let k = 0; k <= steps; ++k)
        this.marks.push([x1 + ((x2 - x1) * k) / steps, y1 + ((y2 - y1) * k) / steps]);
    }

    // A label to place once every line is drawn: at the first of the places
    // offered (a point, and the direction to set the text off it) where it
    // covers no other label and no line, else at the first, moved past the
    // labels there.
    queueLabel(text, className, places, rank = 0) {
      this.queue.push({ text, className, places, rank });
    }

    placeLabels() {
      const group = this.add(element("g", { class: "etichette" }));
      // Arrows' labels first, then the arcs'.
      for (const { text, className, places } of this.queue.sort((a, b) => a.rank - b.rank)) {
        const width = text.length * charWidth;
        const boxes = places.map(([x, y, direction]) => this.boxNear(x, y, direction, width));
        let box = boxes.find((b) => !this.covers(b, true));
        if (!box) {
          box = boxes[0];
          for (let tries = 0; tries < 12 && this.covers(box, false); ++tries)
            box = this.inside({ ...box, top: box.top + (box.top > size / 2 ? -labelHeight : labelHeight) });
        }
        this.taken.push(box);
        this.add(element("text", { x: at(box.left), y: at(box.top + labelHeight - 4),
                                   class: `etichetta ${className}` }, text), group);
      }
    }

    boxNear(x, y, direction, width) {
      const dx = Math.cos(direction), dy = -Math.sin(direction);
      return this.inside({
        left: x + dx * 10 - (dx > 0.35 ? 0 : dx < -0.35 ? width : width / 2),
        top: y + dy * 10 - (dy > 0.35 ? 0 : dy < -0.35 ? labelHeight : labelHeight / 2),
        width,
      });
    }

    inside(box) {
      return { ...box, left: Math.min(Math.max(box.left, 2), size - box.width - 2),
               top: Math.min(Math.max(box.top, 2), size - labelHeight - 2) };
    }

    covers(box, linesToo) {
      const overlap = this.taken.some((b) => box.left < b.left + b.width && b.left < box.left + box.width &&
                                             box.top < b.top + labelHeight && b.top < box.top + labelHeight);
      return overlap || (linesToo && this.marks.some(([x, y]) =>
        x > box.left - 2 && x < box.left + box.width + 2 && y > box.top - 1 && y < box.top + labelHeight + 1));
    }

    // An arrow from `from` to `to`; a dot at `to` when it would be too short
    // to see. Its tip is the line's end or the dot's centre.
    arrow(from, to, className, name) {
      const group = this.add(element("g", { class: `freccia ${className}`, "data-nome": name }));
      const [x1, y1, x2, y2] = [this.x(from), this.y(from), this.x(to), this.y(to)];
      const length = Math.hypot(x2 - x1, y2 - y1);
      const direction = length > 0 ? Math.atan2(y1 - y2, x2 - x1) : Math.PI / 4;  // y up
      const turn = (angle) => [x2, y2, direction + (angle * Math.PI) / 180];
      if (length < dotBelow) {
        this.add(element("circle", { cx: at(x2), cy: at(y2), r: 4 }), group);
        this.marks.push([x2, y2]);
        if (name)
          this.queueLabel(name, className, [0, 90, -90, 180, 45, 135, -45, -135].map(turn));
        return group;
      }
      const back = Math.min(head, length / 2);
      const [ux, uy] = [(x2 - x1) / length, (y2 - y1) / length];
      this.add(element("line", { x1: at(x1), y1: at(y1), x2: at(x2 - ux * back * 0.6),
                                 y2: at(y2 - uy * back * 0.6), "data-x": at(x2), "data-y": at(y2) }),
               group);
      this.mark(x1, y1, x2, y2);
      const [bx, by] = [x2 - ux * back, y2 - uy * back];
      this.add(element("polygon", {
        class: "punta",
        points: [[x2, y2], [bx - uy * back * 0.42, by + ux * back * 0.42],
                 [bx + uy * back * 0.42, by - ux * back * 0.42]]
          .map(([x, y]) => `${at(x)},${at(y)}`).join(" "),
      }), group);
      if (name) {
        const along = (part, angle) => [x1 + (x2 - x1) * part, y1 + (y2 - y1) * part,
                                        direction + (angle * Math.PI) / 180];
        this.queueLabel(name, className, [turn(0), turn(45), turn(-45), turn(90), turn(-90),
                                          along(0.6, 90), along(0.6, -90), along(0.35, 90),
                                          along(0.35, -90)]);
      }
      return group;
    }

    parallelogram(a, b) {
      const corners = [{ re: 0, im: 0 }, a, plus(a, b), b];
      this.add(element("polygon", {
        class: "parallelogramma",
        points: corners.map((z) => `${at(this.x(z))},${at(this.y(z))}`).join(" "),
      }));
    }

    // A dotted ray from the origin along `z` out to `length` units: an
    // arc's side where the arrow is shorter than the arc's radius.
    ray(z, length, className) {
      const t = (degrees(z) * Math.PI) / 180;
      const [x, y] = [this.view.x0 + length * Math.cos(t), this.view.y0 - length * Math.sin(t)];
      this.add(element("line", { class: `raggio ${className}`, x1: at(this.view.x0),
                                 y1: at(this.view.y0), x2: at(x), y2: at(y) }));
    }

    // An arc about the origin from `from` degrees to `to` degrees (either
    // way round), ending in a small arrowhead.
    arc(radius, from, to, className, name) {
      const group = this.add(element("g", { class: `arco ${className}`, "data-nome": name,
                                            "data-da": from.toFixed(4), "data-a": to.toFixed(4) }));
      const steps = Math.max(2, Math.ceil(Math.abs(to - from) / 3));
      const point = (angle) => {
        const t = (angle * Math.PI) / 180;
        return [this.view.x0 + radius * Math.cos(t), this.view.y0 - radius * Math.sin(t)];
      };
      const points = [];
      for (let k = 0; k <= steps; ++k)
        points.push(point(from + ((to - from) * k) / steps));
      this.add(element("path", {
        d: points.map(([x, y], k) => `${k ? "L" : "M"}${at(x)} ${at(y)}`).join(" "),
      }), group);
      this.marks.push(...points);
      if (Math.abs(to - from) >= 8) {
        const turn = Math.sign(to - from);
        const [x, y] = point(to);
        const t = (to * Math.PI) / 180;
        const [tx, ty] = [-Math.sin(t) * turn, -Math.cos(t) * turn];  // along the arc
        const [nx, ny] = [Math.cos(t), -Math.sin(t)];
        this.add(element("polygon", {
          class: "punta",
          points: [[x, y], [x - tx * 7 + nx * 3.5, y - ty * 7 + ny * 3.5],
                   [x - tx * 7 - nx * 3.5, y - ty * 7 - ny * 3.5]]
            .map(([px, py]) => `${at(px)},${at(py)}`).join(" "),
        }), group);
      }
      // Outside the arc, about its middle, else inside it, else further out.
      const places = [];
      const around = (parts, out, reach) => {
        for (const part of parts) {
          const angle = from + (to - from) * part;
          const t = (angle * Math.PI) / 180;
          places.push([this.view.x0 + (radius + reach) * Math.cos(t),
                       this.view.y0 - (radius + reach) * Math.sin(t), t + (out ? 0 : Math.PI)]);
        }
      };
      around([0.5, 0.35, 0.65, 0.2, 0.8], true, 0);
      around([0.5, 0.35, 0.65], false, 0);
      around([0.5, 0.3, 0.7], true, 16);
      this.queueLabel(name, className, places, 1);
    }

    // Lines of text at the top of the drawing: the numbers it leaves out.
    notes(lines) {
      lines.forEach((text, k) => {
        const top = 4 + k * labelHeight;
        this.taken.push({ left: 0, top, width: size });
        this.add(element("text", { x: 6, y: top + labelHeight - 4, class: "nota" }, text));
      });
    }
  }

  const resultNames = {
    somma: "Z1 + Z2", sottrazione: "Z1 − Z2", prodotto: "Z1 · Z2", quoziente: "Z1 / Z2",
  };

  class ComplexPlane {
    // `figure` holds an <svg> and a <figcaption>.
    constructor(figure) {
      this.svg = figure.querySelector("svg");
      this.caption = figure.querySelector("figcaption");
      this.help = this.caption.textContent;
      this.drawTimes = [];  // milliseconds each drawing took, for the benchmark
      this.clear();
      (window.requestIdleCallback || setTimeout)(() => this.rehearse());
    }

    // Until the first result: the axes alone, and one line of help.
    clear() {
      this.svg.replaceChildren();
      this.svg.removeAttribute("data-operazione");
      const drawing = new Drawing(this.svg, viewOf([]));
      drawing.axes();
      this.svg.setAttribute("aria-label", PlaneWords.name(null));
      PlaneWords.describe(this.caption, this.help);
      this.setGeometry(drawing.view);
    }

    setGeometry(view) {
      // The image is named by its caption: its tick numbers and labels,
      // read one by one after it, would only repeat it in pieces.
      for (const part of this.svg.children) part.setAttribute("aria-hidden", "true");
      this.svg.setAttribute("viewBox", `0 0 ${size} ${size}`);
      // For the tests, which map points back through the axes.
      this.svg.dataset.scala = String(view.scale);
      this.svg.dataset.origineX = at(view.x0);
      this.svg.dataset.origineY = at(view.y0);
    }

    // A result as the host hands it over (host.md).
    draw(result) {
      const start = performance.now();
      const drawing = this.render(result);
      this.svg.replaceChildren(drawing.svg);
      this.svg.dataset.operazione = result.operation;
      this.setGeometry(drawing.view);
      this.svg.setAttribute("aria-label", PlaneWords.name(result.operation));
      PlaneWords.describe(this.caption, result.caption);
      this.drawTimes.push(performance.now() - start);
    }

    // The drawing of a result, in a fragment of its own.
    render(result) {
      const { operation, z1, z2 } = result;
      const z = result.result;
      const name = resultNames[operation];
      const numbers = [[z1, "z1", "Z1"], [z2, "z2", "Z2"], [z, "risultato", name]];
      const all = numbers.every(([value]) => finite(value));
      const points = numbers.filter(([value]) => finite(value)).map(([value]) => value);
      if (all && operation === "somma")
        points.push(plus(z1, z2));
      if (all && operation === "sottrazione")
        points.push(minus(z2), plus(z1, minus(z2)));

      const fresh = document.createDocumentFragment();
      const drawing = new Drawing(fresh, viewOf(points));
      const notes = numbers.filter(([value]) => !finite(value)).map(([, , label]) =>
        `${label === name ? "Il risultato" : label} non si può disegnare: vedi la didascalia.`);
      drawing.noteLines = notes.length;
      drawing.axes();
      drawing.notes(notes);
      if (all)
        this.geometry(drawing, operation, z1, z2, z);
      // The result last, on top.
      for (const [value, className, label] of numbers) {
        if (finite(value))
          drawing.arrow({ re: 0, im: 0 }, value, className, label);
      }
      drawing.placeLabels();
      return drawing;
    }

    // Draws each operation once where nobody sees it, while the page waits
    // for its first key: the browser has then compiled the drawing code,
    // and the first result is drawn as fast as the others.
    rehearse() {
      for (const operation of Object.keys(resultNames))
        this.render({ operation, z1: { re: 1, im: 2 }, z2: { re: 3, im: 4 }, result: { re: 1, im: 1 } });
    }

    geometry(drawing, operation, z1, z2, z) {
      const origin = { re: 0, im: 0 };
      if (operation === "somma") {
        drawing.parallelogram(z1, z2);
        drawing.arrow(z1, plus(z1, z2), "z2 copia", "");
        drawing.arrow(z2, plus(z1, z2), "z1 copia", "");
      } else if (operation === "sottrazione") {
        drawing.parallelogram(z1, minus(z2));
        drawing.arrow(origin, minus(z2), "opposto", "−Z2");
        drawing.arrow(z1, plus(z1, minus(z2)), "opposto copia", "");
      } else if (!isZero(z1) && !isZero(z2) && !isZero(z)) {
        // The arcs' radius follows the numbers' size, within limits; a
        // number shorter than its arc gets a ray out to it.
        const length = (w) => Math.hypot(w.re, w.im) * drawing.view.scale;
        const radius = Math.min(Math.max(0.45 * Math.min(length(z1), length(z2)), 40), 70);
        // β's arc a little out from α's, where it may run back over it.
        const [middle, outer] = [radius + 12, radius + 26];
        for (const [w, className, reach] of [[z1, "z1", middle], [z2, "z2", middle],
                                              [z, "risultato", outer]]) {
          if (length(w) < reach + 6)
            drawing.ray(w, reach + 8, className);
        }
        const first = degrees(z1);
        const second = degrees(z2);
        const sign = operation === "prodotto" ? 1 : -1;
        // Named as on the blackboard, and in the caption: α = arg Z1,
        // β = arg Z2.
        drawing.arc(radius, 0, first, "z1", "α");
        drawing.arc(middle, first, first + sign * second, "z2", sign > 0 ? "+β" : "−β");
        drawing.arc(outer, 0, degrees(z), "risultato", sign > 0 ? "α+β" : "α−β");
      }
    }
  }
  return ComplexPlane;
})();
