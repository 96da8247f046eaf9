// The page's worker: Tessarin's WebAssembly module, away from the page's own thread so that
// the page answers while a picture is decoded, reduced and filled into cells. It does one
// job at a time, as the page sends them:
//   { job: "convert", id, bytes, name, workbookName, options }  a picture to a workbook
//   { job: "draw", id, bytes, name, pictureName, options }       a workbook to a picture
//   { job: "cancel", id }                                        stops a conversion
// and answers with messages of the same id: "prepared" (the preview and what was done),
// "progress", "converted", "drawn", "refused", "cancelled" or "failed".

import { loadTessarin } from "./tessarin.mjs";
import { crc32 } from "./zip.js";

// Progress goes to the page at most this often.
const kProgressMilliseconds = 50;

const loading = loadTessarin();
let tessarin = null;
const conversions = new Map(); // id -> AbortController

// Once the module has its files this worker needs no network. A page's Content-Security-
// Policy given as a meta tag does not reach a worker (it takes its policy from its own
// response headers, which a static host does not send), so the worker gives up its ways of
// reaching out itself.
function giveUpTheNetwork() {
  for (const name of ["fetch", "XMLHttpRequest", "WebSocket", "EventSource", "WebTransport", "importScripts"]) {
    try {
      delete self[name];
      if (name in self) self[name] = undefined;
    } catch {
      // a property the browser does not let go of stays; the page's tests record every request
    }
  }
}

function memoryBytes() {
  return tessarin.memoryBytes();
}

async function convert({ id, bytes, name, workbookName, options }) {
  const controller = new AbortController();
  conversions.set(id, controller);
  let lastProgress = 0;
  try {
    const done = await tessarin.convertPicture(bytes, options, {
      names: { picture: name, workbook: workbookName },
      signal: controller.signal,
      onPrepared(prepared, conversion) {
        const preview = conversion.preview();
        postMessage({ id, answer: "prepared", prepared: described(prepared), preview },
                    [preview.pixels.buffer]);
      },
      onProgress(row, rows) {
        const now = performance.now();
        if (now - lastProgress < kProgressMilliseconds && row < rows) return;
        lastProgress = now;
        postMessage({ id, answer: "progress", row, rows });
      },
    });
    if (!done.ok) {
      postMessage({ id, answer: "refused", refusal: described(done), memoryBytes: memoryBytes() });
      return;
    }
    const workbook = done.workbook;
    postMessage({ id, answer: "converted", result: described(done), workbook, crc: crc32(workbook),
                  memoryBytes: memoryBytes() }, [workbook.buffer]);
  } catch (error) {
    if (error?.name === "AbortError") postMessage({ id, answer: "cancelled", memoryBytes: memoryBytes() });
    else postMessage({ id, answer: "failed", message: String(error?.message ?? error), memoryBytes: memoryBytes() });
  } finally {
    conversions.delete(id);
  }
}

function draw({ id, bytes, name, pictureName, options }) {
  try {
    const drawn = tessarin.drawWorkbook(bytes, options, { names: { workbook: name, picture: pictureName } });
    if (!drawn.ok) {
      postMessage({ id, answer: "refused", refusal: described(drawn), memoryBytes: memoryBytes() });
      return;
    }
    const picture = drawn.picture;
    postMessage({ id, answer: "drawn", result: described(drawn), picture, memoryBytes: memoryBytes() },
                [picture.buffer]);
  } catch (error) {
    postMessage({ id, answer: "failed", message: String(error?.message ?? error), memoryBytes: memoryBytes() });
  }
}

// What the module said, without its bytes (those travel apart, transferred).
function described(answer) {
  const { workbook, picture, ...rest } = answer;
  return rest;
}

// Jobs run one after another, once the module is ready; a cancel is heard between the steps
// of a conversion. The handler is there from the start, so no job sent early is lost.
let queue = loading.then((loaded) => {
  tessarin = loaded;
  giveUpTheNetwork();
  postMessage({ answer: "ready", memoryBytes: memoryBytes() });
}, (error) => {
  postMessage({ answer: "failed", message: String(error?.message ?? error) });
  throw error;
});
self.onmessage = ({ data }) => {
  if (data.job === "cancel") {
    conversions.get(data.id)?.abort();
    return;
  }
  const run = data.job === "convert" ? convert : draw;
  queue = queue.then(() => run(data));
};
