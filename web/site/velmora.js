"use strict";
// The calculators of calc/ (velmora-core.js, WebAssembly) for the pages. Texts go in and out
// as UTF-16 code units, as the page's fields hold them.
const Velmora = (() => {
  // The separators of a language, as the window takes them from the regional settings: one
  // character each, the usual ones where the language's is longer.
  function separatorsFor(language) {
    let decimal = ".", thousand = ",";
    try {
      const parts = new Intl.NumberFormat(language).formatToParts(12345.5);
      const part = (type) => (parts.find((p) => p.type === type) || {}).value;
      const d = part("decimal"), t = part("group");
      if (d && d.length === 1) decimal = d;
      if (t && t.length === 1) thousand = t;
    } catch (e) {
      // a language the browser does not know: the defaults
    }
    return { decimal, thousand };
  }

  function api(core) {
    // A UTF-16 text in memory malloc gave; 0 for a text not given.
    function put(text) {
      if (text === undefined || text === null)
        return 0;
      text = String(text);
      const buffer = core._malloc(text.length * 2 + 2);
      const heap = core.HEAPU16;
      for (let i = 0; i < text.length; ++i)
        heap[(buffer >> 1) + i] = text.charCodeAt(i);
      return buffer;
    }
    function putUtf8(text) {
      const size = core.lengthBytesUTF8(text) + 1;
      const buffer = core._malloc(size);
      core.stringToUTF8(text, buffer, size);
      return buffer;
    }
    // Calls a core function with texts, each passed as (pointer, length), and frees them.
    function withTexts(texts, call) {
      const buffers = texts.map(put);
      try {
        const args = [];
        texts.forEach((text, i) => args.push(buffers[i], text === undefined || text === null ? 0 : String(text).length));
        return call(args);
      } finally {
        buffers.forEach((buffer) => buffer && core._free(buffer));
      }
    }
    const json = (pointer) => (pointer ? JSON.parse(core.UTF8ToString(pointer)) : null);

    return {
      setSeparators(separators) {
        core._velmora_set_separators(separators.decimal.charCodeAt(0), separators.thousand.charCodeAt(0));
      },
      // The window as data (calc/'s panel tables), start texts with the separator in force.
      panels: () => json(core._velmora_panels()),
      hosts: () => json(core._velmora_hosts()),
      // Runs a button's action on `fields` ({text(name), itemIndex(name), setText(name, text)}).
      // Gives null when it ran to its end, or the error box's text.
      runAction(command, fields) {
        core.velmoraFields = fields;
        const name = putUtf8(command);
        try {
          const failure = json(core._velmora_run_action(name));
          return failure ? failure.error : null;
        } finally {
          core._free(name);
          core.velmoraFields = null;
        }
      },
      // {lines: [{key, caption, text}], warnings: [...]} or {error}
      decode: (request) => withTexts([request.text, request.register, request.address, request.shunt],
        (args) => json(core._velmora_decode(...args, request.host || 0))),
      reading: (request) => withTexts([request.current, request.bus, request.shunt, request.calibration],
        (args) => json(core._velmora_reading(...args))),
    };
  }

  // A page opened as a file cannot fetch velmora-core.wasm: there the core comes with its
  // module inside the script.
  function coreForFiles() {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = "velmora-core-file.js";
      script.onload = resolve;
      script.onerror = () => reject(new Error("velmora-core-file.js did not load"));
      document.head.append(script);
    });
  }

  // A page that a kept version served hears when a new version takes over: from the moment
  // this script runs, so that a change while the core loads is not missed. Its polite status
  // line is there from the start, so that screen readers hear it filled: "A new version is
  // ready — reload", the last word the button that does it.
  if ("serviceWorker" in navigator && navigator.serviceWorker.controller) {
    const notice = document.createElement("p");
    notice.id = "UpdateNotice";
    notice.className = "update-notice";
    notice.setAttribute("role", "status");
    document.body.append(notice);
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      const reload = document.createElement("button");
      reload.id = "UpdateReload";
      reload.type = "button";
      reload.textContent = "reload";
      reload.addEventListener("click", () => location.reload());
      notice.replaceChildren("A new version is ready \u2014 ", reload);
    });
  }

  return {
    separatorsFor,
    load: () => (location.protocol === "file:" ? coreForFiles() : Promise.resolve())
      .then(() => createVelmoraCore()).then(api),
    // Keeps the pages for use offline where the browser allows it (not for a page opened as
    // a file, and only on a secure origin such as localhost).
    keepOffline() {
      if ("serviceWorker" in navigator && location.protocol !== "file:")
        navigator.serviceWorker.register("sw.js").catch(() => {});
    },
  };
})();
