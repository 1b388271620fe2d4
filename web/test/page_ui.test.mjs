// The page's debugger texts as the window words them, Clear Breakpoints, Copy Link and the
// files line, in Debian's Chromium by role and accessible name.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { byName, openTab, useChromium } from "./page_helpers.mjs";

const chromium = useChromium();
const openPage = (options) => openTab(chromium.browser, options);
const press = (page, name) => byName(page, "button", name).click();
const text = (page, selector) => page.$eval(selector, (element) => element.textContent);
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
});
