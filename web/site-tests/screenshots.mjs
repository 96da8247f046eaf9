// The page's screenshots for the documentation, in English and in Chinese: a landscape
// turned into a workbook with its options shown, a workbook drawn back into its picture, and
// a file that is no picture with its message. Run by scripts/screenshot-page inside a
// network namespace that reaches only the loopback.
//
//   node web/site-tests/screenshots.mjs PICTURE WORKBOOK NOT-A-PICTURE OUTPUT-FOLDER

import { join } from "node:path";
import { giveFiles, launchBrowser, openPage, serve, settled } from "./harness.mjs";

const [picture, workbook, notAPicture, output] = process.argv.slice(2);
const server = await serve();
const browser = await launchBrowser();
try {
  for (const [language, languages] of [["en", "en-US,en"], ["zh", "zh-CN,zh"]]) {
    const page = await openPage(browser, server.origin, { languages, width: 1000, height: 800 });
    await page.click("#reduce-colours");
    await page.click("#colour-count", { count: 3 });
    await page.keyboard.type("32");
    await page.click("#dither");
    await page.click("#cells-by-pixels");
    await giveFiles(page, [picture, workbook, notAPicture]);
    await settled(page);
    await page.evaluate(() => document.activeElement?.blur());
    const path = join(output, `page-${language}.png`);
    await page.screenshot({ path, fullPage: true });
    console.log(`wrote ${path}`);
    await page.closeAll();
  }
} finally {
  await browser.close();
  await server.close();
}
