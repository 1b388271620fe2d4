// The web build's sizes side by side: each file raw, gzipped (-9) and as brotli, the
// wasm and the page's own script apart.
//   node web/bench/size.mjs [BUILD_DIRECTORY]
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const out = resolve(process.argv[2] ?? "build/web");
const rows = [];
function row(name, bytes) {
  const brotli = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } });
  rows.push([name, bytes.length, gzipSync(bytes, { level: 9 }).length, brotli.length]);
}

const page = readFileSync(join(out, "brimlow.html"));
row("brimlow.html", page);
const script = page.toString("latin1").match(/<script[^>]*>([\s\S]*)<\/script>/)?.[1] ?? "";
// The packed wasm is the one long base64 literal; the script is the rest.
const packed = script.match(/"[A-Za-z0-9+/=]{10000,}"/g) ?? [];
row("  its script without the wasm", Buffer.from(packed.reduce((rest, literal) => rest.replace(literal, '""'), script), "latin1"));
row("  its packed wasm", Buffer.from(packed.join(""), "latin1"));
const inlined = readFileSync(join(out, "brimlow_wasm.mjs"), "latin1").match(/base64,([A-Za-z0-9+/=]+)"/);
if (inlined) {
  row("wasm", Buffer.from(inlined[1], "base64"));
}
for (const name of ["brimlow.mjs", "brimlow-machine.mjs"]) {
  row(name, readFileSync(join(out, name)));
}

const widths = [32, 10, 10, 10];
const line = (cells) => cells.map((cell, i) => (i === 0 ? String(cell).padEnd(widths[i]) : String(cell).padStart(widths[i]))).join("");
console.log(line(["file", "bytes", "gzip -9", "brotli"]));
rows.forEach((cells) => console.log(line(cells)));
