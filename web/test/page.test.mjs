// The page as a learner uses it, in Debian's Chromium: opened from file:// with every
// network request refused, found by role and accessible name.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { dirname, join } from "node:path";
import { pathToFileURL } from "node:url";
import { byName, openTab, pagePath, kPhoneAndDesktop, screenshotEach, setSource, useChromium } from "./page_helpers.mjs";


const chromium = useChromium();

const openPage = (options) => openTab(chromium.browser, options);


async function press(page, name) {
  await byName(page, "button", name).click();
}

async function form(page) {
  return page.evaluate(() => {
    const rows = (id) => [...document.getElementById(id).children].map((row) => row.textContent);
    const marked = (id) =>
      [...document.getElementById(id).querySelectorAll("[aria-selected=true]")].map((row) => row.textContent);
    return {
      inbox: rows("inbox"),
      outbox: rows("outbox"),
      mailboxes: rows("mailboxes"),
      counterRow: marked("mailboxes"),
      changed: [...document.querySelectorAll("#mailboxes .changed")].map((row) => row.textContent),
      calculator: document.getElementById("calculator").value,
      zero: document.getElementById("zero-light").checked,
      positive: document.getElementById("positive-light").checked,
      counter: document.getElementById("counter").value,
      status: document.getElementById("status").textContent,
      dialog: document.getElementById("message").open ? document.getElementById("message-text").textContent : null,
      runEnabled: !document.getElementById("run").disabled,
    };
  });
}

async function closeDialog(page) {
  await byName(page, "button", "OK").click();
}

describe("the page", () => {
  test("opens with the sample assembled, every control named, and nothing fetched", async () => {
    const { page, refused, errors } = await openPage();
    for (const [role, name] of [
      ["textbox", "Source"],
      ["textbox", "Inbox values"],
      ["listbox", "Inbox"],
      ["listbox", "Outbox"],
      ["listbox", "Mailboxes"],
      ["textbox", "Calculator Display"],
      ["checkbox", "Zero Light"],
      ["checkbox", "Positive Light"],
      ["textbox", "Instruction Counter"],
      ["button", "Step"],
      ["button", "Run"],
      ["button", "Assemble"],
    ]) {
      assert.ok(await byName(page, role, name).wait(), `${role} ${name}`);
    }
    const shown = await form(page);
    assert.equal(shown.mailboxes.length, 100);
    assert.deepEqual(shown.mailboxes.slice(0, 2), ["00 : 901", "01 : 306"]);
    assert.deepEqual(shown.counterRow, ["00 : 901"]);
    assert.match(await page.$eval("#files", (files) => files.textContent), /100 mailboxes/);
    assert.equal(await page.$eval("#status", (status) => status.getAttribute("role")), "status");
    // The policy allows nothing from anywhere: no source but the script's own hash.
    const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
    assert.match(policy, /^default-src 'none';/);
    assert.doesNotMatch(policy, /https?:|\*|'self'|'unsafe-eval'/);
    assert.deepEqual(refused, []);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("steps through the sample and runs it to its halt", async () => {
    const { page, refused } = await openPage();
    await page.$eval("#inbox-values", (field) => (field.value = "2 3"));
    await press(page, "Assemble");
    assert.deepEqual((await form(page)).inbox, ["2", "3"]);
    await press(page, "Step");
    let shown = await form(page);
    assert.deepEqual([shown.calculator, shown.counter, shown.inbox], ["2", "1", ["3"]]);
    assert.equal(shown.positive, true);
    assert.deepEqual(shown.counterRow, ["01 : 306"]);
    await press(page, "Step");
    shown = await form(page);
    // STO changed its mailbox, and the row shows the mark.
    assert.equal(shown.changed.length, 1);
    assert.match(shown.changed[0], / : 002$/);
    await press(page, "Assemble");
    await press(page, "Run");
    shown = await form(page);
    assert.deepEqual(shown.outbox, ["005"]);
    assert.equal(shown.dialog, "Program Done");
    assert.ok(await byName(page, "dialog", "Program Done").wait(), "the box is a dialog by its text");
    assert.match(shown.status, /^Program done at line \d+: STOP$/);
    await closeDialog(page);
    // The halt's second box follows the first.
    assert.notEqual((await form(page)).dialog, "Program Done");
    assert.deepEqual(refused, []);
    await page.close();
  });

  test("a failed assembly shows the assembler's words and keeps the loaded program", async () => {
    const { page } = await openPage();
    const source = ".zem\n        JUMP nowhere\n.END\n";
    await setSource(page, source);
    await press(page, "Assemble");
    const output = await page.$eval("#assembler", (pre) => (pre.hidden ? null : pre.textContent));
    const { loadBrimlow } = await import(pathToFileURL(join(dirname(pagePath), "brimlow.mjs")).href);
    const brimlow = await loadBrimlow();
    const expected = `${brimlow.assemble(source, { baseName: "sum" }).console}\n${brimlow.diagnostics(source, "sum.asm").text}`;
    assert.match(expected, /sum\.asm:2:9: error: /);
    assert.equal(output, expected);
    assert.equal((await form(page)).mailboxes[0], "00 : 901");
    await page.close();
  });

  test("an endless loop runs in slices until Stop, the page answering meanwhile", async () => {
    const { page } = await openPage({ query: "?max-steps=1000000000000" });
    await setSource(page, ".zem\n.loop B loop\n.END\n");
    await page.keyboard.down("Control");
    await page.focus(".cm-content");
    await page.keyboard.press("Enter");
    await page.keyboard.up("Control");
    await press(page, "Run");
    await page.waitForFunction(() => /^Running: /.test(document.getElementById("status").textContent));
    // The page still takes input while the loop runs.
    await byName(page, "textbox", "Inbox values").click();
    await page.keyboard.type("7");
    assert.equal(await page.$eval("#inbox-values", (field) => field.value.includes("7")), true);
    assert.equal((await form(page)).runEnabled, false);
    await press(page, "Stop");
    const shown = await form(page);
    assert.match(shown.status, /^Stopped before mailbox 00 after [\d,]+ instructions at line 2/);
    assert.equal(shown.runEnabled, true);
    assert.equal(shown.dialog, null);
    await page.close();
  });

  test("screenshots at phone, desktop and projector widths, light and dark", async () => {
    await screenshotEach("page", openPage, async (page, label) => {
      await press(page, "Step");
      // The press reached the button: nothing covers it.
      assert.equal((await form(page)).counter, "1", `${label}: Step`);
    }, [...kPhoneAndDesktop, [1920, 1080]]);
  });
});
