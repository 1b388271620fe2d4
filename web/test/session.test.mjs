// The module's debugging session, as the page drives it: the form's state after each
// press, the halt's boxes handed over once, a long Run in wakes and its Stop.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const modulePath = path.resolve(process.env.BRIMLOW_MODULE ?? path.join(root, "build/web/brimlow.mjs"));

let brimlow;
before(async () => {
  brimlow = await (await import(modulePath)).loadBrimlow();
});

const sumSource = readFileSync(path.join(root, "examples/sum.asm"), "utf8");
const loopSource = ".zem\n.loop B loop\n.END\n";

function opened(source, inbox, options = {}) {
  const assembled = brimlow.assemble(source);
  assert.ok(assembled.ok, assembled.console);
  return brimlow.openSession(assembled.machineFile, inbox, { sourceText: source, ...options });
}

describe("a session", () => {
  test("loads the files, steps and runs the sample to its halt", () => {
    const session = opened(sumSource, "2\n3\n");
    let state = session.state();
    assert.deepEqual(state.mailboxes.slice(0, 3), ["00 : 901", "01 : 306", "02 : 901"]);
    assert.equal(state.mailboxes.length, 100);
    assert.deepEqual(state.inbox, ["2", "3"]);
    assert.equal(state.files, "program.zem: 100 mailboxes \u00b7 program.inbox.txt: 2 values");
    assert.deepEqual([state.step, state.run, state.stop, state.wake], [true, true, false, null]);

    session.press("step");
    state = session.state();
    assert.deepEqual([state.calculator, state.counter, state.inbox], ["2", "1", ["3"]]);
    assert.deepEqual([state.zeroLight, state.positiveLight, state.changes.calculator], [false, true, true]);
    assert.equal(state.currentLine, 4);
    session.press("step");
    // STO first: the mailbox after the six instructions.
    assert.deepEqual(session.state().changes.mailboxes, [6]);

    // Run starts the program again: it reads 3, then finds the inbox empty.
    session.press("run");
    state = session.state();
    assert.deepEqual(
      state.messages.map((message) => message.text),
      ["Inbox Is Empty Program Will Halt", "Reload Machine File To Do Again"],
    );
    assert.equal(state.messages[0].status, "Inbox empty at line 5: READ");
    assert.deepEqual(session.state().messages, [], "each box is handed over once");
    session.close();
  });

  test("runs to Program Done with the outbox", () => {
    const session = opened(sumSource, "2\n3\n");
    session.press("run");
    const state = session.state();
    assert.deepEqual(state.outbox, ["005"]);
    assert.equal(state.messages[0].text, "Program Done");
    assert.equal(state.status, "Program done at line 8: STOP");
    session.close();
  });

  // The inbox file's own rules and messages, as the window's Open Inbox File gives them.
  for (const [name, inbox, rows, said] of [
    ["values one a line", "-7\n+12\nx\n", ["-7", "12", "0"], []],
    ["an illegal number", "600\n", [], ["You Entered An Illegal Number in your input file", "Correct your inbox file and reload"]],
    ["no inbox file", null, [], []],
  ]) {
    test(`loads an inbox: ${name}`, () => {
      const session = opened(sumSource, inbox);
      const state = session.state();
      assert.deepEqual(state.inbox, rows);
      assert.deepEqual(
        state.messages.map((message) => message.text),
        said,
      );
      session.close();
    });
  }

  test("goes on in wakes until Stop, which says how far it came", () => {
    const session = opened(loopSource, null, { maxSteps: 1e15 });
    session.press("run");
    let state = session.state();
    assert.deepEqual([state.step, state.run, state.stop], [false, false, true]);
    assert.equal(typeof state.wake, "number");
    session.wake();
    state = session.state();
    assert.match(state.status, /^Running: [\d,]+ instructions$/);
    // The form's buttons wait while it runs.
    session.press("step");
    assert.equal(session.state().counter, state.counter);
    session.press("stop");
    state = session.state();
    assert.match(state.status, /^Stopped before mailbox 00 after [\d,]+ instructions at line 2: \.loop B loop$/);
    assert.deepEqual([state.run, state.stop, state.wake, state.messages], [true, false, null, []]);
    session.close();
  });

  test("halts at its instruction limit", () => {
    const session = opened(loopSource, null, { maxSteps: 5 });
    session.press("run");
    const state = session.state();
    assert.equal(state.status, "Instruction limit reached at line 2: .loop B loop");
    assert.ok(state.messages.length > 0);
    session.close();
  });

  test("refuses use after close, and a button it does not have", () => {
    const session = opened(sumSource, null);
    assert.throws(() => session.press("jump"), TypeError);
    assert.throws(() => opened(sumSource, null, { maxSteps: 0 }), RangeError);
    session.close();
    session.close();
    assert.throws(() => session.state(), /closed/);
  });

  test("names its files as they were opened, the source found beside the machine file", () => {
    const session = opened(sumSource, "4\n", { machineFileName: "sum.zem", inboxFileName: "mine.txt" });
    let state = session.state();
    assert.equal(state.files, "sum.zem: 100 mailboxes \u00b7 mine.txt: 1 value");
    session.press("step");
    state = session.state();
    assert.equal(state.currentLine, 4);
    session.close();
    for (const names of [
      { machineFileName: "a/b.zem" },
      { inboxFileName: "../in.txt" },
      { machineFileName: "x.zem", inboxFileName: "x.asm" },
      { machineFileName: "same", inboxFileName: "same" },
    ]) {
      assert.throws(() => opened(sumSource, "4\n", names), TypeError, JSON.stringify(names));
    }
  });
});
