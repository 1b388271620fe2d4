// The timers of the session's wakes: each comes once, later than it was asked for, and never
// after it was cancelled, whether it was due at once or after a while.
import { test } from "node:test";
import assert from "node:assert/strict";
import { cancelWake, wakeAfter } from "../page/wake.mjs";

const settled = () => new Promise((done) => setTimeout(done, 30));

test("a wake comes once and later, unless it is cancelled first", async () => {
  for (const milliseconds of [0, 5]) {
    const woken = { kept: 0, cancelled: 0 };
    const kept = wakeAfter(() => ++woken.kept, milliseconds);
    const cancelled = wakeAfter(() => ++woken.cancelled, milliseconds);
    cancelWake(cancelled);
    assert.equal(woken.kept, 0, `${milliseconds} ms: not during the call`);
    await settled();
    assert.deepEqual(woken, { kept: 1, cancelled: 0 }, `${milliseconds} ms`);
    // Cancelling one that has come, or none at all, does nothing.
    cancelWake(kept);
    cancelWake(null);
  }
});
