// The page's source colours against the word classes of editors/brimlow-asm.xml.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { StringStream } from "@codemirror/language";
import { mnemonicPatternOf, sourceWords } from "../page/editor.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const words = sourceWords(mnemonicPatternOf(readFileSync(join(root, "editors/brimlow-asm.xml"), "utf8")));

// Each line's words as "class:text", the spaces left out.
function classesOf(lines) {
  const state = words.startState();
  return lines.map((line) => {
    const stream = new StringStream(line, 4, 2);
    const found = [];
    while (!stream.eol()) {
      const kind = words.token(stream, state);
      if (stream.pos === stream.start) {
        throw new Error(`no progress at ${stream.pos} of ${JSON.stringify(line)}`);
      }
      if (kind !== null) {
        found.push(`${kind}:${stream.current()}`);
      }
      stream.start = stream.pos;
    }
    return found.join(" ");
  });
}

test("the source's words take the editors' classes, line by line", () => {
  const cases = [
    // Before the header, and the rest of the header line, the assembler never reads.
    ["STOP before the header", "ignored:STOP before the header"],
    [".zem rest", "meta:.zem ignored: rest"],
    ["        LOAD x ; take x", "keyword:LOAD variableName:x comment:; take x"],
    ["        load 7", "keyword:load number:7"],
    // Mixed case is no mnemonic; neither is a longer word that begins with one.
    ["        Load 7", "invalid:Load number:7"],
    ["        LOADX 7", "invalid:LOADX number:7"],
    [".top    BZ top", "labelName:.top keyword:BZ variableName:top"],
    ["        ADD x y", "keyword:ADD variableName:x invalid:y"],
    [".DC count 12", "definitionKeyword:.DC variableName:count number:12"],
    [".dc count -499", "definitionKeyword:.dc variableName:count number:-499"],
    // A data value the assembler refuses: four digits, minus zero.
    [".DC big 1000", "definitionKeyword:.DC variableName:big invalid:1000"],
    [".DC zero -0", "definitionKeyword:.DC variableName:zero invalid:-0"],
    // A label that only begins like the data keyword.
    [".DCX    STOP", "labelName:.DCX keyword:STOP"],
    [";.END in a comment", "comment:;.END in a comment"],
    // Not in column 1: an instruction's word, not the terminator.
    ["  .END", "invalid:.END"],
    [".END trailing", "meta:.END ignored: trailing"],
    ["STOP after the end", "ignored:STOP after the end"],
  ];
  assert.deepEqual(
    classesOf(cases.map(([line]) => line)),
    cases.map(([, classes]) => classes),
  );
});
