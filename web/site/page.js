"use strict";
// The window in the page: the panels the build put into it from calc/'s tables, laid out by
// layout.js, each button sending its action with its fields' texts to the WebAssembly core, as
// velmora-cli batch takes a request, and writing the answer back. Everything but the buttons
// works before the core is there.

// The hint timing, from the window's look (look.css, written from calc/); read when first
// needed, not while the page is still to be painted.
const lookMs = (name) => parseFloat(getComputedStyle(document.documentElement).getPropertyValue(name));

// The small button beside a statement copies it: to the clipboard where the page may write to
// it, else through a selection.
function copyStatement(button) {
  const field = document.getElementById(button.dataset.copies);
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
          hideTimer = setTimeout(hide, lookMs("--hint-hide-after"));
        }, lookMs("--hint-show-after"));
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
// failure, if any, in the error box. True when it ran to its end.
function runAction(command) {
  const answer = core.answer(actionRequest(command));
  for (const field of answer.fields)
    document.getElementById(field.name).value = field.text;
  if (answer.error !== null)
    errorBox.show(answer.error);
  return answer.error === null;
}

// Help: the help pages with their contents, in a tab of their own, the same one each time.
function Gethelp() {
  window.open("help.html", "VelmoraHelp");
}

// Keyboard focus: the menu's entries, then the controls in the tables' order (the markup's);
// Tab after the last goes back to the first, Shift+Tab the other way.
function focusable() {
  return Array.from(document.querySelectorAll(
    "#MainMenu1 button, #MainMenu1 a, #Form1 input, #Form1 select, #Form1 button, #UpdateNotice button"))
    .filter((node) => !node.disabled && node.tabIndex >= 0);
}
function focusControl(node) {
  node.focus();
  if (node.tagName === "INPUT")
    node.select();
}

// Each calculation said in a few words in its panel's status line, for screen readers: each
// result by its key ("calibration decimal 2048"), a statement only as ready. The line is
// emptied first, so the same words again are heard again.
function announce(button) {
  const panel = button.closest(".panel");
  const said = panel.querySelector(".said");
  const words = Array.from(panel.querySelectorAll("[data-key]"), (field) =>
    field.dataset.key === "statement" ? "statement ready" : field.dataset.key.replace(/_/g, " ") + " " + field.value);
  said.textContent = "";
  setTimeout(() => { said.textContent = words.join(", "); }, 100);
}

// The language's separators. The browser's number formatting is slow to start (its first use
// took 100 to 500 ms of the main thread here), so they are kept per language, and otherwise
// worked out once the page is ready, or at the first press of a button if that comes sooner.
// The start texts follow them while still untouched; the actions read them again at each
// run, so a change of language between runs takes effect as the window's regional settings do.
const languageSeparators = (() => {
  let language = null;
  const storeKey = () => "velmora separators " + navigator.language;
  function apply(separators) {
    language = navigator.language;
    core.setSeparators(separators);
    takePanels();
    for (const def of panels.panels || [])
      for (const control of def.controls) {
        const field = document.getElementById(control.name);
        if (field.tagName === "INPUT" && field.value === field.defaultValue)
          field.value = field.defaultValue = control.text;
      }
  }
  return {
    // The kept ones, when there are: true if so.
    fromStore() {
      try {
        const kept = JSON.parse(localStorage.getItem(storeKey()));
        if (kept && typeof kept.decimal === "string" && typeof kept.thousand === "string") {
          apply(kept);
          return true;
        }
      } catch (e) {
        // nothing kept, or no storage for this page
      }
      return false;
    },
    ensure() {
      if (language === navigator.language)
        return;
      const separators = Velmora.separatorsFor(navigator.language);
      apply(separators);
      try {
        localStorage.setItem(storeKey(), JSON.stringify(separators));
      } catch (e) {
        // kept for this visit only
      }
    },
  };
})();

let panels = null;
let core = null;
// Each control's table entry by its name.
const controls = new Map();
// The window as data from the core, start texts with the separator in force.
function takePanels() {
  panels = core.panels();
  controls.clear();
  for (const def of panels.panels || [])
    for (const control of def.controls)
      controls.set(control.name, control);
}

const form = document.getElementById("Form1");
form.addEventListener("click", (event) => {
  const button = event.target.closest("button[data-action]");
  if (!button || !core)
    return;
  languageSeparators.ensure();
  if (runAction(button.dataset.action))
    announce(button);
  else
    button.closest(".panel").querySelector(".said").textContent = "";
});
document.addEventListener("keydown", (event) => {
  if (event.key !== "Tab" || event.altKey || event.ctrlKey || event.metaKey || document.querySelector("dialog[open]"))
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
for (const node of form.querySelectorAll("[data-hint]"))
  hints.add(node, node.dataset.hint);
for (const button of form.querySelectorAll("button[data-copies]"))
  button.addEventListener("click", () => copyStatement(button));
// What the chip page read for the correction panels comes in the address's fragment, as
// "#LabeledEdit8=%26H08%2C%26H00&LabeledEdit1=1.001&LabeledEdit3=12": these fields and no
// other take it, as text the user sees before any calculation.
function takeHandedOver() {
  const given = new URLSearchParams(location.hash.slice(1));
  const taken = ["LabeledEdit8", "LabeledEdit1", "LabeledEdit3"].filter((name) => given.has(name));
  for (const name of taken)
    document.getElementById(name).value = given.get(name);
  if (taken.length)
    history.replaceState(null, "", location.pathname + location.search);
  return taken.length > 0;
}
const handedOver = takeHandedOver();
// A hand-over to the page already open (its address's fragment changed) is taken the same way.
window.addEventListener("hashchange", () => {
  if (takeHandedOver())
    focusControl(document.getElementById("LabeledEdit2"));
});
// The first field takes the focus once the window is painted (focusing lays the page out,
// which the first paint does anyway); after a hand-over, the metered current, the one the user
// types next.
requestAnimationFrame(() => setTimeout(() => {
  if (document.activeElement === document.body)
    focusControl(document.getElementById(handedOver ? "LabeledEdit2" : "Edit2"));
}, 0));

const loading = document.getElementById("Loading");
Velmora.load().then((loaded) => {
  performance.mark("velmora-core-loaded");
  core = loaded;
  const kept = languageSeparators.fromStore();
  if (!kept)
    takePanels();
  if (panels.error) {
    errorBox.show(panels.error);
    return;
  }
  for (const button of form.querySelectorAll("button[data-action]"))
    button.disabled = false;
  loading.textContent = "";
  document.documentElement.dataset.ready = "true";
  performance.mark("velmora-ready");
  if (!kept)
    setTimeout(() => languageSeparators.ensure(), 0);
  window.addEventListener("languagechange", () => languageSeparators.ensure());
  Velmora.keepOffline();
}, () => {
  loading.textContent = "The calculators did not load: reload the page to try again.";
});
