// The page's side of the worker (worker.mjs): a long call of the module goes there, so
// that the tab keeps answering and Cancel can end it. Where no worker can start (a
// browser or a policy that refuses one), the call runs on the page's own thread instead.
export class cancelled extends Error {}

// The page's own script, which the worker runs.
let workerScript = null;
export function keepWorkerScript(text) {
  workerScript = text;
}

// The error the module threw, as the worker passed it on.
function thrown({ message, status, stderr, name }) {
  const error = name === "RangeError" ? new RangeError(message) : new Error(message);
  if (status !== undefined) {
    error.status = status;
    error.stderr = stderr;
  }
  return error;
}

// Lets the page draw what it is doing before a call holds its thread.
export const afterDrawing = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done)));

export function offThread(brimlow) {
  let worker = null;
  let ready = null;
  let refused = typeof Worker === "undefined" || workerScript === null;
  let calls = 0;
  const pending = new Map();

  function stop(reason) {
    worker?.terminate();
    worker = null;
    ready = null;
    for (const { reject } of pending.values()) {
      reject(reason);
    }
    pending.clear();
  }

  function start() {
    const address = URL.createObjectURL(new Blob([workerScript], { type: "text/javascript" }));
    try {
      worker = new Worker(address);
    } catch {
      URL.revokeObjectURL(address);
      refused = true;
      return null;
    }
    let started = false;
    ready = new Promise((resolve, reject) => {
      worker.onmessage = ({ data }) => {
        if (data.ready) {
          started = true;
          URL.revokeObjectURL(address);
          resolve(true);
        } else if (data.failed !== undefined) {
          worker.terminate();
          worker = null;
          reject(new Error(data.failed));
        } else {
          const call = pending.get(data.id);
          pending.delete(data.id);
          if (data.error === undefined) {
            call?.resolve(data.result);
          } else {
            call?.reject(thrown(data.error));
          }
        }
      };
      // A worker that cannot load, or that dies (its memory gone), fails what it holds.
      worker.onerror = (event) => {
        event.preventDefault();
        const error = new Error(event.message || "the worker stopped");
        if (started) {
          stop(error);
        } else {
          worker.terminate();
          worker = null;
          reject(error);
        }
      };
    });
    // Before it answers, a worker that fails to start falls back to this thread.
    ready.catch(() => {
      refused = true;
    });
    return ready;
  }

  const onThisThread = (name, args) => afterDrawing().then(() => brimlow[name](...args));

  return {
    // Whether a call goes to a worker (and can be cancelled) or holds the page's thread.
    get offThread() {
      return !refused;
    },
    // { promise, cancel() }: cancel ends a call in a worker; the promise then rejects
    // with a cancelled error.
    call(name, ...args) {
      if (refused || (worker === null && start() === null)) {
        return { promise: onThisThread(name, args), cancel: () => {}, offThread: false };
      }
      const id = ++calls;
      const promise = new Promise((resolve, reject) => {
        pending.set(id, { resolve, reject });
        ready.then(
          () => pending.has(id) && worker.postMessage({ id, call: name, args }),
          // The worker never started: this call, and every later one, runs here.
          () => {
            if (pending.delete(id)) {
              onThisThread(name, args).then(resolve, reject);
            }
          },
        );
      });
      return {
        promise,
        cancel: () => pending.has(id) && stop(new cancelled("cancelled")),
        offThread: true,
      };
    },
  };
}
