"use strict";
// The calculators of calc/ (velmora-core.js, WebAssembly) for the pages, spoken to in
// velmora-cli batch's protocol.
const Velmora = (() => {
  // A tap leaves the browser's hover on what was tapped until the next tap elsewhere, and a
  // colour button would keep its hover face. The pages show hover faces only while the last
  // pointer was not a finger: data-touch on the root says it was (html:not([data-touch]) in
  // their styles).
  const followPointer = (event) => {
    if (event.pointerType === "touch")
      document.documentElement.dataset.touch = "";
    else
      delete document.documentElement.dataset.touch;
  };
  document.addEventListener("pointerdown", followPointer, true);
  document.addEventListener("pointermove", followPointer, true);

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
    // The core's answers are JSON, a failure's too: {error: its text, ...}.
    const json = (pointer) => JSON.parse(core.UTF8ToString(pointer));

    return {
      // The module itself, for the chip page's console session (chipserial.js).
      module: core,
      setSeparators(separators) {
        core._velmora_set_separators(separators.decimal.charCodeAt(0), separators.thousand.charCodeAt(0));
      },
      // The window as data (calc/'s panel tables and each action's inputs), start texts with
      // the separator in force.
      panels: () => json(core._velmora_panels()),
      hosts: () => json(core._velmora_hosts()),
      // Runs one request as velmora-cli batch takes it ({action: "calibration", shunt: "0.001"},
      // every value a string) and gives its answer: {action, error, fields: [{key, name, text}],
      // option, ...}, error null when it ran to its end. Texts go over exactly as the fields
      // hold them.
      answer(request) {
        const line = JSON.stringify(request);
        const size = core.lengthBytesUTF8(line);
        const buffer = core._malloc(size + 1);
        try {
          core.stringToUTF8(line, buffer, size + 1);
          return json(core._velmora_answer(buffer, size, 1));
        } finally {
          core._free(buffer);
        }
      },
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

  // The core from the module the page began to compile as it started (index.html),
  // instantiated with the core script's imports; a module that will not instantiate fails the
  // load, as a core that cannot be fetched does.
  function coreFromCompiled(module) {
    return new Promise((resolve, reject) => {
      createVelmoraCore({
        instantiateWasm(imports, receiveInstance) {
          WebAssembly.instantiate(module, imports).then((instance) => receiveInstance(instance, module), reject);
          return {};
        },
      }).then(resolve, reject);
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
      .then(() => (window.velmoraCoreModule ? window.velmoraCoreModule.then(coreFromCompiled) : createVelmoraCore()))
      .then(api),
    // Keeps the pages for use offline where the browser allows it (not for a page opened as
    // a file, and only on a secure origin such as localhost).
    // The manifest, which lets a phone keep the page as an app, goes with it: a page opened as
    // a file may not fetch it.
    keepOffline() {
      if (location.protocol === "file:")
        return;
      document.head.append(Object.assign(document.createElement("link"), { rel: "manifest", href: "manifest.webmanifest" }));
      if ("serviceWorker" in navigator)
        navigator.serviceWorker.register("sw.js").catch(() => {});
    },
  };
})();
