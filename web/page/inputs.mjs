// Input of any size or kind: a file's bytes go to the module as they are, so that the
// page says what the desktop programs say of that file; what is too large to show in a
// field is held beside it instead, and the field says so.
import { kMaxFileBytes } from "./editor.mjs";
import { afterDrawing, cancelled } from "./off_thread.mjs";

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export const textOf = (content) => (content instanceof Uint8Array ? decoder.decode(content) : content);

// The field's values one a line, as an inbox file holds them; null for none. One pass
// over the text, so that a pasted megabyte makes no list of its values.
export function inboxFileOf(text) {
  const lines = text.replace(/\s+/g, "\n").replace(/^\n/, "");
  return lines === "" ? null : lines.endsWith("\n") ? lines : `${lines}\n`;
}

// inboxFileOf as bytes, for a paste of many megabytes: for ASCII text (where the only
// spaces are the six that \s takes there) a pass over the bytes, many times faster than
// the expression.
export function inboxFileBytesOf(text) {
  if (/[^\0-\x7f]/.test(text)) {
    return encoder.encode(inboxFileOf(text) ?? "");
  }
  const bytes = encoder.encode(text);
  let length = 0;
  let between = true;
  for (const byte of bytes) {
    if (byte === 32 || (byte >= 9 && byte <= 13)) {
      if (!between) {
        bytes[length++] = 10;
        between = true;
      }
    } else {
      bytes[length++] = byte;
      between = false;
    }
  }
  if (between) {
    return bytes.subarray(0, length);
  }
  const file = new Uint8Array(length + 1);
  file.set(bytes.subarray(0, length));
  file[length] = 10;
  return file;
}

const sized = (bytes) => `${bytes.toLocaleString("en")} bytes`;

// A text field and the file that it stands for. held() is the file ({ bytes, name }) while
// the field still shows what it was given: the file's text, or nothing with a note for a
// file too large to show. Any edit lets the field stand for itself again.
//   asFile(text): the file that a pasted text makes.
export function heldField(field, { asFile = (text) => text, told = () => {} } = {}) {
  let held = null;
  const drop = () => {
    held = null;
    field.placeholder = "";
  };
  field.addEventListener("input", () => held !== null && field.value !== held.text && drop());
  const hold = (bytes, name, note) => {
    field.value = "";
    field.placeholder = note;
    held = { text: "", bytes, name };
    told(note);
  };
  // Too much for a field: the paste becomes a file, and what the field held stays.
  field.addEventListener("paste", (event) => {
    const pasted = event.clipboardData?.getData("text/plain") ?? "";
    if (pasted.length > kMaxFileBytes) {
      event.preventDefault();
      // What the field would hold with the paste in place of its selection.
      const { value, selectionStart, selectionEnd } = field;
      const text = value.slice(0, selectionStart) + pasted + value.slice(selectionEnd);
      const file = asFile(text);
      const bytes = file instanceof Uint8Array ? file : encoder.encode(file ?? "");
      hold(bytes, undefined, `The pasted text (${sized(bytes.length)}) is too large to show here: it is used as it is`);
    }
  });
  return {
    held: () => (held !== null && field.value === held.text ? held : null),
    take(bytes, name) {
      if (bytes.length > kMaxFileBytes) {
        hold(bytes, name, `${name} (${sized(bytes.length)}) is too large to show here: it is used as it is`);
        return;
      }
      const text = decoder.decode(bytes);
      field.placeholder = "";
      field.value = text;
      // As the field keeps it: a field may change a text as it takes it (its line ends).
      held = { text: field.value, bytes, name };
    },
    set(text) {
      drop();
      field.value = text;
    },
  };
}

// A name the module takes for a file of the call's folder.
export const fileNameOf = (name) => (/^[^/\0]+$/.test(name) && name !== "." && name !== ".." ? name : undefined);

// Shows that a long call is under way, with a Cancel where it can be cancelled; done()
// takes it away. document.body.dataset.busy says so to whoever watches the page.
export function working(line, text, cancel = null) {
  const shown = line.querySelector("[data-text]") ?? line;
  const button = line.querySelector("button");
  shown.textContent = cancel === null ? `${text} (the page waits until it ends)` : text;
  button.hidden = cancel === null;
  button.onclick = cancel;
  line.hidden = false;
  const busy = Number(document.body.dataset.busy ?? 0) + 1;
  document.body.dataset.busy = String(busy);
  return () => {
    line.hidden = true;
    button.onclick = null;
    const left = Number(document.body.dataset.busy) - 1;
    if (left > 0) {
      document.body.dataset.busy = String(left);
    } else {
      delete document.body.dataset.busy;
    }
  };
}

// A file that the session reads on the page's thread: when it is large, the page says so
// before the read holds it.
export async function readOnThisThread(bytes, name, read) {
  if (bytes.length <= kMaxFileBytes) {
    read();
    return;
  }
  const done = working(document.getElementById("working"), `Reading ${name ?? "the file"} (${sized(bytes.length)})`);
  try {
    await afterDrawing();
    read();
  } finally {
    done();
  }
}

// A source too large for the editor, assembled from its bytes off the page's thread; what
// Quorrel says shows as an Assemble's does (show(result, null, diagnostics)), without the
// diagnostics, which would be as long as the file.
export async function assembleOffThread(calls, { bytes, name, baseName }, show) {
  const said = document.getElementById("file-message");
  const assembling = calls.call("assemble", bytes, { baseName });
  const done = working(
    document.getElementById("working"),
    `Assembling ${name ?? "the file"} (${sized(bytes.length)})`,
    assembling.offThread ? assembling.cancel : null,
  );
  try {
    show(await assembling.promise, null, "");
  } catch (error) {
    said.textContent = error instanceof cancelled ? `The assembly of ${name ?? "the file"} was cancelled` : `${name}: ${error.message}`;
    said.hidden = false;
  } finally {
    done();
  }
}
