// Share links: the source, the inbox and the cases packed into the address's fragment,
// which a browser never sends to a server: #share=BASE64URL(deflate-raw(JSON)).
const kPrefix = "#share=";
// Links pass through mail and chat tools that cut longer ones; Chromium itself takes 2 MB.
export const kShareLimit = 100_000;
// What a link may unpack to, so that a crafted one cannot fill the tab's memory.
const kUnpackedLimit = 4 * 1024 * 1024;

export const shareMessages = {
  damaged: "This share link is damaged and cannot be opened; the page opened without it.",
  tooLargeToOpen: (length) =>
    `This share link is too large to open (${length} characters, at most ${kShareLimit}); the page opened without it.`,
  copied: "The link is copied.",
  copyRefused: "This browser did not let the page copy the link: it is selected, press Ctrl+C to copy it.",
  tooLargeToMake: (length) =>
    `The source, inbox and cases are too large for a share link (${length} characters, at most ${kShareLimit}).`,
};

function base64url(bytes) {
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary).replaceAll("+", "-").replaceAll("/", "_").replace(/=+$/, "");
}

function bytesOfBase64url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text)) {
    throw new Error("not base64url");
  }
  const binary = atob(text.replaceAll("-", "+").replaceAll("_", "/"));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function piped(bytes, transform) {
  return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(transform)).arrayBuffer());
}

async function unpacked(bytes) {
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw")).getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) {
      break;
    }
    size += value.length;
    if (size > kUnpackedLimit) {
      await reader.cancel();
      throw new Error("unpacks too large");
    }
    parts.push(value);
  }
  return new TextDecoder("utf-8", { fatal: true }).decode(await new Blob(parts).arrayBuffer());
}

// The fragment of a link to { source, inbox, cases }; throws with the message to show
// when it would pass the limit.
export async function shareFragment({ source, inbox, cases }) {
  const json = JSON.stringify({ source, inbox, cases });
  const packed = await piped(new TextEncoder().encode(json), new CompressionStream("deflate-raw"));
  const fragment = kPrefix + base64url(packed);
  if (fragment.length > kShareLimit) {
    throw new Error(shareMessages.tooLargeToMake(fragment.length));
  }
  return fragment;
}

// What the fragment carries: null when it is no share link, { source, inbox, cases } when
// it is one, or { error } with the message to show when it cannot be read.
export async function sharedOf(fragment) {
  if (!fragment.startsWith(kPrefix)) {
    return null;
  }
  if (fragment.length > kShareLimit) {
    return { error: shareMessages.tooLargeToOpen(fragment.length) };
  }
  try {
    const shared = JSON.parse(await unpacked(bytesOfBase64url(fragment.slice(kPrefix.length))));
    const texts = ["source", "inbox", "cases"];
    if (shared === null || typeof shared !== "object" || !texts.every((key) => typeof shared[key] === "string")) {
      throw new Error("not a shared program");
    }
    return { source: shared.source, inbox: shared.inbox, cases: shared.cases };
  } catch {
    return { error: shareMessages.damaged };
  }
}

// page: { source(), setSource(text), inboxValues (the field), cases (the field) }
export async function startSharing(page) {
  const note = document.getElementById("share-note");
  const link = document.getElementById("share-link");
  // The link to what the page holds now, shown; false when none can be made.
  async function makeLink() {
    try {
      const fragment = await shareFragment({
        source: page.source(),
        inbox: page.inboxValues.value,
        cases: page.cases.value,
      });
      link.value = location.href.replace(/#.*$/, "") + fragment;
      link.hidden = false;
      note.textContent = "";
      return true;
    } catch (error) {
      link.hidden = true;
      note.textContent = error.message;
      return false;
    }
  }
  const selectLink = () => {
    link.focus();
    link.select();
  };
  document.getElementById("share").addEventListener("click", async () => {
    if (await makeLink()) {
      selectLink();
    }
  });
  // A page from file:// or an insecure address may be refused the clipboard: the link is
  // then selected, for Ctrl+C.
  document.getElementById("copy-link").addEventListener("click", async () => {
    if (!(await makeLink())) {
      return;
    }
    try {
      await navigator.clipboard.writeText(link.value);
      note.textContent = shareMessages.copied;
    } catch {
      selectLink();
      note.textContent = shareMessages.copyRefused;
    }
  });
  const shared = await sharedOf(location.hash);
  if (shared?.error !== undefined) {
    note.textContent = shared.error;
  } else if (shared !== null) {
    page.setSource(shared.source);
    page.inboxValues.value = shared.inbox;
    page.cases.value = shared.cases;
  }
}
