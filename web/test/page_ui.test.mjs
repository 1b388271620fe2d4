// The page's debugger texts as the window words them, Clear Breakpoints, Copy Link and the
// files line, in Debian's Chromium by role and accessible name.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { byName, openTab, useChromium } from "./page_helpers.mjs";

const scratch = mkdtempSync(join(tmpdir(), "brimlow-ui-"));
function fixture(name, content) {
  const path = join(scratch, name);
  writeFileSync(path, content);
  return path;
}

const chromium = useChromium();
const openPage = (options) => openTab(chromium.browser, options);
const press = (page, name) => byName(page, "button", name).click();
const text = (page, selector) => page.$eval(selector, (element) => element.textContent);
// A key with modifiers held down.
async function chord(page, modifiers, key) {
  for (const modifier of modifiers) {
    await page.keyboard.down(modifier);
  }
  await page.keyboard.press(key);
  for (const modifier of modifiers.toReversed()) {
    await page.keyboard.up(modifier);
  }
}
const descriptions = (page) =>
  page.$$eval("#mailboxes [role=option]", (rows) => rows.map((row) => row.getAttribute("aria-description") ?? ""));

describe("the page's debugger texts", () => {
  test("are the window's: the rows' descriptions and the speed beside its slider", async () => {
    const { page, errors } = await openPage();
    await page.locator("#mailboxes-3").click();
    await press(page, "Step");
    let described = await descriptions(page);
    // The sample's READ leaves the counter at 01.
    assert.deepEqual(described.slice(0, 4), ["", "Instruction Counter", "", "Breakpoint"]);
    await press(page, "Step");
    described = await descriptions(page);
    assert.deepEqual([described[2], described[6]], ["Instruction Counter", "Changed"]);
    // The slider's end: the window shows no thousands separator.
    await byName(page, "slider", "Speed").click();
    await page.keyboard.press("End");
    assert.equal(await text(page, "#speed-value"), "1000/s");
    assert.equal(await page.$eval("#speed", (slider) => slider.getAttribute("aria-valuetext")), "1000/s");
    // Positions 0 to 3 all stand for 1/s: the slider stays where the learner put it.
    await page.keyboard.press("Home");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowRight");
    assert.deepEqual(
      [await page.$eval("#speed", (slider) => slider.value), await text(page, "#speed-value")],
      ["2", "1/s"],
    );
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("Clear Breakpoints takes every breakpoint away, from its button and from Ctrl+Shift+F9", async () => {
    const { page, errors } = await openPage();
    const button = await byName(page, "button", "Clear Breakpoints").waitHandle();
    const keys = await button.evaluate((element) => [
      element.getAttribute("aria-keyshortcuts"),
      element.querySelector("kbd").textContent,
    ]);
    assert.deepEqual(keys, ["Control+Shift+F9", "Ctrl+Shift+F9"]);
    const breakpointRows = () => page.$$eval("#mailboxes .breakpoint", (rows) => rows.map((row) => row.id));
    const disabled = () => button.evaluate((element) => element.disabled);
    assert.equal(await disabled(), true);
    for (const clear of [() => press(page, "Clear Breakpoints"), () => chord(page, ["Control", "Shift"], "F9")]) {
      await page.locator("#mailboxes-1").click();
      await page.locator("#mailboxes-4").click();
      assert.deepEqual(await breakpointRows(), ["mailboxes-1", "mailboxes-4"]);
      assert.equal(await disabled(), false);
      await clear();
      assert.deepEqual(await breakpointRows(), []);
      assert.equal(await disabled(), true);
      // The gutter's spacer holds a hidden dot of its own.
      const dots = await page.$$eval(".cm-breakpoint-gutter .cm-gutterElement", (elements) =>
        elements.filter((element) => element.querySelector(".cm-breakpoint") && element.style.visibility !== "hidden"),
      );
      assert.equal(dots.length, 0);
    }
    // F9 alone still toggles, and Ctrl+F9 is not Clear Breakpoints.
    await page.locator("#mailboxes-2").click();
    await chord(page, ["Control"], "F9");
    assert.deepEqual(await breakpointRows(), ["mailboxes-2"]);
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe("Copy Link", () => {
  // The clipboard as the browser answers: taking the text, or refusing it as a page from
  // file:// may be refused.
  for (const { refuses, note } of [
    { refuses: false, note: "The link is copied." },
    {
      refuses: true,
      note: "This browser did not let the page copy the link: it is selected, press Ctrl+C to copy it.",
    },
  ]) {
    const title = `copies the share link, or selects it when the clipboard is refused (${refuses ? "refused" : "taken"})`;
    test(title, async () => {
      const { page, errors, refused } = await openPage();
      await page.evaluate((refusing) => {
        window.copied = [];
        Object.defineProperty(navigator, "clipboard", {
          value: {
            writeText: async (text) => {
              if (refusing) {
                throw new DOMException("Write permission denied.", "NotAllowedError");
              }
              window.copied.push(text);
            },
          },
        });
      }, refuses);
      await byName(page, "button", "Copy Link").click();
      await page.waitForFunction(() => document.getElementById("share-note").textContent !== "");
      assert.equal(await text(page, "#share-note"), note);
      const link = await page.$eval("#share-link", (field) => ({
        value: field.value,
        hidden: field.hidden,
        selected: document.activeElement === field && field.selectionEnd - field.selectionStart === field.value.length,
      }));
      assert.match(link.value, /^file:.*brimlow\.html#share=[A-Za-z0-9_-]+$/);
      assert.equal(link.hidden, false);
      assert.equal(link.selected, refuses);
      assert.deepEqual(await page.evaluate(() => window.copied), refuses ? [] : [link.value]);
      assert.deepEqual([errors, refused], [[], []]);
      await page.close();
    });
  }

  test("says why when no link can be made, and copies nothing", async () => {
    const { page } = await openPage();
    await page.evaluate(() => {
      window.copied = [];
      const clipboard = { writeText: async (text) => window.copied.push(text) };
      Object.defineProperty(navigator, "clipboard", { value: clipboard });
      // Random text does not compress: far past the link's limit.
      const bytes = new Uint8Array(150_000);
      for (let at = 0; at < bytes.length; at += 50_000) {
        crypto.getRandomValues(bytes.subarray(at, at + 50_000));
      }
      document.getElementById("cases").value = [...bytes].map((byte) => byte.toString(16)).join("");
    });
    await byName(page, "button", "Copy Link").click();
    await page.waitForFunction(() => document.getElementById("share-note").textContent !== "");
    assert.match(await text(page, "#share-note"), /too large for a share link/);
    const left = await page.evaluate(() => [window.copied, document.getElementById("share-link").hidden]);
    assert.deepEqual(left, [[], true]);
    await page.close();
  });
});

describe("the files line", () => {
  test("names the example, the opened files and the assembled source as the learner has them", async () => {
    const { page, errors } = await openPage();
    // Waits for the line, and says what it showed instead.
    const filesLine = (pattern) =>
      page
        .waitForFunction(
          (wanted) => new RegExp(wanted).test(document.getElementById("files").textContent),
          { timeout: 5000 },
          pattern,
        )
        .catch(async () => assert.match(await text(page, "#files"), new RegExp(pattern)));
    const open = async (path) => {
      const [chooser] = await Promise.all([page.waitForFileChooser(), byName(page, "button", "Open…").click()]);
      await chooser.accept([path]);
    };
    const countdown = await page.$$eval(
      "#examples option",
      (options) => options.find((option) => option.textContent === "countdown.asm").value,
    );
    await page.select("#examples", countdown);
    await filesLine("^countdown\\.zem: \\d+ mailboxes \u00b7 countdown\\.inbox\\.txt: 1 value$");
    // Typed values stand for the program's own inbox file.
    await page.$eval("#inbox-values", (field) => (field.value = "4 5"));
    await press(page, "Assemble");
    await filesLine("^countdown\\.zem: \\d+ mailboxes \u00b7 countdown\\.inbox\\.txt: 2 values$");
    await open(fixture("echo.asm", ".zem\n        READ\n        PRINT\n        STOP\n.END\n"));
    await filesLine("^echo\\.zem: 100 mailboxes \u00b7 echo\\.inbox\\.txt: 2 values$");
    await open(fixture("values.txt", "7\n8\n9\n"));
    await filesLine("^echo\\.zem: 100 mailboxes \u00b7 values\\.txt: 3 values$");
    await open(fixture("LOOP.ZEM", "901\n"));
    await filesLine("^LOOP\\.ZEM: 1 mailbox \u00b7 values\\.txt: 3 values$");
    // A file called ".asm" has no name to give the program.
    await open(fixture(".asm", ".zem\n        STOP\n.END\n"));
    await filesLine("^program\\.zem: 100 mailboxes");
    assert.deepEqual(errors, []);
    await page.close();
  });
});
