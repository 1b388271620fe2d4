// The page's script, which is its worker's too: started from its own text, it serves the
// module's long calls there (worker.mjs); in the page it starts the page. The page's
// modules load only in the page, since they reach for its document as they load.
import { serveInWorker } from "./worker.mjs";
import { keepWorkerScript } from "./off_thread.mjs";

if (!serveInWorker()) {
  // Only while the script first runs does the document say which script it is.
  keepWorkerScript(document.currentScript?.textContent ?? null);
  import("./page.mjs");
}
