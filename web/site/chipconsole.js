"use strict";
// The chip page's Pico section, as the window's chip window: connect to the port the user
// picks, read the registers and show them decoded, watch current, bus voltage and power, read
// what the correction panels take from the chip, and write a statement after showing exactly
// what will be typed, read back to check it. Nothing
// goes to the Pico without a click. What the Pico sends is shown only as the session's
// results and transcript, and always as text. Uses chip.js's element() and failureText().
const ChipConsole = (() => {
  // Lines of the console kept on the page: enough to follow, not a growing document.
  const kTranscriptLines = 400;

  const byId = (id) => document.getElementById(id);
  const hex = (value, digits) => value.toString(16).toUpperCase().padStart(digits, "0") + "h";

  function start(core) {
    if (!ChipSerial.available()) {
      byId("PicoUnavailable").hidden = false;
      byId("PicoTools").hidden = true;
      return;
    }
    const tools = byId("PicoTools");
    const form = byId("PicoForm");
    const writeForm = byId("PicoWriteForm");
    const confirm = byId("PicoConfirm");
    const status = byId("PicoStatus");
    let busy = false;
    let watching = false;
    let connecting = false;
    // The statement the confirmation showed, which is the one written.
    let confirmed = null;
    // The statement last sent, written again only where the user insists.
    let written = null;

    const link = new ChipSerial.Link(core.module, { pumped, lost });

    function fields() {
      const values = {};
      for (const field of form.querySelectorAll("[data-option]"))
        values[field.dataset.option] = field.value.trim();
      return values;
    }

    function showFailure(target, text) {
      target.replaceChildren(element("div", { class: "error", role: "alert" }, text));
    }

    // Starts a request with the form's fields; a request refused before anything was sent
    // shows why in TARGET and marks the field at fault.
    function request(action, extra, target) {
      for (const field of tools.querySelectorAll("[aria-invalid]"))
        field.removeAttribute("aria-invalid");
      const answer = link.request({ ...fields(), ...extra, action });
      if (answer.error !== null) {
        showFailure(target, failureText(tools, answer));
        return false;
      }
      target.replaceChildren();
      return true;
    }

    function updateButtons() {
      const connected = link.connected;
      byId("PicoConnect").textContent = connected ? "Disconnect" : "Connect";
      byId("PicoConnect").disabled = connecting;
      byId("PicoRead").disabled = !connected || busy;
      byId("PicoWatch").disabled = !connected || (busy && !watching);
      byId("PicoWatch").textContent = watching ? "Stop" : "Watch";
      byId("PicoInterrupt").disabled = !connected;
      byId("PicoCorrections").disabled = !connected || busy;
      byId("PicoWrite").disabled = !connected || busy;
      byId("PicoConfirmWrite").disabled = !connected || busy;
    }

    function registerTable(register) {
      const table = element("table", { "data-pointer": hex(register.pointer, 2) });
      const title = register.fields.find((field) => field.key === "register");
      table.append(element("caption", {}, title ? title.text : hex(register.pointer, 2)));
      for (const field of register.fields) {
        if (field.key === "address" || field.key === "register")
          continue;
        const row = element("tr", { "data-key": field.key });
        row.append(element("th", { scope: "row" }, field.caption), element("td", {}, field.text));
        table.append(row);
      }
      const remarks = [...register.warnings, ...register.notes];
      if (!remarks.length)
        return [table];
      const list = element("ul", { class: "warnings" });
      for (const remark of remarks)
        list.append(element("li", {}, remark));
      return [table, list];
    }

    function notesList(notes) {
      const list = element("ul", { class: "pico-notes" });
      for (const note of notes)
        list.append(element("li", {}, note));
      return list;
    }

    function showRegisters(result) {
      const target = byId("PicoRegisters");
      target.replaceChildren(...result.registers.flatMap(registerTable));
      if (result.notes.length)
        target.append(notesList(result.notes));
      status.textContent = "Read " + result.registers.length + " registers.";
    }

    // A reading's current, bus voltage and power; "?" for current and power while the
    // calibration is 0 or the shunt unknown.
    function showReading(result) {
      const text = (key) => {
        for (const register of result.registers) {
          const field = register.fields.find((f) => f.key === key);
          if (field)
            return field.text;
        }
        return "?";
      };
      byId("PicoCurrent").value = text("current");
      byId("PicoBus").value = text("bus-voltage");
      byId("PicoPower").value = text("power");
      byId("PicoReadings").hidden = false;
    }

    // What the correction panels take, and a link that opens the calculators with it filled
    // in (page.js takes it from the address's fragment).
    function showCorrections(result) {
      const values = byId("PicoCorrectionValues");
      const use = byId("PicoUseCorrectionsLine");
      if (result.error !== null) {
        values.hidden = use.hidden = true;
        showFailure(byId("PicoCorrectionsResult"), result.error);
        status.textContent = "";
        return;
      }
      byId("PicoCorrectionsResult").replaceChildren();
      byId("PicoOldCalibration").value = result.old_calibration;
      byId("PicoDisplayedCurrent").value = result.displayed_current;
      byId("PicoDisplayedVolts").value = result.displayed_volts;
      byId("PicoUseCorrections").href = "index.html#" + new URLSearchParams({
        LabeledEdit8: result.old_calibration,
        LabeledEdit1: result.displayed_current,
        LabeledEdit3: result.displayed_volts,
      });
      values.hidden = use.hidden = false;
      status.textContent = "Read for the corrections: the calibration, and five readings averaged.";
    }

    function showWrite(result) {
      const target = byId("PicoWriteResult");
      target.replaceChildren();
      if (result.error !== null) {
        target.append(element("div", { class: "error", role: "alert" }, result.error));
        // Another chip's IDs stop a write until the user, told what they read, insists.
        if (result.failure === "wrong-chip" && written !== null) {
          const statement = written;
          const anyway = element("button", { id: "PicoWriteAnyway", type: "button" }, "Write anyway");
          anyway.addEventListener("click", () => request("write", { statement, force: "yes" }, target));
          target.append(anyway);
        }
      } else
        target.append(element("p", { role: "status" }, "Written, and read back as written."));
      if (result.read_back.length) {
        const table = element("table", { id: "PicoReadBack" });
        for (const check of result.read_back) {
          const row = element("tr", { "data-pointer": hex(check.pointer, 2) });
          const verdict = check.matches ? ", as written" : ", not " + hex(check.expected, 4);
          row.append(element("th", { scope: "row" }, "Register " + hex(check.pointer, 2)),
            element("td", {}, "reads " + hex(check.actual, 4) + verdict));
          table.append(row);
        }
        target.append(table);
      }
      if (result.notes.length)
        target.append(notesList(result.notes));
    }

    // A failure the user mends in a field marks it, as a refused request marks its field: the
    // pins where the bus needs opening or cannot be opened on them, the address where no chip
    // answers (a write's address is its statement's).
    function markFieldToMend(result) {
      const fields = { "no-pins": "PicoSda", "wrong-pins": "PicoSda",
        "no-chip": result.operation === "write" ? "PicoStatement" : "PicoAddress" };
      if (result.failure in fields)
        byId(fields[result.failure]).setAttribute("aria-invalid", "true");
    }

    function showResult(result) {
      markFieldToMend(result);
      if (result.operation === "write") {
        showWrite(result);
        return;
      }
      if (result.operation === "corrections") {
        showCorrections(result);
        return;
      }
      if (result.error !== null) {
        showFailure(byId("PicoFailure"), result.error);
        if (result.operation === "watch")
          watching = false;
        return;
      }
      byId("PicoFailure").replaceChildren();
      if (result.operation === "read")
        showRegisters(result);
      else if (result.operation === "watch")
        showReading(result);
      else if (result.operation === "interrupt")
        status.textContent = "Interrupted: the Pico's console is at its prompt.";
    }

    function showTranscript(lines) {
      const list = byId("PicoTranscript");
      for (const line of lines)
        list.append(element("li", { "data-from": line.from_pico ? "pico" : "velmora" }, line.text));
      while (list.childElementCount > kTranscriptLines)
        list.firstElementChild.remove();
    }

    function pumped(state) {
      showTranscript(state.transcript);
      state.results.forEach(showResult);
      busy = state.busy;
      if (!busy)
        watching = false;
      updateButtons();
    }

    function lost() {
      status.textContent = "The Pico's port closed (unplugged, or reset). Connect again to go on.";
      watching = false;
      updateButtons();
    }

    async function connectOrDisconnect() {
      if (link.connected) {
        await link.disconnect();
        status.textContent = "Disconnected.";
        updateButtons();
        return;
      }
      connecting = true;
      updateButtons();
      status.textContent = "Choose the Pico's port.";
      try {
        const info = await link.connect();
        const usb = info.usbVendorId === undefined ? ""
          : " (USB " + hex(info.usbVendorId, 4).slice(0, -1) + ":" + hex(info.usbProductId, 4).slice(0, -1) + ")";
        status.textContent = "Connected to the Pico's console" + usb + ".";
      } catch (error) {
        status.textContent = error && error.name === "NotFoundError" ? "No port was chosen."
          : "The port did not open: " + (error && error.message ? error.message : String(error));
      }
      connecting = false;
      updateButtons();
    }

    function closeConfirmation() {
      confirm.hidden = true;
      confirmed = null;
    }

    byId("PicoConnect").addEventListener("click", connectOrDisconnect);
    byId("PicoRead").addEventListener("click", () => request("read", {}, byId("PicoFailure")));
    byId("PicoWatch").addEventListener("click", () => {
      if (watching) {
        link.request({ action: "stop" });
        return;
      }
      watching = request("watch", {}, byId("PicoFailure"));
      updateButtons();
    });
    byId("PicoInterrupt").addEventListener("click", () => link.request({ action: "interrupt" }));
    byId("PicoCorrections").addEventListener("click", () => {
      byId("PicoCorrectionValues").hidden = byId("PicoUseCorrectionsLine").hidden = true;
      if (request("corrections", {}, byId("PicoCorrectionsResult")))
        status.textContent = "Reading the calibration and five readings…";
    });

    // Write: first the lines it will type, then only the confirmation's click sends them.
    writeForm.addEventListener("submit", (event) => {
      event.preventDefault();
      closeConfirmation();
      const statement = byId("PicoStatement").value;
      for (const field of tools.querySelectorAll("[aria-invalid]"))
        field.removeAttribute("aria-invalid");
      const plan = link.request({ ...fields(), statement, action: "plan" });
      if (plan.error !== null) {
        showFailure(byId("PicoWriteResult"), failureText(tools, plan));
        return;
      }
      byId("PicoWriteResult").replaceChildren();
      confirmed = plan.statement;
      byId("PicoConfirmStatement").value = plan.statement;
      byId("PicoConfirmLines").replaceChildren(
        ...plan.lines.map((line) => element("li", {}, line === "" ? "(carriage return)" : line)));
      confirm.hidden = false;
      confirm.focus();
    });
    byId("PicoStatement").addEventListener("input", closeConfirmation);
    byId("PicoConfirmCancel").addEventListener("click", () => {
      closeConfirmation();
      byId("PicoStatement").focus();
    });
    byId("PicoConfirmWrite").addEventListener("click", () => {
      const statement = confirmed;
      closeConfirmation();
      if (statement !== null && request("write", { statement }, byId("PicoWriteResult")))
        written = statement;
    });
    updateButtons();
  }

  return { start };
})();
