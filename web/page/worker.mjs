// The module's long calls (a check of many cases, the assembly of a file too large for
// the editor) on a thread of their own, so that the page keeps answering and a call can be
// cancelled. The worker runs the page's own script (main.mjs), from a blob: address.
import { loadBrimlow } from "../src/brimlow.mjs";
import { unpackedWasm } from "./packed_wasm.mjs";

// The calls that a worker serves: what the module's own methods return, or throw.
const kCalls = ["assemble", "check", "checkShown", "diagnostics"];

// Each message a call; the first answer says that the module has started, or why not.
function serve() {
  const ready = unpackedWasm().then((wasmBinary) => loadBrimlow({ wasmBinary }));
  ready.then(
    () => self.postMessage({ ready: true }),
    (error) => self.postMessage({ failed: error.message }),
  );
  self.onmessage = ({ data }) => {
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

// True in a worker, which then serves calls.
export function serveInWorker() {
  const inWorker = typeof WorkerGlobalScope !== "undefined" && self instanceof WorkerGlobalScope;
  if (inWorker) {
    serve();
  }
  return inWorker;
}
