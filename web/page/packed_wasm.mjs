// The module's wasm, gzipped as build.mjs packed it into the bundle.
export async function unpackedWasm() {
  const packed = Uint8Array.from(atob(BRIMLOW_PACKED_WASM), (c) => c.charCodeAt(0));
  const unpacking = new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"));
  return new Uint8Array(await new Response(unpacking).arrayBuffer());
}
