// What the page's tests, its screenshots and its bench share: the built page served on the
// loopback by a server that records every request, and Debian's Chromium, headless, driven
// by puppeteer-core. Run them inside a network namespace that reaches only the loopback
// (web/site-tests/in-loopback-namespace): the browser then reaches nothing else, even in
// the background.

import { createServer } from "node:http";
import { mkdtemp, readFile, rm, stat } from "node:fs/promises";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";
import puppeteer from "puppeteer-core";

export const siteFolder = resolve(import.meta.dirname ?? new URL(".", import.meta.url).pathname, "../../build-web/site");

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

// A static server of `folder` on 127.0.0.1, as any static host serves it: files and their
// types, no headers of the page's own unless `headers` are given (sent with every file).
// requests lists every request it was sent.
export async function serve(folder = siteFolder, { headers = {} } = {}) {
  const requests = [];
  const server = createServer(async (request, response) => {
    requests.push({ method: request.method, url: request.url });
    const path = normalize(join(folder, decodeURIComponent(new URL(request.url, "http://x").pathname)));
    const file = path.endsWith("/") ? join(path, "index.html") : path;
    try {
      if (!file.startsWith(folder) || !(await stat(file)).isFile()) throw new Error("not here");
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": kTypes[extname(file)] ?? "application/octet-stream",
                                "Content-Length": body.length, ...headers });
      response.end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found");
    }
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return { origin, requests, close: () => new Promise((done) => server.close(done)) };
}

// Debian's Chromium, headless, with a profile of its own that is thrown away afterwards, and
// none of its background services.
export async function launchBrowser() {
  const profile = await mkdtemp(join(tmpdir(), "tessarin-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--disable-dev-shm-usage", "--font-render-hinting=none"],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    await rm(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page of its own (a fresh context: no storage, no cache shared with other pages) whose
// browser speaks `languages`, whose downloads go to `downloads`, and whose every request,
// the worker's too, is added to `requests`.
export async function openPage(browser, origin, { languages = "en-US,en", downloads, requests, width = 1100,
                                                  height = 900 } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.problems = [];
  page.on("request", (request) => requests?.push(request.url()));
  page.on("pageerror", (error) => page.problems.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") page.problems.push(`console: ${message.text()}`);
  });
  const session = await page.createCDPSession();
  const userAgent = await browser.userAgent();
  await session.send("Emulation.setUserAgentOverride", { userAgent, acceptLanguage: languages });
  await page.setViewport({ width, height });
  if (downloads) {
    const browserSession = await browser.target().createCDPSession();
    await browserSession.send("Browser.setDownloadBehavior", {
      behavior: "allow", downloadPath: downloads, browserContextId: context.id, eventsEnabled: true,
    });
    page.downloads = watchDownloads(browserSession);
  }
  page.closeAll = () => context.close();
  await page.goto(`${origin}/`, { waitUntil: "load" });
  await page.waitForFunction(() => window.tessarinPage?.workerReady === true, { timeout: 20_000 });
  return page;
}

// Downloads as they finish: next() resolves with the file name of the next one completed.
function watchDownloads(session) {
  const names = new Map();
  const finished = [];
  const waiting = [];
  session.on("Browser.downloadWillBegin", ({ guid, suggestedFilename }) => names.set(guid, suggestedFilename));
  session.on("Browser.downloadProgress", ({ guid, state }) => {
    if (state !== "completed" && state !== "canceled") return;
    const name = state === "completed" ? names.get(guid) : null;
    if (waiting.length) waiting.shift()(name);
    else finished.push(name);
  });
  return {
    next: (timeout = 20_000) => new Promise((resolve, reject) => {
      if (finished.length) return resolve(finished.shift());
      const timer = setTimeout(() => reject(new Error("no download finished")), timeout);
      waiting.push((name) => {
        clearTimeout(timer);
        resolve(name);
      });
    }),
  };
}

// Gives `files` to the page through its file input, as choosing them does, and waits until
// the page has listed them all.
export async function giveFiles(page, files) {
  const listed = await page.evaluate(() => window.tessarinPage.items.length);
  const input = await page.$("#file-input");
  await input.uploadFile(...files);
  await page.waitForFunction((count) => window.tessarinPage.items.length >= count, { polling: 10 },
                             listed + files.length);
}

// Waits until no item is waiting or being worked on, and every picture drawn from a
// workbook is on the page.
export async function settled(page, timeout = 60_000) {
  await page.waitForFunction(
    () => window.tessarinPage.items.every((item) => !["waiting", "working"].includes(item.state) &&
                                                    item.pictureShown !== false) &&
          document.getElementById("progress").hidden,
    { timeout, polling: 50 });
}
