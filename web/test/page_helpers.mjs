// What every test of the page shares: Debian's Chromium, and a tab on the single file
// opened from file:// with every request that would leave the machine refused.
import { after, before } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

export const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const pagePath = resolve(process.env.BRIMLOW_PAGE ?? join(root, "build/web/brimlow.html"));
export const shots = resolve(process.env.BRIMLOW_SCREENSHOTS ?? join(root, "build/web/screenshots"));

// One browser for the test file, launched before its first test and closed after its last.
export function useChromium() {
  const held = { browser: null };
  before(async () => {
    held.browser = await puppeteer.launch({
      executablePath: process.env.BRIMLOW_CHROMIUM ?? "/usr/bin/chromium",
      headless: true,
      args: process.getuid?.() === 0 ? ["--no-sandbox"] : [],
    });
  });
  after(async () => {
    await held.browser?.close();
  });
  return held;
}

// A fresh tab, in a context of its own unless one is given, so that no work kept by an
// earlier tab comes back. Only file:, data: and blob: addresses load; every other request
// is refused and recorded.
export async function openTab(
  browser,
  {
    address = pathToFileURL(pagePath).href,
    query = "",
    width = 1280,
    height = 800,
    scheme = "light",
    ready = "body[data-ready=true]",
    context = null,
  } = {},
) {
  const page = await (context ?? (await browser.createBrowserContext())).newPage();
  const refused = [];
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    const url = request.url();
    if (url.startsWith("file:") || url.startsWith("data:") || url.startsWith("blob:")) {
      request.continue();
    } else {
      refused.push(url);
      request.abort();
    }
  });
  await page.setViewport({ width, height });
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
  await page.goto(address + query);
  await page.waitForSelector(ready);
  return { page, refused, errors };
}

export const byName = (page, role, name) => page.locator(`::-p-aria([name="${name}"][role="${role}"])`);

// The editor's whole text replaced by text, as pasted: typing Enter would indent the next
// line as the one before.
export async function setSource(page, text) {
  await byName(page, "textbox", "Source").click();
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
  await page.keyboard.press("Backspace");
  await page.keyboard.sendCharacter(text);
}

export const kPhoneAndDesktop = [
  [360, 740],
  [1280, 800],
];

// At each size, light and dark: a tab opened by open, made ready by prepare(page, label),
// its screenshot written as NAME-WIDTH-SCHEME.png, and nothing wider than the screen (a
// phone scrolls down, never sideways).
export async function screenshotEach(name, open, prepare, sizes = kPhoneAndDesktop) {
  mkdirSync(shots, { recursive: true });
  for (const [width, height] of sizes) {
    for (const scheme of ["light", "dark"]) {
      const label = `${width} px ${scheme}`;
      const { page } = await open({ width, height, scheme });
      await prepare(page, label);
      await page.screenshot({ path: join(shots, `${name}-${width}-${scheme}.png`), fullPage: true });
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 0, `${label}: ${overflow} px too wide`);
      await page.close();
    }
  }
}
