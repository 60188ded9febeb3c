// Makes the one-file page: every <script data-inline="NAME"></script> and
// <style data-inline="NAME"></style> of the template gets the contents of the
// file given for NAME.
//
//     node assemble_page.mjs TEMPLATE OUTPUT NAME=PATH...
import { readFileSync, writeFileSync } from "node:fs";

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
    const text = readFileSync(files.get(name), "utf8")
      .replace(/^\/[/*]# sourceMappingURL=.*$/m, "");
    // The text must not end its own element early.
    if (text.toLowerCase().includes(`</${tag}`))
      throw new Error(`${files.get(name)} holds </${tag}: it can't be inlined`);
    return `<${tag}>\n${text}\n</${tag}>`;
  });
writeFileSync(output, page);
