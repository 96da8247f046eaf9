// The 800 x 600 photo converted inside one Node process through the package's API, the
// module made once: what a page's worker pays for a picture, without Node's start and the
// module's compilation. node web_convert_in_node.mjs PACKAGE_DIR PICTURE RUNS
// Prints "MEDIAN_SECONDS MODULE_READY_SECONDS".
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { performance } from "node:perf_hooks";
import { pathToFileURL } from "node:url";

const [packageDir, picturePath, runsText] = process.argv.slice(2);
const started = performance.now();
const { loadTessarin } = await import(pathToFileURL(join(resolve(packageDir), "tessarin.mjs")).href);
const tessarin = await loadTessarin();
const ready = (performance.now() - started) / 1000;
const picture = readFileSync(picturePath);
const times = [];
for (let run = 0; run <= Number(runsText); ++run) {
  const start = performance.now();
  const done = await tessarin.convertPicture(picture);
  if (!done.ok) throw new Error(done.message);
  if (run > 0) times.push((performance.now() - start) / 1000);  // the first warms up
}
times.sort((a, b) => a - b);
const middle = Math.floor(times.length / 2);
const median = times.length % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
console.log(`${median.toFixed(3)} ${ready.toFixed(3)}`);
