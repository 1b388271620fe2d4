// The JavaScript face of the WebAssembly module. Every call gets a fresh folder of the
// module's own file system holding the files it was given, runs a native program's code
// there and hands back what that program printed and wrote. Nothing of the machine, the
// language or the checker is decided here.
import createBrimlowWasm from "brimlow-wasm";

const encoder = new TextEncoder();
const decoder = new TextDecoder();

function bytesOf(value, what) {
  if (value instanceof Uint8Array) {
    return value;
  }
  if (typeof value === "string") {
    return encoder.encode(value);
  }
  throw new TypeError(`${what} must be a string or a Uint8Array`);
}

// A result in the form its input came in: text for text, bytes for bytes.
function inForm(bytes, asText) {
  if (bytes === null) {
    return null;
  }
  return asText ? decoder.decode(bytes) : bytes;
}

// A file's name inside the call's folder: relative, without "." or ".." steps.
function checkedName(name, what) {
  if (typeof name !== "string" || name === "" || name.includes("\0") || name.startsWith("/")) {
    throw new TypeError(`${what} must be a relative file name`);
  }
  const steps = name.split("/");
  if (steps.some((step) => step === "" || step === "." || step === "..")) {
    throw new TypeError(`${what} must be a relative file name without . or .. steps`);
  }
  return name;
}

function checkedMaxSteps(maxSteps) {
  if (maxSteps === undefined || maxSteps === null) {
    return undefined;
  }
  if (!Number.isSafeInteger(maxSteps) || maxSteps < 1) {
    throw new RangeError("maxSteps must be a whole number from 1 up");
  }
  return maxSteps;
}

// A whole number for an int of the session; beyond an int's range it stands at the edge.
function whole(value) {
  if (!Number.isInteger(value)) {
    throw new TypeError(`${value} is not a whole number`);
  }
  return Math.max(-0x80000000, Math.min(0x7fffffff, value));
}

// What the module writes to a standard stream.
class byteSink {
  constructor() {
    this.bytes = new Uint8Array(4096);
    this.length = 0;
  }
  put(chunk) {
    if (this.length + chunk.length > this.bytes.length) {
      let size = this.bytes.length * 2;
      while (size < this.length + chunk.length) {
        size *= 2;
      }
      const larger = new Uint8Array(size);
      larger.set(this.bytes.subarray(0, this.length));
      this.bytes = larger;
    }
    this.bytes.set(chunk, this.length);
    this.length += chunk.length;
  }
  take() {
    return this.bytes.slice(0, this.length);
  }
}

class brimlow {
  constructor(wasm, streams) {
    this.wasm = wasm;
    this.streams = streams;
    this.calls = 0;
  }

  // Runs call() in a fresh folder holding files ([name, bytes]) with fresh standard
  // streams (one sink for both when together); gives back its status, its output and
  // the files named in collect as it left them (null for one it did not write).
  inFolder(files, call, { together = false, collect = [] } = {}) {
    const { FS } = this.wasm;
    const folder = `/call-${++this.calls}`;
    FS.mkdir(folder);
    FS.chdir(folder);
    const out = new byteSink();
    const err = together ? out : new byteSink();
    this.streams.out = out;
    this.streams.err = err;
    try {
      for (const [name, bytes] of files) {
        const steps = name.split("/");
        for (let i = 1; i < steps.length; ++i) {
          const parent = steps.slice(0, i).join("/");
          if (!FS.analyzePath(parent).exists) {
            FS.mkdir(parent);
          }
        }
        FS.writeFile(name, bytes);
      }
      const status = call();
      const written = collect.map((name) => this.read(name));
      return { status, stdout: out.take(), stderr: err.take(), written };
    } finally {
      this.streams.out = null;
      this.streams.err = null;
      FS.chdir("/");
      this.remove(folder);
    }
  }

  read(name) {
    const { FS } = this.wasm;
    return FS.analyzePath(name).exists ? FS.readFile(name) : null;
  }

  remove(path) {
    const { FS } = this.wasm;
    if (FS.isDir(FS.lstat(path).mode)) {
      for (const entry of FS.readdir(path)) {
        if (entry !== "." && entry !== "..") {
          this.remove(`${path}/${entry}`);
        }
      }
      FS.rmdir(path);
    } else {
      FS.unlink(path);
    }
  }

  // Strings on the module's heap for the length of work(pointers).
  withStrings(strings, work) {
    const wasm = this.wasm;
    const pointers = strings.map((text) => {
      const bytes = encoder.encode(text);
      const pointer = wasm._malloc(bytes.length + 1);
      wasm.HEAPU8.set(bytes, pointer);
      wasm.HEAPU8[pointer + bytes.length] = 0;
      return pointer;
    });
    const array = wasm._malloc(4 * Math.max(1, pointers.length));
    pointers.forEach((pointer, i) => {
      wasm.HEAPU32[(array >> 2) + i] = pointer;
    });
    try {
      return work(pointers, array);
    } finally {
      wasm._free(array);
      pointers.forEach((pointer) => wasm._free(pointer));
    }
  }

  // Quorrel on NAME.asm: its three files (null where it wrote none) and its console.
  assemble(sourceText, { baseName = "program" } = {}) {
    const source = bytesOf(sourceText, "the source");
    checkedName(baseName, "baseName");
    const asText = typeof sourceText === "string";
    const files = ["zem", "dbg", "err"].map((extension) => `${baseName}.${extension}`);
    const result = this.inFolder(
      [[`${baseName}.asm`, source]],
      () => this.withStrings([baseName], ([name]) => this.wasm._brimlow_quorrel(name)),
      { together: true, collect: files },
    );
    const [machineFile, listing, errorFile] = result.written.map((bytes) => inForm(bytes, asText));
    return {
      ok: result.status === 0,
      console: inForm(result.stdout, asText),
      machineFile,
      listing,
      errorFile,
    };
  }

  // Quorrel --diagnostics: the text as printed without colour, and each as an object.
  diagnostics(sourceText, fileName = "program.asm") {
    const source = bytesOf(sourceText, "the source");
    checkedName(fileName, "fileName");
    const asText = typeof sourceText === "string";
    const result = this.inFolder([[fileName, source]], () =>
      this.withStrings([fileName], ([path]) => this.wasm._brimlow_diagnostics(path, path)),
    );
    return {
      text: inForm(result.stdout, asText),
      diagnostics: diagnosticRecords(result.stderr, asText),
    };
  }

  // brimlow-run [--max-steps N] [--trace] MACHINE_FILE [INBOX_FILE]: what it prints and
  // its exit status.
  run(machineFileText, inboxText = null, options = {}) {
    const {
      maxSteps,
      trace = false,
      machineFileName = "program.zem",
      inboxFileName = "program.inbox.txt",
    } = options;
    const machine = bytesOf(machineFileText, "the machine file");
    const steps = checkedMaxSteps(maxSteps);
    checkedName(machineFileName, "machineFileName");
    const files = [[machineFileName, machine]];
    const names = [machineFileName];
    if (inboxText !== null && inboxText !== undefined) {
      checkedName(inboxFileName, "inboxFileName");
      if (inboxFileName === machineFileName) {
        throw new TypeError("the inbox file needs a name of its own");
      }
      files.push([inboxFileName, bytesOf(inboxText, "the inbox")]);
      names.push(inboxFileName);
    }
    const asText = typeof machineFileText === "string";
    const result = this.inFolder(files, () =>
      this.withStrings(names, ([machinePath, inboxPath = 0]) =>
        this.wasm._brimlow_run(machinePath, inboxPath, steps ?? 0, Boolean(trace)),
      ),
    );
    return {
      stdout: inForm(result.stdout, asText),
      stderr: inForm(result.stderr, asText),
      status: result.status,
    };
  }

  // brimlow-check --json: the report's object. Cases that cannot be had throw an Error
  // with the checker's messages (as text, and as bytes in stderr) and its status.
  check(casesText, programs, options = {}) {
    return this.checkIn(casesText, programs, options, [], (steps, [cases, ...paths], array) =>
      this.wasm._brimlow_check(cases, paths.length, array + 4, steps),
    ).report;
  }

  // The page's Tests panel: check's report on one program and, beside it, what the window's
  // Tests results say of that run, for the first `shown` cases.
  checkShown(casesText, program, options = {}) {
    const { shown = 0 } = options;
    const textsName = "shown-texts.json";
    const { report, written } = this.checkIn(casesText, [program], options, [textsName], (steps, [cases, path]) =>
      this.withStrings([textsName], ([texts]) => this.wasm._brimlow_check_shown(cases, path, steps, whole(shown), texts)),
    );
    return { report, texts: JSON.parse(decoder.decode(written[0])) };
  }

  checkIn(casesText, programs, options, collect, call) {
    const { maxSteps, casesFileName = "program.cases" } = options;
    const steps = checkedMaxSteps(maxSteps);
    checkedName(casesFileName, "casesFileName");
    const files = [[casesFileName, bytesOf(casesText, "the cases")]];
    if (!Array.isArray(programs) || programs.length === 0) {
      throw new TypeError("programs must be a list of { name, text }, at least one");
    }
    const names = new Set([casesFileName]);
    for (const program of programs) {
      checkedName(program.name, "a program's name");
      if (names.has(program.name)) {
        throw new TypeError(`${program.name} is given twice`);
      }
      names.add(program.name);
      files.push([program.name, bytesOf(program.text, program.name)]);
    }
    const paths = programs.map((program) => program.name);
    const result = this.inFolder(
      files,
      () => this.withStrings([casesFileName, ...paths], (pointers, array) => call(steps ?? 0, pointers, array)),
      { collect },
    );
    if (result.status !== 0) {
      const error = new Error(decoder.decode(result.stderr));
      error.status = result.status;
      error.stderr = result.stderr;
      throw error;
    }
    return { report: JSON.parse(decoder.decode(result.stdout)), written: result.written };
  }

  // A debugging session as the window's: the machine file (with its source beside it, for
  // the status line's source lines) and the inbox loaded by the window's file commands.
  openSession(machineFileText, inboxText = null, options = {}) {
    const { sourceText = null, maxSteps } = options;
    const { machineFileName = "program.zem", inboxFileName = "program.inbox.txt" } = options;
    const steps = checkedMaxSteps(maxSteps);
    // The session looks for the source beside NAME.zem as NAME.asm.
    const sourceName = `${machineFileName.replace(/\.zem$/, "")}.asm`;
    for (const [name, what] of [
      [machineFileName, "machineFileName"],
      [inboxFileName, "inboxFileName"],
    ]) {
      if (checkedName(name, what).includes("/")) {
        throw new TypeError(`${what} must be a file name without folders`);
      }
    }
    if (new Set([machineFileName, inboxFileName, sourceName]).size !== 3) {
      throw new TypeError("the machine file, its source and the inbox file need names of their own");
    }
    const { FS } = this.wasm;
    const folder = `/session-${++this.calls}`;
    FS.mkdir(folder);
    const machinePath = `${folder}/${machineFileName}`;
    FS.writeFile(machinePath, bytesOf(machineFileText, "the machine file"));
    if (sourceText !== null) {
      FS.writeFile(`${folder}/${sourceName}`, bytesOf(sourceText, "the source"));
    }
    let inboxPath = "";
    if (inboxText !== null) {
      inboxPath = `${folder}/${inboxFileName}`;
      FS.writeFile(inboxPath, bytesOf(inboxText, "the inbox"));
    }
    const handle = this.withStrings([machinePath, inboxPath], ([machine, inbox]) =>
      this.wasm._brimlow_session_open(machine, inbox, steps ?? 0),
    );
    const wasm = this.wasm;
    const buttons = { step: 0, run: 1, stop: 2 };
    let open = true;
    const live = () => {
      if (!open) {
        throw new Error("the session is closed");
      }
    };
    return {
      press: (button) => {
        live();
        if (Object.hasOwn(buttons, button)) {
          wasm._brimlow_session_press(handle, buttons[button]);
        } else if (
          typeof button !== "string" ||
          !this.withStrings([button], ([name]) => wasm._brimlow_session_execute(handle, name))
        ) {
          throw new TypeError(`no button ${button}`);
        }
      },
      select({ sourceFocused = false, sourceLine = 0, mailboxRow = -1 } = {}) {
        live();
        wasm._brimlow_session_select(handle, Boolean(sourceFocused), whole(sourceLine), whole(mailboxRow));
      },
      toggleBreakpointAt({ mailbox, line } = {}) {
        live();
        if ((mailbox === undefined) === (line === undefined)) {
          throw new TypeError("toggleBreakpointAt takes a mailbox or a line");
        }
        if (mailbox !== undefined) {
          wasm._brimlow_session_toggle_breakpoint(handle, whole(mailbox));
        } else {
          wasm._brimlow_session_toggle_breakpoint_at_line(handle, whole(line));
        }
      },
      setSpeed(instructionsPerSecond) {
        live();
        wasm._brimlow_session_set_speed(handle, whole(instructionsPerSecond));
      },
      // The speed at a position of the speed slider, whose range the state gives.
      speedAtPosition: (position) => wasm._brimlow_speed_at_slider_position(whole(position)),
      wake() {
        live();
        wasm._brimlow_session_wake(handle);
      },
      state() {
        live();
        return JSON.parse(wasm.UTF8ToString(wasm._brimlow_session_state(handle)));
      },
      close: () => {
        if (open) {
          open = false;
          wasm._brimlow_session_close(handle);
          this.remove(folder);
        }
      },
    };
  }
}

// The records that brimlow_diagnostics writes: "LINE COLUMN WIDTH SEVERITY TEXT HINT\n"
// with the byte counts of the two texts, then the texts.
function diagnosticRecords(bytes, asText) {
  const records = [];
  let at = 0;
  while (at < bytes.length) {
    const end = bytes.indexOf(10, at);
    const fields = decoder.decode(bytes.subarray(at, end)).split(" ");
    if (end < 0 || fields.length !== 6) {
      throw new Error(decoder.decode(bytes.subarray(at)));
    }
    const [line, column, width, severity, textLength, hintLength] = fields;
    const textStart = end + 1;
    const hintStart = textStart + Number(textLength);
    at = hintStart + Number(hintLength);
    records.push({
      line: Number(line),
      column: Number(column),
      width: Number(width),
      severity,
      message: inForm(bytes.slice(textStart, hintStart), asText),
      hint: Number(hintLength) === 0 ? null : inForm(bytes.slice(hintStart, at), asText),
    });
  }
  return records;
}

// Standard output and standard error as devices that take whole writes (emscripten's own
// take a byte at a time), opened again under their numbers 1 and 2. The module opens
// /dev/stdout again itself when a program has closed its standard output.
function captureStandardStreams(FS, streams) {
  [
    ["stdout", 1, () => streams.out],
    ["stderr", 2, () => streams.err],
  ].forEach(([name, fd, sink], i) => {
    const device = FS.makedev(64, i);
    FS.registerDevice(device, {
      read: () => 0,
      write: (stream, buffer, offset, length) => {
        sink()?.put(new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length));
        return length;
      },
    });
    FS.unlink(`/dev/${name}`);
    FS.mkdev(`/dev/${name}`, device);
    FS.close(FS.getStream(fd));
    const opened = FS.open(`/dev/${name}`, "w");
    if (opened.fd !== fd) {
      throw new Error(`${name} opened again as ${opened.fd}`);
    }
  });
}

// Loads the module once; each call of the result runs on it in turn. wasmBinary, the
// module's wasm, stands in for the copy inlined in it.
export async function loadBrimlow({ wasmBinary } = {}) {
  const streams = { out: null, err: null };
  const wasm = await createBrimlowWasm({
    stdin: () => null,
    print: () => {},
    printErr: () => {},
    ...(wasmBinary ? { wasmBinary } : {}),
  });
  captureStandardStreams(wasm.FS, streams);
  const api = new brimlow(wasm, streams);
  return {
    assemble: (sourceText, options) => api.assemble(sourceText, options),
    diagnostics: (sourceText, fileName) => api.diagnostics(sourceText, fileName),
    run: (machineFileText, inboxText, options) => api.run(machineFileText, inboxText, options),
    check: (casesText, programs, options) => api.check(casesText, programs, options),
    checkShown: (casesText, program, options) => api.checkShown(casesText, program, options),
    testsTexts: () => JSON.parse(api.wasm.UTF8ToString(api.wasm._brimlow_tests_texts())),
    openSession: (machineFileText, inboxText, options) =>
      api.openSession(machineFileText, inboxText, options),
  };
}
