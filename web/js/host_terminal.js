// Put at the start of Emscripten's loader, inside it. When Module.hostTerminal is given
// ({stdout: bool, stderr: bool}: whether each is a terminal), the standard streams behave
// as the native program's: one that is no terminal is a plain device (isatty() says no, and
// every byte goes out as written); one that is a terminal keeps Emscripten's terminal device,
// its bytes written out at once instead of a line at a time, so a progress bar moves. A
// stream whose reader has gone (a pipe into `head`) takes no more, as the native program
// would have been stopped writing. A `write(descriptor, bytes)` in hostTerminal takes the
// bytes instead (a test that runs the command many times in one process).
Module["preRun"] = [].concat(Module["preRun"] || [], function () {
  var host = Module["hostTerminal"];
  if (!host) return;
  var streams = {
    stdout: { descriptor: 1, pending: [], closed: false },
    stderr: { descriptor: 2, pending: [], closed: false },
  };
  function put(name, byte) {
    var stream = streams[name];
    if (byte !== null) stream.pending.push(byte);
    if (byte === null || byte === 10 || byte === 13 || stream.pending.length >= 4096) flush(name);
  }
  function flush(name) {
    var stream = streams[name];
    if (stream.pending.length === 0) return;
    var bytes = Buffer.from(stream.pending);
    stream.pending = [];
    if (host.write) return host.write(stream.descriptor, bytes);
    for (var written = 0; written < bytes.length && !stream.closed; ) {
      try {
        written += require("node:fs").writeSync(stream.descriptor, bytes, written);
      } catch (error) {
        if (error.code === "EPIPE") stream.closed = true;
        else if (error.code !== "EAGAIN") throw error;
      }
    }
  }
  Module["flushHostTerminal"] = function () {
    flush("stdout");
    flush("stderr");
  };
  if (!host.stdout) Module["stdout"] = function (byte) { put("stdout", byte); };
  if (!host.stderr) Module["stderr"] = function (byte) { put("stderr", byte); };
  TTY.default_tty_ops.put_char = function (tty, byte) { put("stdout", byte); };
  TTY.default_tty_ops.flush = function () { flush("stdout"); };
  TTY.default_tty1_ops.put_char = function (tty, byte) { put("stderr", byte); };
  TTY.default_tty1_ops.flush = function () { flush("stderr"); };
});
