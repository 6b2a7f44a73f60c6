#pragma once
// Modules that the program carries inside it (the browser view, the voice,
// the sound library, the network library):
// their bytes are linked into the program, written to an anonymous file in
// memory and loaded from there when first needed, so the program stays one
// file, its start does not pay for their libraries, and a module always
// matches its program.
#include <string>

namespace kv {

// Loads the module whose bytes run from `start` to `end` (once per call:
// callers keep what they get) and returns its entry `symbol`; null, with the
// reason in `error`, when it cannot be loaded. A loaded module stays loaded
// for the life of the process.
void* LoadCarriedModule(const char* name, const char* start, const char* end, const char* symbol,
                        std::string& error);

}  // namespace kv
