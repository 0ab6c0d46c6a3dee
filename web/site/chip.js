"use strict";
// The chip tools: a statement read back, a reading modelled, and the write as each host's
// code with a button to copy it. Every text from the core is shown as text, never markup.

const kHostTitles = { webmite: "WebMite", micropython: "MicroPython", arduino: "Arduino", i2cset: "i2cset" };

function element(tag, attributes, text) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes || {}))
    node.setAttribute(name, value);
  if (text !== undefined)
    node.textContent = text;
  return node;
}

// An optional entry: not given when left empty.
function optional(id) {
  const text = document.getElementById(id).value;
  return text === "" ? null : text;
}

// Shows a tool's report (a table of its lines and its warnings) or its failure in TARGET.
function show(target, answer) {
  target.replaceChildren();
  if (answer.error !== undefined) {
    target.append(element("div", { class: "error", role: "alert" }, answer.error));
    return false;
  }
  const table = element("table");
  for (const line of answer.lines) {
    const row = element("tr", { "data-key": line.key });
    row.append(element("th", { scope: "row" }, line.caption), element("td", {}, line.text));
    table.append(row);
  }
  target.append(table);
  if (answer.warnings.length) {
    const list = element("ul", { class: "warnings" });
    for (const warning of answer.warnings)
      list.append(element("li", {}, warning));
    target.append(list);
  }
  return true;
}

// Copies a text: the clipboard where the page may write to it, else through a selection.
function copy(text, button) {
  const done = () => {
    button.textContent = "Copied";
    setTimeout(() => { button.textContent = "Copy"; }, 1500);
  };
  const bySelection = () => {
    const area = element("textarea", { readonly: "" });
    area.value = text;
    area.style.position = "fixed";
    area.style.opacity = "0";
    document.body.append(area);
    area.select();
    document.execCommand("copy");
    area.remove();
    done();
  };
  if (navigator.clipboard && window.isSecureContext)
    navigator.clipboard.writeText(text).then(done, bySelection);
  else
    bySelection();
}

Velmora.load().then((core) => {
  const separators = () => core.setSeparators(Velmora.separatorsFor(navigator.language));
  separators();
  window.addEventListener("languagechange", separators);
  const hosts = core.hosts();

  document.getElementById("DecodeForm").addEventListener("submit", (event) => {
    event.preventDefault();
    const request = {
      text: document.getElementById("DecodeText").value,
      register: optional("DecodeRegister"),
      address: optional("DecodeAddress"),
      shunt: optional("DecodeShunt"),
    };
    const ok = show(document.getElementById("DecodeResult"), core.decode({ ...request, host: 0 }));
    const forms = document.getElementById("HostForms");
    const list = document.getElementById("HostFormList");
    list.replaceChildren();
    forms.hidden = !ok;
    if (!ok)
      return;
    hosts.forEach((name, index) => {
      const answer = core.decode({ ...request, host: index });
      const statement = answer.lines.find((line) => line.key === "statement").text;
      const row = element("div", { class: "host", "data-host": name });
      const button = element("button", { type: "button", "aria-label": "Copy the " + kHostTitles[name] + " form" }, "Copy");
      button.addEventListener("click", () => copy(statement, button));
      row.append(element("span", {}, kHostTitles[name] || name), element("output", {}, statement), button);
      list.append(row);
    });
  });

  document.getElementById("ReadingForm").addEventListener("submit", (event) => {
    event.preventDefault();
    show(document.getElementById("ReadingResult"), core.reading({
      current: document.getElementById("ReadingCurrent").value,
      bus: document.getElementById("ReadingBus").value,
      shunt: optional("ReadingShunt"),
      calibration: optional("ReadingCalibration"),
    }));
  });

  document.documentElement.dataset.ready = "true";
  Velmora.keepOffline();
});
