// How fast the busy loop (LOAD, ADD, STO, B) runs, side by side in one run: native
// brimlow-run as a whole process; the module's b.run in node and in Debian's Chromium; and
// the page's own Run button, which goes through the debugging session in slices, the first
// Run after the page opens apart from later ones. Chromium loads everything from file://
// with every other request refused. The outputs must agree before the times mean anything.
//   node web/bench/run_speed.mjs [--runs N] [--steps N] [--runner PATH] [--build FOLDER]
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { parseArgs } from "node:util";
import { fileURLToPath, pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";
import { openTab } from "../test/page_helpers.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const { values: options } = parseArgs({
  options: {
    runs: { type: "string", default: "7" },
    steps: { type: "string", default: "50000000" },
    runner: { type: "string", default: join(root, "build/dev/runner/brimlow-run") },
    build: { type: "string", default: join(root, "build/web") },
  },
});
const runs = Number(options.runs);
const steps = Number(options.steps);
const longSteps = steps * 10;
const longRuns = Array.from({ length: Math.max(1, Math.ceil(runs / 2)) });
const busySource = ".zem\n.top    LOAD n\n        ADD zero\n        STO n\n        B top\n.DC n\n.DC zero\n.END\n";

const { loadBrimlow } = await import(pathToFileURL(join(options.build, "brimlow.mjs")).href);
const brimlow = await loadBrimlow();
const machineFile = brimlow.assemble(busySource).machineFile;
const work = mkdtempSync(join(tmpdir(), "run-speed-"));
const machinePath = join(work, "busy.zem");
writeFileSync(machinePath, machineFile);

// Each against the native run of as many instructions.
const figures = [];
function report(name, seconds, native = figures[0]) {
  const sorted = [...seconds].sort((a, b) => a - b);
  const figure = { name, best: sorted[0], median: sorted[Math.floor(sorted.length / 2)], native };
  figures.push(figure);
  return figure;
}

function native(count = steps) {
  const start = process.hrtime.bigint();
  const ran = spawnSync(options.runner, ["--max-steps", String(count), machinePath], { encoding: "utf8" });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  return { seconds, result: { stdout: ran.stdout, stderr: ran.stderr.replaceAll(machinePath, "busy.zem"), status: ran.status } };
}

function inNode() {
  const start = performance.now();
  const result = brimlow.run(machineFile, null, { maxSteps: steps, machineFileName: "busy.zem" });
  return { seconds: (performance.now() - start) / 1000, result };
}

// The same program's run in Chromium: the module's b.run times, the first apart.
async function moduleInChromium(browser) {
  const blank = join(work, "blank.html");
  writeFileSync(blank, "<!doctype html><title>run speed</title>");
  const { page } = await openTab(browser, { address: pathToFileURL(blank).href, ready: "title" });
  const moduleText = readFileSync(join(options.build, "brimlow.mjs"), "utf8");
  const { times, result } = await page.evaluate(
    async (text, machine, maxSteps, count) => {
      const url = URL.createObjectURL(new Blob([text], { type: "text/javascript" }));
      const b = await (await import(url)).loadBrimlow();
      const times = [];
      let result = null;
      for (let i = 0; i <= count; ++i) {
        const start = performance.now();
        result = b.run(machine, null, { maxSteps, machineFileName: "busy.zem" });
        times.push((performance.now() - start) / 1000);
      }
      return { times, result };
    },
    moduleText,
    machineFile,
    steps,
    runs,
  );
  await page.close();
  return { first: times[0], later: times.slice(1), result };
}

// The page's Run button on the busy loop, from the click to the halt's box, as a learner
// would see it: the first Run in a page just opened, then `later` more, each after
// Assemble loads the program again.
async function pageRuns(browser, later, count = steps) {
  const { page } = await openTab(browser, {
    address: pathToFileURL(join(options.build, "brimlow.html")).href,
    query: `?max-steps=${count}`,
  });
  // By its selector: a query by role has the browser build its accessibility tree, which it
  // then keeps up to date at every change of the page.
  await page.click(".cm-content");
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
  await page.keyboard.press("Backspace");
  await page.keyboard.sendCharacter(busySource);
  const times = [];
  let message = null;
  for (let i = 0; i <= later; ++i) {
    // The halt's boxes, one after another, each a task after the last one's close.
    while (await page.evaluate(() => document.getElementById("message").open)) {
      await page.evaluate(() => document.getElementById("message").close());
      await new Promise((done) => setTimeout(done, 50));
    }
    await page.evaluate(() => document.getElementById("assemble").click());
    const ran = await page.evaluate(
      () =>
        new Promise((done) => {
          const byId = (id) => document.getElementById(id);
          const dialog = byId("message");
          const observer = new MutationObserver(() => {
            if (dialog.open) {
              const seconds = (performance.now() - start) / 1000;
              observer.disconnect();
              done({ seconds, message: byId("message-text").textContent });
            }
          });
          observer.observe(dialog, { attributes: true, attributeFilter: ["open"] });
          const start = performance.now();
          byId("run").click();
        }),
    );
    times.push(ran.seconds);
    message ??= ran.message;
    assert.equal(ran.message, message);
  }
  await page.close();
  return { first: times[0], later: times.slice(1), message };
}

try {
  const nativeRun = native();
  const nodeRun = inNode();
  assert.deepEqual(nodeRun.result, nativeRun.result, "b.run in node and brimlow-run differ");
  const nativeTimes = [];
  const nodeTimes = [];
  for (let i = 0; i < runs; ++i) {
    nativeTimes.push(native().seconds);
    nodeTimes.push(inNode().seconds);
  }
  report("native brimlow-run", nativeTimes);
  report("node b.run", nodeTimes);

  const browser = await puppeteer.launch({
    executablePath: process.env.BRIMLOW_CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: process.getuid?.() === 0 ? ["--no-sandbox"] : [],
  });
  try {
    const inChromium = await moduleInChromium(browser);
    assert.deepEqual(inChromium.result, nativeRun.result, "b.run in Chromium and brimlow-run differ");
    report("Chromium b.run, first", [inChromium.first]);
    report("Chromium b.run, later", inChromium.later);
    const first = [];
    const later = [];
    let message = null;
    for (let i = 0; i < runs; ++i) {
      const ran = await pageRuns(browser, i === 0 ? runs : 0);
      first.push(ran.first);
      later.push(...ran.later);
      message = ran.message;
    }
    report("page Run, first after opening", first);
    report("page Run, later", later);
    // Ten times as long: most of it goes on in slices, between which the page answers.
    const nativeLong = report(`native brimlow-run, ${longSteps}`, longRuns.map(() => native(longSteps).seconds), null);
    const long = await pageRuns(browser, longRuns.length, longSteps);
    report(`page Run, ${longSteps}, later`, long.later, nativeLong);
    console.log(`busy loop, ${steps} instructions; page Run ends with "${message}"`);
  } finally {
    await browser.close();
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}

console.log(
  `seconds, best and median of ${runs} (${longRuns.length} for ${longSteps}; one value for Chromium's first b.run); ` +
    "x native: against native brimlow-run on as many instructions",
);
console.log(`${"".padEnd(32)}${"best".padStart(8)}${"median".padStart(8)}${"x best".padStart(9)}${"x median".padStart(9)}`);
for (const { name, best, median, native: against } of figures) {
  const { best: nativeBest, median: nativeMedian } = against ?? { best, median };
  console.log(
    `${name.padEnd(32)}${best.toFixed(3).padStart(8)}${median.toFixed(3).padStart(8)}` +
      `${(best / nativeBest).toFixed(2).padStart(9)}${(median / nativeMedian).toFixed(2).padStart(9)}`,
  );
}
const firstRun = figures.find(({ name }) => name.startsWith("page Run, first"));
const laterRun = figures.find(({ name }) => name === "page Run, later");
console.log(
  `page Run, first / later: ${(firstRun.best / laterRun.best).toFixed(2)} (best), ` +
    `${(firstRun.median / laterRun.median).toFixed(2)} (median)`,
);
