// Makes the one-file page: every <script data-inline="NAME"></script> and
// <style data-inline="NAME"></style> of the template gets the contents of the
// file given for NAME.
//
//     node assemble_page.mjs TEMPLATE OUTPUT NAME=PATH...
//
// A module (NAME.mjs) becomes a plain script whose exports are globals: an
// inline script can't import another. (xterm.js's module build is a third
// smaller than its other one, and the page opens faster for it.)
import { readFileSync, writeFileSync } from "node:fs";

function asPlainScript(module, path) {
  const exports = /\bexport\s*\{([^}]*)\};?/;
  const list = module.match(exports);
  if (!list || /\b(import|export)\b[\s{*]/.test(module.replace(exports, "")))
    throw new Error(`${path}: only one export list, and no imports, can be made plain`);
  const globals = list[1].split(",").map((item) => {
    const [local, exported = local] = item.trim().split(/\s+as\s+/);
    return `globalThis.${exported} = ${local};`;
  });
  return `(() => {\n"use strict";\n${module.replace(exports, globals.join(" "))}\n})();`;
}

const [template, output, ...pairs] = process.argv.slice(2);
const files = new Map(pairs.map((pair) => {
  const equals = pair.indexOf("=");
  return [pair.slice(0, equals), pair.slice(equals + 1)];
}));

const page = readFileSync(template, "utf8").replace(
  /<(script|style) data-inline="([^"]+)"><\/\1>/g,
  (whole, tag, name) => {
    if (!files.has(name))
      throw new Error(`${template}: no file given for ${name}`);
    // A source map named in the text is not in the page: the name goes.
    const path = files.get(name);
    const source = readFileSync(path, "utf8").replace(/^\/[/*]# sourceMappingURL=.*$/m, "");
    const text = name.endsWith(".mjs") ? asPlainScript(source, path) : source;
    // The text must not end its own element early.
    if (text.toLowerCase().includes(`</${tag}`))
      throw new Error(`${path} holds </${tag}: it can't be inlined`);
    return `<${tag}>\n${text}\n</${tag}>`;
  });
writeFileSync(output, page);
