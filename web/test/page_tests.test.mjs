// The Tests panel, share links and the accessibility audit, in Debian's Chromium from
// file:// with every network request refused.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { byName, openTab, pagePath, root, shots, screenshotEach, setSource, useChromium } from "./page_helpers.mjs";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

const chromium = useChromium();

const openPage = (options) => openTab(chromium.browser, options);

const press = (page, name) => byName(page, "button", name).click();
// The cases run off the page's thread: done when the summary no longer says so.
async function runTests(page) {
  await press(page, "Run Tests");
  await page.waitForFunction(() => !document.getElementById("test-summary").textContent.startsWith("Running the tests"));
}
const text = (page, selector) => page.$eval(selector, (found) => found.textContent);
const value = (page, selector) => page.$eval(selector, (found) => found.value);
const rows = (page, id) => page.$eval(`#${id}`, (list) => [...list.children].map((row) => row.textContent));

// Share packs the link as a stream: done when the link or the note shows.
async function share(page) {
  await page.$eval("#share-note", (note) => (note.textContent = ""));
  await press(page, "Share");
  await page.waitForFunction(
    () => !document.getElementById("share-link").hidden || document.getElementById("share-note").textContent !== "",
  );
}

// Every rule of axe-core, each violation as its rule and the elements it found.
async function axeViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () =>
    (await window.axe.run(document)).violations.map(
      (violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(" ")).join(", ")}`,
    ),
  );
}

const fieldIds = { Cases: "#cases", "Inbox values": "#inbox-values" };
async function fill(page, name, content) {
  await byName(page, "textbox", name).click();
  await page.$eval(fieldIds[name], (field, given) => (field.value = given), content);
}

// Each case as the panel shows it: verdict, name, reason, and both outboxes with the
// marked value.
async function shownCases(page) {
  return page.$$eval("#test-results > li", (items) =>
    items.map((item) => {
      const row = (n) => {
        const cells = [...item.querySelectorAll(".outbox-row")[n].querySelectorAll(".values > *")];
        return cells.map((cell) => (cell.tagName === "MARK" ? `[${cell.textContent}]` : cell.textContent)).join(" ");
      };
      return [item.querySelector(".verdict").textContent, item.querySelector(".case-name").textContent,
        item.querySelector(".reason").textContent, row(0), row(1)];
    }),
  );
}

describe("the Tests panel", () => {
  test("runs the cases against the loaded program, a failing case marked where it differs", async () => {
    const { page, refused, errors } = await openPage();
    await fill(page, "Cases", "small: 42 17 -> 59\nwrong: 1 2 -> 4 5\nshort: 1 2 -> 3 4\n# none\n");
    await runTests(page);
    assert.equal(await text(page, "#test-summary"), "1 of 3 cases passed");
    assert.deepEqual(await shownCases(page), [
      ["PASS", "small", "", "59", "59"],
      ["FAIL", "wrong", "printed a different value (value 1)", "[4] 5", "[3]"],
      ["FAIL", "short", "printed less than expected (value 2)", "3 [4]", "3 [end]"],
    ]);
    // Load Case: the failing case's inbox in the machine, ready to step.
    await page.$eval("#test-results > li:nth-child(2) button", (button) => button.click());
    assert.equal(await value(page, "#inbox-values"), "1 2");
    assert.deepEqual(await rows(page, "inbox"), ["1", "2"]);
    await press(page, "Step");
    assert.deepEqual(await rows(page, "inbox"), ["2"]);
    assert.equal(await value(page, "#calculator"), "1");
    assert.deepEqual(refused, []);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("a case file that cannot be used gets the checker's message, then the next works", async () => {
    const { page } = await openPage();
    await fill(page, "Cases", "small 42 17 59\n");
    await runTests(page);
    assert.equal(await text(page, "#test-summary"), 'program.cases:1: a case needs "->" between the inbox and the outbox');
    assert.deepEqual(await shownCases(page), []);
    await fill(page, "Cases", "small: 42 17 -> 59\n");
    await runTests(page);
    assert.equal(await text(page, "#test-summary"), "1 of 1 cases passed");
    await page.close();
  });

  test("runs the program as assembled last, and the cases opened from a file", async () => {
    const { page } = await openPage();
    await setSource(page, ".zem\n        READ\n        PRINT\n        STOP\n.END\n");
    await press(page, "Assemble");
    const input = await page.$("#cases-file");
    const folder = mkdtempSync(join(tmpdir(), "brimlow-cases-"));
    const file = join(folder, "echo.cases");
    writeFileSync(file, "echo: 7 -> 7\nsum: 1 2 -> 3\n");
    await input.uploadFile(file);
    await page.waitForFunction(() => document.getElementById("test-results").children.length === 2);
    assert.equal(await value(page, "#cases"), "echo: 7 -> 7\nsum: 1 2 -> 3\n");
    assert.deepEqual((await shownCases(page)).map((shown) => shown.slice(0, 2)), [["PASS", "echo"], ["FAIL", "sum"]]);
    rmSync(folder, { recursive: true });
    await page.close();
  });
});

describe("share links", () => {
  const shared = {
    source: "; echo\n.zem\n        READ\n        PRINT\n        STOP\n.END\n",
    inbox: "8 9",
    cases: "eight: 8 -> 8\n",
  };

  test("carry the source, the inbox and the cases in the fragment, and open them again", async () => {
    const { page } = await openPage();
    await setSource(page, shared.source);
    await fill(page, "Inbox values", shared.inbox);
    await fill(page, "Cases", shared.cases);
    await share(page);
    const link = await value(page, "#share-link");
    assert.ok(link.startsWith(`${pathToFileURL(pagePath).href}#share=`), link);
    assert.match(link.slice(link.indexOf("#") + 7), /^[A-Za-z0-9_-]+$/);
    await page.close();

    const opened = await openPage({ address: link });
    assert.equal(await opened.page.$$eval(".cm-line", (lines) => lines.map((line) => line.textContent).join("\n")), shared.source);
    assert.equal(await value(opened.page, "#inbox-values"), shared.inbox);
    assert.equal(await value(opened.page, "#cases"), shared.cases);
    // Assembled as it opens: the shared program, its inbox loaded.
    assert.deepEqual(await rows(opened.page, "inbox"), ["8", "9"]);
    await runTests(opened.page);
    assert.equal(await text(opened.page, "#test-summary"), "1 of 1 cases passed");
    assert.equal(await text(opened.page, "#share-note"), "");
    assert.deepEqual(opened.refused, []);
    assert.deepEqual(opened.errors, []);
    await opened.page.close();
  });

  test("a damaged or too large link gets its message and the page still works", async () => {
    // Fragments packed in the page itself, so that only the damage differs.
    const { page } = await openPage();
    const packed = await page.evaluate(async () => {
      const pack = async (text) => {
        const stream = new Blob([text]).stream().pipeThrough(new CompressionStream("deflate-raw"));
        const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
        return btoa(String.fromCharCode(...bytes)).replaceAll("+", "-").replaceAll("/", "_").replace(/=+$/, "");
      };
      return { notJson: await pack("source"), noSource: await pack('{"inbox":"","cases":""}') };
    });
    await page.close();
    const damaged = "This share link is damaged and cannot be opened; the page opened without it.";
    for (const [what, fragment, message] of [
      ["not base64url", "#share=%%%", damaged],
      ["not deflate", "#share=AAAAAAAA", damaged],
      ["cut short", `#share=${packed.noSource.slice(0, 5)}`, damaged],
      ["not JSON", `#share=${packed.notJson}`, damaged],
      ["no source", `#share=${packed.noSource}`, damaged],
      ["too large", `#share=${"A".repeat(100_000)}`, /^This share link is too large to open \(100007 characters, at most 100000\)/],
    ]) {
      const opened = await openPage({ address: pathToFileURL(pagePath).href + fragment });
      const note = await text(opened.page, "#share-note");
      if (typeof message === "string") {
        assert.equal(note, message, what);
      } else {
        assert.match(note, message, what);
      }
      // The sample, assembled and stepping.
      await press(opened.page, "Step");
      assert.equal(await value(opened.page, "#counter"), "1", what);
      assert.deepEqual(opened.errors, [], what);
      await opened.page.close();
    }
  });

  test("a program too large for a link says so instead of making one", async () => {
    const { page } = await openPage();
    // Values of a pseudo-random sequence compress poorly: well past the limit once packed.
    let seed = 1;
    const values = Array.from({ length: 100_000 }, () => {
      seed = (seed * 48271) % 2147483647;
      return String((seed % 1999) - 999);
    }).join(" ");
    await fill(page, "Inbox values", values);
    await share(page);
    assert.match(await text(page, "#share-note"), /^The source, inbox and cases are too large for a share link \(\d+ characters, at most 100000\)\.$/);
    assert.equal(await page.$eval("#share-link", (link) => link.hidden), true);
    await page.close();
  });
});

describe("the <brimlow-machine> element", () => {
  const example = pathToFileURL(join(root, "web/examples/embed.html")).href;

  async function openExample(options = {}) {
    const opened = await openPage({ address: example, ...options, ready: "brimlow-machine:defined" });
    return { ...opened, machines: await opened.page.$$("brimlow-machine") };
  }
  const part = (machine, id) => machine.$(`pierce/#${id}`);
  const click = async (machine, id) => (await part(machine, id)).click();
  const shown = (machine) =>
    machine.evaluate((element) => {
      const root = element.shadowRoot;
      return {
        outbox: [...root.getElementById("outbox").children].map((row) => row.textContent),
        calculator: root.getElementById("calculator").value,
        counter: root.getElementById("counter").value,
        status: root.getElementById("status").textContent,
        sourceReadOnly: root.getElementById("source").readOnly,
      };
    });
  const until = (machine, test) =>
    machine.evaluate(
      (element, body) =>
        new Promise((resolve, reject) => {
          const given = Date.now();
          const check = () => {
            if (new Function("root", body)(element.shadowRoot)) {
              resolve();
            } else if (Date.now() - given > 10_000) {
              reject(new Error(`never: ${body}`));
            } else {
              setTimeout(check, 20);
            }
          };
          check();
        }),
      test,
    );

  test("the example page's programs run and step from their inboxes, with nothing fetched", async () => {
    const { page, machines, refused, errors } = await openExample();
    assert.equal(machines.length, 2);
    const [sum, editable] = machines;
    await click(sum, "run");
    await until(sum, 'return root.getElementById("outbox").children.length > 0');
    const ran = await shown(sum);
    assert.deepEqual([ran.outbox, ran.sourceReadOnly], [["059"], true]);
    assert.match(ran.status, /^Program Done\n/);
    // Its source was written indented in the page and reads as its own file would.
    assert.match(await (await part(sum, "source")).evaluate((source) => source.value), /^; sum: .*\n\.zem\n {8}READ\n/);
    await click(editable, "step");
    await until(editable, 'return root.getElementById("counter").value !== ""');
    const stepped = await shown(editable);
    assert.deepEqual([stepped.calculator, stepped.counter, stepped.outbox], ["9", "1", []]);
    // Reload starts the halted program again from its whole inbox.
    await click(sum, "reload");
    assert.deepEqual((await shown(sum)).outbox, []);
    await click(sum, "step");
    await until(sum, 'return root.getElementById("counter").value !== ""');
    assert.deepEqual([(await shown(sum)).calculator, (await shown(sum)).counter], ["42", "1"]);
    assert.deepEqual(refused, []);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("an editable one runs the edited program, and says where an edit does not assemble", async () => {
    const { page, machines } = await openExample();
    const editable = machines[1];
    assert.equal((await shown(editable)).sourceReadOnly, false);
    const source = await part(editable, "source");
    await source.evaluate((field) => {
      field.value = ".zem\n        READ\n        STO first\n        READ\n        SUB first\n        PRINT\n        STOP\n.DC first\n.END\n";
      field.dispatchEvent(new Event("input"));
    });
    await click(editable, "run");
    await until(editable, 'return root.getElementById("outbox").children.length > 0');
    assert.deepEqual((await shown(editable)).outbox, ["-005"]);
    await source.evaluate((field) => {
      field.value = ".zem\n        JUMP nowhere\n.END\n";
      field.dispatchEvent(new Event("input"));
    });
    await click(editable, "step");
    await until(editable, 'return /program\\.asm:2:9: error: /.test(root.getElementById("status").textContent)');
    await page.close();
  });

  test("axe finds no violation on the example page", async () => {
    const { page, machines } = await openExample();
    await click(machines[0], "run");
    await until(machines[0], 'return root.getElementById("outbox").children.length > 0');
    assert.deepEqual(await axeViolations(page), []);
    await page.close();
  });

  test("screenshots of the example page at phone and desktop widths", async () => {
    mkdirSync(shots, { recursive: true });
    for (const [width, height] of [[360, 740], [1280, 800]]) {
      for (const scheme of ["light", "dark"]) {
        const { page, machines } = await openExample({ width, height, scheme });
        await click(machines[0], "run");
        await until(machines[0], 'return root.getElementById("outbox").children.length > 0');
        await page.screenshot({ path: join(shots, `embed-${width}-${scheme}.png`), fullPage: true });
        const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
        assert.ok(overflow <= 0, `${width} px ${scheme}: ${overflow} px too wide`);
        await page.close();
      }
    }
  });
});

describe("accessibility", () => {
  test("axe finds no violation, light and dark, with the Tests panel filled", async () => {
    for (const scheme of ["light", "dark"]) {
      const { page } = await openPage({ scheme });
      await fill(page, "Cases", "small: 42 17 -> 59\nwrong: 1 2 -> 4 5\n");
      await runTests(page);
      await share(page);
      assert.deepEqual(await axeViolations(page), [], scheme);
      await page.close();
    }
  });

  test("screenshots of the Tests panel at phone and desktop widths", async () => {
    await screenshotEach("tests", openPage, async (page, label) => {
      await fill(page, "Cases", "small: 42 17 -> 59\nwrong: 1 2 -> 4 5\n");
      await runTests(page);
      await share(page);
    });
  });
});
