// The debugger's controls in the page: Continue, Step Back, breakpoints (a mailbox row, the
// editor's gutter, a key; Clear Breakpoints), Animate with its speed, and Pause. The session decides what
// each does and says; this module passes the learner's input on and draws the marks.
import { EditorView, GutterMarker, gutter, lineNumbers } from "@codemirror/view";
import { RangeSet, StateEffect, StateField } from "@codemirror/state";

// Keys a page can have in every browser: F5 reloads and F10 opens the browser's menu, so
// Continue and Step Back take F4 instead; the buttons show them.
const kKeys = [
  { key: "F4", shift: false, command: "continue" },
  { key: "F4", shift: true, command: "stepBack" },
  { key: "F9", shift: false, command: "toggleBreakpoint" },
  { key: "F9", shift: true, ctrl: true, command: "clearBreakpoints" },
  { key: "F8", shift: false, command: "animate" },
  { key: "Pause", shift: false, command: "pause" },
];

const setBreakpointLines = StateEffect.define();

class breakpointMarker extends GutterMarker {
  toDOM() {
    const dot = document.createElement("span");
    dot.className = "cm-breakpoint";
    return dot;
  }
}
const kMarker = new breakpointMarker();

const breakpointLines = StateField.define({
  create: () => RangeSet.empty,
  update(markers, transaction) {
    markers = markers.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (effect.is(setBreakpointLines)) {
        const { doc } = transaction.state;
        markers = RangeSet.of(
          effect.value.filter((line) => line <= doc.lines).map((line) => kMarker.range(doc.line(line).from)),
          true,
        );
      }
    }
    return markers;
  },
});

// The editor's part: a breakpoint gutter beside the line numbers; a click in either
// toggles the breakpoint of that line's mailbox.
export function debuggerExtensions(onLineClick) {
  const domEventHandlers = {
    mousedown(view, block) {
      onLineClick(view.state.doc.lineAt(block.from).number);
      return true;
    },
  };
  return [
    breakpointLines,
    gutter({
      class: "cm-breakpoint-gutter",
      markers: (view) => view.state.field(breakpointLines),
      initialSpacer: () => kMarker,
      domEventHandlers,
    }),
    lineNumbers({ domEventHandlers }),
  ];
}

const sameLines = (a, b) => a.length === b.length && a.every((line, i) => line === b[i]);

export function startDebugger({ editor, mailboxes, dialog, session, redraw }) {
  const byId = (id) => document.getElementById(id);
  const buttons = {
    continue: byId("continue"),
    stepBack: byId("step-back"),
    toggleBreakpoint: byId("toggle-breakpoint"),
    clearBreakpoints: byId("clear-breakpoints"),
    animate: byId("animate"),
    pause: byId("pause"),
  };
  const speed = byId("speed");
  const speedShown = byId("speed-value");
  const lights = [byId("zero-light"), byId("positive-light")].map((light) => light.closest("label"));
  // The slider's position the learner chose; the session says which speed it stands for.
  let chosenPosition = null;
  // The row chosen with the arrows, kept until the counter moves on, as the window's is.
  let chosen = null;
  let drawnCounter = -1;
  let shownLines = [];
  let shownBreakpoints = [];
  let runningLine = 0;

  // Toggle Breakpoint acts on what the session finds where the learner is.
  function select(current) {
    const active = mailboxes.getAttribute("aria-activedescendant");
    const row = active === null ? -1 : [...mailboxes.children].findIndex((option) => option.id === active);
    current.select({
      sourceFocused: editor.hasFocus,
      sourceLine: editor.state.doc.lineAt(editor.state.selection.main.head).number,
      mailboxRow: row,
    });
  }

  function execute(command) {
    const current = session();
    if (current === null) {
      return;
    }
    if (command === "toggleBreakpoint") {
      select(current);
    }
    current.press(command);
    if (command === "toggleBreakpoint") {
      // The page cannot follow every move of the focus: the button stays enabled for the
      // counter's mailbox, which Toggle Breakpoint takes when nothing is chosen.
      current.select();
    }
    redraw();
  }

  function toggle(where) {
    const current = session();
    if (current !== null) {
      current.toggleBreakpointAt(where);
      redraw();
    }
  }

  for (const [command, button] of Object.entries(buttons)) {
    button.addEventListener("click", () => execute(command));
    // A click leaves the focus where it was: in the source, Toggle Breakpoint takes its line.
    button.addEventListener("mousedown", (event) => event.preventDefault());
  }
  document.addEventListener("keydown", (event) => {
    if (dialog.open || event.altKey || event.metaKey) {
      return;
    }
    const bound = kKeys.find(
      ({ key, shift, ctrl = false }) => key === event.key && shift === event.shiftKey && ctrl === event.ctrlKey,
    );
    if (bound !== undefined) {
      event.preventDefault();
      execute(bound.command);
    }
  });

  mailboxes.addEventListener("click", (event) => {
    const row = event.target.closest("[role=option]");
    if (row !== null && row.parentElement === mailboxes) {
      toggle({ mailbox: [...mailboxes.children].indexOf(row) });
    }
  });
  // From the keyboard: the arrows choose a row, Enter or Space toggles its breakpoint.
  mailboxes.addEventListener("keydown", (event) => {
    const rows = [...mailboxes.children];
    const active = rows.findIndex((option) => option.id === mailboxes.getAttribute("aria-activedescendant"));
    const page = Math.max(1, Math.floor(mailboxes.clientHeight / (rows[0]?.offsetHeight || 1)));
    const moves = { ArrowDown: 1, ArrowUp: -1, PageDown: page, PageUp: -page, Home: -rows.length, End: rows.length };
    if (event.key in moves && rows.length > 0) {
      event.preventDefault();
      const next = Math.min(rows.length - 1, Math.max(0, active + moves[event.key]));
      chosen = { row: next, counter: drawnCounter };
      showChosen();
      rows[next].scrollIntoView({ block: "nearest" });
    } else if ((event.key === "Enter" || event.key === " ") && active >= 0) {
      event.preventDefault();
      toggle({ mailbox: active });
    }
  });

  function showChosen() {
    const rows = [...mailboxes.children];
    rows.forEach((option, i) => option.classList.toggle("chosen", i === chosen?.row));
    if (chosen !== null && chosen.row < rows.length) {
      mailboxes.setAttribute("aria-activedescendant", rows[chosen.row].id);
    }
  }

  const setSpeedOf = (current) => current.setSpeed(current.speedAtPosition(chosenPosition));
  speed.addEventListener("input", () => {
    chosenPosition = Number(speed.value);
    const current = session();
    if (current !== null) {
      setSpeedOf(current);
      redraw();
    }
  });

  return {
    toggleLine: (line) => toggle({ line }),
    // Assemble loads the page's one machine file again: its breakpoints stay, as with the
    // window's Reassemble and Reload, and it animates at the speed chosen.
    opened(current) {
      chosen = null;
      if (chosenPosition !== null) {
        setSpeedOf(current);
      }
      for (const mailbox of shownBreakpoints) {
        current.toggleBreakpointAt({ mailbox });
      }
    },
    draw(state) {
      const focused = document.activeElement;
      for (const [command, button] of Object.entries(buttons)) {
        button.disabled = !state[command];
      }
      // Animate and Pause take turns: the keyboard's focus goes over to the one enabled.
      for (const [from, to] of [
        [buttons.animate, buttons.pause],
        [buttons.pause, buttons.animate],
      ]) {
        if (focused === from && from.disabled && !to.disabled) {
          to.focus();
        }
      }
      shownBreakpoints = state.breakpoints;
      const marked = new Set(state.breakpoints);
      [...mailboxes.children].forEach((option, i) => {
        const breakpoint = marked.has(i);
        option.classList.toggle("breakpoint", breakpoint);
        const description = state.mailboxDescriptions[i];
        if (description !== "") {
          option.setAttribute("aria-description", description);
        } else {
          option.removeAttribute("aria-description");
        }
      });
      drawnCounter = state.counterMailbox;
      if (chosen !== null && chosen.counter !== drawnCounter) {
        chosen = null;
      }
      showChosen();
      lights[0].classList.toggle("changed", state.changes.zeroLight);
      lights[1].classList.toggle("changed", state.changes.positiveLight);
      speed.min = String(state.slowestPosition);
      speed.max = String(state.fastestPosition);
      // Several positions stand for the slowest speeds: the slider stays where it was moved.
      if (session()?.speedAtPosition(Number(speed.value)) !== state.speed) {
        speed.value = String(state.speedPosition);
      }
      speedShown.textContent = state.speedText;
      speed.setAttribute("aria-valuetext", state.speedText);
      const effects = [];
      if (!sameLines(shownLines, state.breakpointLines)) {
        shownLines = state.breakpointLines;
        effects.push(setBreakpointLines.of(shownLines));
      }
      // The running line comes into view when it moves, as the counter's row does.
      if (state.currentLine !== runningLine) {
        runningLine = state.currentLine;
        if (runningLine > 0 && runningLine <= editor.state.doc.lines) {
          effects.push(EditorView.scrollIntoView(editor.state.doc.line(runningLine).from, { y: "nearest", x: "start" }));
        }
      }
      if (effects.length > 0) {
        editor.dispatch({ effects });
      }
    },
  };
}
