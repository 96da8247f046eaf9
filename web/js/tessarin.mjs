// Tessarin's converter as an ES module, for Node, browsers and workers alike: a picture's
// bytes to a workbook's bytes, with progress, cancellation and a preview, and a workbook's
// bytes back to a picture. Pictures are decoded by Tessarin's own decoders inside the
// WebAssembly module (tessarin-module.wasm), so a file gives the same drawing everywhere.
//
//   import { loadTessarin } from "tessarin";
//   const tessarin = await loadTessarin();
//   const done = await tessarin.convertPicture(bytes, { fit: "640x480", colours: 32 });
//   if (done.ok) writeFile("photo.xlsx", done.workbook); else console.error(done.message);
//
// Options are tessarin-convert's and mean what they mean there: fit (true for the default
// box, or "WxH"), colours, dither, cellSize, cellPixels; or an array of its arguments
// (["--fit=640x480", "--colours", "32"]). A refusal is { ok: false, exitCode, message, ... }
// with tessarin-convert's exit code and its message.

import createTessarinModule from "./tessarin-module.mjs";

const isNode = typeof process == "object" && typeof process.versions == "object" && !!process.versions.node;

// Rows are filled in steps this long at most before the caller's event loop gets a turn (to
// report progress, answer a cancel).
const kStepMilliseconds = 40;
const kRowsAtOnce = 8;

// The module's bytes: read from beside this file in Node (Emscripten 3.1.6's loader would
// fetch() a file path there, which Node's fetch refuses); the loader fetches them elsewhere.
async function moduleSettings(settings) {
  if (settings.wasmBinary || !isNode) return settings;
  const { readFile } = await import("node:fs/promises");
  return { ...settings, wasmBinary: await readFile(new URL("./tessarin-module.wasm", import.meta.url)) };
}

// tessarin-convert's arguments for an options object (or the array itself).
export function optionArguments(options = {}) {
  if (Array.isArray(options)) return options.map(String);
  const named = [];
  const { fit, colours, colors, dither, cellSize, cellPixels, transparent, cellPixelsAsShown, sheet } = options;
  if (fit === true) named.push("--fit");
  else if (fit !== undefined && fit !== false && fit !== null) named.push(`--fit=${fit}`);
  const chosen = colours ?? colors;
  if (chosen !== undefined && chosen !== null) named.push(`--colours=${chosen}`);
  if (dither) named.push("--dither");
  if (cellSize !== undefined && cellSize !== null) named.push(`--cell-size=${cellSize}`);
  if (cellPixels !== undefined && cellPixels !== null) named.push(`--cell-pixels=${cellPixels}`);
  if (transparent) named.push("--transparent");
  if (cellPixelsAsShown) named.push("--cell-pixels-as-shown");
  if (sheet !== undefined && sheet !== null && sheet !== "") named.push(`--sheet=${sheet}`);
  return named;
}

function asBytes(data) {
  if (data instanceof Uint8Array) return data;
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
  throw new TypeError("give the file's bytes: a Uint8Array, an ArrayBuffer or a typed array");
}

// A turn for the event loop, without the clamped delay of nested timers.
function nextTurn() {
  if (isNode) return new Promise((resolve) => setImmediate(resolve));
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

function abortError(signal) {
  if (signal.reason instanceof Error) return signal.reason;
  const error = new Error("the conversion was cancelled");
  error.name = "AbortError";
  return error;
}

function now() {
  return typeof performance == "object" ? performance.now() : Date.now();
}

// One picture being converted, step by step: what the module's PictureJob is, with the
// module's object freed once it is done with.
export class PictureConversion {
  constructor(module) {
    this._job = new module.PictureJob();
  }

  // Prepares the picture: { ok: true, rows, columns, width, height, fitted, colours,
  // colourError, ... } or a refusal. onRow(row, rows) is told each row as it is filled.
  prepare(picture, options = {}, { names, onRow } = {}) {
    return this._job.prepare(asBytes(picture), optionArguments(options), names ?? {}, onRow ?? null);
  }

  // The picture as its cells will show it: { width, height, pixels } (RGBA, for an ImageData);
  // cells left unfilled are transparent.
  preview() {
    return this._job.preview();
  }

  // Fills up to `rows` more rows; true while rows remain.
  fillRows(rows) {
    return this._job.fillRows(rows);
  }

  // { ok: true, workbook, line, whatWasDone, ... } or a refusal; the conversion is then over.
  save() {
    const saved = this._job.save();
    this.dispose();
    return saved;
  }

  // Drops the work; nothing is kept.
  cancel() {
    if (this._job) this._job.cancel();
    this.dispose();
  }

  dispose() {
    if (this._job) this._job.delete();
    this._job = null;
  }
}

export class Tessarin {
  constructor(module) {
    this._module = module;
  }

  // The low-level steps, for a caller that schedules them itself.
  startConversion() {
    return new PictureConversion(this._module);
  }

  // A picture's bytes to a workbook's: { ok: true, workbook (Uint8Array), width, height,
  // colours, colourError, line, ... } or a refusal { ok: false, exitCode, message, ... }.
  // onProgress(row, rows) hears each row; an AbortSignal cancels between steps (the promise
  // then rejects with an AbortError, and nothing is kept). names: what the refusal's message
  // calls the files ({ picture: "beach.jpg", workbook: "beach.xlsx" }).
  async convertPicture(picture, options = {}, { onProgress, signal, names, onPrepared } = {}) {
    const conversion = this.startConversion();
    try {
      if (signal?.aborted) throw abortError(signal);
      const prepared = conversion.prepare(picture, options, { names, onRow: onProgress });
      if (!prepared.ok) return prepared;
      if (onPrepared) onPrepared(prepared, conversion);
      let turn = now();
      for (;;) {
        const more = conversion.fillRows(kRowsAtOnce);
        if (more && now() - turn < kStepMilliseconds) continue;
        await nextTurn();
        turn = now();
        if (signal?.aborted) throw abortError(signal);
        if (!more) break;
      }
      return conversion.save();
    } catch (error) {
      conversion.cancel();
      throw error;
    } finally {
      conversion.dispose();
    }
  }

  // A workbook's bytes drawn as a picture: { ok: true, picture (Uint8Array: PNG, or BMP when
  // names.picture ends in .bmp), line, width, height, columns, rows, sheet (the one drawn),
  // sheets (the worksheets' names, in the order of their tabs) } or a refusal.
  // Options: transparent, cellPixelsAsShown, sheet (a name or a position from 1).
  drawWorkbook(workbook, options = {}, { names } = {}) {
    return this._module.drawWorkbook(asBytes(workbook), optionArguments(options), names ?? {});
  }

  // The bytes of memory the module holds now. WebAssembly memory grows and never shrinks, so
  // a long-lived caller (the page's worker) can start afresh after a very large picture.
  memoryBytes() {
    return this._module.HEAPU8.length;
  }
}

// Makes the module ready. settings go to Emscripten's loader (wasmBinary, locateFile, ...).
export async function loadTessarin(settings = {}) {
  return new Tessarin(await createTessarinModule(await moduleSettings(settings)));
}

// Node: tessarin-convert itself, run in the module over this machine's files, its output
// going to this process's standard output and error as the native program's does. Returns
// its exit code.
export async function runTessarinConvert(args, settings = {}) {
  return (await startTessarinConvert(settings)).run(args);
}

// Node: one module for many runs of tessarin-convert, as a test or a tool that runs it often
// needs. With `write(descriptor, bytes)` among the settings, what a run prints goes there
// instead (and neither stream is a terminal).
export async function startTessarinConvert({ write, ...settings } = {}) {
  if (!isNode) throw new Error("tessarin-convert runs in Node, where it can reach the files");
  const hostTerminal = write
    ? { stdout: false, stderr: false, write }
    : { stdout: !!process.stdout.isTTY, stderr: !!process.stderr.isTTY };
  const module = await createTessarinModule(await moduleSettings({ ...settings, hostTerminal }));
  await mountHostFolders(module);
  return {
    run(args) {
      try {
        return module.runCommand(args.map(String));
      } finally {
        module.flushHostTerminal();
      }
    },
  };
}

// The machine's folders at their own paths in the module's file system, so that every path
// a person gives means what it means natively; the module's /dev and /proc stay its own.
async function mountHostFolders(module) {
  const { readdirSync, statSync } = await import("node:fs");
  const { FS, NODEFS } = module;
  for (const name of readdirSync("/")) {
    if (name === "dev" || name === "proc") continue;
    const path = `/${name}`;
    try {
      if (!statSync(path).isDirectory()) continue;
    } catch {
      continue;
    }
    try {
      FS.mkdir(path);
    } catch {
      // there already, as /tmp and /home are
    }
    FS.mount(NODEFS, { root: path }, path);
  }
  FS.chdir(process.cwd());
}
