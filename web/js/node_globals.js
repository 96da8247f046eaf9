// Put before Emscripten's loader, outside it. Emscripten 3.1.6's loader names `require` and
// `__dirname` in its Node branch, which an ES module does not have: give it both under Node,
// nothing elsewhere (a browser never runs that branch).
const require = typeof process == "object" && typeof process.versions == "object" && process.versions.node
  ? (await import("node:module")).createRequire(import.meta.url)
  : undefined;
const __dirname = require ? require("node:path").dirname(require("node:url").fileURLToPath(import.meta.url)) : "";
