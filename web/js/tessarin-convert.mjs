#!/usr/bin/env node
// tessarin-convert for Node: the same command as the native program, with the same
// arguments, messages and exit codes, for it is the same code (app/command_line/ and
// app/convert/) compiled into Tessarin's WebAssembly module, reaching this machine's files.
import { runTessarinConvert } from "./tessarin.mjs";

process.exitCode = await runTessarinConvert(process.argv.slice(2));
