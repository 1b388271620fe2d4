// The page: draws the form from the session's state and passes the learner's presses on.
// What the machine does and what it says come from the module; this file only shows it.
import { EditorView, keymap, drawSelection, highlightActiveLine, Decoration } from "@codemirror/view";
import { EditorState, StateEffect, StateField } from "@codemirror/state";
import { defaultKeymap, history, historyKeymap } from "@codemirror/commands";
import { loadBrimlow } from "../src/brimlow.mjs";
import { debuggerExtensions, startDebugger } from "./debugger.mjs";
import sampleSource from "../../examples/sum.asm";
import sampleInbox from "../../examples/sum.inbox.txt";
// The sample's name, as its file above is called.
const kSampleName = "sum";
import { editorExtensions, setupFiles } from "./editor.mjs";
import sampleCases from "../../examples/sum.cases";
import { startTestsPanel } from "./tests_panel.mjs";
import { startSharing } from "./share.mjs";
import { unpackedWasm } from "./packed_wasm.mjs";
import { cancelWake, wakeAfter } from "./wake.mjs";
import { assembleOffThread, inboxFileOf, textOf } from "./inputs.mjs";
import { offThread } from "./off_thread.mjs";

const byId = (id) => document.getElementById(id);
const controls = {
  assemble: byId("assemble"),
  inboxValues: byId("inbox-values"),
  assembler: byId("assembler"),
  inbox: byId("inbox"),
  outbox: byId("outbox"),
  mailboxes: byId("mailboxes"),
  calculator: byId("calculator"),
  zeroLight: byId("zero-light"),
  positiveLight: byId("positive-light"),
  counter: byId("counter"),
  run: byId("run"),
  step: byId("step"),
  stop: byId("stop"),
  status: byId("status"),
  files: byId("files"),
  dialog: byId("message"),
  dialogText: byId("message-text"),
};

// The running line: the source line of the counter's mailbox.
const setRunningLine = StateEffect.define();
const runningLine = StateField.define({
  create: () => Decoration.none,
  update(lines, transaction) {
    lines = lines.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (effect.is(setRunningLine)) {
        const line = effect.value;
        lines =
          line > 0 && line <= transaction.state.doc.lines
            ? Decoration.set([
                Decoration.line({ class: "cm-running" }).range(transaction.state.doc.line(line).from),
              ])
            : Decoration.none;
      }
    }
    return lines;
  },
  provide: (field) => EditorView.decorations.from(field),
});

// The limit of a Run, as the window's --max-steps gives it: brimlow.html?max-steps=N.
function maxStepsOfAddress() {
  const given = new URLSearchParams(location.search).get("max-steps");
  const steps = given === null ? NaN : Number(given);
  return Number.isSafeInteger(steps) && steps >= 1 ? steps : undefined;
}

function fillList(list, rows, { changed = new Set(), selected = -1 } = {}) {
  const options = list.children;
  while (options.length > rows.length) {
    list.lastChild.remove();
  }
  rows.forEach((row, i) => {
    let option = options[i];
    if (option === undefined) {
      option = document.createElement("div");
      option.setAttribute("role", "option");
      option.id = `${list.id}-${i}`;
      list.append(option);
    }
    if (option.textContent !== row) {
      option.textContent = row;
    }
    option.classList.toggle("changed", changed.has(i));
    option.setAttribute("aria-selected", String(i === selected));
  });
  if (selected >= 0 && selected < rows.length) {
    list.setAttribute("aria-activedescendant", `${list.id}-${selected}`);
  } else {
    list.removeAttribute("aria-activedescendant");
  }
}

function keepLastInView(list) {
  list.scrollTop = list.scrollHeight;
}

async function start(brimlow) {
  const maxSteps = maxStepsOfAddress();
  let session = null;
  let loaded = null;
  let wakeTimer = null;
  const messages = [];
  let lastCounter = -1;
  let drawnLine = 0;
  let drawnEditorState = null;
  let debug = null;

  const editor = new EditorView({
    parent: byId("source"),
    state: EditorState.create({
      doc: sampleSource,
      extensions: [
        debuggerExtensions((line) => debug?.toggleLine(line)),
        history(),
        drawSelection(),
        highlightActiveLine(),
        runningLine,
        ...editorExtensions(brimlow, BRIMLOW_MNEMONICS),
        keymap.of([
          { key: "Mod-Enter", run: () => (assemble(), true) },
          ...defaultKeymap,
          ...historyKeymap,
        ]),
        EditorView.contentAttributes.of({ "aria-labelledby": "source-label", "aria-multiline": "true" }),
      ],
    }),
  });
  controls.inboxValues.value = sampleInbox;
  debug = startDebugger({
    editor,
    mailboxes: controls.mailboxes,
    dialog: controls.dialog,
    session: () => session,
    redraw: () => draw(),
  });
  const reload = () => loaded !== null && loadMachine(...loaded);
  // A worker each for the tests and for assembly, so that neither waits for the other.
  const longCalls = offThread(brimlow);
  const assemblies = offThread(brimlow);
  const assembleFile = (file) => assembleOffThread(assemblies, { ...file, baseName: files.baseName() }, showAssembly);
  const files = setupFiles({
    editor,
    inboxField: controls.inboxValues,
    assemble,
    assembleFile,
    loadMachine,
    reload,
    sampleName: kSampleName,
  });
  byId("cases").value = sampleCases;

  function showNextMessage() {
    if (controls.dialog.open || messages.length === 0) {
      return;
    }
    controls.dialogText.textContent = messages.shift();
    controls.dialog.showModal();
  }
  controls.dialog.addEventListener("close", () => {
    showNextMessage();
    if (!controls.dialog.open) {
      draw();
    }
  });

  function draw() {
    if (session === null) {
      return;
    }
    const state = session.state();
    for (const message of state.messages) {
      messages.push(message.text);
    }
    const changed = new Set(state.changes.mailboxes);
    fillList(controls.mailboxes, state.mailboxes, { changed, selected: state.counterMailbox });
    fillList(controls.inbox, state.inbox);
    const outboxGrew = state.outbox.length !== controls.outbox.children.length;
    fillList(controls.outbox, state.outbox);
    if (outboxGrew) {
      keepLastInView(controls.outbox);
    }
    if (state.counterMailbox !== lastCounter) {
      lastCounter = state.counterMailbox;
      controls.mailboxes.children[lastCounter]?.scrollIntoView({ block: "nearest" });
    }
    controls.calculator.value = state.calculator;
    controls.calculator.classList.toggle("changed", state.changes.calculator);
    controls.zeroLight.checked = state.zeroLight;
    controls.positiveLight.checked = state.positiveLight;
    controls.counter.value = state.counter;
    controls.step.disabled = !state.step;
    controls.run.disabled = !state.run;
    controls.stop.disabled = !state.stop;
    // The status line says what the session put there while the box is up.
    const status = state.messages.length > 0 ? state.messages[0].status : state.status;
    if (controls.status.textContent !== status) {
      controls.status.textContent = status;
    }
    controls.files.textContent = state.files;
    debug.draw(state);
    // A dispatch has the editor measure its layout again, much of a long Run's draw:
    // none when nothing has changed the editor since it last placed the line.
    if (state.currentLine !== drawnLine || editor.state !== drawnEditorState) {
      editor.dispatch({ effects: setRunningLine.of(state.currentLine) });
      drawnLine = state.currentLine;
      drawnEditorState = editor.state;
    }
    cancelWake(wakeTimer);
    wakeTimer = null;
    if (state.wake !== null) {
      wakeTimer = wakeAfter(() => {
        wakeTimer = null;
        session?.wake();
        draw();
      }, state.wake);
    }
    showNextMessage();
  }

  function press(button) {
    if (session !== null) {
      session.press(button);
      draw();
    }
  }

  function assemble() {
    const source = files.sourceFile()?.bytes ?? editor.state.doc.toString();
    showAssembly(brimlow.assemble(source, { baseName: files.baseName() }), source);
  }

  // source: what was assembled, or null when the editor does not hold it.
  function showAssembly(
    result,
    source,
    diagnostics = result.ok ? "" : brimlow.diagnostics(source, `${files.baseName()}.asm`).text,
  ) {
    files.assembled(result);
    controls.assembler.hidden = result.ok && result.console.length === 0;
    // What Quorrel prints, and where a failure lies, worded as its diagnostics are.
    controls.assembler.textContent = [result.console, diagnostics].map(textOf).filter((t) => t !== "").join("\n");
    if (!result.ok) {
      controls.status.textContent = textOf(result.console).trim();
      return;
    }
    loadMachine(result.machineFile, source, `${files.baseName()}.zem`);
  }

  // A machine file (with the source it came from, or null) loaded with the inbox.
  function loadMachine(machineFile, source, machineFileName) {
    loaded = [machineFile, source, machineFileName];
    cancelWake(wakeTimer);
    session?.close();
    lastCounter = -1;
    const opened = files.inboxFile();
    session = brimlow.openSession(machineFile, opened?.bytes ?? inboxFileOf(controls.inboxValues.value), {
      sourceText: source,
      maxSteps,
      machineFileName,
      // Typed values stand for the program's own inbox file, as the examples name it.
      inboxFileName: opened?.name ?? `${machineFileName.replace(/\.zem$/i, "")}.inbox.txt`,
    });
    debug.opened(session);
    draw();
  }

  controls.assemble.addEventListener("click", assemble);
  controls.inboxValues.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      assemble();
    }
  });
  controls.run.addEventListener("click", () => press("run"));
  controls.step.addEventListener("click", () => press("step"));
  controls.stop.addEventListener("click", () => press("stop"));
  document.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && !controls.stop.disabled) {
      press("stop");
    }
  });
  const page = {
    brimlow,
    longCalls,
    source: () => editor.state.doc.toString(),
    setSource: (text) => editor.dispatch({ changes: { from: 0, to: editor.state.doc.length, insert: text } }),
    inboxValues: controls.inboxValues,
    cases: byId("cases"),
    machineFile: () => loaded?.[0] ?? null,
    // The inbox in the field, loaded into the program as it stands, ready to step.
    loadInbox(values) {
      controls.inboxValues.value = values;
      reload();
    },
  };
  startTestsPanel(page);
  await startSharing(page);
  assemble();
  document.body.dataset.ready = "true";
}

unpackedWasm()
  .then((wasmBinary) => loadBrimlow({ wasmBinary }))
  .then(start, (error) => {
    byId("status").textContent = `The machine could not start: ${error.message}`;
  });
