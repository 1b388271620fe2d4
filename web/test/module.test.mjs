// The WebAssembly module against the native programs: every example, then generated
// sources, machine files, inboxes and case files, byte for byte.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { before, describe, test } from "node:test";

import * as native from "./native.mjs";

let brimlow;
before(async () => {
  brimlow = await (await import(native.modulePath)).loadBrimlow();
});

const examples = path.join(native.root, "examples");
const exercises = path.join(examples, "exercises");

function read(file) {
  return readFileSync(file);
}

function shown(bytes) {
  return bytes === null ? "null" : JSON.stringify(Buffer.from(bytes).toString("latin1").slice(0, 2000));
}

function sameBytes(actual, expected, what) {
  if (expected === null || actual === null) {
    assert.equal(actual === null, expected === null, `${what}: ${shown(actual)} against ${shown(expected)}`);
    return;
  }
  assert.ok(actual instanceof Uint8Array, `${what} is no Uint8Array`);
  assert.ok(Buffer.from(actual).equals(expected), `${what}: ${shown(actual)} against ${shown(expected)}`);
}

function sameAssembly(source, baseName, what) {
  const actual = brimlow.assemble(source, { baseName });
  const expected = native.assemble(source, baseName);
  assert.equal(actual.ok, expected.ok, `${what}: ok`);
  for (const part of ["console", "machineFile", "listing", "errorFile"]) {
    sameBytes(actual[part], expected[part], `${what}: ${part}`);
  }
  return actual;
}

// The text, and each record where the text shows it, in the same order.
function sameDiagnostics(source, fileName, what) {
  const actual = brimlow.diagnostics(source, fileName);
  sameBytes(actual.text, native.diagnostics(source, fileName), `${what}: diagnostics`);
  const text = Buffer.from(actual.text);
  let at = 0;
  for (const found of actual.diagnostics) {
    const head = Buffer.concat([
      Buffer.from(`${fileName}:${found.line}:${found.column}: ${found.severity}: `),
      Buffer.from(found.message),
      Buffer.from("\n"),
    ]);
    const where = text.indexOf(head, at);
    assert.ok(where >= 0, `${what}: diagnostic ${shown(head)} is not in the text after byte ${at}`);
    if (found.hint !== null) {
      assert.ok(text.indexOf(Buffer.from(found.hint), where) >= 0, `${what}: hint ${shown(found.hint)}`);
    }
    at = where + head.length;
  }
  assert.equal(actual.diagnostics.length === 0, text.length === 0, `${what}: records and text`);
}

function sameRun(machineFile, inbox, options, what) {
  const actual = brimlow.run(machineFile, inbox, options);
  const expected = native.run(machineFile, inbox, options);
  assert.equal(actual.status, expected.status, `${what}: status, stderr ${shown(actual.stderr)}`);
  sameBytes(actual.stdout, expected.stdout, `${what}: stdout`);
  sameBytes(actual.stderr, expected.stderr, `${what}: stderr`);
}

function sameCheck(cases, programs, options, what) {
  const expected = native.check(cases, programs, options);
  if (expected.report === null) {
    assert.throws(
      () => brimlow.check(cases, programs, options),
      (error) => {
        assert.equal(error.status, expected.status, what);
        sameBytes(error.stderr, expected.stderr, `${what}: the checker wrote no report`);
        return true;
      },
    );
    return;
  }
  assert.deepEqual(brimlow.check(cases, programs, options), expected.report, what);
}

describe("every example", () => {
  const samples = readdirSync(examples)
    .filter((name) => name.endsWith(".asm"))
    .map((name) => ({ folder: examples, base: name.slice(0, -4), cases: path.join(examples, `${name.slice(0, -4)}.cases`) }));
  const solutions = readdirSync(path.join(exercises, "solutions"))
    .filter((name) => name.endsWith(".asm"))
    .map((name) => ({
      folder: path.join(exercises, "solutions"),
      base: name.slice(0, -4),
      cases: path.join(exercises, `${name.slice(0, -4)}.cases`),
    }));

  for (const { folder, base, cases } of [...samples, ...solutions]) {
    test(path.relative(examples, path.join(folder, base)), () => {
      const source = read(path.join(folder, `${base}.asm`));
      const assembled = sameAssembly(source, base, "assemble");
      assert.ok(assembled.ok, "the example assembles");
      sameDiagnostics(source, `${base}.asm`, "diagnostics");

      let inbox = null;
      try {
        inbox = read(path.join(folder, `${base}.inbox.txt`));
      } catch {
        // An exercise's solution has no inbox of its own: an empty one.
      }
      const names = { machineFileName: `${base}.zem`, inboxFileName: `${base}.inbox.txt` };
      sameRun(assembled.machineFile, inbox, names, "run");
      sameRun(assembled.machineFile, inbox, { ...names, trace: true, maxSteps: 40 }, "run --trace --max-steps 40");

      const programs = [
        { name: `${base}.asm`, text: source },
        { name: `${base}.zem`, text: assembled.machineFile },
      ];
      sameCheck(read(cases), programs, { casesFileName: `${base}.cases` }, "check");
    });
  }
});

// A seeded generator, so that a failure comes back on the next run.
function generator(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const below = (n) => Math.floor(next() * n);
  const pick = (list) => list[below(list.length)];
  return { next, below, pick, chance: (p) => next() < p };
}

// Bytes that a text file should not hold, or holds in a way a reader may stumble on.
const oddBytes = [[0x00], [0xff], [0xc3], [0xe2, 0x82], [0xef, 0xbb, 0xbf], [0x09], [0x0d], [0x80, 0x80], [0xc3, 0xa9]];

// Lines joined with LF, CRLF or (unless gentle) a lone CR, now and then with odd bytes
// inside.
function fileOf(random, lines, { gentle = false } = {}) {
  const parts = [];
  const ends = gentle ? ["\n", "\n", "\r\n"] : ["\n", "\n", "\n", "\r\n", "\r\n", "\r"];
  for (const line of lines) {
    let bytes = Buffer.from(line, "latin1");
    if (random.chance(gentle ? 0.01 : 0.08)) {
      const at = random.below(bytes.length + 1);
      bytes = Buffer.concat([bytes.subarray(0, at), Buffer.from(random.pick(oddBytes)), bytes.subarray(at)]);
    }
    parts.push(bytes, Buffer.from(random.pick(ends)));
  }
  if (parts.length > 0 && random.chance(0.2)) {
    parts.pop();
  }
  return new Uint8Array(Buffer.concat(parts));
}

const mnemonics = ["STOP", "ADD", "SUB", "STO", "STA", "LOAD", "B", "BZ", "BP", "READ", "PRINT", "read", "Print", "ADDD", "JMP"];
const names = ["x", "y", "loop", "done", "one", "total", "a1", "9", "STOP", "x"];

function operand(random) {
  return random.chance(0.6) ? random.pick(names) : String(random.below(130) - 10);
}

function sourceLine(random) {
  switch (random.below(9)) {
    case 0:
      return `.${random.pick(names)}  ${random.pick(mnemonics)} ${operand(random)}`;
    case 1:
      return `.${random.pick(names)}  ${random.pick(mnemonics)}`;
    case 2:
      return `.DC ${random.pick(names)}${random.chance(0.6) ? ` ${random.below(1200) - 600}` : ""}`;
    case 3:
      return `; ${random.pick(["a comment", "READ", ".END"])}`;
    case 4:
      return "";
    case 5:
      return `${random.pick(mnemonics)} ${operand(random)} ${random.chance(0.2) ? operand(random) : ""}`;
    case 6:
      return `.${random.pick(["dc", "DC", "", "zem", "end"])} ${random.chance(0.5) ? operand(random) : ""} ${random.chance(0.3) ? operand(random) : ""}`;
    default:
      return `        ${random.pick(mnemonics)} ${random.chance(0.7) ? operand(random) : ""}`;
  }
}

// A program that mostly assembles: declared labels and data, now and then a broken line.
function plausibleSource(random) {
  const count = 1 + random.below(20);
  const labels = Array.from({ length: 1 + random.below(3) }, (_, i) => `l${i}`);
  const data = Array.from({ length: 1 + random.below(3) }, (_, i) => `d${i}`);
  const where = new Map(labels.map((label) => [random.below(count), label]));
  const lines = [".zem"];
  for (let i = 0; i < count; ++i) {
    if (random.chance(0.05)) {
      lines.push(sourceLine(random));
      continue;
    }
    const mnemonic = random.pick(["READ", "READ", "PRINT", "PRINT", "ADD", "SUB", "STO", "LOAD", "STA", "B", "BZ", "BP", "STOP"]);
    const target = ["B", "BZ", "BP"].includes(mnemonic) ? random.pick(labels) : random.pick(data);
    const operandText = ["READ", "PRINT", "STOP"].includes(mnemonic) ? "" : ` ${target}`;
    lines.push(where.has(i) ? `.${where.get(i)} ${mnemonic}${operandText}` : `        ${mnemonic}${operandText}`);
  }
  for (const name of data) {
    lines.push(`.DC ${name}${random.chance(0.7) ? ` ${random.below(1000) - 500}` : ""}`);
  }
  lines.push(".END");
  return fileOf(random, lines, { gentle: true });
}

function source(random) {
  if (random.chance(0.5)) {
    return plausibleSource(random);
  }
  const lines = [];
  if (random.chance(0.9)) {
    lines.push(random.pick([".zem", ".ZEM", ".zem anything", "zem"]));
  }
  const count = random.below(random.chance(0.05) ? 140 : 25);
  for (let i = 0; i < count; ++i) {
    lines.push(sourceLine(random));
  }
  if (random.chance(0.85)) {
    lines.push(random.pick([".END", ".end", ".END and after", ".ENDE"]));
    if (random.chance(0.2)) {
      lines.push("after the end");
    }
  }
  return fileOf(random, lines);
}

// Hand-made machine files: "MAILBOX VALUE [anything]" lines, with the oddities a reader
// must take (junk lines, values beyond 999, signs, tabs).
function machineFile(random) {
  const count = random.below(random.chance(0.1) ? 120 : 30);
  const lines = [];
  for (let i = 0; i < count; ++i) {
    const opcode = random.pick([901, 901, 902, 902, 0, 100, 200, 300, 500, 600, 700, 800, 400]);
    const value = opcode >= 900 || opcode === 0 ? opcode : opcode + random.below(count + 2);
    lines.push(
      random.chance(0.9)
        ? `${String(i).padStart(3)} ${String(value).padStart(3)}${random.pick([" *** ", " *** READ", "", "\tx"])}`
        : random.pick(["", "junk", `${i}`, `${i} 1000`, `${i} -5`, `${i}\t+7`, "  7 902", `${i} 0012`]),
    );
  }
  return fileOf(random, lines);
}

function inbox(random) {
  const lines = [];
  const count = random.below(20);
  for (let i = 0; i < count; ++i) {
    lines.push(random.chance(0.98) ? String(random.below(1000) - 500) : random.pick(["", "x", " 3", "+4", "-0", "0x10", "1 2", "500", "-501"]));
  }
  return fileOf(random, lines);
}

function casesFile(random) {
  const lines = [];
  const value = () => String(random.below(1100) - 550);
  const values = () => Array.from({ length: random.below(4) }, value).join(" ");
  // Most lines right, so that most files load; the rest each break the file in a way of
  // their own.
  const odd = () => random.chance(0.1);
  const count = 1 + random.below(5);
  for (let i = 0; i < count; ++i) {
    let line = `${random.chance(0.7) ? `${odd() ? "x y" : "case"}${i}: ` : ""}${values()} -> ${values()}`;
    if (random.chance(0.3)) {
      line += ` ! ${random.pick(["done", "invalid", "overflow", "inbox-empty", "limit", odd() ? "other" : "done"])}`;
    }
    if (random.chance(0.4)) {
      line += ` max-steps=${odd() ? random.pick(["0", "x", "18446744073709551616"]) : random.pick(["1", "5", "100"])}`;
    }
    if (random.chance(0.5)) {
      line += ` weight=${
        odd()
          ? random.pick(["-1", "1e3", "+1", "1.2.3", "", ".", "inf", "nan", "0x1", "1" + "0".repeat(400)])
          : random.pick(["1", "0.5", "2.", ".25", "-0", "00.5", "3", "0." + "0".repeat(30) + "1"])
      }`;
    }
    lines.push(odd() ? random.pick(["# comment", "", "->", "junk"]) : line);
  }
  return fileOf(random, lines);
}

describe("generated inputs", () => {
  test("assemble and diagnostics of generated sources", () => {
    const random = generator(20261225);
    for (let i = 0; i < 300; ++i) {
      const text = source(random);
      const what = `source ${i} ${shown(text)}`;
      sameAssembly(text, "gen", what);
      sameDiagnostics(text, "gen.asm", what);
    }
  });

  test("runs of generated machine files and inboxes", () => {
    const random = generator(4242);
    for (let i = 0; i < 300; ++i) {
      let program = machineFile(random);
      if (random.chance(0.5)) {
        const assembled = brimlow.assemble(source(random), { baseName: "gen" });
        program = assembled.machineFile ?? program;
      }
      const input = random.chance(0.8) ? inbox(random) : null;
      const maxSteps = random.pick([1, 3, 50, 1000, undefined]);
      const options = {
        maxSteps,
        // A trace of the default limit's runaway program would be 70 MB.
        trace: maxSteps !== undefined && random.chance(0.3),
        machineFileName: random.pick(["gen.zem", "gen.asm", "gen", "sub/gen.zem", "-gen.zem"]),
      };
      sameRun(program, input, options, `run ${i} of ${shown(program)} on ${shown(input)} with ${JSON.stringify(options)}`);
    }
  });

  test("checks of generated case files", () => {
    const random = generator(1701);
    for (let i = 0; i < 60; ++i) {
      const cases = casesFile(random);
      const programs = [
        { name: "gen.asm", text: plausibleSource(random) },
        { name: "gen.zem", text: machineFile(random) },
      ];
      const options = { maxSteps: random.pick([undefined, 1, 100]) };
      sameCheck(cases, programs, options, `check ${i} of ${shown(cases)}`);
    }
  });
});

describe("the API", () => {
  test("texts come back as strings, bytes as Uint8Array", () => {
    const source = ".zem\n READ\n PRINT\n STOP\n.END\n";
    const asText = brimlow.assemble(source);
    const asBytes = brimlow.assemble(new TextEncoder().encode(source));
    for (const part of ["console", "machineFile", "listing", "errorFile"]) {
      assert.equal(typeof asText[part], "string", part);
      assert.ok(asBytes[part] instanceof Uint8Array, part);
      assert.equal(new TextDecoder().decode(asBytes[part]), asText[part], part);
    }
    const ran = brimlow.run(asText.machineFile, "7\n");
    assert.deepEqual(ran, { stdout: "007\n", stderr: "Program Done\ncounter 2 calculator 007 zero 0 positive 1\n", status: 0 });
    assert.ok(brimlow.run(asBytes.machineFile, new Uint8Array([55, 10])).stdout instanceof Uint8Array);
    assert.equal(typeof brimlow.diagnostics(source).text, "string");
    assert.ok(brimlow.diagnostics(new Uint8Array([46])).text instanceof Uint8Array);
  });

  // The module reads decimals with a reader of its own (emscripten's C++ library has no
  // floating from_chars): each weight must load, or fail, as in the native checker.
  test("case weights are read as the native checker reads them", () => {
    const program = [{ name: "echo.asm", text: ".zem\n READ\n PRINT\n STOP\n.END\n" }];
    const weights = ["1", "0", "0.5", "2.", ".25", "-0", "00.5", "-.5", "-1", "1e3", "1E3", "+1", "1.2.3", "", ".", "-",
      "-.", "inf", "nan", "0x1", "1" + "0".repeat(400), "0." + "0".repeat(400) + "1", "1" + "0".repeat(308) + ".5"];
    for (const weight of weights) {
      sameCheck(`c: 1 -> 1 weight=${weight}\n`, program, {}, `weight=${weight}`);
    }
  });

  // The page's Tests panel shows what the window's Tests results say of the same run.
  test("checkShown gives check's report and the window's texts of the run", () => {
    const echo = { name: "program.zem", text: brimlow.assemble(".zem\n READ\n PRINT\n STOP\n.END\n").machineFile };
    const cases = "fine: 7 -> 7\nwrong: 1 -> 2\nshort: 1 -> 1 1\n";
    const { report, texts } = brimlow.checkShown(cases, echo, { shown: 2, maxSteps: 50 });
    assert.deepEqual(report, brimlow.check(cases, [echo], { maxSteps: 50 }));
    assert.deepEqual(texts, {
      summary: "1 of 3 cases passed",
      expected: "Expected",
      actual: "Actual",
      cases: [
        { verdict: "PASS", why: "" },
        { verdict: "FAIL", why: "printed a different value (value 1)" },
      ],
    });
    assert.equal(brimlow.checkShown(cases, echo, { shown: 5 }).texts.cases[2].why, "printed less than expected (value 2)");

    // A program that cannot be run: why, with what its loading found, and each case failed for it.
    const broken = { name: "program.asm", text: ".zem\n LOAF 5\n.END\n" };
    const notRun = brimlow.checkShown(cases, broken, { shown: 1 });
    const { error, details } = notRun.report.programs[0];
    assert.equal(notRun.texts.summary, `${error}\n${details.trim()}`);
    assert.deepEqual(notRun.texts.cases, [{ verdict: "FAIL", why: error }]);
    assert.deepEqual(brimlow.testsTexts(), { noMachineFile: "Open a machine file before running tests" });
  });

  test("bad arguments are refused before anything runs", () => {
    const cases = [
      () => brimlow.assemble(42),
      () => brimlow.assemble("", { baseName: "../up" }),
      () => brimlow.assemble("", { baseName: "/abs" }),
      () => brimlow.diagnostics("", "a/./b.asm"),
      () => brimlow.run("", "", { machineFileName: "same", inboxFileName: "same" }),
      () => brimlow.run("", null, { maxSteps: 0 }),
      () => brimlow.run("", null, { maxSteps: "100" }),
      () => brimlow.check("", []),
      () => brimlow.check("", [{ name: "a.asm", text: "" }, { name: "a.asm", text: "" }]),
      () => brimlow.check("", [{ name: "a.asm", text: "" }], { maxSteps: 0 }),
      () => brimlow.check("", [{ name: "a.asm", text: "" }], { maxSteps: 1.5 }),
      () => brimlow.checkShown("", { name: "program.cases", text: "" }),
    ];
    for (const call of cases) {
      assert.throws(call, (error) => error instanceof TypeError || error instanceof RangeError, String(call));
    }
  });
});
