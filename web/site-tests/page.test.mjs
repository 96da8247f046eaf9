// The page in Debian's headless Chromium, served from build-web/site on the loopback, its
// workbooks and pictures held to the native tessarin-convert's. Run by scripts/test inside a
// network namespace that reaches only the loopback:
//
//   web/site-tests/in-loopback-namespace node --test web/site-tests/page.test.mjs
//
// TESSARIN_CONVERT names the native command (build/tessarin-convert by default).

import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtemp, readFile, rm, truncate, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createRequire } from "node:module";
import { giveFiles, launchBrowser, openPage, serve, settled } from "./harness.mjs";
import english from "../site/texts/en.js";
import chinese from "../site/texts/zh.js";

const here = new URL(".", import.meta.url).pathname;
const root = resolve(here, "../..");
const native = process.env.TESSARIN_CONVERT ?? join(root, "build/tessarin-convert");
const python = "/usr/bin/python3";
const axeSource = await readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

let server, browser, work, pictures;
const requests = []; // every request of every page, the worker's too

before(async () => {
  work = await mkdtemp(join(tmpdir(), "tessarin-page-test-"));
  pictures = join(work, "pictures");
  execFileSync(python, [join(here, "make_pictures.py"), pictures]);
  server = await serve();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (work) await rm(work, { recursive: true, force: true });
});

// ------------------------------------------------------------------------------------------
// Helpers

async function newPage(options = {}) {
  const downloads = await mkdtemp(join(work, "downloads-"));
  const page = await openPage(browser, server.origin, { requests, downloads, ...options });
  page.downloadFolder = downloads;
  return page;
}

// The native command's workbook for `picture` with `args`, or its exit code when it refuses.
function nativeWorkbook(picture, args, name) {
  const output = join(work, `native-${name}`);
  const run = spawnSync(native, [...args, "--verbose", picture, output], { encoding: "utf8" });
  return { status: run.status, output, verbose: run.stdout.split("\n")[1]?.trim() ?? "" };
}

function nativePicture(workbook, args, name) {
  const output = join(work, `native-${name}`);
  const run = spawnSync(native, ["--to-picture", ...args, workbook, output], { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  return output;
}

function assertSame(kind, made, expected, what) {
  const run = spawnSync(python, [join(here, "same_parts.py"), kind, made, expected], { encoding: "utf8" });
  assert.equal(run.status, 0, `${what}: ${run.stdout}${run.stderr}`);
}

// Clicks the button named `text` and returns the path of the file it downloads.
async function downloadWith(page, text) {
  const clicked = await page.evaluate((wanted) => {
    const found = [...document.querySelectorAll("button")].find((candidate) => candidate.textContent === wanted);
    found?.click();
    return !!found;
  }, text);
  assert.ok(clicked, `no button "${text}"`);
  return join(page.downloadFolder, await page.downloads.next());
}

// Sets the picture options through the page's own controls, as a person does.
async function setPictureOptions(page, { fit, colours, dither, cellSize, cellPixels }) {
  await page.evaluate((wanted) => {
    const field = (id) => document.getElementById(id);
    const set = (id, property, value) => {
      if (field(id)[property] === value) return;
      field(id)[property] = value;
      field(id).dispatchEvent(new Event(property === "checked" ? "change" : "input", { bubbles: true }));
    };
    set("fit", "checked", !!wanted.fit);
    if (wanted.fit) {
      const [width, height] = wanted.fit === true ? ["798", "598"] : wanted.fit.split("x");
      set("fit-width", "value", width);
      set("fit-height", "value", height);
    }
    set("reduce-colours", "checked", !!wanted.colours);
    if (wanted.colours) {
      set("colour-count", "value", String(wanted.colours));
      set("dither", "checked", !!wanted.dither);
    }
    if (wanted.cellPixels) {
      set("cell-pixels", "value", String(wanted.cellPixels));
      set("cells-by-pixels", "checked", true);
    } else {
      set("cells-by-size", "checked", true);
      set("cell-size", "value", String(wanted.cellSize ?? 1));
    }
  }, { fit, colours, dither, cellSize, cellPixels });
}

function card(page, fileName) {
  return page.evaluate((name) => {
    const item = window.tessarinPage.items.find((candidate) => candidate.fileName === name);
    if (!item) return null;
    const canvas = item.card.querySelector("canvas");
    return {
      state: item.state, problem: item.problem?.key ?? null, text: item.card.innerText,
      preview: canvas && !canvas.hidden ? { width: canvas.width, height: canvas.height,
                                            label: canvas.getAttribute("aria-label") } : null,
      alert: item.card.querySelector("[role=alert] p")?.textContent ?? null,
    };
  }, fileName);
}

// The line of tessarin-convert --verbose as the English page writes it.
function asThePageSaysIt(verbose) {
  return verbose.replace(/ x /g, " × ").replace(/^picture/, "Picture");
}

// ------------------------------------------------------------------------------------------

describe("pictures to workbooks", () => {
  // Each case as tessarin-convert's arguments and as the page's controls set them.
  const cases = [
    { name: "no options", args: [], controls: {} },
    { name: "fit into the default box", args: ["--fit"], controls: { fit: true } },
    { name: "fit into 200 x 150", args: ["--fit=200x150"], controls: { fit: "200x150" } },
    { name: "16 colours", args: ["--colours", "16"], controls: { colours: 16 } },
    { name: "16 colours dithered", args: ["--colours", "16", "--dither"], controls: { colours: 16, dither: true } },
    ...[2, 3, 4, 5].map((size) => ({ name: `cell size ${size}`, args: ["--cell-size", String(size)],
                                     controls: { cellSize: size } })),
    { name: "square cells of 8 pixels", args: ["--cell-pixels", "8"], controls: { cellPixels: 8 } },
    { name: "all at once", args: ["--fit=240x180", "--colours", "32", "--dither", "--cell-pixels", "4"],
      controls: { fit: "240x180", colours: 32, dither: true, cellPixels: 4 } },
  ];

  test("every option gives the native workbook, its preview and its colour error", async () => {
    const page = await newPage();
    const photo = join(pictures, "photo.jpg");
    const wide = join(pictures, "wide.png");
    await giveFiles(page, [photo, wide]);
    for (const { name, args, controls } of cases) {
      await setPictureOptions(page, controls);
      await settled(page);
      for (const [file, path] of [["photo.jpg", photo], ["wide.png", wide]]) {
        const what = `${file}, ${name}`;
        const expected = nativeWorkbook(path, args, `${file}.xlsx`);
        const shown = await card(page, file);
        if (expected.status === 2) {
          // wide.png is larger than 800 x 600: refused without fitting, as natively
          assert.equal(shown.problem, "tooLarge", what);
          assert.match(shown.alert, /1600 × 1000 pixels/, what);
          continue;
        }
        assert.equal(expected.status, 0, what);
        assert.equal(shown.state, "done", what);
        const stem = file.replace(/\.\w+$/, "");
        const made = await downloadWith(page, `Download ${stem}.xlsx`);
        assert.equal(made, join(page.downloadFolder, `${stem}.xlsx`), what);
        assertSame("workbooks", made, expected.output, what);
        await rm(made);
        // The preview has one pixel per cell; the line says what --verbose says.
        const sized = expected.verbose.match(/fitted to (\d+) x (\d+)/) ?? expected.verbose.match(/picture (\d+) x (\d+)/);
        const [width, height] = sized.slice(1, 3).map(Number);
        assert.deepEqual([shown.preview.width, shown.preview.height], [width, height], what);
        assert.ok(shown.text.includes(asThePageSaysIt(expected.verbose)), `${what}: "${expected.verbose}" in ${shown.text}`);
      }
    }
    assert.deepEqual(page.problems, []);
    await page.closeAll();
  });

  test("several pictures at once, of every format, one zip of all their workbooks", async () => {
    const page = await newPage();
    const data = join(root, "tests/data");
    const files = [
      "bmp/bits24.bmp", "bmp/rle8.bmp", "jpeg/cmyk.jpg", "jpeg/orientation-6.jpg", "icon/alpha-32bits.ico",
      "cursor/mono.cur", "gif/interlaced.gif", "pcx/pillow-256.pcx", "png/rgba-interlaced.png",
    ].map((file) => join(data, file));
    files.push(join(pictures, "one/beach.jpg"), join(pictures, "two/beach.png"));
    await giveFiles(page, files);
    await settled(page);
    const zip = await downloadWith(page, "Download all workbooks (zip)");
    assert.equal(zip, join(page.downloadFolder, "tessarin-workbooks.zip"));
    const unpacked = join(work, "unpacked");
    execFileSync(python, ["-m", "zipfile", "-e", zip, unpacked]);
    // Names as tessarin-convert --output-dir gives them: the later beach gets -2.
    const names = files.map((file) => file.split("/").pop().replace(/\.\w+$/, ".xlsx"));
    names[names.length - 1] = "beach-2.xlsx";
    const listed = execFileSync(python, ["-c", "import sys, zipfile; print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))",
                                         zip], { encoding: "utf8" }).trim().split("\n");
    assert.deepEqual(listed, names);
    files.forEach((file, index) => {
      const expected = nativeWorkbook(file, [], names[index]);
      assert.equal(expected.status, 0, file);
      assertSame("workbooks", join(unpacked, names[index]), expected.output, file);
    });
    assert.deepEqual(page.problems, []);
    await page.closeAll();
  });

  test("a picture of 30 megapixels is fitted, and the worker's memory is given back after it", async () => {
    const page = await newPage();
    await setPictureOptions(page, { fit: true });
    const poster = join(pictures, "poster.png");
    await giveFiles(page, [poster]);
    await settled(page);
    assert.equal((await card(page, "poster.png")).state, "done");
    assertSame("workbooks", await downloadWith(page, "Download poster.xlsx"),
               nativeWorkbook(poster, ["--fit"], "poster.xlsx").output, "fitted poster");
    // Decoding it took more than the worker keeps; a new worker holds the module now.
    const memory = await page.evaluate(() => window.tessarinPage.workerMemory);
    console.log(`# the worker grew to ${(memory.peak / 2 ** 20).toFixed(0)} MB for it`);
    assert.ok(memory.peak > 128 * 1024 * 1024, `${memory.peak}`);
    assert.equal(memory.restarts, 1);
    await giveFiles(page, [join(pictures, "photo.jpg")]);
    await settled(page);
    assert.equal((await card(page, "photo.jpg")).state, "done");
    await page.closeAll();
  });

  test("files dropped on the page are taken as chosen ones are", async () => {
    const page = await newPage();
    const dropped = [join(pictures, "photo.jpg"), join(root, "tests/data/workbooks/openpyxl-colours.xlsx")];
    const files = await Promise.all(dropped.map(async (path) => ({
      name: path.split("/").pop(), bytes: (await readFile(path)).toString("base64"),
    })));
    const highlighted = await page.evaluate((files) => {
      const transfer = new DataTransfer();
      for (const { name, bytes } of files) {
        transfer.items.add(new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], name));
      }
      const zone = document.getElementById("drop-zone");
      zone.dispatchEvent(new DragEvent("dragenter", { dataTransfer: transfer, bubbles: true, cancelable: true }));
      zone.dispatchEvent(new DragEvent("dragover", { dataTransfer: transfer, bubbles: true, cancelable: true }));
      const shown = document.body.classList.contains("dragging");
      zone.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
      return shown && !document.body.classList.contains("dragging");
    }, files);
    assert.ok(highlighted, "the drop zone shows that it takes the files while they are dragged");
    await page.waitForFunction(() => window.tessarinPage.items.length === 2);
    await settled(page);
    assert.equal((await card(page, "photo.jpg")).state, "done");
    assert.equal((await card(page, "openpyxl-colours.xlsx")).state, "done");
    assertSame("workbooks", await downloadWith(page, "Download photo.xlsx"),
               nativeWorkbook(dropped[0], [], "dropped.xlsx").output, "dropped");
    await page.closeAll();
  });

  test("long work shows its progress, can be cancelled, and the page answers meanwhile", async () => {
    const page = await newPage();
    await setPictureOptions(page, { fit: true, colours: 4096, dither: true, cellPixels: 2 });
    const copies = [];
    for (let n = 1; n <= 8; ++n) {
      copies.push(join(work, `large-${n}.jpg`));
      await writeFile(copies.at(-1), await readFile(join(pictures, "large.jpg")));
    }
    await giveFiles(page, copies);
    // The progress bar moves through the rows, and the page answers meanwhile: its language
    // switches while the worker fills the cells. Each look is one turn of the page.
    const seen = await (await page.waitForFunction(() => {
      const bar = document.getElementById("progress-bar");
      return Number(bar.value) > 0 && { max: bar.max, label: document.getElementById("progress-label").textContent };
    }, { polling: 10 })).jsonValue();
    assert.equal(seen.max, 598);
    assert.match(seen.label, /^Converting large-\d\.jpg: row \d+ of 598$/);
    const switched = await page.evaluate(() => {
      document.querySelector('[data-language="zh"]').click();
      return document.getElementById("progress-label").textContent;
    });
    assert.match(switched, /^(正在转换 large-\d\.jpg：第 \d+ 行，共 598 行|正在准备 large-\d\.jpg……)$/);
    await page.click('[data-language="en"]');
    assert.ok(await page.evaluate(() => {
      const working = !document.getElementById("progress").hidden;
      if (working) document.getElementById("cancel").click();
      return working;
    }), "still at work when Cancel was pressed");
    await settled(page);
    const states = await page.evaluate(() => window.tessarinPage.items.map((item) => item.state));
    assert.ok(states.includes("cancelled"), states.join());
    assert.deepEqual(states.filter((state) => state !== "done" && state !== "cancelled"), []);
    const cancelled = await page.evaluate(() => window.tessarinPage.items.find((item) => item.state === "cancelled").fileName);
    assert.match((await card(page, cancelled)).text, /Cancelled: not converted\./);
    assert.equal(await page.$eval("#download-all", (button) => button.disabled), !states.includes("done"));
    // Converted again on request, to the end.
    await page.evaluate((name) => [...document.querySelectorAll("button")]
      .find((button) => button.textContent === `Convert ${name} again`).click(), cancelled);
    await settled(page);
    assert.equal((await card(page, cancelled)).state, "done");
    assert.deepEqual(page.problems, []);
    await page.closeAll();
  });
});

describe("workbooks to pictures", () => {
  test("a workbook comes back as the native picture, with each option", async () => {
    const page = await newPage();
    const ours = nativeWorkbook(join(pictures, "photo.jpg"), ["--cell-size", "3", "--fit=120x90"], "ours.xlsx").output;
    const theirs = join(root, "tests/data/workbooks/xlsxwriter-colours.xlsx");
    await giveFiles(page, [ours, theirs]);
    for (const [name, args] of [["no options", []], ["transparent", ["--transparent"]],
                                ["as shown", ["--cell-pixels-as-shown"]]]) {
      await page.evaluate((wanted) => {
        for (const [id, flag] of [["transparent", "--transparent"], ["as-shown", "--cell-pixels-as-shown"]]) {
          const box = document.getElementById(id);
          if (box.checked !== wanted.includes(flag)) box.click();
        }
      }, args);
      await settled(page);
      for (const workbook of [ours, theirs]) {
        const stem = workbook.split("/").pop().replace(/\.xlsx$/, "");
        const what = `${stem}, ${name}`;
        const shown = await card(page, `${stem}.xlsx`);
        assert.equal(shown.state, "done", what);
        const made = await downloadWith(page, `Download ${stem}.png`);
        const expected = nativePicture(workbook, args, `${stem}.png`);
        assertSame("pictures", made, expected, what);
        await rm(made);
        const size = execFileSync(python, ["-c", "import sys; from PIL import Image; print(*Image.open(sys.argv[1]).size)",
                                           expected], { encoding: "utf8" }).trim().split(" ").map(Number);
        assert.deepEqual([shown.preview.width, shown.preview.height], size, what);
      }
    }
    assert.deepEqual(page.problems, []);
    await page.closeAll();
  });

  test("drawing a large workbook can be cancelled, and the page goes on", async () => {
    const page = await newPage();
    const large = nativeWorkbook(join(pictures, "large.jpg"), ["--fit"], "large.xlsx").output;
    const copies = [];
    for (let n = 1; n <= 3; ++n) {
      copies.push(join(work, `drawing-${n}.xlsx`));
      await writeFile(copies.at(-1), await readFile(large));
    }
    await giveFiles(page, copies);
    await page.waitForFunction(() => /^Drawing drawing-\d\.xlsx…$/.test(document.getElementById("progress-label").textContent) &&
                                     !document.getElementById("progress").hidden, { polling: 10 });
    // Cancel while a drawing is under way, as seen in the same turn of the page.
    assert.ok(await page.evaluate(() => {
      const drawing = !document.getElementById("progress").hidden;
      if (drawing) document.getElementById("cancel").click();
      return drawing;
    }));
    await settled(page);
    const states = await page.evaluate(() => window.tessarinPage.items.map((item) => item.state));
    assert.ok(states.includes("cancelled"), states.join());
    assert.deepEqual(states.filter((state) => state !== "done" && state !== "cancelled"), []);
    // The worker was started afresh to stop the drawing; the next file is drawn.
    await giveFiles(page, [join(root, "tests/data/workbooks/openpyxl-colours.xlsx")]);
    await settled(page);
    assert.equal((await card(page, "openpyxl-colours.xlsx")).state, "done");
    assert.deepEqual(page.problems, []);
    await page.closeAll();
  });

  test("the sheet is chosen by name, and the page says which it drew", async () => {
    const page = await newPage();
    const workbook = join(pictures, "two-sheets.xlsx");
    await giveFiles(page, [workbook]);
    await settled(page);
    const first = await downloadWith(page, "Download two-sheets.png");
    assertSame("pictures", first, nativePicture(workbook, [], "first.png"), "the sheet shown on opening");
    await page.type("#sheet", "Blue");
    await page.keyboard.press("Enter");
    await settled(page);
    const made = await downloadWith(page, "Download two-sheets.png");
    assertSame("pictures", made, nativePicture(workbook, ["--sheet", "Blue"], "blue.png"), "sheet Blue");
    const said = await page.$eval("main", (main) => main.textContent);
    assert.match(said, /Sheet drawn: Blue/);
    await page.closeAll();
  });
});

describe("bad input", () => {
  const hostile = (name) => join(root, "tests/data/hostile-workbooks", name);
  // Each file with the message it gets; the page goes on working after all of them.
  const cases = [
    { file: () => join(pictures, "notes.txt"), key: "notAPicture" },
    { file: () => join(root, "tests/data/bitmap-loader/bits64.bmp"), key: "cannotBeShown", values: { width: 5, height: 4 } },
    { file: () => join(pictures, "too-many-pixels.png"), key: "tooLarge", values: { width: 70000, height: 2 } },
    { file: () => join(work, "huge.jpg"), key: "pictureFileTooLarge" },
    { file: () => hostile("cut-short.xlsx"), key: "workbookDamaged" },
    { file: () => hostile("text.xlsx"), key: "workbookDamaged" },
    { file: () => hostile("zip-bomb-past-total-limit.xlsx"), key: "workbookUnsafe" },
    { file: () => hostile("zip-bomb-stated-size-lies.xlsx"), key: "workbookUnsafe" },
    { file: () => hostile("xml-bomb-billion-laughs.xlsx"), key: "workbookUnsafe" },
    { file: () => hostile("used-range-whole-sheet.xlsx"), key: "workbookTooLarge" },
  ];

  for (const [language, texts, browserLanguages] of [["English", english, "en-GB,en"], ["Chinese", chinese, "zh-CN,zh"]]) {
    test(`each gets its message in ${language}, and the page goes on`, async () => {
      await writeFile(join(work, "huge.jpg"), "");
      await truncate(join(work, "huge.jpg"), 65 * 1024 * 1024); // over 64 MB, and sparse
      const page = await newPage({ languages: browserLanguages });
      await giveFiles(page, cases.map((entry) => entry.file()));
      await settled(page);
      for (const { file, key, values } of cases) {
        const name = file().split("/").pop();
        const shown = await card(page, name);
        assert.equal(shown.problem, key, name);
        const expected = texts[key].replace(/\{(\w+)\}/g, (whole, field) => ({ name, megabytes: 64, ...values })[field] ?? whole);
        if (!/\{/.test(expected)) assert.equal(shown.alert, expected, name);
        else assert.ok(shown.alert.startsWith(expected.split("{")[0]), `${name}: ${shown.alert}`);
      }
      // Fitting takes 70000 x 2 no more than natively: over its limit of 65,535 a side.
      await setPictureOptions(page, { fit: true });
      await settled(page);
      assert.equal((await card(page, "too-many-pixels.png")).problem, "overBudget");
      assert.equal(nativeWorkbook(join(pictures, "too-many-pixels.png"), ["--fit"], "over.xlsx").status, 3);
      // The page goes on: a good picture after all of them.
      await giveFiles(page, [join(pictures, "photo.jpg")]);
      await settled(page);
      assert.equal((await card(page, "photo.jpg")).state, "done");
      const memory = await page.evaluate(() => window.tessarinPage.workerMemory);
      assert.ok(memory.peak <= 1024 * 1024 * 1024, `the worker grew to ${memory.peak} bytes`);
      console.log(`# worker memory: at most ${(memory.peak / 2 ** 20).toFixed(0)} MB, ${memory.restarts} fresh starts`);
      assert.deepEqual(page.problems, []);
      await page.closeAll();
    });
  }

  test("a wrong value in an option is said beside it, and nothing is redone", async () => {
    const page = await newPage();
    await giveFiles(page, [join(pictures, "photo.jpg")]);
    await settled(page);
    for (const [id, value, key, toggle] of [["fit-width", "900", "invalidWidth", "fit"],
                                            ["fit-height", "0", "invalidHeight", "fit"],
                                            ["colour-count", "1", "invalidColours", "reduce-colours"],
                                            ["cell-pixels", "65", "invalidCellPixels", "cells-by-pixels"]]) {
      await page.evaluate((toggle) => {
        const box = document.getElementById(toggle);
        if (!box.checked) box.click();
      }, toggle);
      await settled(page);
      await page.evaluate(({ id, value }) => {
        const field = document.getElementById(id);
        field.value = value;
        field.dispatchEvent(new Event("input", { bubbles: true }));
      }, { id, value });
      const shown = await page.$eval(`#${id}`, (field) => ({
        invalid: field.getAttribute("aria-invalid"), error: document.getElementById(`${field.id}-error`).textContent,
      }));
      assert.deepEqual(shown, { invalid: "true", error: english[key] }, id);
      assert.equal((await card(page, "photo.jpg")).state, "done", `${id}: the workbook stays`);
      await page.evaluate(({ id }) => {
        const field = document.getElementById(id);
        field.value = field.defaultValue;
        field.dispatchEvent(new Event("input", { bubbles: true }));
      }, { id });
    }
    await page.closeAll();
  });
});

describe("languages", () => {
  test("each language has every text", () => {
    assert.deepEqual(Object.keys(chinese).sort(), Object.keys(english).sort());
    for (const [key, text] of Object.entries(english)) {
      const placeholders = (words) => (words.match(/\{\w+\}/g) ?? []).sort();
      assert.deepEqual(placeholders(chinese[key]), placeholders(text), key);
    }
  });

  const shownIn = (page) => page.evaluate(() => ({
    lang: document.documentElement.lang, title: document.title,
    dropZone: document.querySelector("#drop-zone .drop-title").textContent,
    privacy: document.getElementById("privacy").textContent,
    pressed: [...document.querySelectorAll("[data-language]")].filter((b) => b.getAttribute("aria-pressed") === "true")
      .map((b) => b.dataset.language),
  }));

  for (const [browserLanguages, expected] of [["zh-CN,zh", "zh"], ["en-US,en", "en"], ["fr-FR,fr", "en"],
                                              ["fr-FR,zh-TW", "zh"]]) {
    test(`a browser speaking ${browserLanguages} gets the page in ${expected}`, async () => {
      const page = await newPage({ languages: browserLanguages });
      const texts = expected === "zh" ? chinese : english;
      assert.deepEqual(await shownIn(page), { lang: texts.language, title: texts.title, dropZone: texts.dropZone,
                                              privacy: texts.privacy, pressed: [expected] });
      await page.closeAll();
    });
  }

  test("the switch changes every text, messages too, and is remembered", async () => {
    const page = await newPage({ languages: "zh-CN,zh" });
    await giveFiles(page, [join(pictures, "notes.txt"), join(pictures, "photo.jpg")]);
    await settled(page);
    assert.equal((await card(page, "notes.txt")).alert, chinese.notAPicture.replace("{name}", "notes.txt"));
    await page.click('[data-language="en"]');
    assert.deepEqual(await shownIn(page), { lang: "en", title: english.title, dropZone: english.dropZone,
                                            privacy: english.privacy, pressed: ["en"] });
    assert.equal((await card(page, "notes.txt")).alert, english.notAPicture.replace("{name}", "notes.txt"));
    assert.match((await card(page, "photo.jpg")).text, /Download photo\.xlsx/);
    // No Chinese is left anywhere but on the switch's own button.
    const leftOver = await page.evaluate(() => document.body.innerText.replace("中文", "").match(/[\u3400-\u9fff]+/g));
    assert.equal(leftOver, null);
    await page.reload({ waitUntil: "load" });
    assert.equal((await shownIn(page)).lang, "en");
    await page.click('[data-language="zh"]');
    assert.equal((await shownIn(page)).dropZone, chinese.dropZone);
    await page.closeAll();
  });
});

describe("keyboard and screen readers", () => {
  // Presses Tab until `selector` has the focus; fails after `most` presses.
  async function tabTo(page, isIt, most = 40) {
    for (let pressed = 0; pressed < most; ++pressed) {
      if (await page.evaluate(isIt)) return;
      await page.keyboard.press("Tab");
    }
    assert.fail(`not reached with ${most} presses of Tab: ${isIt}`);
  }

  const focusRing = (page) => page.evaluate(() => {
    const style = getComputedStyle(document.activeElement);
    return style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 2;
  });

  test("a conversion with the keyboard alone, the focus always seen", async () => {
    const page = await newPage();
    await tabTo(page, () => document.activeElement?.id === "reduce-colours");
    assert.ok(await focusRing(page), "the focus ring of the checkbox");
    await page.keyboard.press("Space");
    await tabTo(page, () => document.activeElement?.id === "colour-count");
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyA");
    await page.keyboard.up("Control");
    await page.keyboard.type("64");
    await page.keyboard.down("Shift");
    await tabTo(page, () => document.activeElement?.id === "drop-zone");
    await page.keyboard.up("Shift");
    assert.ok(await focusRing(page), "the focus ring of the drop zone");
    const choosing = page.waitForFileChooser();
    await page.evaluate(() => 0); // the browser has heard that file choosers are caught
    await page.keyboard.press("Enter");
    const chooser = await choosing;
    assert.ok(chooser.isMultiple());
    await chooser.accept([join(pictures, "photo.jpg")]);
    await page.waitForFunction(() => window.tessarinPage.items.length === 1);
    await settled(page);
    await tabTo(page, () => document.activeElement?.textContent === "Download photo.xlsx");
    assert.ok(await focusRing(page), "the focus ring of the download button");
    const name = page.downloads.next();
    await page.keyboard.press("Enter");
    const made = join(page.downloadFolder, await name);
    assertSame("workbooks", made, nativeWorkbook(join(pictures, "photo.jpg"), ["--colours", "64"], "keys.xlsx").output,
               "by keyboard");
    // Remove by keyboard: the focus goes back to the drop zone, never lost.
    await tabTo(page, () => document.activeElement?.textContent === "Remove photo.jpg");
    await page.keyboard.press("Enter");
    assert.equal(await page.evaluate(() => document.activeElement.id), "drop-zone");
    await page.closeAll();
  });

  async function axeViolations(page) {
    await page.evaluate(axeSource);
    return page.evaluate(async () => {
      const result = await window.axe.run(document, { resultTypes: ["violations"] });
      return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(" ")).join(", ")})`);
    });
  }

  for (const [language, browserLanguages] of [["English", "en-US,en"], ["Chinese", "zh-CN,zh"]]) {
    test(`axe-core finds no violation, in ${language}, empty and full`, async () => {
      const page = await newPage({ languages: browserLanguages });
      assert.deepEqual(await axeViolations(page), [], "the empty page");
      await page.click("#fit");
      await giveFiles(page, [join(pictures, "photo.jpg"), join(pictures, "notes.txt"),
                             join(root, "tests/data/workbooks/xlsxwriter-colours.xlsx")]);
      await settled(page);
      await page.evaluate(() => {
        const field = document.getElementById("colour-count");
        document.getElementById("reduce-colours").click();
        field.value = "1";
        field.dispatchEvent(new Event("input", { bubbles: true }));
      });
      assert.deepEqual(await axeViolations(page), [], "with results, a message and a wrong value");
      await page.closeAll();
    });
  }
});

describe("nothing leaves the machine", () => {
  test("every request of every page went to the page's own origin", async () => {
    // After the other tests: what they made the pages ask for.
    assert.ok(requests.length > 0);
    const elsewhere = requests.filter((url) => !url.startsWith(`${server.origin}/`));
    assert.deepEqual(elsewhere, []);
    const paths = new Map();
    for (const url of requests) paths.set(url.slice(server.origin.length), (paths.get(url.slice(server.origin.length)) ?? 0) + 1);
    console.log(`# ${requests.length} requests, all to ${server.origin}:`);
    for (const [path, count] of [...paths].sort()) console.log(`#   ${path}  ×${count}`);
    // The server saw the same, and only GETs.
    assert.deepEqual(server.requests.filter((request) => request.method !== "GET"), []);
  });

  test("a host that sends the policy with every file, the worker's too, serves a working page", async () => {
    // The worker is then held to the policy: the module must load and convert under it, with
    // no eval() of JavaScript.
    const html = await readFile(resolve(root, "build-web/site/index.html"), "utf8");
    const policy = html.match(/http-equiv="Content-Security-Policy"\s+content="([^"]+)"/)[1];
    const strict = await serve(undefined, { headers: { "Content-Security-Policy": policy } });
    const asked = [];
    try {
      const downloads = await mkdtemp(join(work, "downloads-"));
      const page = await openPage(browser, strict.origin, { requests: asked, downloads });
      page.downloadFolder = downloads;
      await giveFiles(page, [join(pictures, "photo.jpg"), join(root, "tests/data/workbooks/openpyxl-colours.xlsx")]);
      await settled(page);
      assert.equal((await card(page, "photo.jpg")).state, "done");
      assert.equal((await card(page, "openpyxl-colours.xlsx")).state, "done");
      assertSame("workbooks", await downloadWith(page, "Download photo.xlsx"),
                 nativeWorkbook(join(pictures, "photo.jpg"), [], "strict.xlsx").output, "under the policy");
      assert.deepEqual(page.problems, []);
      assert.deepEqual(asked.filter((url) => !url.startsWith(`${strict.origin}/`)), []);
      await page.closeAll();
    } finally {
      await strict.close();
    }
  });

  test("the page says so and carries its policy; the worker has no way out", async () => {
    // This page's own requests are its own: it tries one elsewhere on purpose.
    const page = await newPage({ requests: [] });
    const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
    assert.equal(policy, "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; base-uri 'self'; form-action 'self'");
    assert.equal(await page.$eval("#privacy", (p) => p.textContent), english.privacy);
    // The policy holds: a request elsewhere from the page is refused by the browser itself.
    const blocked = await page.evaluate(async () => {
      try {
        await fetch("http://127.0.0.2:9/");
        return false;
      } catch {
        return true;
      }
    });
    assert.ok(blocked);
    assert.ok(page.problems.some((problem) => /Content Security Policy/.test(problem)), page.problems.join("\n"));
    // The policy of a meta tag does not reach the worker; the worker gave up fetch and the
    // like itself once the module was loaded.
    const [worker] = page.workers();
    assert.deepEqual(await worker.evaluate(() => [typeof fetch, typeof XMLHttpRequest, typeof WebSocket,
                                                  typeof EventSource]),
                     ["undefined", "undefined", "undefined", "undefined"]);
    await page.closeAll();
  });
});
