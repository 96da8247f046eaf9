// The page: files in, workbooks and pictures out. All the converting is done by Tessarin's
// module in a worker (worker.js), one job at a time, so the page itself never waits; this
// file keeps the list of files, the options, the progress and the texts.

import { texts, chooseLanguage, setLanguage, currentLanguage, say, applyTexts } from "./texts.js";
import { zipBlob } from "./zip.js";

// A picture file larger than this is refused unread, as the converter itself refuses it.
const kLargestPictureFile = 64 * 1024 * 1024;
// A workbook file larger than this is refused unread: the page holds the file, and the
// module a copy, while it is drawn. A drawing of 800 × 600 cells is a few megabytes.
const kLargestWorkbookFile = 128 * 1024 * 1024;
// The worker starts afresh after a job that left its memory larger than this: WebAssembly
// memory grows and never shrinks, so a huge picture would otherwise keep it for good.
const kWorkerMemoryToKeep = 128 * 1024 * 1024;
// The preview's largest side on the screen, in CSS pixels.
const kPreviewMostWidth = 720;
const kPreviewMostHeight = 540;
// A drawn picture larger than this is not shown (only downloaded), to keep memory bounded.
const kMostPixelsShown = 40_000_000;

const $ = (id) => document.getElementById(id);

const items = []; // every file given, in order: pictures and workbooks
let nextItemId = 1;
let nextJobId = 1;

// ---------------------------------------------------------------------------------------
// The worker

let worker = null;
let workerReady = false;
let running = null; // { job, item, generation } of the job the worker is doing
let readyAt = null; // when the page was first ready to convert, in ms from its navigation

function startWorker() {
  workerReady = false;
  worker = new Worker(new URL("./worker.js", import.meta.url), { type: "module" });
  worker.onmessage = ({ data }) => heard(data);
  worker.onerror = (event) => {
    event.preventDefault();
    workerFailed(event.message || "the worker stopped");
  };
}

function restartWorker() {
  worker.terminate();
  startWorker();
}

function heard(message) {
  if (message.answer === "ready") {
    workerReady = true;
    readyAt ??= performance.now();
    setStatus("ready");
    pump();
    return;
  }
  if (!running || message.id !== running.job) {
    if (message.answer === "failed" && message.id === undefined) workerFailed(message.message);
    return;
  }
  const { item } = running;
  const current = running.generation === item.generation;
  switch (message.answer) {
    case "prepared":
      if (current) showPrepared(item, message.prepared, message.preview);
      return;
    case "progress":
      if (current) showProgress(item, message.row, message.rows);
      return;
    case "converted":
      if (current) {
        item.workbook = new Blob([message.workbook], {
          type: "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
        });
        item.crc = message.crc;
        item.result = message.result;
        item.state = "done";
        item.readyAt = performance.now();
        renderItem(item);
        announce(say("readyToDownload", { name: item.outputName }));
      }
      break;
    case "drawn":
      if (current) showDrawn(item, message.picture, message.result);
      break;
    case "refused":
      if (current) refuse(item, message.refusal);
      break;
    case "cancelled":
      break;
    default:
      if (current) {
        item.state = "error";
        item.problem = { key: "failed", detail: message.message };
        renderItem(item);
      }
      // The module may be left unusable by what failed (an abort): a new worker goes on.
      finishJob(message.memoryBytes, { afresh: true });
      return;
  }
  finishJob(message.memoryBytes);
}

function workerFailed(detail) {
  // A worker that failed while loading says so on the page; one that failed in a job is
  // started afresh and the page goes on with the next file.
  if (!workerReady) {
    setStatus("failed", detail);
    return;
  }
  if (running) {
    const { item } = running;
    item.state = "error";
    item.problem = { key: "failed", detail };
    renderItem(item);
    running = null;
  }
  restartWorker();
  showProgressBar();
}

// The worker's memory as it reported it after each job: the largest, and how often it was
// started afresh because of it.
const workerMemory = { peak: 0, restarts: 0 };

function finishJob(memoryBytes, { afresh = false } = {}) {
  running = null;
  workerMemory.peak = Math.max(workerMemory.peak, memoryBytes ?? 0);
  if (memoryBytes > kWorkerMemoryToKeep) workerMemory.restarts++;
  if (afresh || memoryBytes > kWorkerMemoryToKeep) restartWorker();
  showProgressBar();
  updateDownloadAll();
  pump();
}

// Starts the next job waiting, if the worker is free.
async function pump() {
  if (running || !workerReady) return;
  const item = items.find((candidate) => candidate.state === "waiting");
  if (!item) {
    showProgressBar();
    return;
  }
  const job = nextJobId++;
  running = { job, item, generation: item.generation };
  item.state = "working";
  item.row = 0;
  item.rows = 0;
  renderItem(item);
  showProgressBar();
  let bytes;
  try {
    bytes = new Uint8Array(await item.file.arrayBuffer());
  } catch {
    if (running?.job !== job) return;
    item.state = "error";
    item.problem = { key: "unreadableFile" };
    renderItem(item);
    finishJob(0);
    return;
  }
  if (running?.job !== job) return; // its worker was started afresh while the file was read
  if (running.generation !== item.generation) {
    finishJob(0); // cancelled or changed while the file was read: nothing to do with it
    return;
  }
  if (item.kind === "picture") {
    worker.postMessage({ job: "convert", id: job, bytes, name: item.file.name, workbookName: item.outputName,
                         options: pictureOptions.arguments }, [bytes.buffer]);
  } else {
    worker.postMessage({ job: "draw", id: job, bytes, name: item.file.name, pictureName: item.outputName,
                         options: workbookOptions.arguments }, [bytes.buffer]);
  }
}

// The person's Cancel: the job running stops, and those waiting are not started.
function cancelWork() {
  for (const item of items) {
    if (item.state === "waiting") {
      item.state = "cancelled";
      renderItem(item);
    }
  }
  if (!running) return;
  const { item, job } = running;
  item.generation++;
  item.state = "cancelled";
  renderItem(item);
  if (item.kind === "picture") {
    worker.postMessage({ job: "cancel", id: job });
  } else {
    // Drawing a workbook is one step in the module: only a new worker stops it.
    running = null;
    restartWorker();
  }
  showProgressBar();
  announce(say("cancelled"));
}

// Options changed: every item of that kind is done again, the one running dropped.
function redo(kind) {
  for (const item of items) {
    if (item.kind !== kind || item.state === "rejected") continue;
    item.generation++;
    item.state = "waiting";
    item.problem = null;
    if (kind === "picture") item.workbook = null;
    renderItem(item);
  }
  if (running && running.item.kind === kind) {
    if (kind === "picture") worker.postMessage({ job: "cancel", id: running.job });
    else {
      running = null;
      restartWorker();
    }
  }
  updateDownloadAll();
  pump();
}

// ---------------------------------------------------------------------------------------
// Options

// The options of pictures as tessarin-convert's arguments; null while a field is wrong.
const pictureOptions = {
  arguments: [],
  read() {
    const errors = [];
    const number = (id, low, high, errorKey) => {
      const field = $(id);
      const text = field.value.trim();
      const value = Number(text);
      const right = /^\d+$/.test(text) && value >= low && value <= high;
      showFieldError(field, right ? null : errorKey);
      if (!right) errors.push(errorKey);
      return value;
    };
    const args = [];
    if ($("fit").checked) {
      const width = number("fit-width", 1, 800, "invalidWidth");
      const height = number("fit-height", 1, 600, "invalidHeight");
      args.push(`--fit=${width}x${height}`);
    } else {
      showFieldError($("fit-width"), null);
      showFieldError($("fit-height"), null);
    }
    if ($("reduce-colours").checked) {
      args.push(`--colours=${number("colour-count", 2, 64000, "invalidColours")}`);
      if ($("dither").checked) args.push("--dither");
    } else {
      showFieldError($("colour-count"), null);
    }
    if ($("cells-by-pixels").checked) {
      args.push(`--cell-pixels=${number("cell-pixels", 1, 64, "invalidCellPixels")}`);
    } else {
      showFieldError($("cell-pixels"), null);
      if ($("cell-size").value !== "1") args.push(`--cell-size=${$("cell-size").value}`);
    }
    $("fit-width").disabled = $("fit-height").disabled = !$("fit").checked;
    $("colour-count").disabled = $("dither").disabled = !$("reduce-colours").checked;
    $("cell-pixels").disabled = !$("cells-by-pixels").checked;
    $("cell-size").disabled = $("cells-by-pixels").checked;
    return errors.length ? null : args;
  },
  // The size of one cell on the screen at 100 % zoom, in pixels: square cells of N pixels,
  // or the window's sizes, whose columns are N pixels wide and rows N points high.
  cellPixels() {
    if ($("cells-by-pixels").checked) {
      const side = Number($("cell-pixels").value) || 1;
      return { width: side, height: side };
    }
    const size = Number($("cell-size").value);
    return { width: size, height: Math.round((size * 4) / 3) };
  },
};

const workbookOptions = {
  arguments: [],
  read() {
    const args = [];
    if ($("transparent").checked) args.push("--transparent");
    if ($("as-shown").checked) args.push("--cell-pixels-as-shown");
    const sheet = $("sheet").value.trim();
    if (sheet) args.push(`--sheet=${sheet}`);
    return args;
  },
};

function showFieldError(field, key) {
  const error = $(`${field.id}-error`);
  field.setAttribute("aria-invalid", key ? "true" : "false");
  error.hidden = !key;
  error.dataset.text = key ?? "";
  error.textContent = key ? say(key) : "";
}

function pictureOptionsChanged() {
  const args = pictureOptions.read();
  if (!args) return; // a wrong field says so beside it; the workbooks stay as they were
  if (JSON.stringify(args) === JSON.stringify(pictureOptions.arguments)) return;
  pictureOptions.arguments = args;
  redo("picture");
}

function workbookOptionsChanged() {
  const args = workbookOptions.read();
  if (JSON.stringify(args) === JSON.stringify(workbookOptions.arguments)) return;
  workbookOptions.arguments = args;
  redo("workbook");
}

// ---------------------------------------------------------------------------------------
// Files in

async function isWorkbook(file) {
  if (/\.(xlsx|xlsm)$/i.test(file.name)) return true;
  try {
    const start = new Uint8Array(await file.slice(0, 4).arrayBuffer());
    return start[0] === 0x50 && start[1] === 0x4b && (start[2] === 3 || start[2] === 5) && start[3] === start[2] + 1;
  } catch {
    return false;
  }
}

// "beach" of "beach.jpg"; a name taken already gets -2, -3, ... as tessarin-convert's
// batches do, so that no download and no entry of the zip replaces another.
function outputName(file, extension) {
  const dot = file.name.lastIndexOf(".");
  const stem = dot > 0 ? file.name.slice(0, dot) : file.name;
  const taken = new Set(items.map((item) => item.outputName));
  let name = `${stem}${extension}`;
  for (let n = 2; taken.has(name); ++n) name = `${stem}-${n}${extension}`;
  return name;
}

async function addFiles(files) {
  const givenAt = performance.now();
  for (const file of files) {
    const kind = (await isWorkbook(file)) ? "workbook" : "picture";
    const item = {
      id: nextItemId++, kind, file, fileName: file.name, generation: 0, state: "waiting", givenAt,
      outputName: outputName(file, kind === "picture" ? ".xlsx" : ".png"),
    };
    const largest = kind === "picture" ? kLargestPictureFile : kLargestWorkbookFile;
    if (file.size > largest) {
      item.state = "rejected";
      item.problem = { key: kind === "picture" ? "pictureFileTooLarge" : "workbookFileTooLarge",
                       values: { megabytes: largest >> 20 } };
      item.file = null; // nothing of it is kept
    }
    items.push(item);
    renderItem(item);
  }
  updateDownloadAll();
  pump();
}

function removeItem(item) {
  const list = item.kind === "picture" ? $("pictures") : $("workbooks");
  const cards = [...list.children];
  const index = cards.indexOf(item.card);
  items.splice(items.indexOf(item), 1);
  item.card.remove();
  if (running?.item === item) {
    if (item.kind === "picture") worker.postMessage({ job: "cancel", id: running.job });
    else {
      running = null;
      restartWorker();
    }
  }
  item.generation++;
  // Focus goes to the card that took its place, or else to the drop zone.
  const next = list.children[index] ?? list.children[index - 1];
  (next?.querySelector("button") ?? $("drop-zone")).focus();
  updateEmptyLists();
  updateDownloadAll();
  showProgressBar();
  pump();
}

// ---------------------------------------------------------------------------------------
// What the worker gave back

function showPrepared(item, prepared, preview) {
  item.prepared = prepared;
  item.previewSize = { columns: preview.width, rows: preview.height, cell: pictureOptions.cellPixels() };
  item.rows = prepared.rows;
  renderItem(item);
  const canvas = item.canvas;
  canvas.width = preview.width;
  canvas.height = preview.height;
  canvas.getContext("2d").putImageData(new ImageData(preview.pixels, preview.width, preview.height), 0, 0);
  sizePreview(canvas, preview.width * item.previewSize.cell.width, preview.height * item.previewSize.cell.height);
}

// The canvas at the size the sheet shows, made smaller to fit, never larger.
function sizePreview(canvas, width, height) {
  const scale = Math.min(1, kPreviewMostWidth / width, kPreviewMostHeight / height);
  canvas.style.width = `${Math.max(1, Math.round(width * scale))}px`;
  canvas.style.aspectRatio = `${width} / ${height}`;
}

async function showDrawn(item, picture, result) {
  item.picture = new Blob([picture], { type: "image/png" });
  item.result = result;
  item.state = "done";
  // false while the picture is being put on the page, true once it shows, null when it is
  // not shown (too large, or the browser could not decode it): downloaded all the same.
  item.pictureShown = false;
  renderItem(item);
  announce(say("readyToDownload", { name: item.outputName }));
  const canvas = item.canvas;
  if (result.width * result.height > kMostPixelsShown) {
    item.pictureShown = null;
    return;
  }
  const generation = item.generation;
  try {
    const bitmap = await createImageBitmap(item.picture);
    if (generation !== item.generation) return bitmap.close();
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    canvas.getContext("2d").drawImage(bitmap, 0, 0);
    bitmap.close();
    sizePreview(canvas, result.width, result.height);
    item.pictureShown = true;
    canvas.hidden = false;
  } catch {
    if (generation === item.generation) item.pictureShown = null;
  }
}

// A refusal in the page's words, from what the module says about it.
function refuse(item, refusal) {
  item.state = "error";
  const values = { width: refusal.pictureWidth, height: refusal.pictureHeight };
  if (item.kind === "picture") {
    const byProblem = {
      damaged: "damagedPicture", cannotBeShown: "cannotBeShown", largerThanAnyPicture: "pictureFileTooLarge",
    };
    const byResult = {
      tooLarge: "tooLarge", overBudget: "overBudget", outOfMemory: "outOfMemory", notWritten: "notWritten",
      noPicture: byProblem[refusal.problem] ?? "notAPicture",
    };
    item.problem = { key: byResult[refusal.result] ?? "failed", values, detail: refusal.message };
  } else {
    // tessarin-convert --to-picture's exit codes: 1 a wrong request (here: a sheet it does
    // not have), 2 too large, 3 not readable, 4 out of memory, 5 unsafe.
    const byExitCode = { 1: "wrongSheet", 2: "workbookTooLarge", 3: "workbookDamaged", 4: "workbookMemory",
                         5: "workbookUnsafe" };
    item.problem = { key: byExitCode[refusal.exitCode] ?? "failed", values, detail: refusal.message };
  }
  renderItem(item);
}

// ---------------------------------------------------------------------------------------
// Downloads

function download(blob, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
}

function downloadAll() {
  const ready = items.filter((item) => item.kind === "picture" && item.state === "done");
  if (!ready.length) return;
  const entries = ready.map((item) => ({ name: item.outputName, blob: item.workbook, crc: item.crc }));
  download(zipBlob(entries), say("downloadAllName"));
}

// "Download all" once every picture is through: some converted, none still to do.
function updateDownloadAll() {
  const pictures = items.filter((item) => item.kind === "picture");
  const done = pictures.some((item) => item.state === "done");
  const pending = pictures.some((item) => item.state === "waiting" || item.state === "working");
  $("download-all").disabled = !done || pending;
}

// ---------------------------------------------------------------------------------------
// Drawing the page

function setStatus(state, detail) {
  const status = $("status");
  status.dataset.state = state;
  status.dataset.detail = detail ?? "";
  status.textContent = say(state === "ready" ? "ready" : state === "failed" ? "notReady" : "loading", { detail });
}

function announce(text) {
  $("status").textContent = text;
}

function showProgress(item, row, rows) {
  item.row = row;
  item.rows = rows;
  showProgressBar();
}

function showProgressBar() {
  const box = $("progress");
  if (!running) {
    box.hidden = true;
    return;
  }
  const { item } = running;
  const bar = $("progress-bar");
  box.hidden = false;
  if (item.kind === "picture" && item.rows) {
    bar.max = item.rows;
    bar.value = item.row;
    $("progress-label").textContent = say("working", { name: item.fileName, row: item.row, rows: item.rows });
  } else {
    bar.removeAttribute("value");
    $("progress-label").textContent = say(item.kind === "picture" ? "preparing" : "drawing", { name: item.fileName });
  }
}

function element(tag, properties = {}, ...children) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children.filter((child) => child !== null && child !== undefined));
  return made;
}

function button(text, onClick, className) {
  const made = element("button", { type: "button", textContent: text, className: className ?? "" });
  made.addEventListener("click", onClick);
  return made;
}

// Builds or rebuilds an item's card from its state, in the page's language.
function renderItem(item) {
  const list = item.kind === "picture" ? $("pictures") : $("workbooks");
  if (!item.card) {
    item.card = element("li", { className: "card" });
    item.card.dataset.item = String(item.id);
    item.canvas = element("canvas", { className: "preview", hidden: true });
    item.canvas.setAttribute("role", "img");
    list.append(item.card);
    updateEmptyLists();
  }
  const { card, canvas } = item;
  const { fileName } = item;
  card.dataset.state = item.state;
  const heading = element("h3", { textContent: fileName });
  const lines = [];
  const actions = element("div", { className: "actions" });

  if (item.kind === "picture") {
    const shown = item.prepared && item.state !== "error" && item.state !== "rejected";
    canvas.hidden = !shown;
    if (shown) {
      const { columns, rows } = item.previewSize;
      canvas.setAttribute("aria-label", say("previewLabel", { name: fileName, columns, rows }));
      lines.push(element("p", { className: "done", textContent: whatWasDone(item.prepared) }));
      const cell = item.previewSize.cell;
      lines.push(element("p", { textContent: say("cellsLine", { columns, rows, cellWidth: cell.width,
                                                               cellHeight: cell.height }) }));
    }
    if (item.state === "done") {
      actions.append(button(say("download", { name: item.outputName }), () => download(item.workbook, item.outputName),
                            "primary"));
    }
  } else {
    const shown = item.state === "done";
    canvas.hidden = !(shown && item.pictureShown);
    if (shown) {
      canvas.setAttribute("aria-label", say("drawnLabel", { name: fileName, width: item.result.width,
                                                           height: item.result.height }));
      lines.push(element("p", { textContent: say("drawnLine", item.result) }));
      if (item.result.sheet) {
        lines.push(element("p", { textContent: say("drawnSheet", { sheet: item.result.sheet,
                                                                  sheets: (item.result.sheets ?? []).join(", ") }) }));
      }
      actions.append(button(say("download", { name: item.outputName }), () => download(item.picture, item.outputName),
                            "primary"));
    }
  }
  if (item.state === "waiting") lines.push(element("p", { className: "state", textContent: say("waiting") }));
  if (item.state === "working") {
    lines.push(element("p", { className: "state", textContent: say(item.kind === "picture" ? "preparing" : "drawing",
                                                                   { name: fileName }) }));
  }
  if (item.state === "cancelled") {
    lines.push(element("p", { className: "state", textContent: say("cancelled") }));
    actions.append(button(say("convertAgain", { name: fileName }), () => {
      item.generation++;
      item.state = "waiting";
      renderItem(item);
      pump();
    }));
  }
  if (item.problem) lines.push(problemMessage(item, fileName));
  actions.append(button(say("remove", { name: fileName }), () => removeItem(item), "quiet"));

  // Keeps the focus where it was when the card is drawn again.
  const focused = card.contains(document.activeElement) ? document.activeElement.textContent : null;
  card.replaceChildren(heading, canvas, ...lines, actions);
  updateDownloadAll();
  if (focused !== null) {
    const same = [...card.querySelectorAll("button")].find((candidate) => candidate.textContent === focused);
    (same ?? card.querySelector("button"))?.focus();
  }
}

function problemMessage(item, name) {
  const { key, values, detail } = item.problem;
  const message = element("div", { className: "problem" });
  message.setAttribute("role", "alert");
  message.append(element("p", { textContent: say(key, { name, ...values }) }));
  if (detail) {
    message.append(element("details", {}, element("summary", { textContent: say("details") }),
                           element("p", { className: "detail", textContent: detail, lang: "en" })));
  }
  return message;
}

// What was done to the picture, as tessarin-convert --verbose says it.
function whatWasDone(prepared) {
  let line = say("pictureDone", { width: prepared.pictureWidth, height: prepared.pictureHeight });
  line += prepared.fitted ? say("fittedTo", { width: prepared.width, height: prepared.height }) : say("ownSize");
  if (prepared.coloursChosen) {
    line += say("colourError", { colours: prepared.colours, mean: prepared.colourError.mean.toFixed(2),
                                  largest: prepared.colourError.largest.toFixed(2) });
  } else {
    line += say("ownColours");
  }
  return line;
}

function updateEmptyLists() {
  $("pictures-empty").hidden = $("pictures").children.length > 0;
  $("workbooks-empty").hidden = $("workbooks").children.length > 0;
}

function showLanguage() {
  applyTexts(document);
  for (const switcher of document.querySelectorAll("[data-language]")) {
    switcher.setAttribute("aria-pressed", String(switcher.dataset.language === currentLanguage()));
  }
  for (const field of document.querySelectorAll(".field-error:not([hidden])")) {
    field.textContent = say(field.dataset.text);
  }
  const status = $("status");
  setStatus(status.dataset.state, status.dataset.detail || undefined);
  for (const item of items) renderItem(item);
  showProgressBar();
}

// ---------------------------------------------------------------------------------------
// Wiring

function wire() {
  const input = $("file-input");
  $("drop-zone").addEventListener("click", () => input.click());
  input.addEventListener("change", () => {
    addFiles([...input.files]);
    input.value = "";
  });

  // Files may be dropped anywhere on the page; the drop zone shows that it takes them.
  let dragDepth = 0;
  const carriesFiles = (event) => [...(event.dataTransfer?.types ?? [])].includes("Files");
  document.addEventListener("dragenter", (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    if (dragDepth++ === 0) document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", (event) => {
    if (!carriesFiles(event)) return;
    if (--dragDepth <= 0) {
      dragDepth = 0;
      document.body.classList.remove("dragging");
    }
  });
  document.addEventListener("dragover", (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = "copy";
  });
  document.addEventListener("drop", (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    dragDepth = 0;
    document.body.classList.remove("dragging");
    addFiles([...event.dataTransfer.files]);
  });

  $("picture-options").addEventListener("input", pictureOptionsChanged);
  $("picture-options").addEventListener("change", pictureOptionsChanged);
  $("picture-options").addEventListener("submit", (event) => event.preventDefault());
  // The sheet's name counts once it is typed out (Enter, or on leaving the field).
  $("workbook-options").addEventListener("input", (event) => {
    if (event.target.id !== "sheet") workbookOptionsChanged();
  });
  $("workbook-options").addEventListener("change", workbookOptionsChanged);
  $("workbook-options").addEventListener("submit", (event) => event.preventDefault());
  $("cancel").addEventListener("click", cancelWork);
  $("download-all").addEventListener("click", downloadAll);
  for (const switcher of document.querySelectorAll("[data-language]")) {
    switcher.addEventListener("click", () => {
      setLanguage(switcher.dataset.language);
      showLanguage();
    });
  }
}

// The worker first: its module loads while the page draws itself.
startWorker();
chooseLanguage(navigator.languages ?? [navigator.language]);
pictureOptions.arguments = pictureOptions.read();
workbookOptions.arguments = workbookOptions.read();
wire();
showLanguage();
// For tests and the bench: the page's own state, read only.
window.tessarinPage = {
  items, texts, workerMemory, get workerReady() { return workerReady; }, get readyAt() { return readyAt; },
};
