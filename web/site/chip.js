"use strict";
// The chip tools: a statement read back, a reading modelled, and the write as each host's
// code with a button to copy it and the notes on what that code leaves out. Each form is one
// request as velmora-cli batch takes it: the tool under "action", each field under its
// data-option. Every text from the core is shown as text, never markup.

const kHostTitles = { webmite: "WebMite", micropython: "MicroPython", arduino: "Arduino", i2cset: "i2cset" };

function element(tag, attributes, text) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes || {}))
    node.setAttribute(name, value);
  if (text !== undefined)
    node.textContent = text;
  return node;
}

// A form's request: every field by its option, an optional one only when it holds a text.
function formRequest(form) {
  const request = { action: form.dataset.action };
  for (const field of form.querySelectorAll("[data-option]")) {
    if (field.value !== "" || !("optional" in field.dataset))
      request[field.dataset.option] = field.value;
  }
  return request;
}

// A field's name as its label gives it, without the input and the "(optional)" beside it.
function fieldName(field) {
  const label = field.closest("label");
  const text = label ? Array.from(label.childNodes).filter((node) => node.nodeType === Node.TEXT_NODE)
    .map((node) => node.textContent).join(" ") : "";
  return text.replace(/\s+/g, " ").trim();
}

// A failure's text, naming the field at fault where the answer names its option, as
// velmora-cli names the option ("--shunt: ..."): "Shunt resistance in ohms: ...". The field
// is marked invalid until the next run.
function failureText(form, answer) {
  const field = answer.option === null ? null
    : Array.from(form.querySelectorAll("[data-option]")).find((node) => node.dataset.option === answer.option);
  if (!field)
    return answer.error;
  field.setAttribute("aria-invalid", "true");
  const optionPrefix = "--" + answer.option + ": ";
  const text = answer.error.startsWith(optionPrefix) ? answer.error.slice(optionPrefix.length) : answer.error;
  return fieldName(field) + ": " + text;
}

// Runs a form's tool and shows its answer in TARGET: a table of its fields with their
// captions and its warnings, or its failure. Gives whether it ran to its end.
function run(core, form, target) {
  for (const field of form.querySelectorAll("[aria-invalid]"))
    field.removeAttribute("aria-invalid");
  const answer = core.answer(formRequest(form));
  target.replaceChildren();
  if (answer.error !== null) {
    target.append(element("div", { class: "error", role: "alert" }, failureText(form, answer)));
    return false;
  }
  const table = element("table");
  for (const field of answer.fields) {
    const row = element("tr", { "data-key": field.key });
    row.append(element("th", { scope: "row" }, field.caption), element("td", {}, field.text));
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

// The statement as each host writes it, with a copy button, and under it the notes on what
// that host's form leaves out (option 1, the second channel), as velmora-cli gives them.
function showHostForms(core, form, hosts) {
  const list = document.getElementById("HostFormList");
  list.replaceChildren();
  for (const name of hosts) {
    const answer = core.answer({ ...formRequest(form), host: name });
    const title = kHostTitles[name] || name;
    const row = element("div", { class: "host", "data-host": name });
    list.append(row);
    if (answer.error !== null) {
      row.append(element("span", {}, title), element("output", { class: "error" }, answer.error));
      continue;
    }
    const statement = answer.fields.find((field) => field.key === "statement").text;
    const output = element("output", { id: "HostForm-" + name }, statement);
    const button = element("button", { type: "button", "aria-label": "Copy the " + title + " form" }, "Copy");
    button.addEventListener("click", () => copy(statement, button));
    row.append(element("span", {}, title), output, button);
    if (answer.notes.length) {
      const notes = element("ul", { id: "HostNotes-" + name, class: "notes", "data-host": name });
      for (const note of answer.notes)
        notes.append(element("li", {}, note));
      output.setAttribute("aria-describedby", notes.id);
      list.append(notes);
    }
  }
}

Velmora.load().then((core) => {
  const separators = () => core.setSeparators(Velmora.separatorsFor(navigator.language));
  separators();
  window.addEventListener("languagechange", separators);
  const hosts = core.hosts();

  const decodeForm = document.getElementById("DecodeForm");
  decodeForm.addEventListener("submit", (event) => {
    event.preventDefault();
    const ok = run(core, decodeForm, document.getElementById("DecodeResult"));
    document.getElementById("HostForms").hidden = !ok;
    if (ok)
      showHostForms(core, decodeForm, hosts);
    else
      document.getElementById("HostFormList").replaceChildren();
  });

  const readingForm = document.getElementById("ReadingForm");
  readingForm.addEventListener("submit", (event) => {
    event.preventDefault();
    run(core, readingForm, document.getElementById("ReadingResult"));
  });

  ChipConsole.start(core);

  document.documentElement.dataset.ready = "true";
  Velmora.keepOffline();
});
