// Input of any size or kind in the page: what it says is what the native programs say of
// the same bytes, nothing the learner had is lost, and the tab keeps answering while a
// long call runs. Debian's Chromium from file:// with every network request refused.
import { after, describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { byName, openTab, root, useChromium } from "./page_helpers.mjs";
import * as native from "./native.mjs";
import { inboxFileBytesOf, inboxFileOf } from "../page/inputs.mjs";

const chromium = useChromium();
const folder = mkdtempSync(join(tmpdir(), "brimlow-inputs-"));
after(() => rmSync(folder, { recursive: true, force: true }));

function fixture(name, content) {
  const path = join(folder, name);
  writeFileSync(path, content);
  return path;
}
const bytes = (...parts) => Buffer.concat(parts.map((part) => (typeof part === "string" ? Buffer.from(part) : Buffer.from(part))));

const shown = (page, id) => page.$eval(`#${id}`, (element) => (element.hidden ? null : element.textContent));
const source = (page) => page.$$eval("#source .cm-line", (lines) => lines.map((line) => line.textContent).join("\n"));
const rows = (page, id) => page.$$eval(`#${id} > *`, (found) => found.map((row) => row.textContent));
const openFile = async (page, path, input = "#file-input") => (await page.$(input)).uploadFile(path);

const sum = ".zem\n        READ\n        STO a\n        READ\n        ADD a\n        PRINT\n        STOP\n.DC a 0\n.end\n";

// What Quorrel prints and writes of bytes, as the page shows them after opening the file.
async function assembledLikeQuorrel(page, content) {
  const expected = native.assemble(content);
  await page.waitForFunction(
    (errorFile) => document.getElementById("error-file").textContent === errorFile,
    {},
    expected.errorFile?.toString("utf8") ?? "",
  );
  assert.equal(await shown(page, "status"), expected.console.toString("utf8").trim());
}

// A large paste takes a pass over its bytes instead of the expression: both must make the
// same file of the field's values.
test("the field's values make one inbox file, by either way of making it", () => {
  const cases = [
    ["", null],
    [" \t\r\n", null],
    ["1 2", "1\n2\n"],
    [" 1\t\t2\r\n3 ", "1\n2\n3\n"],
    ["\v7\f8\n", "7\n8\n"],
    ["1\u00a02\u30003", "1\n2\n3\n"],
    ["12x\0 -5", "12x\0\n-5\n"],
  ];
  for (const [field, file] of cases) {
    assert.equal(inboxFileOf(field), file, JSON.stringify(field));
    assert.equal(new TextDecoder().decode(inboxFileBytesOf(field)), file ?? "", JSON.stringify(field));
  }
});

describe("files of any kind", () => {
  // Bytes that are not UTF-8 and NUL bytes reach the assembler as they are in the file,
  // though the editor shows them replaced.
  const sources = [
    ["a NUL byte", bytes(".zem\n        READ\0\n        HALT\n.end\n")],
    ["bytes that are not UTF-8", bytes("; caf", [0xe9, 0xff], "\n.zem\n        RED\n.end\n")],
    ["bytes that are not UTF-8 in a program that assembles", bytes(";", [0xff, 0xfe], "\n", sum)],
  ];
  for (const [name, content] of sources) {
    test(`a source with ${name} gets Quorrel's words on its bytes`, async () => {
      const { page } = await openTab(chromium.browser);
      await openFile(page, fixture("odd.asm", content));
      await assembledLikeQuorrel(page, content);
      await page.close();
    });
  }

  test("a source too large for the editor is assembled from its bytes, the editor kept", async () => {
    const { page } = await openTab(chromium.browser);
    const before = await source(page);
    // A program whose trailer goes on for megabytes, and random bytes.
    const large = bytes(sum, "x".repeat(3 * 1024 * 1024));
    await openFile(page, fixture("long.asm", large));
    await assembledLikeQuorrel(page, large);
    assert.match(await shown(page, "file-message"), /^long\.asm is too large for the editor \(\d+ bytes; at most 1048576\)/);
    assert.equal((await rows(page, "mailboxes"))[0], "00 : 901");
    const noise = Buffer.alloc(3 * 1024 * 1024);
    for (let i = 0; i < noise.length; ++i) {
      noise[i] = (i * 2654435761) >>> 24;
    }
    await openFile(page, fixture("noise.asm", noise));
    await assembledLikeQuorrel(page, noise);
    assert.equal(await source(page), before);
    await page.close();
  });

  test("an inbox file of any size loads by the inbox-file rules, the field noting it", async () => {
    const { page } = await openTab(chromium.browser);
    // NUL and bytes that are not UTF-8 end a line's number as any other letter does.
    await openFile(page, fixture("odd.txt", bytes("42\0 9\n17", [0xff], "3\n")));
    await page.waitForFunction(() => document.getElementById("inbox").textContent === "4217");
    // 1,000,000 values: the list shows the first of them and how many more there are.
    const large = fixture("large.txt", "5\n".repeat(1_000_000));
    await openFile(page, large);
    await page.waitForFunction(() => document.getElementById("inbox").children.length === 1001);
    const inbox = await rows(page, "inbox");
    assert.deepEqual([inbox[0], inbox[999], inbox[1000]], ["5", "5", "(999000 more)"]);
    assert.equal(await page.$eval("#inbox-values", (field) => field.value), "");
    assert.match(await page.$eval("#inbox-values", (field) => field.placeholder), /^large\.txt \(2,000,000 bytes\) is too large to show here/);
    await byName(page, "button", "Run").click();
    await page.waitForFunction(() => document.getElementById("outbox").textContent === "010");
    // An illegal value far down gets the document's one message, and the inbox ends empty.
    for (const message of ["Program Done", "Reload Machine File To Do Again"]) {
      await page.waitForFunction((message) => document.getElementById("message-text").textContent === message, {}, message);
      await byName(page, "button", "OK").click();
    }
    await openFile(page, fixture("bad.txt", `${"5\n".repeat(1_000_000)}900\n`));
    await page.waitForFunction(() => document.getElementById("message").open);
    assert.equal(await shown(page, "message-text"), "You Entered An Illegal Number in your input file");
    assert.deepEqual(await rows(page, "inbox"), []);
    await page.close();
  });

  test("a machine file of millions of lines lists its first thousand mailboxes", async () => {
    const { page } = await openTab(chromium.browser);
    await openFile(page, fixture("long.zem", "0 901\n".repeat(1_000_000)));
    await page.waitForFunction(() => document.getElementById("mailboxes").children.length === 1001);
    const mailboxes = await rows(page, "mailboxes");
    assert.deepEqual([mailboxes[0], mailboxes[1000]], ["00 : 901", "(999000 more)"]);
    await page.close();
  });

  test("a case file gets brimlow-check's messages on its bytes, under its own name", async () => {
    const { page } = await openTab(chromium.browser);
    // The page's own sample is the program loaded.
    const program = native.assemble(readFileSync(join(root, "examples/sum.asm"))).machineFile;
    const cases = [
      bytes("a", [0xff], ": 42 17 -> 59\n"),
      bytes("small: 1 2 -> 3\n".repeat(100_000)),
    ];
    for (const [i, content] of cases.entries()) {
      await openFile(page, fixture(`odd${i}.cases`, content), "#cases-file");
      const expected = native.check(content, [{ name: "program.zem", text: program }], { casesFileName: `odd${i}.cases` });
      const checked = expected.report?.programs[0];
      const summary = checked
        ? `${checked.cases_passed} of ${checked.cases_total} cases passed`
        : expected.stderr.toString("utf8").trim();
      await page
        .waitForFunction((summary) => document.getElementById("test-summary").textContent === summary, { timeout: 10_000 }, summary)
        .catch(async () => assert.equal(await shown(page, "test-summary"), summary));
    }
    await page.close();
  });
});

describe("pastes", () => {
  // A paste as the browser makes it: the event, then, unless the page took it, the text.
  const paste = (page, selector, size) =>
    page.evaluate(
      (selector, size) => {
        const data = new DataTransfer();
        data.setData("text/plain", "7 ".repeat(size / 2));
        const event = new ClipboardEvent("paste", { clipboardData: data, cancelable: true, bubbles: true });
        document.querySelector(selector).focus();
        document.querySelector(selector).dispatchEvent(event);
        if (!event.defaultPrevented) {
          document.execCommand("insertText", false, data.getData("text/plain"));
        }
      },
      selector,
      size,
    );

  test("too much for the editor is refused and the source stays; a field keeps it aside", async () => {
    const { page } = await openTab(chromium.browser);
    const before = await source(page);
    await paste(page, ".cm-content", 2 * 1024 * 1024);
    assert.match(await shown(page, "file-message"), /^The source would be too large for the editor \(2097152 characters; at most 1048576\)/);
    assert.equal(await source(page), before);
    // The field's values with the paste among them, by the field's rules.
    await page.$eval("#inbox-values", (field) => {
      field.value = "1  2";
      field.setSelectionRange(2, 2);
    });
    await paste(page, "#inbox-values", 2 * 1024 * 1024);
    assert.equal(await page.$eval("#inbox-values", (field) => field.value), "");
    await byName(page, "button", "Assemble").click();
    await page.waitForFunction(() => document.getElementById("inbox").children.length === 1001);
    const inbox = await rows(page, "inbox");
    assert.deepEqual(inbox.slice(0, 3), ["1", "7", "7"]);
    assert.equal(inbox[1000], `(${1024 * 1024 + 2 - 1000} more)`);
    // Typing lets the field stand for itself again.
    await page.focus("#inbox-values");
    await page.keyboard.type("3 4");
    await byName(page, "button", "Assemble").click();
    await page.waitForFunction(() => document.getElementById("inbox").textContent === "34");
    assert.equal(await page.$eval("#inbox-values", (field) => field.placeholder), "");
    await page.close();
  });
});

describe("long calls", () => {
  // Every case an endless loop that runs to the limit: long enough to watch.
  const loop = ".zem\n.top    B top\n.end\n";
  const longCases = Array.from({ length: 200 }, (_, i) => `loop${i}: 1 -> 1`).join("\n");

  async function startTests(page) {
    await page.evaluate(() => {
      window.beats = 0;
      setInterval(() => ++window.beats, 10);
    });
    await page.$eval("#cases", (field, text) => (field.value = text), longCases);
    await byName(page, "button", "Run Tests").click();
  }

  test("a check runs off the page's thread: the tab answers and Cancel ends it", async () => {
    const { page } = await openTab(chromium.browser);
    await page.focus(".cm-content");
    await page.keyboard.down("Control");
    await page.keyboard.press("a");
    await page.keyboard.up("Control");
    await page.keyboard.sendCharacter(loop);
    await byName(page, "button", "Assemble").click();
    await startTests(page);
    // The heartbeat goes on and typing shows while the tests still run.
    const beatsThen = await page.evaluate(() => window.beats);
    await page.waitForFunction(
      (then) => window.beats > then + 5 && document.getElementById("test-summary").textContent === "Running the tests",
      {},
      beatsThen,
    );
    await page.focus("#inbox-values");
    await page.keyboard.type(" 8");
    assert.match(await page.$eval("#inbox-values", (field) => field.value), / 8$/);
    assert.equal(await shown(page, "test-summary"), "Running the tests");
    // A large source is assembled meanwhile, without waiting for the tests.
    const large = bytes("x".repeat(3 * 1024 * 1024));
    await openFile(page, fixture("large.asm", large));
    await assembledLikeQuorrel(page, large);
    assert.equal(await shown(page, "test-summary"), "Running the tests");
    await byName(page, "button", "Cancel Tests").click();
    assert.equal(await shown(page, "test-summary"), "The tests were cancelled.");
    assert.equal(await shown(page, "tests-working"), null);
    // The next run starts a worker again.
    await page.$eval("#cases", (field) => (field.value = "quick: 1 -> "));
    await byName(page, "button", "Run Tests").click();
    await page.waitForFunction(() => /^0 of 1 cases passed$/.test(document.getElementById("test-summary").textContent));
    await page.close();
  });

  test("a Run that prints millions of values lists the last thousand, after how many more", async () => {
    const { page } = await openTab(chromium.browser);
    await page.focus(".cm-content");
    await page.keyboard.down("Control");
    await page.keyboard.press("a");
    await page.keyboard.up("Control");
    await page.keyboard.sendCharacter(".zem\n.top    PRINT\n        B top\n.end\n");
    await byName(page, "button", "Assemble").click();
    await byName(page, "button", "Run").click();
    await page.waitForFunction(() => document.getElementById("message").open, { timeout: 60_000 });
    assert.equal(await shown(page, "message-text"), "Instruction Limit Of 10000000 Reached Program Will Halt");
    const outbox = await rows(page, "outbox");
    assert.deepEqual([outbox.length, outbox[0], outbox[1000]], [1001, "(4999000 more)", "000"]);
    await page.close();
  });

  test("where no worker can start, the check runs on the page's thread and says so", async () => {
    const { page } = await openTab(chromium.browser);
    await page.evaluateOnNewDocument(() => {
      delete window.Worker;
    });
    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    await byName(page, "button", "Run Tests").click();
    await page.waitForFunction(() => document.getElementById("test-summary").textContent === "5 of 5 cases passed");
    assert.equal(await shown(page, "tests-working"), null);
    await page.close();
  });
});
