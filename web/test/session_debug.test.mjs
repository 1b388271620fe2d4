// The module's debugger, as the page drives it: breakpoints and Continue, Step Back,
// Animate with its speed and Pause. The texts are the session's own.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const modulePath = path.resolve(process.env.BRIMLOW_MODULE ?? path.join(root, "build/web/brimlow.mjs"));

let brimlow;
before(async () => {
  brimlow = await (await import(modulePath)).loadBrimlow();
});

// Mailboxes 00 to 05 on lines 3 to 8: READ, STO, READ, ADD, PRINT, STOP.
const sumSource = readFileSync(path.join(root, "examples/sum.asm"), "utf8");
// Counts up in mailbox 04 for ever.
const countSource = ".zem\n.top    LOAD n\n        ADD one\n        STO n\n        B top\n.DC n\n.DC one 1\n.END\n";

function opened(source, inbox, options = {}) {
  const assembled = brimlow.assemble(source);
  assert.ok(assembled.ok, assembled.console);
  return brimlow.openSession(assembled.machineFile, inbox, { sourceText: source, ...options });
}

describe("the session's debugger", () => {
  test("a breakpoint stops Continue before its mailbox without a box, and Continue goes on", () => {
    const session = opened(sumSource, "2\n3\n");
    session.toggleBreakpointAt({ mailbox: 4 });
    let state = session.state();
    assert.deepEqual([state.breakpoints, state.breakpointLines], [[4], [7]]);
    assert.equal(state.continue, true);
    session.press("continue");
    state = session.state();
    assert.equal(state.status, "Stopped before mailbox 04 at line 7: PRINT");
    assert.deepEqual([state.counter, state.outbox, state.messages], ["4", [], []]);
    // What the instructions up to the breakpoint changed is marked.
    assert.deepEqual(state.changes.mailboxes, [6]);
    assert.equal(state.changes.calculator, true);
    session.press("continue");
    state = session.state();
    assert.deepEqual(state.outbox, ["005"]);
    assert.equal(state.status, "Program done at line 8: STOP");
    assert.equal(state.messages[0].text, "Program Done");
    assert.equal(state.continue, false);
    session.close();
  });

  test("Run stops at a breakpoint too", () => {
    const session = opened(sumSource, "2\n3\n");
    session.toggleBreakpointAt({ mailbox: 2 });
    session.press("run");
    assert.equal(session.state().status, "Stopped before mailbox 02 at line 5: READ");
    session.close();
  });

  // A line without a mailbox, one beyond the source and a second click change nothing
  // more than the session says.
  test("a gutter click toggles the breakpoint of its line's mailbox only", () => {
    const session = opened(sumSource, null);
    for (const [line, breakpoints] of [
      [7, [4]],
      [1, [4]],
      [2, [4]],
      [99, [4]],
      [0, [4]],
      [4, [1, 4]],
      [7, [1]],
    ]) {
      session.toggleBreakpointAt({ line });
      assert.deepEqual(session.state().breakpoints, breakpoints, `line ${line}`);
    }
    session.toggleBreakpointAt({ mailbox: 100 });
    session.toggleBreakpointAt({ mailbox: -1 });
    assert.deepEqual(session.state().breakpoints, [1]);
    session.press("clearBreakpoints");
    const state = session.state();
    assert.deepEqual([state.breakpoints, state.clearBreakpoints], [[], false]);
    session.close();
  });

  // Toggle Breakpoint's target: the source's cursor line while it has the focus, else the
  // chosen mailbox row, else the counter's mailbox.
  for (const [name, selection, breakpoints] of [
    ["the source's line", { sourceFocused: true, sourceLine: 6, mailboxRow: 9 }, [3]],
    ["a source line with no mailbox", { sourceFocused: true, sourceLine: 2, mailboxRow: 9 }, []],
    ["the chosen row", { sourceFocused: false, sourceLine: 6, mailboxRow: 9 }, [9]],
    ["the counter", {}, [1]],
  ]) {
    test(`Toggle Breakpoint acts on ${name}`, () => {
      const session = opened(sumSource, "2\n3\n");
      session.press("step");
      session.select(selection);
      session.press("toggleBreakpoint");
      assert.deepEqual(session.state().breakpoints, breakpoints);
      session.close();
    });
  }

  test("Step Back undoes a PRINT, a READ and a halt", () => {
    const session = opened(sumSource, "2\n3\n");
    assert.equal(session.state().stepBack, false, "nothing to undo after the load");
    session.press("run");
    let state = session.state();
    assert.deepEqual([state.outbox, state.counter], [["005"], "5"]);
    session.press("stepBack");
    state = session.state();
    // Back before the STOP: the machine is ready again and Continue can end it once more.
    assert.equal(state.status, "Stepped back before mailbox 05 at line 8: STOP");
    assert.deepEqual([state.outbox, state.continue, state.step], [["005"], true, true]);
    session.press("stepBack");
    state = session.state();
    assert.equal(state.status, "Stepped back before mailbox 04 at line 7: PRINT");
    assert.deepEqual(state.outbox, []);
    session.press("stepBack");
    session.press("stepBack");
    state = session.state();
    assert.equal(state.status, "Stepped back before mailbox 02 at line 5: READ");
    assert.deepEqual([state.inbox, state.calculator], [["3"], "2"]);
    session.press("stepBack");
    session.press("stepBack");
    state = session.state();
    assert.deepEqual([state.inbox, state.counter, state.stepBack], [["2", "3"], "0", false]);
    session.close();
  });

  test("Animate goes on in wakes at its speed until Pause", async () => {
    const session = opened(countSource, null);
    session.setSpeed(1000);
    session.press("animate");
    let state = session.state();
    assert.equal(state.status, "Animating: 0 instructions");
    assert.deepEqual([state.pause, state.animate, state.continue, state.stop], [true, false, false, true]);
    assert.equal(state.wake, 1);
    for (let i = 0; i < 3; ++i) {
      await sleep(state.wake);
      session.wake();
      state = session.state();
    }
    assert.match(state.status, /^Animating: [1-9][\d,]* instructions$/);
    session.press("pause");
    state = session.state();
    assert.match(state.status, /^Stopped before mailbox 0[0-3] at line [2-5]: /);
    assert.deepEqual([state.pause, state.animate, state.continue, state.wake], [false, true, true, null]);
    session.close();
  });

  test("Animate stops at a breakpoint, and Stop ends it saying how far it came", async () => {
    const session = opened(countSource, null);
    session.setSpeed(1000);
    session.toggleBreakpointAt({ mailbox: 3 });
    session.press("animate");
    for (let i = 0; i < 20 && session.state().wake !== null; ++i) {
      await sleep(2);
      session.wake();
    }
    assert.equal(session.state().status, "Stopped before mailbox 03 at line 5: B top");
    session.press("clearBreakpoints");
    session.press("animate");
    session.press("stop");
    assert.match(session.state().status, /^Stopped before mailbox 03 after 0 instructions at line 5/);
    session.close();
  });

  test("the speed stays within Animate's range", () => {
    const session = opened(countSource, null);
    const state = session.state();
    assert.deepEqual([state.speed, state.slowestSpeed, state.fastestSpeed], [5, 1, 1000]);
    for (const [asked, kept] of [
      [0, 1],
      [-7, 1],
      [250, 250],
      [1000, 1000],
      [5000, 1000],
      [2 ** 40, 1000],
    ]) {
      session.setSpeed(asked);
      assert.equal(session.state().speed, kept, `${asked}`);
    }
    session.setSpeed(4);
    session.press("animate");
    assert.equal(session.state().wake, 250);
    session.close();
  });

  // The slider's positions and the texts beside it are the window's: 20 positions a power of ten.
  test("gives the speed slider's positions and texts as the window shows them", () => {
    const session = opened(countSource, null);
    let state = session.state();
    assert.deepEqual(
      [state.speedText, state.speedPosition, state.slowestPosition, state.fastestPosition],
      ["5/s", 14, 0, 60],
    );
    for (const [position, speed] of [
      [-1, 1],
      [3, 1],
      [4, 2],
      [59, 891],
      [61, 1000],
    ]) {
      assert.equal(session.speedAtPosition(position), speed, `${position}`);
    }
    session.setSpeed(1000);
    state = session.state();
    assert.deepEqual([state.speedText, state.speedPosition], ["1000/s", 60]);
    session.close();
  });

  test("describes each mailbox row as the window does", () => {
    const session = opened(sumSource, "2\n3\n");
    session.toggleBreakpointAt({ mailbox: 1 });
    session.toggleBreakpointAt({ mailbox: 2 });
    session.press("step");
    session.press("step");
    const { mailboxDescriptions: described, mailboxes } = session.state();
    assert.equal(described.length, mailboxes.length);
    // STO 06 changed mailbox 06; the counter stands at 02.
    assert.deepEqual(
      [described[0], described[1], described[2], described[6]],
      ["", "Breakpoint", "Instruction Counter, Breakpoint", "Changed"],
    );
    session.close();
  });

  test("refuses a command it does not have and arguments that are not whole numbers", () => {
    const session = opened(sumSource, null);
    for (const button of ["jump", "", "Continue", "toString", 3, null]) {
      assert.throws(() => session.press(button), TypeError, String(button));
    }
    assert.throws(() => session.toggleBreakpointAt({}), TypeError);
    assert.throws(() => session.toggleBreakpointAt({ mailbox: 1, line: 3 }), TypeError);
    assert.throws(() => session.toggleBreakpointAt({ mailbox: 1.5 }), TypeError);
    assert.throws(() => session.setSpeed("fast"), TypeError);
    assert.throws(() => session.select({ sourceLine: NaN }), TypeError);
    assert.deepEqual(session.state().breakpoints, []);
    session.close();
    assert.throws(() => session.press("continue"), /closed/);
  });
});
