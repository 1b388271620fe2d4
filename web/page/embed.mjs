// <brimlow-machine>: a runnable program for a course page, its source between the tags.
//   <brimlow-machine inbox="42 17" editable max-steps="10000"> .zem ... .END </brimlow-machine>
// What the machine does and says comes from the module's session, as on the page.
import { loadBrimlow } from "../src/brimlow.mjs";
import { unpackedWasm } from "./packed_wasm.mjs";
import { cancelWake, wakeAfter } from "./wake.mjs";

let loading = null;
const brimlow = () => (loading ??= unpackedWasm().then((wasmBinary) => loadBrimlow({ wasmBinary })));

// Source written indented inside the element reads as it would in its own file.
function dedented(text) {
  const lines = text.replace(/^\s*\n/, "").replace(/\s+$/, "").split("\n");
  const indents = lines.filter((line) => line.trim() !== "").map((line) => line.match(/^[ \t]*/)[0].length);
  const common = indents.length === 0 ? 0 : Math.min(...indents);
  return `${lines.map((line) => line.slice(common)).join("\n")}\n`;
}

function inboxFileOf(text) {
  const values = text.split(/\s+/).filter((value) => value !== "");
  return values.length === 0 ? null : `${values.join("\n")}\n`;
}

const style = `
:host { display: block; font: 15px/1.35 system-ui, sans-serif; color: CanvasText; background: Canvas;
  border: 1px solid GrayText; border-radius: 6px; padding: 0.6rem; max-width: 40rem; }
* { box-sizing: border-box; }
.grid { display: grid; grid-template-columns: minmax(0, 1fr) 7rem; gap: 0.6rem; }
.side { display: flex; flex-direction: column; gap: 0.3rem; }
textarea, input { font: inherit; font-family: ui-monospace, monospace; color: inherit; background: inherit;
  border: 1px solid GrayText; border-radius: 3px; padding: 0.2rem 0.3rem; width: 100%; }
textarea { resize: vertical; min-height: 8rem; }
.list { border: 1px solid GrayText; font-family: ui-monospace, monospace; height: 6rem; overflow-y: auto; padding: 0 0.3rem; }
.buttons { display: flex; gap: 0.4rem; margin-top: 0.4rem; flex-wrap: wrap; }
button { font: inherit; padding: 0.3rem 0.8rem; border-radius: 4px; border: 1px solid ButtonBorder;
  background: ButtonFace; color: ButtonText; cursor: pointer; }
button:disabled { color: GrayText; cursor: default; }
:focus-visible { outline: 2px solid Highlight; outline-offset: 2px; }
.status { min-height: 1.35em; margin-top: 0.4rem; white-space: pre-wrap; overflow-wrap: anywhere; }
.field { text-align: right; }
@media (max-width: 26rem) { .grid { grid-template-columns: minmax(0, 1fr); } }
`;

class BrimlowMachine extends HTMLElement {
  static get observedAttributes() {
    return ["inbox", "editable"];
  }

  constructor() {
    super();
    this.session = null;
    this.wakeTimer = null;
    const root = this.attachShadow({ mode: "open" });
    root.innerHTML = `<style>${style}</style>
<div class="grid">
  <div class="side">
    <label for="source">Source</label>
    <textarea id="source" spellcheck="false" autocomplete="off"></textarea>
    <label for="inbox-values">Inbox values</label>
    <input id="inbox-values" autocomplete="off">
  </div>
  <div class="side">
    <span id="outbox-label">Outbox</span>
    <div id="outbox" class="list" role="listbox" tabindex="0" aria-labelledby="outbox-label"></div>
    <label for="calculator">Calculator Display</label>
    <input id="calculator" class="field" readonly>
    <label for="counter">Instruction Counter</label>
    <input id="counter" class="field" readonly>
  </div>
</div>
<div class="buttons">
  <button type="button" id="step">Step</button>
  <button type="button" id="run">Run</button>
  <button type="button" id="stop" disabled>Stop</button>
  <button type="button" id="reload">Reload</button>
</div>
<div class="status" id="status" role="status" aria-live="polite"></div>`;
    this.parts = Object.fromEntries(
      ["source", "inbox-values", "outbox", "calculator", "counter", "step", "run", "stop", "status"].map((id) => [
        id,
        root.getElementById(id),
      ]),
    );
    // An edit starts the program again from the edited text at the next press.
    for (const id of ["source", "inbox-values"]) {
      this.parts[id].addEventListener("input", () => this.reset());
    }
    for (const button of ["step", "run", "stop"]) {
      this.parts[button].addEventListener("click", () => this.press(button));
    }
    // The machine file loaded again, as the window's box asks after a halt.
    root.getElementById("reload").addEventListener("click", () => {
      this.reset();
      this.parts.status.textContent = "";
      this.parts.outbox.replaceChildren();
      for (const field of ["calculator", "counter"]) {
        this.parts[field].value = "";
      }
      for (const button of ["step", "run"]) {
        this.parts[button].disabled = false;
      }
      this.parts.stop.disabled = true;
    });
  }

  connectedCallback() {
    const take = () => {
      if (this.parts.source.value === "") {
        this.parts.source.value = dedented(this.textContent);
      }
    };
    // A script that runs before the element's text is parsed sees it once the page is.
    if (document.readyState === "loading") {
      document.addEventListener("DOMContentLoaded", take, { once: true });
    } else {
      take();
    }
    this.attributeChangedCallback();
  }

  disconnectedCallback() {
    this.reset();
  }

  attributeChangedCallback() {
    const editable = this.hasAttribute("editable");
    this.parts.source.readOnly = !editable;
    this.parts["inbox-values"].readOnly = !editable;
    this.parts["inbox-values"].value = this.getAttribute("inbox") ?? "";
    this.reset();
  }

  reset() {
    cancelWake(this.wakeTimer);
    this.session?.close();
    this.session = null;
  }

  async press(button) {
    const b = await brimlow();
    if (this.session === null) {
      if (button === "stop") {
        return;
      }
      const source = this.parts.source.value;
      const assembled = b.assemble(source);
      if (!assembled.ok) {
        this.parts.status.textContent = [assembled.console, b.diagnostics(source).text].filter((t) => t !== "").join("\n");
        return;
      }
      const maxSteps = Number(this.getAttribute("max-steps"));
      this.session = b.openSession(assembled.machineFile, inboxFileOf(this.parts["inbox-values"].value), {
        sourceText: source,
        maxSteps: Number.isSafeInteger(maxSteps) && maxSteps >= 1 ? maxSteps : undefined,
      });
    }
    this.session.press(button);
    this.draw();
  }

  draw() {
    if (this.session === null) {
      return;
    }
    const state = this.session.state();
    const outbox = this.parts.outbox;
    outbox.replaceChildren(
      ...state.outbox.map((row) => {
        const option = document.createElement("div");
        option.setAttribute("role", "option");
        option.setAttribute("aria-selected", "false");
        option.textContent = row;
        return option;
      }),
    );
    outbox.scrollTop = outbox.scrollHeight;
    this.parts.calculator.value = state.calculator;
    this.parts.counter.value = state.counter;
    this.parts.step.disabled = !state.step;
    this.parts.run.disabled = !state.run;
    this.parts.stop.disabled = !state.stop;
    // The boxes of the window, said in the status line.
    const said = state.messages.map((message) => message.text);
    this.parts.status.textContent = [...said, said.length > 0 ? state.messages[0].status : state.status]
      .filter((t) => t !== "")
      .join("\n");
    if (state.wake !== null) {
      this.wakeTimer = wakeAfter(() => {
        this.session?.wake();
        this.draw();
      }, state.wake);
    }
  }
}

if (!customElements.get("brimlow-machine")) {
  customElements.define("brimlow-machine", BrimlowMachine);
}
