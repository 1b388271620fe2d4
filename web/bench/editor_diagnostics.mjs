// How long a 1,000-line source in the page's editor takes from the last keystroke to its
// diagnostics drawn, in Debian's Chromium: a wrong mnemonic typed (its underline appears)
// and taken back (it goes), timed in the page from the key's event to the change drawn.
//   node web/bench/editor_diagnostics.mjs [PAGE]
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const pagePath = resolve(process.argv[2] ?? "build/web/brimlow.html");
// A program that fits its 100 mailboxes, most of its lines comments, with no diagnostic.
const lines = [".zem", ".top    LOAD x"];
while (lines.length < 997) {
  const i = lines.length;
  lines.push(i % 12 === 0 ? `        ${["ADD x", "STO y", "SUB x", "BP top"][(i / 12) % 4]}` : `; note ${i}`);
}
lines.push("        STOP", ".DC x 5", ".DC y 0", ".END");
const source = `${lines.join("\n")}\n`;

const browser = await puppeteer.launch({
  executablePath: process.env.BRIMLOW_CHROMIUM ?? "/usr/bin/chromium",
  headless: true,
  args: process.getuid?.() === 0 ? ["--no-sandbox"] : [],
});
try {
  const page = await browser.newPage();
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForSelector("body[data-ready=true]");
  await page.click(".cm-content");
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
  await page.keyboard.sendCharacter(source);
  await new Promise((resolve) => setTimeout(resolve, 500));
  // The caret after "LOAD" on line 2: a letter more makes it a wrong mnemonic.
  await page.evaluate(() => {
    window.lastKey = 0;
    document.addEventListener("keydown", () => (window.lastKey = performance.now()), true);
  });
  const count = await page.$$eval("[class*=cm-lintRange-]", (ranges) => ranges.length);
  // Watches for that many underlines, then times them from the key after this returns.
  const watch = (errors) =>
    page.evaluate((errors) => {
      window.drawnAfter = undefined;
      const observer = new MutationObserver(() => {
        if (document.querySelectorAll("[class*=cm-lintRange-]").length === errors) {
          observer.disconnect();
          window.drawnAfter = performance.now() - window.lastKey;
        }
      });
      observer.observe(document.getElementById("source"), { subtree: true, childList: true, attributes: true });
    }, errors);
  const drawn = async () => {
    await page.waitForFunction(() => window.drawnAfter !== undefined);
    return page.evaluate(() => window.drawnAfter);
  };
  await page.keyboard.down("Control");
  await page.keyboard.press("Home");
  await page.keyboard.up("Control");
  await page.keyboard.press("ArrowDown");
  const times = [];
  for (let i = 0; i < 10; ++i) {
    await page.keyboard.press("Home");
    await page.keyboard.press("End");
    for (let j = 0; j < 2; ++j) {
      await page.keyboard.press("ArrowLeft");
    }
    await watch(count + 1);
    await page.keyboard.type("F");
    times.push(await drawn());
    await watch(count);
    await page.keyboard.press("Backspace");
    times.push(await drawn());
  }
  times.sort((a, b) => a - b);
  const median = times[times.length >> 1];
  console.log(
    `1,000 lines, last keystroke to diagnostics drawn: median ${median.toFixed(0)} ms, ` +
      `slowest ${times.at(-1).toFixed(0)} ms (of ${times.length})`,
  );
} finally {
  await browser.close();
}
