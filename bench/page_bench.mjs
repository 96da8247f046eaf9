// The web page in headless Chromium against the native tessarin-convert, in one run, on the
// same picture: from the file given to the page to its workbook ready for download, beside
// the native command from start to exit; and how soon the page is ready to convert after it
// starts loading from the loopback (a fresh browser context each time: nothing cached).
// Medians of RUNS runs, interleaved. Run by bench/page.sh inside a network namespace that
// reaches only the loopback.
//
//   node bench/page_bench.mjs TESSARIN_CONVERT PICTURE

import { spawnSync } from "node:child_process";
import { copyFile, mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { giveFiles, launchBrowser, openPage, serve } from "../web/site-tests/harness.mjs";

const [native, picture] = process.argv.slice(2);
const runs = Number(process.env.RUNS ?? 9);
const work = await mkdtemp(join(tmpdir(), "tessarin-page-bench-"));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const seconds = (ms) => `${(ms / 1000).toFixed(3)} s`;

const server = await serve();
const browser = await launchBrowser();
try {
  // The page's time: from the file's arrival (the file input's change) to the workbook held
  // for download, as the page itself notes them.
  const page = await openPage(browser, server.origin);
  async function pageRun(index) {
    const copy = join(work, `photo-${index}.jpg`);
    await copyFile(picture, copy);
    await giveFiles(page, [copy]);
    const time = await page.waitForFunction(() => {
      const item = window.tessarinPage.items.find((candidate) => candidate.state === "done");
      if (!item) return null;
      item.card.querySelector("button.quiet").click(); // removed: the next run starts alike
      return item.readyAt - item.givenAt;
    }, { polling: 5, timeout: 60_000 });
    return time.jsonValue();
  }
  function nativeRun() {
    const started = performance.now();
    const run = spawnSync(native, [picture, join(work, "native.xlsx")]);
    if (run.status !== 0) throw new Error(`tessarin-convert exited with ${run.status}: ${run.stderr}`);
    return performance.now() - started;
  }
  // The module alone, without the page around it: convertPicture in a page of the same
  // browser, from bytes in memory to the workbook's bytes. What the page adds is the rest.
  const bare = await openPage(browser, server.origin);
  const pictureBase64 = (await readFile(picture)).toString("base64");
  await bare.evaluate(async (base64) => {
    const { loadTessarin } = await import("./tessarin.mjs");
    window.bench = { tessarin: await loadTessarin(), bytes: Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)) };
  }, pictureBase64);
  const moduleRun = () => bare.evaluate(async () => {
    const started = performance.now();
    const done = await window.bench.tessarin.convertPicture(window.bench.bytes, {});
    if (!done.ok) throw new Error(done.message);
    return performance.now() - started;
  });

  await pageRun(0); // warm-up, untimed, all three
  nativeRun();
  await moduleRun();
  const pageTimes = [];
  const nativeTimes = [];
  const moduleTimes = [];
  for (let run = 1; run <= runs; ++run) {
    pageTimes.push(await pageRun(run));
    nativeTimes.push(nativeRun());
    moduleTimes.push(await moduleRun());
  }
  await page.closeAll();
  await bare.closeAll();

  // Ready to use: from navigation start to the worker's module ready, in a new context.
  const readyTimes = [];
  const shownTimes = [];
  const documentTimes = [];
  for (let run = 0; run < runs; ++run) {
    const fresh = await openPage(browser, server.origin);
    const { ready, shown, received } = await fresh.evaluate(() => ({
      ready: window.tessarinPage.readyAt,
      shown: performance.getEntriesByType("navigation")[0].domContentLoadedEventEnd,
      received: performance.getEntriesByType("navigation")[0].responseEnd,
    }));
    readyTimes.push(ready);
    shownTimes.push(shown);
    documentTimes.push(received);
    await fresh.closeAll();
  }

  const pageMedian = median(pageTimes);
  const nativeMedian = median(nativeTimes);
  console.log(`picture to workbook, ${runs} runs each, medians:`);
  console.log(`  native tessarin-convert       ${seconds(nativeMedian)}  (${seconds(Math.min(...nativeTimes))} to ${seconds(Math.max(...nativeTimes))})`);
  console.log(`  the page in Chromium          ${seconds(pageMedian)}  (${seconds(Math.min(...pageTimes))} to ${seconds(Math.max(...pageTimes))})`);
  console.log(`  the module alone, in Chromium ${seconds(median(moduleTimes))}  (convertPicture, bytes to bytes, no page)`);
  console.log(`  the page / native             ${(pageMedian / nativeMedian).toFixed(2)} x  (goal: at most 2 x)`);
  console.log(`  the module alone / native     ${(median(moduleTimes) / nativeMedian).toFixed(2)} x`);
  console.log(`page loaded from the loopback, fresh context, ${runs} loads, medians:`);
  console.log(`  index.html received           ${seconds(median(documentTimes))}  (the browser's own start of a new context)`);
  console.log(`  texts and controls shown      ${seconds(median(shownTimes))}`);
  console.log(`  ready to convert              ${seconds(median(readyTimes))}  (at most ${seconds(Math.max(...readyTimes))}; goal: within 0.5 s)`);
} finally {
  await browser.close();
  await server.close();
  await rm(work, { recursive: true, force: true });
}
