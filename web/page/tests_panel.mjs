// The Tests panel: a case file run against the loaded program by brimlow-check's own code,
// each case's outboxes side by side with the first difference marked.
const byId = (id) => document.getElementById(id);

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
    cells.push(element("mark", { text: "end" }));
  }
  return element("div", { className: "outbox-row" }, [
    element("span", { className: "outbox-label", text: label }),
    element("span", { className: "values" }, cells),
  ]);
}

// page: { brimlow, machineFile() (the loaded program's, or null), loadInbox(text) }
export function startTestsPanel(page) {
  const cases = byId("cases");
  const results = byId("test-results");
  const summary = byId("test-summary");

  function show(report) {
    const program = report.programs[0];
    summary.textContent =
      program.error === null
        ? `${program.cases_passed}/${program.cases_total} ${program.passed ? "PASS" : "FAIL"}`
        : program.error;
    results.replaceChildren(
      ...report.cases.map((testCase, i) => {
        const result = program.results[i];
        const nameId = `case-${i}-name`;
        const load = element("button", { text: "Load Case", attributes: { type: "button", "aria-describedby": nameId } });
        load.addEventListener("click", () => page.loadInbox(testCase.inbox.join(" ")));
        const marked = result.first_difference ?? -1;
        return element("li", { className: result.passed ? "case passed" : "case failed" }, [
          element("div", { className: "case-head" }, [
            element("span", { className: "verdict", text: result.passed ? "PASS" : "FAIL" }),
            element("span", { className: "case-name", text: testCase.name, attributes: { id: nameId } }),
            element("span", { className: "reason", text: result.reason ?? "" }),
            load,
          ]),
          outboxRow("expected", testCase.outbox, marked),
          outboxRow("actual", result.outbox, result.passed ? -1 : marked),
        ]);
      }),
    );
  }

  function runTests() {
    const machineFile = page.machineFile();
    results.replaceChildren();
    if (machineFile === null) {
      summary.textContent = "Assemble a program first.";
      return;
    }
    try {
      show(page.brimlow.check(cases.value, [{ name: "program.zem", text: machineFile }]));
    } catch (error) {
      // The case file could not be used: what brimlow-check says about it.
      summary.textContent = error.message.trim();
    }
  }

  byId("run-tests").addEventListener("click", runTests);
  byId("cases-file").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    if (file !== undefined) {
      cases.value = await file.text();
      runTests();
    }
  });
  // A case file opened or dropped on the page through the editor's files.
  document.addEventListener("brimlow-cases", (event) => {
    cases.value = event.detail;
    runTests();
  });
}
