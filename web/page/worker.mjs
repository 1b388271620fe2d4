// The module's long calls (a check of many cases, the assembly of a file too large for
// the editor) on a thread of their own, so that the page keeps answering and a call can be
// cancelled. build.mjs bundles this file on its own and the page starts it from a blob:
// address; the page hands over the wasm it has unpacked already.
import { loadBrimlow } from "../src/brimlow.mjs";

// The calls that a worker serves: what the module's own methods return, or throw.
const kCalls = ["assemble", "check", "diagnostics"];

// In the worker: the first message brings the wasm, each later one a call.
function serve() {
  let ready = null;
  self.onmessage = ({ data }) => {
    if (data.wasmBinary !== undefined) {
      ready = loadBrimlow({ wasmBinary: data.wasmBinary });
      ready.then(
        () => self.postMessage({ ready: true }),
        (error) => self.postMessage({ failed: error.message }),
      );
      return;
    }
    const { id, call, args } = data;
    ready
      .then((brimlow) => {
        if (!kCalls.includes(call)) {
          throw new TypeError(`no call ${call}`);
        }
        return brimlow[call](...args);
      })
      .then(
        (result) => self.postMessage({ id, result }),
        (error) =>
          self.postMessage({
            id,
            error: { message: error.message, status: error.status, stderr: error.stderr, name: error.name },
          }),
      );
  };
}

if (typeof WorkerGlobalScope !== "undefined" && self instanceof WorkerGlobalScope) {
  serve();
}
