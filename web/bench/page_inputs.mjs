// What the page shows for input of every size and kind, and how long the tab stops
// answering meanwhile: each file opened (the file picker; a drop takes the same path) and
// each text pasted, in a fresh tab of Debian's Chromium from file://. A heartbeat timer
// in the tab gives the longest pause; a way in has settled once what the page shows has
// not changed for a second (or when it gives up after 120 s).
//   node web/bench/page_inputs.mjs [PAGE] [MEGABYTES] [FILTER]
import { closeSync, linkSync, mkdtempSync, openSync, rmSync, writeFileSync, writeSync } from "node:fs";
import { randomFillSync } from "node:crypto";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const pagePath = resolve(process.argv[2] ?? "build/web/brimlow.html");
const megabytes = Number(process.argv[3] ?? 100);
const filter = new RegExp(process.argv[4] ?? ".");
const size = megabytes * 1_000_000;
const folder = mkdtempSync(join(tmpdir(), "brimlow-inputs-"));

// A file of `size` bytes made of one line repeated, written in blocks.
function repeated(name, line) {
  const path = join(folder, name);
  const block = Buffer.from(line.repeat(Math.ceil((1 << 20) / line.length)));
  const fd = openSync(path, "w");
  for (let left = size; left > 0; left -= block.length) {
    writeSync(fd, block, 0, Math.min(left, block.length));
  }
  closeSync(fd);
  return path;
}
function small(name, bytes) {
  const path = join(folder, name);
  writeFileSync(path, Buffer.from(bytes));
  return path;
}
const random = join(folder, "random.bin");
{
  const fd = openSync(random, "w");
  const block = Buffer.alloc(1 << 20);
  for (let left = size; left > 0; left -= block.length) {
    writeSync(fd, randomFillSync(block), 0, Math.min(left, block.length));
  }
  closeSync(fd);
}
const sum = ".zem\n        READ\n        STO a\n        READ\n        ADD a\n        PRINT\n        STOP\n.DC a 0\n.end\n";
const withNul = (text, at) => [...Buffer.from(text.slice(0, at)), 0, ...Buffer.from(text.slice(at))];
const latin1 = (text, at) => [...Buffer.from(text.slice(0, at)), 0xe9, 0xff, ...Buffer.from(text.slice(at))];
const files = {
  asm: {
    text: repeated("text.asm", "        LOAD .x   ; a comment that goes on for a while\n"),
    nul: small("nul.asm", withNul(sum, 12)),
    "not UTF-8": small("latin1.asm", latin1(`; caf\n${sum}`, 5)),
  },
  zem: {
    text: repeated("text.zem", "12 345\n"),
    nul: small("nul.zem", withNul("0 901\n1 902\n2 000\n", 7)),
    "not UTF-8": small("latin1.zem", latin1("0 901 ; \n1 902\n2 000\n", 8)),
  },
  txt: {
    text: repeated("text.txt", "123\n"),
    nul: small("nul.txt", withNul("42\n17\n", 3)),
    "not UTF-8": small("latin1.txt", latin1("42 \n17\n", 3)),
  },
  cases: {
    text: repeated("text.cases", "small: 42 17 -> 59\n"),
    nul: small("nul.cases", withNul("a: 42 17 -> 59\n", 4)),
    "not UTF-8": small("latin1.cases", latin1("a: 42 17 -> 59 # \n", 17)),
  },
};

const browser = await puppeteer.launch({
  executablePath: process.env.BRIMLOW_CHROMIUM ?? "/usr/bin/chromium",
  headless: true,
  args: process.getuid?.() === 0 ? ["--no-sandbox"] : [],
  protocolTimeout: 600_000,
});

// What the page shows, in short.
function shown() {
  const text = (id) => document.getElementById(id)?.textContent ?? "";
  const dialog = document.getElementById("message");
  return JSON.stringify({
    file: text("file-message"),
    status: text("status"),
    assembler: text("assembler").slice(0, 120),
    errorFile: text("error-file").slice(0, 80),
    tests: text("test-summary").slice(0, 120),
    results: document.getElementById("test-results").children.length,
    dialog: dialog.open ? text("message-text") : "",
    inbox: document.getElementById("inbox").children.length,
    mailboxes: document.getElementById("mailboxes").children.length,
    source: document.querySelector(".cm-content").textContent.slice(0, 40),
    inboxField: document.getElementById("inbox-values").value.length,
    casesField: document.getElementById("cases").value.length,
    busy: document.body.dataset.busy ?? "",
  });
}

async function measure(name, act) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  let crashed = false;
  page.on("error", () => (crashed = true));
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForSelector("body[data-ready=true]");
  const before = await page.evaluate(shown);
  await page.evaluate(() => {
    window.beats = [performance.now()];
    setInterval(() => window.beats.push(performance.now()), 10);
  });
  const start = await page.evaluate(() => performance.now());
  let last = before;
  let settled = null;
  const began = Date.now();
  try {
    await act(page);
    let steadySince = Date.now();
    const deadline = Date.now() + 120_000;
    while (Date.now() < deadline && !crashed) {
      const now = await page.evaluate(shown);
      const busy = JSON.parse(now).busy !== "";
      // What shows nothing new has settled after 3 s.
      const wait = now === before ? 3000 : 1000;
      if (now !== last || busy) {
        last = now;
        steadySince = busy ? null : Date.now();
      } else if (steadySince !== null && Date.now() - steadySince >= wait) {
        break;
      }
      await new Promise((done) => setTimeout(done, 100));
    }
    settled = await page.evaluate(
      (from) => {
        const beats = window.beats.filter((beat) => beat >= from);
        let longest = 0;
        for (let i = 1; i < beats.length; ++i) {
          longest = Math.max(longest, beats[i] - beats[i - 1]);
        }
        return { longest, heap: performance.memory?.usedJSHeapSize ?? 0 };
      },
      start,
    );
  } catch (error) {
    crashed = true;
    last = JSON.stringify({ error: error.message.slice(0, 100) });
  }
  const what = Object.entries(JSON.parse(last))
    .filter(([key, value]) => value !== "" && value !== JSON.parse(before)[key])
    .map(([key, value]) => `${key}=${JSON.stringify(value)}`)
    .join(" ");
  const blocked = settled ? `${(settled.longest / 1000).toFixed(2)} s` : "-";
  const took = ((Date.now() - began) / 1000).toFixed(1);
  console.log(`| ${name} | ${crashed ? "tab crashed" : blocked} | ${took} s | ${what} |`);
  await context.close().catch(() => {});
}

const openFile = (selector, path) => async (page) => (await page.$(selector)).uploadFile(path);
// A paste as the browser makes it: the event first, then, unless the page took it, the
// text inserted as typed.
const paste = (selector, make) => async (page) => {
  // Made in the tab, and not handed back.
  await page.evaluate(`${make}; 0`);
  await page.focus(selector);
  await page.evaluate((selector) => {
    const target = document.querySelector(selector);
    const data = new DataTransfer();
    data.setData("text/plain", window.pasted);
    const event = new ClipboardEvent("paste", { clipboardData: data, cancelable: true, bubbles: true });
    target.dispatchEvent(event);
    if (!event.defaultPrevented) {
      document.execCommand("insertText", false, window.pasted);
    }
    window.pasted = null;
  }, selector);
};
const texts = {
  text: (line) => `window.pasted = ${JSON.stringify(line)}.repeat(Math.ceil(${size} / ${line.length}));`,
  random: () => `{
    const bytes = new Uint8Array(${size});
    for (let at = 0; at < bytes.length; at += 65536) crypto.getRandomValues(bytes.subarray(at, at + 65536));
    window.pasted = new TextDecoder().decode(bytes);
  }`,
  nul: (line) => `window.pasted = ${JSON.stringify(line)}.replace(" ", "\\0");`,
};

console.log(`| way in (${megabytes} MB where large) | longest pause | until settled | what the page shows |`);
console.log("|---|---|---|---|");
try {
  const ways = [];
  for (const [kind, kindFiles] of Object.entries(files)) {
    for (const [content, path] of [...Object.entries(kindFiles), ["random", random]]) {
      ways.push([`open .${kind}, ${content}`, openFile("#file-input", path.replace(/random\.bin$/, `random.${kind}`))]);
    }
  }
  // One file of random bytes under each name, without copying it.
  for (const kind of ["asm", "zem", "txt", "cases"]) {
    linkSync(random, join(folder, `random.${kind}`));
  }
  ways.push(["Open Cases, text", openFile("#cases-file", files.cases.text)]);
  ways.push(["Open Cases, random", openFile("#cases-file", join(folder, "random.cases"))]);
  const fields = [
    ["Source", ".cm-content", "        LOAD .x   ; a comment that goes on for a while\n"],
    ["Inbox values", "#inbox-values", "123\n"],
    ["Cases", "#cases", "small: 42 17 -> 59\n"],
  ];
  for (const [field, selector, line] of fields) {
    ways.push([`paste into ${field}, text`, paste(selector, texts.text(line))]);
    ways.push([`paste into ${field}, random`, paste(selector, texts.random())]);
    ways.push([`paste into ${field}, nul`, paste(selector, texts.nul(line))]);
  }
  for (const [name, act] of ways) {
    if (filter.test(name)) {
      await measure(name, act);
    }
  }
} finally {
  await browser.close();
  rmSync(folder, { recursive: true, force: true });
}
