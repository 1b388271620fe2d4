// The Tests panel: a case file run against the loaded program by brimlow-check's own code,
// each case's outboxes side by side with the first difference marked.
import { fileNameOf, heldField, working } from "./inputs.mjs";
import { cancelled } from "./off_thread.mjs";

const byId = (id) => document.getElementById(id);

// The most cases drawn: a case file may hold millions, which no page can draw.
const kMostCases = 1000;

// The page's own words: the window runs its tests in the foreground and draws every case.
const kPageTexts = {
  running: "Running the tests",
  runningHere: "Running the tests (the page waits until they end)",
  cancelled: "The tests were cancelled.",
  end: "end",
  loadCase: "Load Case",
  notShown: (left, failed) => `${left} more cases not shown, ${failed} of them failed`,
};

function element(tag, { text, className, attributes = {} } = {}, children = []) {
  const made = document.createElement(tag);
  if (text !== undefined) {
    made.textContent = text;
  }
  if (className !== undefined) {
    made.className = className;
  }
  for (const [name, value] of Object.entries(attributes)) {
    made.setAttribute(name, value);
  }
  made.append(...children);
  return made;
}

// One outbox as a row of values, the value at `marked` (or the end, past the last) marked.
function outboxRow(label, values, marked) {
  const cells = values.map((value, i) => element(i === marked ? "mark" : "span", { text: String(value) }));
  if (marked === values.length) {
    cells.push(element("mark", { text: kPageTexts.end }));
  }
  return element("div", { className: "outbox-row" }, [
    element("span", { className: "outbox-label", text: label }),
    element("span", { className: "values" }, cells),
  ]);
}

// page: { brimlow (the module), longCalls (off_thread.mjs), machineFile() (the loaded
// program's, or null), loadInbox(text) }
export function startTestsPanel(page) {
  const cases = byId("cases");
  const results = byId("test-results");
  const summary = byId("test-summary");
  const casesFile = heldField(cases, { told: (note) => (summary.textContent = note) });
  let running = null;
  // The window's texts for what both show; the texts of a run come with its report.
  const testsTexts = page.brimlow.testsTexts();

  function show({ report, texts }) {
    const program = report.programs[0];
    summary.textContent = texts.summary;
    const drawn = report.cases.slice(0, kMostCases).map((testCase, i) => {
        const result = program.results[i];
        const shown = texts.cases[i];
        const nameId = `case-${i}-name`;
        const load = element("button", { text: kPageTexts.loadCase, attributes: { type: "button", "aria-describedby": nameId } });
        load.addEventListener("click", () => page.loadInbox(testCase.inbox.join(" ")));
        const marked = result.first_difference ?? -1;
        return element("li", { className: result.passed ? "case passed" : "case failed" }, [
          element("div", { className: "case-head" }, [
            element("span", { className: "verdict", text: shown.verdict }),
            element("span", { className: "case-name", text: testCase.name, attributes: { id: nameId } }),
            element("span", { className: "reason", text: shown.why }),
            load,
          ]),
          outboxRow(texts.expected, testCase.outbox, marked),
          outboxRow(texts.actual, result.outbox, result.passed ? -1 : marked),
        ]);
      });
    const left = report.cases.length - drawn.length;
    if (left > 0) {
      const failed = program.results.slice(kMostCases).filter((result) => !result.passed).length;
      drawn.push(element("li", { className: "case", text: kPageTexts.notShown(left, failed) }));
    }
    results.replaceChildren(...drawn);
  }

  // Off the page's thread, as long as it takes, until it ends or is cancelled.
  async function runTests() {
    running?.cancel();
    const machineFile = page.machineFile();
    results.replaceChildren();
    if (machineFile === null) {
      summary.textContent = testsTexts.noMachineFile;
      return;
    }
    const file = casesFile.held();
    // Named as it was, so that the checker's messages are those it gives on the file.
    const options = { shown: kMostCases };
    if (file?.name !== undefined && file.name !== "program.zem") {
      options.casesFileName = file.name;
    }
    const call = page.longCalls.call("checkShown", file?.bytes ?? cases.value, { name: "program.zem", text: machineFile }, options);
    running = call;
    summary.textContent = call.offThread ? kPageTexts.running : kPageTexts.runningHere;
    const done = call.offThread ? working(byId("tests-working"), "", call.cancel) : () => {};
    try {
      const report = await call.promise;
      if (running === call) {
        show(report);
      }
    } catch (error) {
      if (running === call) {
        // The case file could not be used: what brimlow-check says about it.
        summary.textContent = error instanceof cancelled ? kPageTexts.cancelled : error.message.trim();
      }
    } finally {
      done();
      if (running === call) {
        running = null;
      }
    }
  }

  byId("run-tests").addEventListener("click", runTests);
  // A case file picked here, or opened or dropped on the page through the editor's files.
  const take = (given) => {
    if (typeof given === "string") {
      casesFile.set(given);
    } else {
      casesFile.take(given.bytes, given.name);
    }
    runTests();
  };
  byId("cases-file").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    if (file !== undefined) {
      take({ bytes: new Uint8Array(await file.arrayBuffer()), name: fileNameOf(file.name) });
    }
  });
  document.addEventListener("brimlow-cases", (event) => take(event.detail));
}
