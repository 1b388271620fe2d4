// The timers for the session's wakes, in setTimeout's form. A wake asked for at once comes
// in the next task: a timer would be held back 4 ms once timers nest, a seventh of every
// slice of a long Run. A channel's message is a task like any other, so the browser still
// draws and takes input between slices.
export function wakeAfter(callback, milliseconds) {
  if (milliseconds > 0) {
    return { timer: setTimeout(callback, milliseconds) };
  }
  const wake = { channel: new MessageChannel(), cancelled: false };
  wake.channel.port1.onmessage = () => {
    wake.channel.port1.close();
    if (!wake.cancelled) {
      callback();
    }
  };
  wake.channel.port2.postMessage(null);
  return wake;
}

export function cancelWake(wake) {
  if (wake?.timer !== undefined) {
    clearTimeout(wake.timer);
  } else if (wake?.channel !== undefined) {
    wake.cancelled = true;
    wake.channel.port1.close();
  }
}
