// The program sees its host's environment (under node, node's own), over
// the few names emscripten sets up itself (USER, HOME, LANG...).
Module["preRun"] = [].concat(Module["preRun"] || [], () => {
  Object.assign(ENV, Module["host"].environment());
});
