// The timers for the session's wakes, in setTimeout's form. A wake asked for at once comes
// in the next task: a timer would be held back 4 ms once timers nest, a seventh of every
// slice of a long Run. A channel's message is a task like any other, so the browser still
// draws and takes input between slices.
export function wakeAfter(callback, milliseconds) {
  if (milliseconds > 0) {
    return { timer: setTimeout(callback, milliseconds) };
  }
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    channel.port1.close();
    callback();
  };
  channel.port2.postMessage(null);
  return { channel };
}

export function cancelWake(wake) {
  clearTimeout(wake?.timer);
  wake?.channel?.port1.close();
}
