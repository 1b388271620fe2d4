// The editor's own parts: the source's colours, the assembler's diagnostics underlined as
// the learner types, files opened and saved, the examples, and the work kept over a
// reload. What a line means and what is wrong with it come from the module.
import { EditorView, keymap } from "@codemirror/view";
import { EditorState } from "@codemirror/state";
import { StreamLanguage, HighlightStyle, syntaxHighlighting } from "@codemirror/language";
import { Tag, tags } from "@lezer/highlight";
import { linter, lintGutter, lintKeymap } from "@codemirror/lint";
import { fileNameOf, heldField, inboxFileBytesOf, readOnThisThread, textOf } from "./inputs.mjs";

// The word classes of editors/brimlow-asm.xml; the build takes its mnemonic pattern from
// there, so that one file says which words are mnemonics.
const ignored = Tag.define();
const space = /^[ \t\v\f\r]+/;
const word = /^[^ \t\v\f\r;]+/;
const endOfWord = "(?=[ \\t\\v\\f\\r;]|$)";

// The mnemonics' alternatives as editors/brimlow-asm.xml spells them.
export function mnemonicPatternOf(highlighting) {
  const found = highlighting.match(/attribute="Mnemonic"[^>]*String="\(([^"()]*)\)\(\?=/);
  if (!found) {
    throw new Error("the highlighting holds no mnemonic pattern");
  }
  return found[1];
}

// The tokenizer: one line at a time, each word named by its class.
export function sourceWords(mnemonicPattern) {
  const mnemonic = new RegExp(`^(?:${mnemonicPattern})${endOfWord}`);
  const number = new RegExp(`^-?[0-9]+${endOfWord}`);
  const dataValue = new RegExp(`^(?:[0-9]{1,3}|-(?=[0-9]{0,2}[1-9])[0-9]{1,3})${endOfWord}`);
  const dataKeyword = new RegExp(`^\\.(?:DC|dc)${endOfWord}`);
  const next = { operation: "operand", operand: "surplus", dataName: "dataValue", dataValue: "surplus" };
  return {
    name: "brimlow",
    startState: () => ({ part: "preamble", expect: "ignored" }),
    copyState: (state) => ({ ...state }),
    tokenTable: { ignored },
    token(stream, state) {
      if (stream.sol()) {
        state.expect = state.part === "program" ? "operation" : "ignored";
        if (state.part === "preamble" && stream.match(/^\.(?:zem|ZEM)/)) {
          state.part = "program";
          return "meta";
        }
        if (state.part === "program") {
          if (stream.match(/^\.(?:END|end)/)) {
            state.part = "trailer";
            state.expect = "ignored";
            return "meta";
          }
          if (stream.match(dataKeyword)) {
            state.expect = "dataName";
            return "definitionKeyword";
          }
          if (stream.match(/^\.[^ \t\v\f\r;]*/)) {
            return "labelName";
          }
        }
      }
      if (state.expect === "ignored") {
        stream.skipToEnd();
        return "ignored";
      }
      if (stream.match(space)) {
        return null;
      }
      if (stream.peek() === ";") {
        stream.skipToEnd();
        return "comment";
      }
      const expect = state.expect;
      state.expect = next[expect] ?? "surplus";
      if (expect === "operation" && stream.match(mnemonic)) {
        return "keyword";
      }
      if (expect === "operand" && stream.match(number)) {
        return "number";
      }
      if (expect === "dataValue" && stream.match(dataValue)) {
        return "number";
      }
      stream.match(word);
      return expect === "operand" || expect === "dataName" ? "variableName" : "invalid";
    },
  };
}

const sourceColours = HighlightStyle.define([
  { tag: tags.keyword, class: "tok-mnemonic" },
  { tag: tags.definitionKeyword, class: "tok-directive" },
  { tag: tags.meta, class: "tok-directive" },
  { tag: tags.labelName, class: "tok-label" },
  { tag: tags.number, class: "tok-number" },
  { tag: tags.comment, class: "tok-comment" },
  { tag: ignored, class: "tok-ignored" },
  { tag: tags.invalid, class: "tok-invalid" },
]);

// Where a byte column of a line lies in the editor's text, which counts UTF-16 units.
function offsetOfByte(line, byteColumn) {
  let bytes = 0;
  let at = 0;
  for (const character of line.text) {
    if (bytes >= byteColumn) {
      break;
    }
    const point = character.codePointAt(0);
    bytes += point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    at += character.length;
  }
  return line.from + at;
}

function hintedMessage(message, hint) {
  return () => {
    const shown = document.createElement("div");
    shown.className = "cm-diagnosticText";
    shown.append(message);
    if (hint !== null) {
      const hinted = document.createElement("div");
      hinted.className = "hint";
      hinted.textContent = hint;
      shown.append(hinted);
    }
    return shown;
  };
}

// The analysis as CodeMirror's diagnostics.
export function diagnosticsOf(brimlow, view) {
  const doc = view.state.doc;
  return brimlow.diagnostics(doc.toString()).diagnostics.map(({ line, column, width, severity, message, hint }) => {
    const shownLine = doc.line(Math.min(Math.max(line, 1), doc.lines));
    const from = Math.min(offsetOfByte(shownLine, column - 1), shownLine.to);
    const to = Math.max(from, Math.min(offsetOfByte(shownLine, column - 1 + Math.max(width, 1)), shownLine.to));
    return {
      from,
      to,
      severity: severity === "warning" ? "warning" : "error",
      message: hint === null ? message : `${message}\n${hint}`,
      renderMessage: hintedMessage(message, hint),
    };
  });
}

// The largest text the editor and the fields take: a program has 100 mailboxes, so no file
// meant for it comes near, and anything larger would stall the tab while it is drawn and
// analysed. A larger file is still used, from its bytes.
export const kMaxFileBytes = 1024 * 1024;

// What is told of each change of the source (setupFiles keeps the work with it), and of a
// change refused for its size.
let sourceChanged = () => {};
let sourceRefused = () => {};

// The source's colours and its live diagnostics, a short pause after the last keystroke.
export function editorExtensions(brimlow, mnemonicPattern) {
  return [
    EditorView.updateListener.of((update) => update.docChanged && sourceChanged()),
    // Refused before the editor splits it into lines, which would hold the tab.
    EditorView.domEventHandlers({
      paste(event) {
        const length = event.clipboardData?.getData("text/plain").length ?? 0;
        if (length > kMaxFileBytes) {
          event.preventDefault();
          sourceRefused(length);
          return true;
        }
        return false;
      },
    }),
    // Counted in UTF-16 units, which a byte limit bounds from above.
    EditorState.transactionFilter.of((transaction) => {
      if (transaction.docChanged && transaction.changes.newLength > kMaxFileBytes) {
        setTimeout(() => sourceRefused(transaction.changes.newLength));
        return [];
      }
      return transaction;
    }),
    StreamLanguage.define(sourceWords(mnemonicPattern)),
    syntaxHighlighting(sourceColours),
    linter((view) => diagnosticsOf(brimlow, view), { delay: 40 }),
    lintGutter(),
    // Ctrl+Shift+M lists them, so the tooltip needs no mouse; F8 is Animate's, as in the
    // window, so the lint keymap's "next diagnostic" on F8 is left out.
    keymap.of(lintKeymap.filter((binding) => binding.key !== "F8")),
  ];
}
const kStorageKey = "brimlow.work";
// A source that has no name of its own is called so, as Quorrel's would be.
const kUnnamed = "program";

// What a source file is called without its extension; the module takes no name that is
// empty or a step of a path.
function sourceBaseName(fileName) {
  const name = fileName.replace(/\.[^.]*$/, "");
  return name === "" || name === "." || name === ".." || name.includes("/") ? kUnnamed : name;
}
const decoder = new TextDecoder();

const byId = (id) => document.getElementById(id);

function download(name, content) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([content], { type: "application/octet-stream" }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
}

// Files in and out, the examples and the work kept in the browser's storage.
//   inboxFile(): the inbox file opened last ({ bytes, name }) while the field still shows it,
//   else null; sourceFile() the same for the source in the editor.
//   assembled(result): the outputs of the last Assemble, to show and to save.
// loadMachine(bytes, source, name) loads a machine file; reload() the last one again;
// assembleFile({ bytes, name }) assembles a source too large for the editor. sampleName:
// what the source the editor starts with is called.
export function setupFiles({ editor, inboxField, assemble, assembleFile, loadMachine, reload, sampleName }) {
  const message = byId("file-message");
  const say = (text) => {
    message.textContent = text;
    message.hidden = text === "";
  };
  const inbox = heldField(inboxField, { asFile: inboxFileBytesOf, told: say });
  let openedSource = null;
  let outputs = { machineFile: null, listing: null, errorFile: null };
  let baseName = sampleName ?? kUnnamed;
  const source = () => editor.state.doc.toString();
  const setSource = (text) => editor.dispatch({ changes: { from: 0, to: editor.state.doc.length, insert: text } });
  // A case file as text, or as its bytes and name.
  const setCases = (cases) => {
    const { bytes } = cases;
    document.body.dataset.cases = bytes === undefined ? cases : bytes.length > kMaxFileBytes ? "" : decoder.decode(bytes);
    document.dispatchEvent(new CustomEvent("brimlow-cases", { detail: cases }));
  };

  // The work in progress: kept as it changes, given back on opening. Storage that is full,
  // refused or damaged loses only this convenience.
  let keepTimer = null;
  const keep = () => {
    clearTimeout(keepTimer);
    keepTimer = setTimeout(() => {
      try {
        localStorage.setItem(kStorageKey, JSON.stringify({ source: source(), inbox: inboxField.value, name: baseName }));
      } catch (error) {
        say(`The work in progress cannot be kept in this browser: ${error.message}`);
      }
    }, 200);
  };
  try {
    const kept = localStorage.getItem(kStorageKey);
    if (kept !== null) {
      const work = JSON.parse(kept);
      // Work kept before its name was kept has none.
      const name = work?.name ?? kUnnamed;
      if (typeof work?.source !== "string" || typeof work?.inbox !== "string" || typeof name !== "string") {
        throw new Error("it is damaged");
      }
      setSource(work.source);
      inboxField.value = work.inbox;
      baseName = sourceBaseName(`${name}.asm`);
    }
  } catch (error) {
    say(`The work in progress could not be restored: ${error.message}`);
  }
  sourceChanged = keep;
  sourceRefused = (length) =>
    say(`The source would be too large for the editor (${length} characters; at most ${kMaxFileBytes})`);
  inboxField.addEventListener("input", keep);

  // A file that cannot be read (gone, or refused by the browser) only brings a message.
  const open = (file) => opened(file).catch((error) => say(`${file.name}: ${error.message}`));
  async function opened(file) {
    const extension = /\.[^.]*$/.exec(file.name)?.[0].toLowerCase() ?? "";
    if (![".asm", ".zem", ".txt", ".cases"].includes(extension)) {
      say(`${file.name}: open a .asm, .zem, .txt (inbox) or .cases file`);
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const name = fileNameOf(file.name);
    say("");
    if (extension === ".asm") {
      baseName = sourceBaseName(file.name);
      keep();
      if (bytes.length > kMaxFileBytes) {
        say(`${file.name} is too large for the editor (${bytes.length} bytes; at most ${kMaxFileBytes}): assembled as it is, the editor left as it was`);
        assembleFile({ bytes, name });
        return;
      }
      const text = decoder.decode(bytes);
      setSource(text);
      // What the editor shows of bytes that are not UTF-8 is not what Quorrel reads.
      openedSource = { text, bytes, name };
      assemble();
    } else if (extension === ".zem") {
      await readOnThisThread(bytes, file.name, () => loadMachine(bytes, null, name));
    } else if (extension === ".txt") {
      inbox.take(bytes, name);
      keep();
      await readOnThisThread(bytes, file.name, reload);
    } else {
      setCases({ bytes, name });
    }
  }

  const input = byId("file-input");
  byId("open-file").addEventListener("click", () => input.click());
  input.addEventListener("change", () => {
    const [file] = input.files;
    input.value = "";
    if (file) {
      open(file);
    }
  });
  document.addEventListener("dragover", (event) => event.preventDefault());
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    for (const file of event.dataTransfer?.files ?? []) {
      open(file);
    }
  });

  const examples = byId("examples");
  for (const [i, example] of BRIMLOW_EXAMPLES.entries()) {
    examples.append(new Option(example.name, String(i)));
  }
  examples.addEventListener("change", () => {
    const example = BRIMLOW_EXAMPLES[Number(examples.value)];
    examples.value = "";
    if (example) {
      baseName = sourceBaseName(example.name);
      openedSource = null;
      setSource(example.source);
      inbox.set(example.inbox);
      setCases(example.cases);
      keep();
      assemble();
    }
  });

  const saves = [
    ["save-source", () => [`${baseName}.asm`, source()]],
    ["save-machine", () => [`${baseName}.zem`, outputs.machineFile]],
    ["save-listing", () => [`${baseName}.dbg`, outputs.listing]],
    ["save-errors", () => [`${baseName}.err`, outputs.errorFile]],
  ];
  for (const [id, file] of saves) {
    byId(id).addEventListener("click", () => {
      const [name, content] = file();
      if (content !== null) {
        download(name, content);
      }
    });
  }

  return {
    // What the source is called: the example's or the opened file's name without .asm.
    baseName: () => baseName,
    inboxFile: inbox.held,
    sourceFile: () => (openedSource !== null && source() === openedSource.text ? openedSource : null),
    assembled(result) {
      outputs = result;
      byId("save-machine").disabled = result.machineFile === null;
      byId("save-listing").disabled = result.listing === null;
      byId("save-errors").disabled = result.errorFile === null;
      byId("listing").textContent = textOf(result.listing) ?? "";
      byId("error-file").textContent = textOf(result.errorFile) ?? "";
    },
  };
}
