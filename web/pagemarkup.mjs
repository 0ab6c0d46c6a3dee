// Writes, at build time, what the page shows before its core has loaded: the panels as
// markup and the window's look as CSS variables, both from calc/'s tables as the core built
// for the page reports them, so the first paint shows the window and no second copy of the
// tables exists by hand.
//
//   node pagemarkup.mjs CORE_FILE_JS OUT_DIR [FONT_FILE]
//
// CORE_FILE_JS is the core with its module inside the script (node cannot fetch a .wasm by
// its path); OUT_DIR receives panels.html (the client area's contents), look.css, and
// look.cmake with the caption and colour the build writes into the pages' heads. FONT_FILE is
// the window's font beside the pages, where the build made one.
import { writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";

const [corePath, outDir, fontFile] = process.argv.slice(2);
if (!corePath || !outDir) {
  process.stderr.write("usage: node pagemarkup.mjs CORE_FILE_JS OUT_DIR\n");
  process.exit(2);
}
const require = createRequire(import.meta.url);
const core = await require(resolve(corePath))();
const fromCore = (call) => JSON.parse(core.UTF8ToString(call()));
const panels = fromCore(core._velmora_panels);
const look = fromCore(core._velmora_window_look);

const escapeText = (text) => String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
const escapeAttribute = (text) => escapeText(text).replace(/"/g, "&quot;");

function tag(name, attributes, content) {
  let out = "<" + name;
  for (const [key, value] of Object.entries(attributes)) {
    if (value === false || value === undefined || value === null || value === "")
      continue;
    out += value === true ? " " + key : " " + key + "=\"" + escapeAttribute(value) + "\"";
  }
  out += ">";
  return content === undefined ? out : out + content + "</" + name + ">";
}

// A design rectangle as the custom properties the window layout scales (layout.js); the
// values stand as they are at the design size, so the first paint needs no script.
const rectStyle = ([left, top, width, height], extra) =>
  `--l:${left}px;--t:${top}px;--w:${width}px;--h:${height}px` + (extra || "");
const pixelsForPoints = (points) => Math.floor((points * look.designDpi + 36) / 72);

// Beside each statement, a small button that copies it: in the gap right of the field, so it
// moves nothing the tables place, and out of the Tab order, which the tables fix.
const kCopyButtonWidth = 14;

function control(def) {
  const common = { id: def.name, style: rectStyle(def.rect), "data-hint": def.hint, "data-key": def.key };
  switch (def.kind) {
  case "Button":
    // Pressed before the core is there, a button would do nothing: it waits, disabled.
    return tag("button", { ...common, type: "button", class: "colorbutton", "data-action": def.action,
                           disabled: true }, escapeText(def.text));
  case "ComboBox":
    return tag("select", { ...common, disabled: !def.enabled },
               def.items.map((item) => tag("option", {}, escapeText(item))).join(""));
  default: { // Edit, LabeledEdit
    const field = tag("input", { ...common, type: "text", value: def.text, spellcheck: "false",
                                 autocomplete: "off", disabled: !def.enabled });
    if (!def.statement)
      return field;
    const [left, top, width, height] = def.rect;
    return field + tag("button", { id: "Copy" + def.name, type: "button", class: "copy", tabindex: "-1",
                                   title: "Copy the statement", "aria-label": "Copy the statement",
                                   "data-copies": def.name,
                                   style: rectStyle([left + width + 1, top, kCopyButtonWidth, height]) }, "");
  }
  }
}

// A labeled edit's caption stands above its field, the caption gap clear of it.
function caption(def) {
  const [left, top] = def.rect;
  return tag("label", { id: def.name + "-caption", class: "caption", for: def.name, "data-hint": def.captionHint,
                        style: rectStyle([left, top - def.captionHeight - panels.captionGap, def.captionWidth,
                                          def.captionHeight]) }, escapeText(def.caption));
}

// The panel's controls in the tables' order (the keyboard's), each field in a group with the
// captions that name it first: the window layout places each at its own rectangle, the
// column layout puts the caption above its field.
function panel(def) {
  const namedBy = new Map();
  for (const c of def.controls)
    if (c.kind === "Label" && c.describes)
      namedBy.set(c.describes, tag("label", { id: c.name, class: "label", for: c.describes, style: rectStyle(c.rect) },
                                   escapeText(c.text)));
  const parts = [];
  for (const c of def.controls) {
    if (c.kind === "Label") {
      if (!c.describes || !def.controls.some((other) => other.name === c.describes))
        parts.push(tag("span", { id: c.name, class: "label", style: rectStyle(c.rect) }, escapeText(c.text)));
      continue;
    }
    if (c.kind === "Button") {
      parts.push(control(c));
      continue;
    }
    const captions = (c.kind === "LabeledEdit" ? caption(c) : "") + (namedBy.get(c.name) || "");
    parts.push(tag("div", { class: "field" + (c.statement ? " statement" : "") }, captions + control(c)));
  }
  const title = def.title;
  return tag("div", { id: def.name, class: "panel", role: "group", "aria-labelledby": title.name,
                      style: rectStyle(def.rect) },
             "\n" + tag("h2", { id: title.name, class: "title", "data-points": title.pointSize,
                                style: rectStyle(title.rect, `;--font:${pixelsForPoints(title.pointSize)}px`) },
                        escapeText(title.caption))
             + "\n" + parts.join("\n")
             // Each calculation is said here, for screen readers, in a few words.
             + "\n" + tag("p", { id: def.name + "-said", class: "said", role: "status" }, "") + "\n") + "\n";
}

const cssString = (text) => "\"" + String(text).replace(/["\\]/g, "\\$&") + "\"";

writeFileSync(join(outDir, "panels.html"), panels.panels.map(panel).join(""));
// The window's face from the system, else from the copy beside the page (fetched only then),
// else the browser's sans-serif; the text shows at once in a stand-in while it comes.
const fontSource = `local(${cssString(look.fontFamily)})` + (fontFile ? `, url(${cssString(fontFile)}) format("woff2")` : "");
writeFileSync(join(outDir, "look.css"), `/* The window's look, written by the build from calc/ (pagemarkup.mjs). */
@font-face {
  font-family: ${cssString(look.fontFamily)};
  src: ${fontSource};
  font-display: swap;
}
:root {
  --client-area-color: ${look.clientAreaColor};
  --panel-color: ${look.panelColor};
  --action-button-color: ${look.actionButtonColor};
  --window-font-family: ${cssString(look.fontFamily)};
  --window-font-points: ${look.fontPoints};
  --window-font-size: ${pixelsForPoints(look.fontPoints)}px;
  --design-dpi: ${look.designDpi};
  --design-width: ${panels.width};
  --design-height: ${panels.height};
  --hint-show-after: ${look.hintShowAfterMs}ms;
  --hint-hide-after: ${look.hintHideAfterMs}ms;
}
`);
// What the build writes into the pages' heads and the manifest.
const cmakeString = (text) => "\"" + String(text).replace(/[\\"$;]/g, "\\$&") + "\"";
writeFileSync(join(outDir, "look.cmake"), `set(VELMORA_CAPTION ${cmakeString(escapeText(look.caption))})
set(VELMORA_CLIENT_AREA_COLOR ${cmakeString(look.clientAreaColor)})
`);
