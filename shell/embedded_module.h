#pragma once
// Modules the program carries inside it: a library whose dependencies are
// too costly to load at every start (the web engine, the sound library with
// its codecs, the network library with its TLS) is built as a module, its
// bytes linked into the program, and loaded from memory on first use. The
// program stays one file and its modules always match it.
#include <string>

namespace kv {

// Writes the module's bytes [begin, end) into an anonymous file and loads
// it; the address of its entry `symbol`, or null with `error` set. A loaded
// module stays loaded for the life of the process.
void* LoadEmbeddedModule(const char* name, const char* begin, const char* end, const char* symbol,
                         std::string& error);

}  // namespace kv
