// Under AddressSanitizer, Mesa's software GL driver, fontconfig and D-Bus keep
// one-off allocations until the process ends (caches they never free on
// purpose). The hooks below, read only by a sanitized build, name them so
// that leak checking stays on for everything of ours.
//
// Mesa unloads its driver when the window closes, and a leak from an unloaded
// library has no name to match; so a sanitized test program loads the driver
// once more itself, never to be unloaded.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace {

const bool kDriverPinned = [] {
  const char* env = std::getenv("LIBGL_DRIVERS_PATH");
  for (const std::string& dir : {std::string(env != nullptr ? env : ""), std::string("/usr/lib/x86_64-linux-gnu/dri"),
                                std::string("/usr/lib/dri"), std::string("/usr/lib64/dri")}) {
    if (!dir.empty() && dlopen((dir + "/swrast_dri.so").c_str(), RTLD_LAZY | RTLD_NODELETE) != nullptr) return true;
  }
  return false;
}();

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}
#endif
