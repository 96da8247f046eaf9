// Runs many tessarin-convert command lines through one WebAssembly module, as the Node command
// runs one: node command_runner.mjs PACKAGE_DIR RUNS.json, where RUNS.json holds a list of
// argument lists. Prints a JSON list of {code, stdout, stderr}, one for each, in order.
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";
import { join, resolve } from "node:path";

const [packageDir, runsFile] = process.argv.slice(2);
const { startTessarinConvert } = await import(pathToFileURL(join(resolve(packageDir), "tessarin.mjs")).href);

let streams = { 1: [], 2: [] };
const tessarin = await startTessarinConvert({ write: (descriptor, bytes) => streams[descriptor].push(bytes) });
const results = [];
for (const args of JSON.parse(readFileSync(runsFile, "utf8"))) {
  streams = { 1: [], 2: [] };
  const code = tessarin.run(args);
  results.push({
    code,
    stdout: Buffer.concat(streams[1]).toString("utf8"),
    stderr: Buffer.concat(streams[2]).toString("utf8"),
  });
}
process.stdout.write(JSON.stringify(results));
