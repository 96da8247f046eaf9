// The package's ES module API in Node (node --test): a picture's bytes to a workbook's, its
// progress, cancellation, preview and refusals, and a workbook's bytes drawn back.
// TESSARIN_PACKAGE names the package folder (build-web/package by default).
import assert from "node:assert/strict";
import { resolve, join } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";
import { inflateRawSync } from "node:zlib";

const packageDir = resolve(process.env.TESSARIN_PACKAGE ?? "build-web/package");
const { loadTessarin, optionArguments } = await import(pathToFileURL(join(packageDir, "tessarin.mjs")).href);
const tessarin = await loadTessarin();

// A 24-bit bitmap of width × height whose pixel (x, y) is colourAt(x, y) = [r, g, b].
function bmp(width, height, colourAt) {
  const rowSize = Math.ceil((width * 3) / 4) * 4;
  const bytes = new Uint8Array(54 + rowSize * height);
  const view = new DataView(bytes.buffer);
  bytes.set([0x42, 0x4d]);
  view.setUint32(2, bytes.length, true);
  view.setUint32(10, 54, true);
  view.setUint32(14, 40, true);
  view.setInt32(18, width, true);
  view.setInt32(22, height, true);
  view.setUint16(26, 1, true);
  view.setUint16(28, 24, true);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const [r, g, b] = colourAt(x, y);
      bytes.set([b, g, r], 54 + (height - 1 - y) * rowSize + x * 3);
    }
  }
  return bytes;
}

const gradient = (x, y) => [(x * 7) & 0xff, (y * 11) & 0xff, ((x + y) * 3) & 0xff];

// The uncompressed parts of a zip package, by name.
function zipParts(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const parts = {};
  for (let at = 0; view.getUint32(at, true) === 0x04034b50; ) {
    const method = view.getUint16(at + 8, true);
    const size = view.getUint32(at + 18, true);
    const nameLength = view.getUint16(at + 26, true);
    const extraLength = view.getUint16(at + 28, true);
    const name = new TextDecoder().decode(bytes.subarray(at + 30, at + 30 + nameLength));
    const data = bytes.subarray(at + 30 + nameLength + extraLength, at + 30 + nameLength + extraLength + size);
    parts[name] = new TextDecoder().decode(method === 8 ? inflateRawSync(data) : data);
    at += 30 + nameLength + extraLength + size;
  }
  return parts;
}

test("a picture's bytes become a workbook's, every row reported in order", async () => {
  const rows = [];
  const done = await tessarin.convertPicture(bmp(30, 20, gradient), { cellPixels: 4 }, {
    onProgress: (row, all) => rows.push([row, all]),
  });
  assert.equal(done.ok, true, done.message);
  assert.deepEqual(rows, Array.from({ length: 20 }, (_, i) => [i + 1, 20]));
  assert.equal(done.width, 30);
  assert.equal(done.height, 20);
  assert.equal(done.line, "workbook.xlsx: 30 x 20 cells");
  const sheet = zipParts(done.workbook)["xl/worksheets/sheet1.xml"];
  assert.match(sheet, /<c r="AD20" s="\d+"\/><\/row><\/sheetData>/);
  // Square cells of 4 pixels: rows of 3 points, columns of 0.5703125 characters.
  assert.match(sheet, /<row r="1" ht="3" customHeight="1">/);
  assert.match(sheet, /<col min="1" max="16384" width="0.5703125" customWidth="1"\/>/);
});

test("options take tessarin-convert's own forms and meaning", async () => {
  assert.deepEqual(optionArguments({ fit: "40x30", colours: 8, dither: true, cellSize: 2 }),
                   ["--fit=40x30", "--colours=8", "--dither", "--cell-size=2"]);
  const done = await tessarin.convertPicture(bmp(200, 100, gradient), ["--fit=40x30", "--colours", "8", "--dither"]);
  assert.equal(done.ok, true, done.message);
  assert.deepEqual([done.width, done.height, done.fitted, done.colours], [40, 20, true, 8]);
  assert.ok(done.colourError.mean > 0 && done.colourError.largest >= done.colourError.mean);
  assert.match(done.whatWasDone, /^ {2}picture 200 x 100, fitted to 40 x 20; 8 colours; colour error /);
});

test("refusals carry the command's exit code and message", async () => {
  const cases = [
    [new TextEncoder().encode("no picture"), {}, 3, "beach.jpg: holds no picture that Tessarin can read"],
    [bmp(900, 10, gradient), {}, 2, "beach.jpg is 900 x 10 pixels; Tessarin takes pictures of at most 800 x 600 pixels."],
    [bmp(9, 9, gradient), { colours: 1 }, 1, '--colours takes a whole number from 2 to 64000, not "1"'],
    [bmp(9, 9, gradient), { dither: true }, 1, "--dither works with --colours N: give the number of colours too"],
    [bmp(9, 9, gradient), ["--output-dir", "x"], 1, "one picture is converted here: give only the options of a conversion"],
  ];
  for (const [picture, options, exitCode, message] of cases) {
    const refused = await tessarin.convertPicture(picture, options, { names: { picture: "beach.jpg" } });
    assert.equal(refused.ok, false);
    assert.equal(refused.exitCode, exitCode, message);
    assert.ok(refused.message.startsWith(message), `${refused.message} should start with ${message}`);
  }
});

test("a conversion cancelled half-way ends with an AbortError, and the next one works", async () => {
  const controller = new AbortController();
  let heard = 0;
  await assert.rejects(
    tessarin.convertPicture(bmp(800, 600, gradient), {}, {
      signal: controller.signal,
      onProgress: (row) => {
        heard = row;
        if (row === 100) controller.abort();
      },
    }),
    { name: "AbortError" },
  );
  assert.ok(heard >= 100 && heard < 600, `stopped after row ${heard}`);
  const next = await tessarin.convertPicture(bmp(12, 5, gradient));
  assert.equal(next.ok, true);
});

test("the preview shows the picture as its cells will, the canvas's edge unfilled", () => {
  const conversion = tessarin.startConversion();
  try {
    const prepared = conversion.prepare(bmp(800, 600, gradient));
    assert.equal(prepared.ok, true);
    const { width, height, pixels } = conversion.preview();
    assert.deepEqual([width, height, pixels.length], [800, 600, 800 * 600 * 4]);
    const at = (x, y) => Array.from(pixels.subarray((y * 800 + x) * 4, (y * 800 + x) * 4 + 4));
    assert.deepEqual(at(5, 7), [...gradient(5, 7), 255]);
    assert.deepEqual(at(798, 7), [0, 0, 0, 0]);
    assert.deepEqual(at(5, 599), [0, 0, 0, 0]);
  } finally {
    conversion.cancel();
  }
});

test("a workbook's bytes are drawn back as its picture, or refused as the command refuses", async () => {
  const { workbook } = await tessarin.convertPicture(bmp(17, 9, gradient));
  const png = tessarin.drawWorkbook(workbook);
  assert.equal(png.ok, true, png.message);
  assert.deepEqual([png.width, png.height, png.columns, png.rows], [17, 9, 17, 9]);
  assert.deepEqual(Array.from(png.picture.subarray(1, 4)), [0x50, 0x4e, 0x47]);  // "PNG"
  assert.equal(png.line, "picture.png: 17 x 9 pixels from 17 x 9 cells");

  const bmpBack = tessarin.drawWorkbook(workbook, {}, { names: { picture: "back.bmp" } });
  assert.equal(new TextDecoder().decode(bmpBack.picture.subarray(0, 2)), "BM");

  const transparentBmp = tessarin.drawWorkbook(workbook, { transparent: true }, { names: { picture: "back.bmp" } });
  assert.deepEqual([transparentBmp.ok, transparentBmp.exitCode], [false, 1]);
  assert.match(transparentBmp.message, /^back\.bmp: a BMP picture cannot be transparent/);

  const damaged = tessarin.drawWorkbook(new TextEncoder().encode("PK not a zip"), {}, { names: { workbook: "w.xlsx" } });
  assert.deepEqual([damaged.ok, damaged.exitCode], [false, 3]);
  assert.match(damaged.message, /^w\.xlsx: /);
});
