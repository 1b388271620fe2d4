// Builds build/web/brimlow.html: the page's script (CodeMirror and the module bundled),
// its styles and the sample inlined into one file that needs nothing beside it.
//   node build.mjs BUILD_DIRECTORY
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync, renameSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "esbuild";

const here = dirname(fileURLToPath(import.meta.url));
const out = process.argv[2] && resolve(process.argv[2]);
if (!out) {
  console.error("usage: node build.mjs BUILD_DIRECTORY");
  process.exit(2);
}

const bundled = await build({
  entryPoints: [join(here, "page.mjs")],
  bundle: true,
  format: "iife",
  minify: true,
  write: false,
  logLevel: "warning",
  alias: { "brimlow-wasm": join(out, "brimlow_wasm.mjs") },
  loader: { ".asm": "text", ".txt": "text" },
  // The module finds its own folder from its address, which an inlined script has none of.
  define: { "import.meta.url": '"about:blank"' },
});
// A closing script tag inside the script would end it early.
const script = bundled.outputFiles[0].text.replaceAll("</script", "<\\/script");
const style = readFileSync(join(here, "page.css"), "utf8");
const hash = createHash("sha256").update(script).digest("base64");
// Nothing from the network: the one script by its hash, the wasm compiled from the inlined
// bytes, which the module reads as a data: address.
const policy = [
  "default-src 'none'",
  `script-src 'sha256-${hash}' 'wasm-unsafe-eval'`,
  "style-src 'unsafe-inline'",
  "connect-src data:",
  "img-src data:",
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
