// velmora-cli's batch protocol on the WebAssembly build, for scripts and checks where only
// node is at hand:
//
//   node velmora-batch.mjs [--decimal-separator C] < requests.jsonl > answers.jsonl
//
// One JSON request a line in, one JSON answer a line out, in order, exactly as
// `velmora-cli batch` gives them (the same keys and messages). The decimal separator of a
// request without "decimal-separator" is --decimal-separator's, or else the environment's
// language (LC_ALL, LC_NUMERIC, LANG) as velmora-cli takes it from the regional settings.
// Exit status 0, 1 when any request failed, 2 when standard input could not be read or the
// command line is wrong.
import { readSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);
// The core with its module inside the script: node 20 cannot fetch a .wasm by its path.
const createVelmoraCore = require(join(here, "velmora-core-file.js"));

const kUsage = `Usage: node velmora-batch.mjs [--decimal-separator C] < requests.jsonl
Runs Velmora's calculators on JSON Lines, as velmora-cli batch does: one request a line on
standard input, one JSON answer a line on standard output.
Exit status 0, 1 when any request failed, 2 when standard input could not be read.
`;

function usageError(message) {
  process.stderr.write(`velmora-batch: ${message}\n${kUsage}`);
  process.exit(2);
}

// The decimal separator of the environment's language, as the regional settings give it.
function environmentSeparators() {
  const name = process.env.LC_ALL || process.env.LC_NUMERIC || process.env.LANG || "";
  const language = name.split(/[.@]/)[0].replace("_", "-");
  let decimal = ".", thousand = ",";
  try {
    if (language && language !== "C" && language !== "POSIX") {
      const parts = new Intl.NumberFormat(language).formatToParts(12345.5);
      const part = (type) => (parts.find((p) => p.type === type) || {}).value;
      if ((part("decimal") || "").length === 1) decimal = part("decimal");
      if ((part("group") || "").length === 1) thousand = part("group");
    }
  } catch (e) {
    // a language ICU does not know: the defaults
  }
  return { decimal, thousand };
}

const args = process.argv.slice(2);
const separators = environmentSeparators();
let separatorOption = null;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "-h" || args[i] === "--help") {
    process.stdout.write(kUsage);
    process.exit(0);
  } else if (args[i] === "--decimal-separator") {
    if (i + 1 >= args.length)
      usageError("--decimal-separator needs a value");
    separatorOption = args[++i];
  } else if (args[i].startsWith("--decimal-separator=")) {
    separatorOption = args[i].slice("--decimal-separator=".length);
  } else {
    usageError(`unexpected argument '${args[i]}'`);
  }
}

const core = await createVelmoraCore();
if (separatorOption !== null) {
  if (separatorOption.length !== 1)
    usageError("--decimal-separator takes exactly one character");
  if (!core._velmora_usable_separator(separatorOption.charCodeAt(0)))
    usageError(`--decimal-separator '${separatorOption}' is refused: digits, blanks, '+', '-', 'e' and 'E' ` +
               "already mean something in a number");
  separators.decimal = separatorOption;
}
// A language whose separator already means something in a number keeps the full stop.
core._velmora_set_separators(separators.decimal.charCodeAt(0), separators.thousand.charCodeAt(0));

// Answers are gathered and written in large pieces; node keeps their order.
let pending = [];
let pendingSize = 0;
function flush() {
  if (pending.length) {
    process.stdout.write(pending.join(""));
    pending = [];
    pendingSize = 0;
  }
}

let anyFailed = false;
let lineNumber = 0;
let buffer = core._malloc(1 << 16);
let capacity = 1 << 16;
// One request line, as bytes without its line break, exactly as velmora-cli reads it.
function answer(bytes) {
  if (bytes.length > capacity) {
    core._free(buffer);
    capacity = bytes.length;
    buffer = core._malloc(capacity);
  }
  core.HEAPU8.set(bytes, buffer);
  ++lineNumber;
  const text = core.UTF8ToString(core._velmora_answer(buffer, bytes.length, lineNumber));
  anyFailed ||= core._velmora_answer_failed() !== 0;
  if (!text) // a blank line, which gets no answer
    return;
  pending.push(text, "\n");
  pendingSize += text.length + 1;
  if (pendingSize > 1 << 16)
    flush();
}

process.stdout.on("error", (error) => {
  if (error.code === "EPIPE")
    process.exit(anyFailed ? 1 : 0);
  throw error;
});

// Standard input read as it comes, in the order of its bytes; a line is answered as soon as
// its line break has arrived. A read that fails (standard input a folder, say) ends the run.
const chunk = Buffer.alloc(1 << 16);
const pause = new Int32Array(new SharedArrayBuffer(4));
let rest = Buffer.alloc(0);
for (;;) {
  let size;
  try {
    size = readSync(0, chunk, 0, chunk.length, null);
  } catch (error) {
    if (error.code === "EAGAIN") { // a non-blocking pipe with nothing in it yet
      Atomics.wait(pause, 0, 0, 5);
      continue;
    }
    if (error.code !== "EOF") {
      flush();
      process.stderr.write(`velmora-batch: cannot read standard input: ${error.message}\n`);
      process.exit(2);
    }
    size = 0;
  }
  if (size === 0)
    break;
  const data = rest.length ? Buffer.concat([rest, chunk.subarray(0, size)]) : chunk.subarray(0, size);
  let start = 0;
  for (let end = data.indexOf(10, start); end !== -1; end = data.indexOf(10, start)) {
    answer(data.subarray(start, end));
    start = end + 1;
  }
  rest = Buffer.from(data.subarray(start));
  flush();
}
if (rest.length)
  answer(rest);
flush();
process.exitCode = anyFailed ? 1 : 0;
