#include "shell/module_loader.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

namespace kv {

void* LoadCarriedModule(const char* name, const char* start, const char* end, const char* symbol,
                        std::string& error) {
  const int fd = memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) {
    error = "no memory file for the module";
    return nullptr;
  }
  const char* at = start;
  while (at < end) {
    const ssize_t n = write(fd, at, static_cast<size_t>(end - at));
    if (n <= 0) {
      close(fd);
      error = "the module cannot be written to memory";
      return nullptr;
    }
    at += n;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  // The file stays open: the loader knows a loaded object by its path, and
  // a second module loaded from a reused descriptor number would be taken
  // for the first.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    close(fd);
    const char* why = dlerror();
    error = why ? why : "the module cannot be loaded";
    return nullptr;
  }
  void* entry = dlsym(module, symbol);
  if (!entry) error = std::string("the module has no ") + symbol;
  return entry;
}

}  // namespace kv
