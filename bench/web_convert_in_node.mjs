// The 800 x 600 photo converted inside one Node process through the package's API, the
// module made once: what a page's worker pays for a picture, without Node's start and the
// module's compilation. node web_convert_in_node.mjs PACKAGE_DIR PICTURE RUNS
// Prints "MEDIAN_WALL_SECONDS MEDIAN_PROCESSOR_SECONDS MODULE_READY_SECONDS".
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
const wall = [];
const processor = [];
for (let run = 0; run <= Number(runsText); ++run) {
  const start = performance.now();
  const used = process.cpuUsage();
  const done = await tessarin.convertPicture(picture);
  if (!done.ok) throw new Error(done.message);
  const { user, system } = process.cpuUsage(used);
  if (run > 0) {  // the first warms up
    wall.push((performance.now() - start) / 1000);
    processor.push((user + system) / 1e6);
  }
}
const median = (values) => {
  values.sort((a, b) => a - b);
  const middle = Math.floor(values.length / 2);
  return values.length % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
};
console.log(`${median(wall).toFixed(3)} ${median(processor).toFixed(3)} ${ready.toFixed(3)}`);
