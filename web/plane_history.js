// The session's results on the plane: behind a switch ("Mostra i risultati
// precedenti", off unless the student turned it on, on this device), the
// earlier results stay on the figure, fainter and numbered, and a list
// under the figure, one checkbox for each ("Risultato 1: " and the result
// line as the program wrote it), hides any of them. A new start forgets
// them all.
"use strict";
class PlaneHistory {
  // `plane` draws (plane.js); `toggle` is the switch, a button with
  // role="switch"; `list` the fieldset that lists the earlier results.
  constructor(plane, toggle, list) {
    this.plane = plane;
    this.toggle = toggle;
    this.list = list;
    this.items = list.querySelector("ol");
    this.results = [];        // { number, result, hidden } in the session's order
    this.on = false;
    try {
      this.on = localStorage.getItem(PlaneHistory.key) === "sì";
    } catch { /* no storage (a private window): off */ }
    toggle.addEventListener("click", () => this.turn(!this.on));
    this.items.addEventListener("change", (event) => {
      const entry = this.results.find((r) => String(r.number) === event.target.value);
      if (entry) {
        entry.hidden = !event.target.checked;
        this.showOnPlane();
      }
    });
    this.update();
  }

  turn(on) {
    this.on = on;
    try { localStorage.setItem(PlaneHistory.key, on ? "sì" : "no"); } catch { /* not kept */ }
    this.update();
    this.showOnPlane();
  }

  // A new result: the one before it joins the earlier ones.
  draw(result) {
    this.results.push({ number: this.results.length + 1, result, hidden: false });
    this.plane.shownEarlier = this.earlierShown();
    this.plane.draw(result);
    this.update();
  }

  clear() {
    this.results = [];
    this.plane.clear();
    this.update();
  }

  earlierShown() {
    return this.on ? this.results.slice(0, -1).filter((r) => !r.hidden) : [];
  }

  showOnPlane() {
    this.plane.showEarlier(this.earlierShown());
  }

  // The switch's state, and the list of the earlier results under the
  // figure: one checkbox each, added as they come.
  update() {
    this.toggle.setAttribute("aria-checked", String(this.on));
    const earlier = this.results.slice(0, -1);
    this.list.hidden = !this.on || earlier.length === 0;
    while (this.items.children.length > earlier.length)
      this.items.lastElementChild.remove();
    for (const entry of earlier.slice(this.items.children.length)) {
      const item = document.createElement("li");
      const label = document.createElement("label");
      const box = document.createElement("input");
      box.type = "checkbox";
      box.value = String(entry.number);
      box.checked = !entry.hidden;
      const { line } = entry.result;
      const words = document.createElement("span");
      // The result's own text, at the line's end, is kept on one line.
      const quoted = document.createElement("samp");
      const number = document.createElement("span");
      number.className = "numero";
      number.textContent = entry.result.result.text;
      quoted.append(line.slice(0, line.length - number.textContent.length), number);
      words.append(`Risultato ${entry.number}: `, quoted);
      label.append(box, words);
      item.append(label);
      this.items.append(item);
    }
  }
}
PlaneHistory.key = "complessi.precedenti";
