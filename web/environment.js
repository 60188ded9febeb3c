// The program's environment is its host's (under node, node's own), not the
// one emscripten makes up.
Module["preRun"] = [].concat(Module["preRun"] || [], () => {
  Object.assign(ENV, Module["host"].environment());
});
