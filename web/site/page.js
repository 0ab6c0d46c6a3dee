"use strict";
// The window in the page: built from calc/'s panel tables, each button sending its action with
// its fields' texts to the WebAssembly core, as velmora-cli batch takes a request, and
// writing the answer back.

// What the window is besides its tables: its colours, font and hint timing.
const kWindowFontPoints = 8;
const kDesignDpi = 96;
const kHintShowAfterMs = 500;
const kHintHideAfterMs = 2500;

// 8 pt gives 11 px, 11 pt gives 15 px, 12 pt gives 16 px (nearest pixel at 96 dpi).
const pixelsForPoints = (points) => Math.floor((points * kDesignDpi + 36) / 72);
// A scaled length, to the nearest pixel; never 0, so no control vanishes.
const scaled = (length, factor) => Math.max(1, Math.round(length * factor));

function element(tag, attributes, text) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes || {}))
    node.setAttribute(name, value);
  if (text !== undefined)
    node.textContent = text; // texts are shown as they are, never read as markup
  return node;
}

// Each placed element with its design rectangle; the title labels with their design size.
const placed = [];
function place(node, rect, points) {
  placed.push({ node, rect, points: points || 0 });
}

function createControl(control, panel) {
  let node;
  switch (control.kind) {
  case "Label":
    node = element("span", { id: control.name, class: "label" }, control.text);
    break;
  case "Button":
    node = element("button", { id: control.name, type: "button", class: "colorbutton", "data-action": control.action },
                   control.text);
    break;
  case "ComboBox":
    node = element("select", { id: control.name });
    for (const item of control.items)
      node.append(element("option", {}, item));
    break;
  default: // Edit, LabeledEdit
    node = element("input", { id: control.name, type: "text", spellcheck: "false", autocomplete: "off" });
    node.value = control.text;
    break;
  }
  if (!control.enabled)
    node.disabled = true;
  panel.append(node);
  if (control.kind === "ComboBox")
    node.selectedIndex = -1; // nothing selected at start, as in the window
  const [left, top, width, height] = control.rect;
  place(node, control.rect);
  if (control.kind === "LabeledEdit") {
    const caption = element("span", { id: control.name + "-caption", class: "caption" }, control.caption);
    // The caption stands above its field, 3 pixels clear of it, and moves with it.
    place(caption, [left, top - control.captionHeight - panels.captionGap, control.captionWidth, control.captionHeight]);
    caption.dataset.field = control.name;
    panel.insertBefore(caption, node);
    node.setAttribute("aria-labelledby", caption.id);
    if (control.captionHint)
      hints.add(caption, control.captionHint);
  }
  if (control.describes) {
    const field = panel.querySelector("#" + CSS.escape(control.describes));
    if (field)
      field.setAttribute("aria-labelledby", control.name);
  }
  if (control.hint)
    hints.add(node, control.hint);
  if (control.statement)
    createCopyButton(control, panel);
  return node;
}

// Beside each statement, a small button that copies it: in the gap right of the field, so it
// moves nothing the tables place, and out of the Tab order, which the tables fix.
const kCopyButtonWidth = 14;
function createCopyButton(control, panel) {
  const [left, top, width, height] = control.rect;
  const button = element("button", { id: "Copy" + control.name, type: "button", class: "copy", tabindex: "-1",
                                     title: "Copy the statement", "aria-label": "Copy the statement" });
  button.addEventListener("click", () => {
    const field = document.getElementById(control.name);
    const done = () => {
      button.classList.add("copied");
      setTimeout(() => button.classList.remove("copied"), 1200);
    };
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(field.value).then(done, () => {});
    } else {
      field.select();
      document.execCommand("copy");
      done();
    }
  });
  panel.append(button);
  place(button, [left + width + 1, top, kCopyButtonWidth, height]);
}

// Hints on the controls given one: shown when the pointer has rested on the control for
// 500 ms, removed 2500 ms later or when the pointer leaves.
const hints = (() => {
  const box = document.getElementById("Hint");
  let showTimer = 0, hideTimer = 0, x = 0, y = 0;
  function hide() {
    clearTimeout(showTimer);
    clearTimeout(hideTimer);
    box.hidden = true;
  }
  return {
    add(node, text) {
      node.addEventListener("pointerenter", (event) => {
        hide();
        x = event.clientX;
        y = event.clientY;
        showTimer = setTimeout(() => {
          box.textContent = text;
          box.style.left = x + "px";
          box.style.top = (y + 20) + "px";
          box.hidden = false;
          box.dataset.for = node.id;
          hideTimer = setTimeout(hide, kHintHideAfterMs);
        }, kHintShowAfterMs);
      });
      node.addEventListener("pointermove", (event) => {
        x = event.clientX;
        y = event.clientY;
      });
      node.addEventListener("pointerleave", hide);
      node.addEventListener("pointerdown", hide);
    },
  };
})();

// The error box: the text as plain text, one OK button, modal; the focus goes back where it
// was when the box closes.
const errorBox = (() => {
  const box = document.getElementById("ErrorBox");
  let returnTo = null;
  document.getElementById("ErrorOK").addEventListener("click", () => box.close());
  box.addEventListener("close", () => {
    if (returnTo && returnTo.isConnected)
      returnTo.focus();
    returnTo = null;
  });
  return {
    show(text) {
      returnTo = document.activeElement;
      document.getElementById("ErrorText").textContent = text;
      box.showModal();
      document.getElementById("ErrorOK").focus();
    },
  };
})();

// Proportional layout: every control at its design rectangle times the client area's size
// over the design size, fonts by the smaller factor (the window's rounded, the titles' own
// rounded down, never below 1 point). Each relayout starts from the design values.
function relayout() {
  const form = document.getElementById("Form1");
  const menu = document.getElementById("MainMenu1");
  const width = Math.max(0, window.innerWidth);
  const height = Math.max(0, window.innerHeight - menu.offsetHeight);
  const fx = width / panels.width, fy = height / panels.height, factor = Math.min(fx, fy);
  form.style.width = width + "px";
  form.style.height = height + "px";
  form.style.fontSize = pixelsForPoints(Math.max(1, Math.round(kWindowFontPoints * factor))) + "px";
  for (const { node, rect, points } of placed) {
    const style = node.style;
    style.left = scaled(rect[0], fx) + "px";
    style.top = scaled(rect[1], fy) + "px";
    style.width = scaled(rect[2], fx) + "px";
    style.height = scaled(rect[3], fy) + "px";
    if (points)
      style.fontSize = pixelsForPoints(Math.max(1, Math.floor(points * factor))) + "px";
  }
}

// A button's action as a request: every field it reads by its option's name, a list by the
// entry chosen (none when nothing is chosen, as the window's list then has no entry).
function actionRequest(command) {
  const request = { action: command };
  const action = panels.actions.find((def) => def.command === command);
  for (const input of action ? action.inputs : []) {
    const node = document.getElementById(input.field);
    if (node.tagName !== "SELECT")
      request[input.option] = node.value;
    else if (node.selectedIndex >= 0)
      request[input.option] = controls.get(input.field).items[node.selectedIndex];
  }
  return request;
}

// Runs a button's action: its results written into their fields in the order the action
// wrote them, so a step that fails leaves the writes before it, as in the window; then its
// failure, if any, in the error box.
function runAction(command) {
  const answer = core.answer(actionRequest(command));
  for (const field of answer.fields)
    document.getElementById(field.name).value = field.text;
  if (answer.error !== null)
    errorBox.show(answer.error);
}

// Help: the help pages with their contents, in a tab of their own, the same one each time.
function Gethelp() {
  window.open("help.html", "VelmoraHelp");
}

// Keyboard focus: the controls in the tables' order; Tab after the last control of the last
// panel goes back to the first, Shift+Tab the other way.
function focusable() {
  return Array.from(document.querySelectorAll("#Form1 input, #Form1 select, #Form1 button"))
    .filter((node) => !node.disabled && node.tabIndex >= 0);
}
function focusControl(node) {
  node.focus();
  if (node.tagName === "INPUT")
    node.select();
}

let panels = null;
let core = null;
// Each control's table entry by its name.
const controls = new Map();

function build() {
  const form = document.getElementById("Form1");
  // The panels are put together out of the document and laid out before they join it, so
  // the browser lays the window out once.
  const panelsFragment = document.createDocumentFragment();
  for (const def of panels.panels) {
    const panel = element("div", { id: def.name, class: "panel", role: "group", "aria-label": def.title.caption });
    panelsFragment.append(panel);
    place(panel, def.rect);
    const title = element("span", { id: def.title.name, class: "title" }, def.title.caption);
    panel.append(title);
    place(title, def.title.rect, def.title.pointSize);
    for (const control of def.controls) {
      controls.set(control.name, control);
      createControl(control, panel);
    }
  }
  relayout();
  form.append(panelsFragment);
  form.addEventListener("click", (event) => {
    const button = event.target.closest("button[data-action]");
    if (!button)
      return;
    runAction(button.dataset.action);
  });
  form.addEventListener("keydown", (event) => {
    if (event.key !== "Tab" || event.altKey || event.ctrlKey || event.metaKey)
      return;
    const order = focusable();
    const at = order.indexOf(document.activeElement);
    if (!event.shiftKey && at === order.length - 1) {
      event.preventDefault();
      focusControl(order[0]);
    } else if (event.shiftKey && at === 0) {
      event.preventDefault();
      focusControl(order[order.length - 1]);
    }
  });
  // A mouse click in the calibration's hexadecimal result opens the help, as the menu does.
  document.getElementById("Edit4").addEventListener("click", Gethelp);
  document.getElementById("Help1").addEventListener("click", Gethelp);
  window.addEventListener("resize", relayout);
}

Velmora.load().then((loaded) => {
  performance.mark("velmora-core-loaded");
  core = loaded;
  // The start texts follow the separator in force when the window is made; the actions read
  // it again at each run, so a change of language between runs takes effect as the window's
  // regional settings do.
  const separators = () => core.setSeparators(Velmora.separatorsFor(navigator.language));
  separators();
  window.addEventListener("languagechange", separators);
  panels = core.panels();
  if (panels.error) {
    errorBox.show(panels.error);
    return;
  }
  build();
  focusControl(document.getElementById("Edit2"));
  document.documentElement.dataset.ready = "true";
  performance.mark("velmora-ready");
  Velmora.keepOffline();
});
