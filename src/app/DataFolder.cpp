#include "app/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "engine/Resources.h"

// From the executable's folder to the data folder, as cmake/Install.cmake
// lays the install tree out.
#ifndef DARTS_DATA_FROM_EXE
#define DARTS_DATA_FROM_EXE "../share/darts"
#endif

namespace app {

std::filesystem::path InstalledDataDir(const std::filesystem::path& executable) {
  if (executable.empty()) return {};
  const std::filesystem::path dir = executable.parent_path() / DARTS_DATA_FROM_EXE;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(dir / "DartsGame.json", ec)) return {};
  return dir.lexically_normal();
}

std::filesystem::path GameDataDir() {
  if (const char* dir = std::getenv("DARTS_DATA_DIR"); dir && *dir) return dir;
  // Linux names the running executable here; elsewhere there is no install tree to find.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    if (std::filesystem::path installed = InstalledDataDir(self); !installed.empty()) return installed;
  }
  return engine::DefaultDataDir();
}

}  // namespace app
