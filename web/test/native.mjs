// The native programs of a build (BRIMLOW_NATIVE, by default build/dev), run on files in a
// fresh folder, so that the module's answers can be held against theirs byte for byte.
import { spawnSync } from "node:child_process";
import { closeSync, existsSync, mkdirSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const build = path.resolve(process.env.BRIMLOW_NATIVE ?? path.join(root, "build/dev"));
const programs = {
  quorrel: path.join(build, "assembler/Quorrel"),
  run: path.join(build, "runner/brimlow-run"),
  check: path.join(build, "check/brimlow-check"),
};
for (const program of Object.values(programs)) {
  if (!existsSync(program)) {
    throw new Error(`${program} is missing: build the native programs first (BRIMLOW_NATIVE names their build)`);
  }
}

export const modulePath = path.resolve(process.env.BRIMLOW_MODULE ?? path.join(root, "build/web/brimlow.mjs"));

// Runs program with args in a fresh folder holding files ({ name: bytes }); gives back its
// status and output (both streams in one when together) and reads the files named in
// collect (null for one it did not write).
function inFolder(program, args, files, { together = false, collect = [], env = {} } = {}) {
  const folder = mkdtempSync(path.join(tmpdir(), "brimlow-web-test-"));
  try {
    for (const [name, bytes] of Object.entries(files)) {
      mkdirSync(path.dirname(path.join(folder, name)), { recursive: true });
      writeFileSync(path.join(folder, name), bytes);
    }
    const environment = { ...process.env, ...env };
    delete environment.NO_COLOR;
    Object.assign(environment, env);
    let result;
    if (together) {
      const consoleFile = path.join(folder, "..console");
      const fd = openSync(path.join(folder, "..console"), "w");
      try {
        result = spawnSync(programs[program], args, { cwd: folder, env: environment, stdio: ["ignore", fd, fd] });
      } finally {
        closeSync(fd);
      }
      result.stdout = readFileSync(consoleFile);
    } else {
      result = spawnSync(programs[program], args, { cwd: folder, env: environment, maxBuffer: 1 << 30 });
    }
    if (result.error) {
      throw result.error;
    }
    const written = collect.map((name) => {
      const file = path.join(folder, name);
      return existsSync(file) ? readFileSync(file) : null;
    });
    return { status: result.status, stdout: result.stdout, stderr: result.stderr, written };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Quorrel NAME, as assemble does it.
export function assemble(source, baseName = "program") {
  const files = ["zem", "dbg", "err"].map((extension) => `${baseName}.${extension}`);
  const result = inFolder("quorrel", [baseName], { [`${baseName}.asm`]: source }, { together: true, collect: files });
  const [machineFile, listing, errorFile] = result.written;
  return { ok: result.status === 0, console: result.stdout, machineFile, listing, errorFile };
}

// The diagnostics that Quorrel --diagnostics prints without colour.
export function diagnostics(source, fileName = "program.asm") {
  const base = fileName.slice(0, -".asm".length);
  return inFolder("quorrel", ["--diagnostics", base], { [fileName]: source }, { env: { NO_COLOR: "1" } }).stderr;
}

// brimlow-run with the options that run takes.
export function run(machineFile, inbox, { maxSteps, trace = false, machineFileName = "program.zem", inboxFileName = "program.inbox.txt" } = {}) {
  const args = [];
  if (maxSteps !== undefined) {
    args.push("--max-steps", String(maxSteps));
  }
  if (trace) {
    args.push("--trace");
  }
  args.push("--", machineFileName);
  const files = { [machineFileName]: machineFile };
  if (inbox !== null) {
    args.push(inboxFileName);
    files[inboxFileName] = inbox;
  }
  const result = inFolder("run", args, files);
  return { stdout: result.stdout, stderr: result.stderr, status: result.status };
}

// brimlow-check --json: the report as parsed, or the status and standard error when it
// wrote none.
export function check(cases, programsGiven, { maxSteps, casesFileName = "program.cases" } = {}) {
  const report = "..report.json";
  const args = ["-q", "--json", report];
  if (maxSteps !== undefined) {
    args.push("--max-steps", String(maxSteps));
  }
  args.push(casesFileName, ...programsGiven.map((program) => program.name));
  const files = { [casesFileName]: cases };
  for (const program of programsGiven) {
    files[program.name] = program.text;
  }
  const result = inFolder("check", args, files, { collect: [report] });
  const [json] = result.written;
  return json === null
    ? { report: null, status: result.status, stderr: result.stderr }
    : { report: JSON.parse(json.toString("utf8")), status: result.status };
}
