// brimlow.mjs as built: the API, with the module's wasm carried gzipped and unpacked
// when it loads, unless the caller hands over a wasm of its own.
import { loadBrimlow as loadWith } from "./brimlow.mjs";
import { unpackedWasm } from "../page/packed_wasm.mjs";

export async function loadBrimlow(options = {}) {
  return loadWith({ ...options, wasmBinary: options.wasmBinary ?? (await unpackedWasm()) });
}
