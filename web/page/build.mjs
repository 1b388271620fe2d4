// Builds build/web/brimlow.html: the page's script (CodeMirror and the module bundled),
// its styles and the sample inlined into one file that needs nothing beside it; with
// "module", build/web/brimlow.mjs instead, the module for node and course pages.
//   node build.mjs BUILD_DIRECTORY [module]
import { createHash } from "node:crypto";
import { gzipSync } from "node:zlib";
import { readFileSync, readdirSync, existsSync, writeFileSync, renameSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "esbuild";
import { mnemonicPatternOf } from "./editor.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const out = process.argv[2] && resolve(process.argv[2]);
const onlyModule = process.argv[3] === "module";
if (!out || (process.argv.length > 3 && !onlyModule)) {
  console.error("usage: node build.mjs BUILD_DIRECTORY [module]");
  process.exit(2);
}

// The module holds its wasm as base64, which compresses poorly: the page and brimlow.mjs
// carry it gzipped instead and hand it to the module, whose own copy is left out.
const wasmModule = join(out, "brimlow_wasm.mjs");
const inlined = /wasmBinaryFile="data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)"/;
const found = readFileSync(wasmModule, "utf8").match(inlined);
if (!found) {
  throw new Error(`${wasmModule} holds no inlined wasm`);
}
const packedWasm = gzipSync(Buffer.from(found[1], "base64"), { level: 9 }).toString("base64");
const withoutWasm = {
  name: "without-wasm",
  setup(builder) {
    builder.onLoad({ filter: /brimlow_wasm\.mjs$/ }, (args) => ({
      contents: readFileSync(args.path, "utf8").replace(
        inlined,
        'wasmBinaryFile="data:application/octet-stream;base64,"',
      ),
      loader: "js",
    }));
  },
};

if (onlyModule) {
  await build({
    entryPoints: [join(here, "../src/packed_module.mjs")],
    outfile: join(out, "brimlow.mjs"),
    bundle: true,
    format: "esm",
    minify: true,
    logLevel: "warning",
    alias: { "brimlow-wasm": wasmModule },
    plugins: [withoutWasm],
    define: { BRIMLOW_PACKED_WASM: JSON.stringify(packedWasm) },
  });
  process.exit(0);
}

// The samples of examples/, each with its inbox and cases, for the Examples menu.
const examplesFolder = join(here, "../../examples");
const examples = readdirSync(examplesFolder)
  .filter((name) => name.endsWith(".asm"))
  .sort()
  .map((name) => {
    const base = join(examplesFolder, name.slice(0, -".asm".length));
    const text = (path) => (existsSync(path) ? readFileSync(path, "utf8") : "");
    return { name, source: text(`${base}.asm`), inbox: text(`${base}.inbox.txt`), cases: text(`${base}.cases`) };
  });
// The editors' own list of mnemonics, so that the page colours the same words.
const highlighting = readFileSync(join(here, "../../editors/brimlow-asm.xml"), "utf8");
const mnemonics = mnemonicPatternOf(highlighting);

const bundleOptions = {
  bundle: true,
  format: "iife",
  minify: true,
  logLevel: "warning",
  alias: { "brimlow-wasm": wasmModule },
  plugins: [withoutWasm],
  loader: { ".asm": "text", ".txt": "text", ".cases": "text" },
  // The module finds its own folder from its address, which an inlined script has none of.
  define: {
    "import.meta.url": '"about:blank"',
    BRIMLOW_PACKED_WASM: JSON.stringify(packedWasm),
    BRIMLOW_EXAMPLES: JSON.stringify(examples),
    BRIMLOW_MNEMONICS: JSON.stringify(mnemonics),
  },
};
// main.mjs starts the page, or in the page's worker serves its long calls.
const bundled = await build({ ...bundleOptions, entryPoints: [join(here, "main.mjs")], write: false });
// The <brimlow-machine> element for course pages: a script without imports or exports, so
// that it loads as a module and, from file://, as a classic script too.
await build({ ...bundleOptions, entryPoints: [join(here, "embed.mjs")], outfile: join(out, "brimlow-machine.mjs") });
// A closing script tag inside the script would end it early.
const script = bundled.outputFiles[0].text.replaceAll("</script", "<\\/script");
const style = readFileSync(join(here, "page.css"), "utf8");
const hash = createHash("sha256").update(script).digest("base64");
// Nothing from the network: the one script by its hash, and the wasm compiled from the
// bytes it carries.
const policy = [
  "default-src 'none'",
  `script-src 'sha256-${hash}' 'wasm-unsafe-eval'`,
  "style-src 'unsafe-inline'",
  "img-src data:",
  // The page's worker, started from a blob: address of the same script.
  "worker-src blob:",
  "base-uri 'none'",
  "form-action 'none'",
].join("; ");
const page = readFileSync(join(here, "index.html"), "utf8")
  .replace("@CSP@", () => policy)
  .replace("@STYLE@", () => style)
  .replace("@SCRIPT@", () => script);
const target = join(out, "brimlow.html");
writeFileSync(`${target}.part`, page);
renameSync(`${target}.part`, target);
