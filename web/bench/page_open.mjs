// How big the page is, and how long Debian's Chromium takes from opening it (file://) to
// a form that answers: the sample assembled and a Step drawn.
//   node web/bench/page_open.mjs [PAGE]
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

const pagePath = resolve(process.argv[2] ?? "build/web/brimlow.html");
const bytes = readFileSync(pagePath);
console.log(`brimlow.html: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped`);

const browser = await puppeteer.launch({
  executablePath: process.env.BRIMLOW_CHROMIUM ?? "/usr/bin/chromium",
  headless: true,
  args: process.getuid?.() === 0 ? ["--no-sandbox"] : [],
});
try {
  const times = [];
  for (let i = 0; i < 7; ++i) {
    const page = await browser.newPage();
    const start = performance.now();
    await page.goto(pathToFileURL(pagePath).href);
    await page.waitForSelector("body[data-ready=true]");
    await page.click("#step");
    await page.waitForFunction(() => document.getElementById("counter").value === "1");
    times.push(performance.now() - start);
    await page.close();
  }
  times.sort((a, b) => a - b);
  const shown = times.map((t) => t.toFixed(0)).join(" ");
  console.log(`open to a Step drawn: median ${times[3].toFixed(0)} ms (of ${shown})`);
} finally {
  await browser.close();
}
