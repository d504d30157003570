/*
 * Turns resource paths into files under the data folder and reads them whole. Load in the header
 * calls Resolve, which checks the path's text, tries the extensions in order and compares real
 * paths; the file then goes to the type's own Load, which for text means ReadFile. Real folder
 * paths found on the way are kept in members that const methods fill.
 */
#include "engine/Resources.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

#ifndef DARTS_DATA_DIR
#define DARTS_DATA_DIR "scenes"
#endif

namespace engine {

std::shared_ptr<TextAsset> TextAsset::Load(const std::filesystem::path& file, Resources&) {
  auto text = Resources::ReadFile(file);
  // Null reaches the cache as a miss, so Load does not try the file again for this path.
  if (!text) return nullptr;
  auto asset = std::make_shared<TextAsset>();
  asset->text = std::move(*text);
  return asset;
}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  for (char c : path)
    if (c == '\\' || c == ':' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
  std::size_t start = 0;
  // The <= lets a trailing slash show up as an empty last part: in "Audio/" start reaches 6, the
  // size, and the path is refused.
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path,
                                                        std::span<const std::string_view> extensions) const {
  if (!IsSafePath(path)) {
    Log::Error("Resources: refused the path \"" + std::string(path) +
               "\": a resource path is relative to the data folder and may not leave it");
    return std::nullopt;
  }
  std::error_code ec;
  // The data folder's real path is found once: a scene resolves hundreds of paths.
  if (!canonicalRoot_) canonicalRoot_ = std::filesystem::weakly_canonical(root_, ec);
  const std::filesystem::path& base = *canonicalRoot_;
  for (std::string_view ext : extensions) {
    std::filesystem::path file = root_ / (std::string(path) + std::string(ext));
    // A link inside the data folder must not lead out of it either. A plain
    // file's real path is its folder's (found once a folder) and its name.
    std::filesystem::path real;
    // symlink_status does not follow a link, so a link falls to the else branch, where canonical
    // resolves the file itself.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::regular) {
      const std::filesystem::path& folder = RealFolder(file.parent_path());
      if (folder.empty()) continue;
      real = folder / file.filename();
    } else {
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      real = std::filesystem::canonical(file, ec);
    }
    if (ec) continue;
    // Compared part by part, not as strings: for a root /a/data, the file /a/data2/x differs at
    // data2 and is refused.
    auto [rootEnd, unused] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    if (rootEnd != base.end()) {
      Log::Error("Resources: refused \"" + std::string(path) + "\": it leads out of the data folder");
      return std::nullopt;
    }
    return file;
  }
  return std::nullopt;
}

// A failure is stored as an empty path. Map entries stay put when others are added, so the
// returned reference remains valid.
const std::filesystem::path& Resources::RealFolder(const std::filesystem::path& folder) const {
  auto it = realFolders_.find(folder.native());
  if (it == realFolders_.end()) {
    std::error_code ec;
    std::filesystem::path real = std::filesystem::canonical(folder, ec);
    it = realFolders_.emplace(folder.native(), ec ? std::filesystem::path() : std::move(real)).first;
  }
  return it->second;
}

// Goes through the cache, so a file changed after its first load still gives the old text.
std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto asset = Load<TextAsset>(path);
  if (!asset) return std::nullopt;
  return asset->text;
}

std::optional<std::string> Resources::ReadFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return std::nullopt;  // opens, but reads as nothing
  // Opened at the end so that tellg gives the size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // A file of known size is read in one go into a string of that size.
  if (const std::streamoff size = in.tellg(); size >= 0 && size <= std::numeric_limits<std::streamsize>::max()) {
    const auto count = static_cast<std::streamsize>(size);
    std::string text(static_cast<std::size_t>(count), '\0');
    in.seekg(0);
    in.read(text.data(), count);
    if (in.gcount() == count) return text;
    // A short read leaves eofbit and failbit set, and reading again would fail until they are
    // cleared.
    in.clear();
    in.seekg(0);
  }
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

std::filesystem::path DefaultDataDir() {
  // A variable set to nothing counts as unset.
  if (const char* dir = std::getenv("DARTS_DATA_DIR"); dir && *dir) return dir;
  return DARTS_DATA_DIR;
}

}  // namespace engine
