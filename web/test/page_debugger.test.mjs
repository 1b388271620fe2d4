// The page's debugger in Debian's Chromium, by role and accessible name: breakpoints from a
// mailbox row, the editor's gutter and a key, Continue, Step Back, Animate and Pause.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { byName, openTab, root, screenshotEach, setSource, useChromium } from "./page_helpers.mjs";


// Mailboxes 00 to 05 on lines 3 to 8: READ, STO, READ, ADD, PRINT, STOP.
const sumSource = readFileSync(join(root, "examples/sum.asm"), "utf8");
// Counts up in mailbox 04 for ever: LOAD, ADD, STO, B on lines 2 to 5.
const countSource = ".zem\n.top    LOAD n\n        ADD one\n        STO n\n        B top\n.DC n\n.DC one 1\n.END\n";

const chromium = useChromium();

const openPage = (options) => openTab(chromium.browser, options);

const press = (page, name) => byName(page, "button", name).click();

async function shown(page) {
  return page.evaluate(() => {
    const byId = (id) => document.getElementById(id);
    const rows = (id) => [...byId(id).children].map((row) => row.textContent);
    const enabled = (id) => !byId(id).disabled;
    return {
      outbox: rows("outbox"),
      inbox: rows("inbox"),
      counter: byId("counter").value,
      status: byId("status").textContent,
      dialog: byId("message").open ? byId("message-text").textContent : null,
      breakpointRows: [...document.querySelectorAll("#mailboxes .breakpoint")].map((row) => row.textContent),
      // The source lines whose gutter shows a breakpoint.
      breakpointLines: [...document.querySelectorAll(".cm-breakpoint-gutter .cm-gutterElement")]
        .filter((element) => element.querySelector(".cm-breakpoint") && element.style.visibility !== "hidden")
        .map((element) => {
          const top = element.getBoundingClientRect().top;
          const number = [...document.querySelectorAll(".cm-lineNumbers .cm-gutterElement")].find(
            (other) => Math.abs(other.getBoundingClientRect().top - top) < 2 && other.textContent !== "",
          );
          return Number(number?.textContent);
        }),
      continue: enabled("continue"),
      stepBack: enabled("step-back"),
      animate: enabled("animate"),
      pause: enabled("pause"),
    };
  });
}

// Puts the source in place of the editor's text, as pasted, and assembles it.
async function assembleSource(page, text, inbox = "") {
  await page.$eval("#inbox-values", (field, values) => (field.value = values), inbox);
  await setSource(page, text);
  await press(page, "Assemble");
}

// A click in the breakpoint gutter beside a line's number.
async function clickGutter(page, line) {
  const [x, y] = await page.evaluate((wanted) => {
    const number = [...document.querySelectorAll(".cm-lineNumbers .cm-gutterElement")].find(
      (element) => element.textContent === String(wanted),
    );
    const gutter = document.querySelector(".cm-breakpoint-gutter").getBoundingClientRect();
    const row = number.getBoundingClientRect();
    return [gutter.left + gutter.width / 2, row.top + row.height / 2];
  }, line);
  await page.mouse.click(x, y);
}

// The boxes of a halt, one after another: the next opens once the last one's close event
// has come, a task after the click.
async function closeDialogs(page) {
  while ((await shown(page)).dialog !== null) {
    await byName(page, "button", "OK").click();
    await page.evaluate(() => new Promise((done) => setTimeout(done, 20)));
  }
}

describe("the page's debugger", () => {
  test("offers its commands by name, with the keys it takes", async () => {
    const { page, errors } = await openPage();
    for (const [name, keys] of [
      ["Continue", "F4"],
      ["Step Back", "Shift+F4"],
      ["Toggle Breakpoint", "F9"],
      ["Animate", "F8"],
      ["Pause", "Pause"],
    ]) {
      const button = await byName(page, "button", name).waitHandle();
      assert.equal(await button.evaluate((element) => element.getAttribute("aria-keyshortcuts")), keys, name);
      // The key is on the button, where the learner sees it.
      assert.equal(await button.evaluate((element) => element.querySelector("kbd")?.textContent), keys, name);
    }
    assert.equal(await page.$eval("#speed", (slider) => slider.getAttribute("aria-valuetext")), "5/s");
    assert.ok(await byName(page, "slider", "Speed").wait());
    const state = await shown(page);
    assert.deepEqual([state.continue, state.stepBack, state.animate, state.pause], [true, false, true, false]);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("a breakpoint on a mailbox row stops Continue there with the session's status", async () => {
    const { page, refused } = await openPage();
    await assembleSource(page, sumSource, "2 3");
    await page.locator("#mailboxes-4").click();
    let state = await shown(page);
    assert.deepEqual(state.breakpointRows, ["04 : 902"]);
    assert.deepEqual(state.breakpointLines, [7]);
    await press(page, "Continue");
    state = await shown(page);
    assert.equal(state.status, "Stopped before mailbox 04 at line 7: PRINT");
    assert.deepEqual([state.counter, state.outbox, state.dialog], ["4", [], null]);
    assert.equal(await page.$eval(".cm-running", (line) => line.textContent.trim()), "PRINT");
    // A second click takes it away; Continue then runs to the halt.
    await page.locator("#mailboxes-4").click();
    assert.deepEqual((await shown(page)).breakpointRows, []);
    await press(page, "Continue");
    state = await shown(page);
    assert.equal(state.dialog, "Program Done");
    assert.deepEqual(state.outbox, ["005"]);
    assert.deepEqual(refused, []);
    await page.close();
  });

  test("the gutter and F9 toggle the breakpoint of a line that has a mailbox", async () => {
    const { page } = await openPage();
    await assembleSource(page, sumSource, "2 3");
    await clickGutter(page, 5);
    assert.deepEqual((await shown(page)).breakpointRows, ["02 : 901"]);
    // A comment line fills no mailbox: nothing changes, and the button stays ready.
    await clickGutter(page, 1);
    await page.locator(".cm-line:nth-child(1)").click();
    await page.keyboard.press("F9");
    assert.deepEqual((await shown(page)).breakpointLines, [5]);
    assert.equal(await page.$eval("#toggle-breakpoint", (button) => button.disabled), false);
    // F9 in the source takes the line of its cursor.
    await page.locator(".cm-line:nth-child(6)").click();
    await page.keyboard.press("F9");
    let state = await shown(page);
    assert.deepEqual(state.breakpointRows, ["02 : 901", "03 : 106"]);
    assert.deepEqual(state.breakpointLines, [5, 6]);
    await page.keyboard.press("F4");
    assert.equal((await shown(page)).status, "Stopped before mailbox 02 at line 5: READ");
    await page.keyboard.press("F4");
    state = await shown(page);
    assert.equal(state.status, "Stopped before mailbox 03 at line 6: ADD first");
    // The button leaves the focus in the source, so it acts on the cursor's line too.
    await press(page, "Toggle Breakpoint");
    assert.deepEqual((await shown(page)).breakpointLines, [5]);
    // Assembled again, the program keeps its breakpoints, now on its new lines.
    await assembleSource(page, `; first a comment\n${sumSource}`, "2 3");
    state = await shown(page);
    assert.deepEqual([state.breakpointRows, state.breakpointLines], [["02 : 901"], [6]]);
    await press(page, "Continue");
    assert.equal((await shown(page)).status, "Stopped before mailbox 02 at line 6: READ");
    await page.close();
  });

  test("the mailbox list chooses a row with the arrows; Enter and F9 toggle its breakpoint", async () => {
    const { page } = await openPage();
    await assembleSource(page, sumSource, "2 3");
    await press(page, "Step");
    await page.focus("#mailboxes");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Enter");
    assert.deepEqual((await shown(page)).breakpointRows, ["03 : 106"]);
    // Home goes to the first row; F9 takes the chosen row, not the counter's.
    await page.keyboard.press("Home");
    await page.keyboard.press("F9");
    assert.deepEqual((await shown(page)).breakpointRows, ["00 : 901", "03 : 106"]);
    // The chosen row stays chosen until the counter moves on, then the counter's row is.
    await page.keyboard.press("Space");
    assert.deepEqual((await shown(page)).breakpointRows, ["03 : 106"]);
    await press(page, "Step");
    await page.focus("#mailboxes");
    await page.keyboard.press("Enter");
    assert.deepEqual((await shown(page)).breakpointRows, ["02 : 901", "03 : 106"]);
    await page.close();
  });

  test("Step Back over a PRINT takes its value out of the outbox, after the halt too", async () => {
    const { page } = await openPage();
    await assembleSource(page, sumSource, "2 3");
    await press(page, "Run");
    await closeDialogs(page);
    assert.deepEqual((await shown(page)).outbox, ["005"]);
    await press(page, "Step Back");
    let state = await shown(page);
    assert.equal(state.status, "Stepped back before mailbox 05 at line 8: STOP");
    assert.deepEqual(state.outbox, ["005"]);
    await page.keyboard.down("Shift");
    await page.keyboard.press("F4");
    await page.keyboard.up("Shift");
    state = await shown(page);
    assert.equal(state.status, "Stepped back before mailbox 04 at line 7: PRINT");
    assert.deepEqual([state.outbox, state.counter], [[], "4"]);
    await press(page, "Step");
    assert.deepEqual((await shown(page)).outbox, ["005"]);
    await page.close();
  });

  test("Animate runs at the chosen speed and Pause stops it", async () => {
    const { page, errors } = await openPage();
    await assembleSource(page, countSource);
    await byName(page, "slider", "Speed").click();
    await page.keyboard.press("End");
    assert.equal(await page.$eval("#speed-value", (value) => value.textContent), "1000/s");
    await press(page, "Animate");
    await page.waitForFunction(() =>
      /^Animating: [1-9][\d,]{2,} instructions$/.test(document.getElementById("status").textContent),
    );
    let state = await shown(page);
    assert.deepEqual([state.animate, state.continue, state.pause], [false, false, true]);
    await press(page, "Pause");
    state = await shown(page);
    assert.match(state.status, /^Stopped before mailbox 0[0-3] at line [2-5]: /);
    assert.deepEqual([state.animate, state.continue, state.pause], [true, true, false]);
    // Paused, it stays where it stopped.
    const counter = state.counter;
    await new Promise((done) => setTimeout(done, 50));
    assert.equal((await shown(page)).counter, counter);
    // From the keyboard, the focus goes from Animate to Pause and back.
    await page.focus("#animate");
    await page.keyboard.press("Enter");
    assert.equal(await page.evaluate(() => document.activeElement.id), "pause");
    await page.keyboard.press("Enter");
    assert.equal(await page.evaluate(() => document.activeElement.id), "animate");
    // The key starts it again, and Esc ends it too.
    await page.keyboard.press("F8");
    await page.waitForFunction(() => /^Animating: /.test(document.getElementById("status").textContent));
    await page.keyboard.press("Escape");
    assert.match((await shown(page)).status, /^Stopped before mailbox \d\d after [\d,]+ instructions/);
    // The next program animates at the speed chosen.
    await press(page, "Assemble");
    assert.equal(await page.$eval("#speed-value", (value) => value.textContent), "1000/s");
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("screenshots stopped at a breakpoint, at phone and desktop widths, light and dark", async () => {
    await screenshotEach("page-debugger", openPage, async (page, label) => {
      await clickGutter(page, 7);
      await press(page, "Continue");
      assert.match((await shown(page)).status, /^Stopped before mailbox 04/, label);
    });
  });
});
