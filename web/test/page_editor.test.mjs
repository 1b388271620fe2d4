// The page's editor in Debian's Chromium: diagnostics as the learner types, the examples,
// files opened and saved, and the work kept over a reload.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { pathToFileURL } from "node:url";
import { byName, openTab, pagePath, root, screenshotEach, setSource, useChromium } from "./page_helpers.mjs";

const scratch = mkdtempSync(join(tmpdir(), "brimlow-editor-"));

const chromium = useChromium();

const openPage = (options) => openTab(chromium.browser, options);


// The editor's text as its lines show it (the sources here are short, all of them drawn).
const source = (page) =>
  page.$$eval("#source .cm-line", (lines) => lines.map((line) => line.textContent).join("\n"));
const mailbox = (page, i) => page.$eval("#mailboxes", (list, i) => list.children[i].textContent, i);
// Waits for the editor's message to say what the pattern matches.
const said = (page, pattern) =>
  page.waitForFunction(
    (pattern) => new RegExp(pattern).test(document.getElementById("file-message").textContent),
    {},
    pattern,
  );
const shown = (page, id) => page.$eval(`#${id}`, (element) => (element.hidden ? null : element.textContent));

function fixture(name, content) {
  const path = join(scratch, name);
  writeFileSync(path, content);
  return path;
}

describe("the page's editor", () => {
  test("a wrong mnemonic is underlined where the assembler puts it, its hint in the tooltip", async () => {
    const { page, errors } = await openPage();
    await setSource(page, ".zem\n        LOAF 5\n        STOP\n.END\n");
    const underline = await page.waitForSelector(".cm-lintRange-error");
    assert.equal(await underline.evaluate((range) => range.textContent), "LOAF");
    await underline.hover();
    const tooltip = await page.waitForSelector(".cm-tooltip-lint");
    const text = await tooltip.evaluate((element) => element.textContent);
    // The message and the hint are the module's own, for the same source.
    const { loadBrimlow } = await import(pathToFileURL(join(dirname(pagePath), "brimlow.mjs")).href);
    const [expected] = (await loadBrimlow()).diagnostics(".zem\n        LOAF 5\n        STOP\n.END\n").diagnostics;
    assert.equal(expected.line, 2);
    assert.notEqual(expected.hint, null);
    assert.ok(text.includes(expected.message) && text.includes(expected.hint), text);
    // Fixed, the mark goes.
    await setSource(page, ".zem\n        LOAD 5\n        STOP\n.END\n");
    await page.waitForFunction(() => document.querySelector(".cm-lintRange-error") === null);
    // The words coloured by class, as the editors' highlighting has them.
    const classes = await page.$$eval("#source .cm-line span", (spans) =>
      spans.map((span) => `${span.className}:${span.textContent}`),
    );
    assert.ok(classes.includes("tok-mnemonic:LOAD"), classes.join(" "));
    assert.ok(classes.includes("tok-number:5"), classes.join(" "));
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("an example chosen puts its source and inbox in place and assembles", async () => {
    const { page } = await openPage();
    const names = await page.$$eval("#examples option", (options) => options.map((option) => option.textContent));
    assert.ok(names.includes("countdown.asm") && names.includes("sum.asm"), names.join(" "));
    await byName(page, "combobox", "Examples").wait();
    await page.select("#examples", String(names.indexOf("countdown.asm") - 1));
    assert.equal(await source(page), readFileSync(join(root, "examples/countdown.asm"), "utf8"));
    const inbox = readFileSync(join(root, "examples/countdown.inbox.txt"), "utf8");
    assert.equal(await page.$eval("#inbox-values", (field) => field.value), inbox);
    const rows = await page.$$eval("#inbox", (lists) => lists[0].children.length);
    assert.equal(rows, inbox.split(/\s+/).filter((value) => value !== "").length);
    // The listing of that Assemble can be looked at in the page.
    assert.match(await page.$eval("#listing", (pre) => pre.textContent), /\S/);
    assert.equal(await page.$eval("#save-machine", (button) => button.disabled), false);
    await page.close();
  });

  test("files opened through the picker: a source, an inbox, a machine file, a case file", async () => {
    const { page } = await openPage();
    const open = async (path) => {
      const [chooser] = await Promise.all([page.waitForFileChooser(), byName(page, "button", "Open…").click()]);
      await chooser.accept([path]);
    };
    await open(fixture("echo.asm", ".zem\n        READ\n        PRINT\n        STOP\n.END\n"));
    await page.waitForFunction(() => document.getElementById("mailboxes").children[1].textContent === "01 : 902");
    // Dropped on the page, a file opens as picked.
    await page.evaluate(() => {
      const dropped = new DataTransfer();
      dropped.items.add(new File([".zem\n        READ\n        STOP\n.END\n"], "dropped.asm"));
      document.getElementById("mailboxes").dispatchEvent(
        new DragEvent("drop", { dataTransfer: dropped, bubbles: true, cancelable: true }),
      );
    });
    await page.waitForFunction(() => document.getElementById("mailboxes").children[1].textContent === "01 : 000");
    assert.equal(await source(page), ".zem\n        READ\n        STOP\n.END\n");
    // By the inbox file's rules, not the field's: a line gives one value.
    await open(fixture("echo.txt", "42 17\n"));
    await page.waitForFunction(() => document.getElementById("files").textContent.endsWith("echo.txt: 1 value"));
    assert.equal(await page.$eval("#inbox", (list) => list.textContent), "42");
    // A machine file loads the machine directly, the editor left as it was.
    const { loadBrimlow } = await import(pathToFileURL(join(dirname(pagePath), "brimlow.mjs")).href);
    const machine = (await loadBrimlow()).assemble(".zem\n        PRINT\n        STOP\n.END\n").machineFile;
    await open(fixture("direct.zem", machine));
    await page.waitForFunction(() => document.getElementById("mailboxes").children[0].textContent === "00 : 902");
    assert.match(await source(page), /READ/);
    // An inbox opened now goes with that machine, not with the editor's source.
    await open(fixture("again.txt", "5\n"));
    await page.waitForFunction(() => document.getElementById("files").textContent.includes("again.txt: 1 value"));
    assert.match(await page.$eval("#files", (files) => files.textContent), /^direct\.zem: /);
    assert.equal(await mailbox(page, 0), "00 : 902");
    await open(fixture("bad.txt", "1\n900\n"));
    await page.waitForFunction(() => document.getElementById("message").open);
    assert.equal(await shown(page, "message-text"), "You Entered An Illegal Number in your input file");
    for (let i = 0; i < 2; ++i) {
      await byName(page, "button", "OK").click();
    }
    await open(fixture("echo.cases", "case one\ninbox 1\noutbox 1\n"));
    await page.waitForFunction(() => document.body.dataset.cases?.startsWith("case one"));
    // Refused before it is read: the wrong kind, and too large.
    await open(fixture("notes.pdf", "%PDF"));
    assert.match(await shown(page, "file-message"), /notes\.pdf/);
    const elementHandle = await page.$("#file-input");
    await elementHandle.uploadFile(fixture("huge.asm", Buffer.alloc(2 * 1024 * 1024, 0)));
    await said(page, "huge\\.asm is too large");
    assert.match(await source(page), /READ/);
    // Pasted, as much is refused too, and the source stays.
    await page.focus(".cm-content");
    await page.keyboard.sendCharacter("7".repeat(1024 * 1024 + 1));
    await said(page, "source would be too large");
    assert.match(await source(page), /READ/);
    // Binary bytes in a source get the assembler's own words, and the page goes on.
    await elementHandle.uploadFile(fixture("binary.asm", Buffer.from([0, 1, 2, 255, 10, 0])));
    await page.waitForFunction(() => !document.getElementById("assembler").hidden);
    assert.match(await shown(page, "assembler"), /binary\.asm:1:1: error: /);
    assert.equal(await mailbox(page, 0), "00 : 902");
    await page.close();
  });

  test("a reload keeps the source's name for the files, Save and Quorrel; older kept work is called program", async () => {
    const context = await chromium.browser.createBrowserContext();
    const { page } = await openPage({ context });
    const filesLine = () => page.$eval("#files", (files) => files.textContent);
    assert.match(await filesLine(), /^sum\.zem: .* sum\.inbox\.txt: /);
    await (await page.$("#file-input")).uploadFile(fixture("echo.asm", ".zem\n        READ\n        PRINT\n        STOP\n.END\n"));
    await page.waitForFunction(() => JSON.parse(localStorage.getItem("brimlow.work") ?? "{}").name === "echo");
    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    assert.match(await filesLine(), /^echo\.zem: 100 mailboxes/);
    await setSource(page, ".zem\n        LOAF 5\n.END\n");
    await byName(page, "button", "Assemble").click();
    assert.match(await shown(page, "assembler"), /^echo\.asm:2:9: error: /m);
    // Work kept before its name was: the source and inbox come back, under the plain name.
    await page.evaluate(() =>
      localStorage.setItem("brimlow.work", JSON.stringify({ source: ".zem\n        STOP\n.END\n", inbox: "3" })),
    );
    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    assert.equal(await shown(page, "file-message"), null);
    assert.match(await filesLine(), /^program\.zem: 100 mailboxes . program\.inbox\.txt: 1 value$/);
    await context.close();
  });

  test("a reload keeps the source and the inbox; damaged or full storage is set aside", async () => {
    const context = await chromium.browser.createBrowserContext();
    let { page } = await openPage({ context });
    await setSource(page, ".zem\n        READ\n        STOP\n.END\n");
    await page.focus("#inbox-values");
    await page.$eval("#inbox-values", (field) => field.setSelectionRange(field.value.length, field.value.length));
    await page.keyboard.type(" 9");
    await page.waitForFunction(() => localStorage.getItem("brimlow.work")?.includes("9"));
    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    assert.equal(await source(page), ".zem\n        READ\n        STOP\n.END\n");
    assert.match(await page.$eval("#inbox-values", (field) => field.value), / 9$/);
    assert.equal(await mailbox(page, 1), "01 : 000");
    for (const damage of ["{not json", '{"source": 5}']) {
      await page.evaluate((damage) => localStorage.setItem("brimlow.work", damage), damage);
      await page.reload();
      await page.waitForSelector("body[data-ready=true]");
      assert.match(await shown(page, "file-message"), /could not be restored/, damage);
      assert.equal(await mailbox(page, 0), "00 : 901", damage);
    }
    // Full: the typing goes on, with a message.
    await page.evaluate(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException("the quota is used up", "QuotaExceededError");
      };
    });
    await setSource(page, ".zem\n        PRINT\n.END\n");
    await said(page, "cannot be kept in this browser: the quota is used up");
    assert.equal(await source(page), ".zem\n        PRINT\n.END\n");
    await context.close();
  });

  test("the machine file of the last Assemble is saved byte for byte", async () => {
    const { page } = await openPage();
    // The download's blob and name, taken as the page hands them to the browser.
    await page.evaluate(() => {
      const made = URL.createObjectURL;
      window.savedBlobs = new Map();
      URL.createObjectURL = (blob) => {
        const url = made(blob);
        window.savedBlobs.set(url, blob);
        return url;
      };
      HTMLAnchorElement.prototype.click = function () {
        window.saved = { name: this.download, blob: window.savedBlobs.get(this.href) };
      };
    });
    await page.click("#outputs > summary");
    await byName(page, "button", "Save Machine File").click();
    const saved = await page.evaluate(async () => ({
      name: window.saved.name,
      bytes: [...new Uint8Array(await window.saved.blob.arrayBuffer())],
    }));
    const { loadBrimlow } = await import(pathToFileURL(join(dirname(pagePath), "brimlow.mjs")).href);
    const expected = (await loadBrimlow()).assemble(readFileSync(join(root, "examples/sum.asm")), { baseName: "sum" }).machineFile;
    assert.equal(saved.name, "sum.zem");
    assert.deepEqual(new Uint8Array(saved.bytes), expected);
    await page.close();
  });

  test("screenshots with the files open, phone and desktop, light and dark", async () => {
    await screenshotEach("editor", openPage, async (page, label) => {
      await setSource(page, ".zem\n        LOAF 5\n.END\n");
      await page.waitForSelector(".cm-lintRange-error");
      await page.click("#outputs > summary");
    });
  });
});
