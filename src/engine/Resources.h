#pragma once
// Resources by path without extension ("Audio/NumberLoud/60",
// "SpriteAtlas/ButtonAtlas", "Data/joint_xyz"), read from the game's data
// folder (scenes/). A path that would leave that folder is refused and logged;
// a missing resource is none.
//
// A resource type R provides
//   static constexpr std::array<std::string_view, N> kExtensions;  // tried in order
//   static std::shared_ptr<R> Load(const std::filesystem::path& file, Resources& from);
// and is cached per path after its first load.

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace engine {

// A text resource (".txt", ".json", ".csv" or no extension).
struct TextAsset {
  static constexpr std::array<std::string_view, 4> kExtensions{".txt", ".json", ".csv", ""};
  static std::shared_ptr<TextAsset> Load(const std::filesystem::path& file, class Resources& from);
  std::string text;
};

class Resources {
 public:
  explicit Resources(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // Pictures and sounds read only their headers when loaded and decode
  // their pixels and samples when first asked for them: for a run that
  // never draws or plays (headless). Off: decoded at load, so a broken file
  // is none at once.
  void SetDecodeOnUse(bool onUse) { decodeOnUse_ = onUse; }
  bool decodeOnUse() const { return decodeOnUse_; }

  // The file for a resource path with one of the extensions, if it exists
  // inside the root. Unsafe paths are refused with a log line.
  std::optional<std::filesystem::path> Resolve(std::string_view path,
                                               std::span<const std::string_view> extensions) const;
  // True when the path is a plain relative path that stays inside the root.
  static bool IsSafePath(std::string_view path);

  template <class R>
  std::shared_ptr<const R> Load(std::string_view path) {
    // Looked up by view: a resource loaded before costs no allocation.
    const KeyView view{std::type_index(typeid(R)), path};
    if (auto it = cache_.find(view); it != cache_.end()) return std::static_pointer_cast<const R>(it->second);
    std::shared_ptr<const R> loaded;
    if (auto file = Resolve(path, R::kExtensions)) loaded = R::Load(*file, *this);
    cache_.emplace(Key{view.first, std::string(path)}, loaded);  // a miss is remembered too
    return loaded;
  }

  // True when the resource at `path` has a file (or was loaded), without
  // reading it: for what a run reads only when it first uses it.
  template <class R>
  bool Exists(std::string_view path) {
    const KeyView view{std::type_index(typeid(R)), path};
    if (auto it = cache_.find(view); it != cache_.end()) return it->second != nullptr;
    if (auto it = found_.find(view); it != found_.end()) return it->second;
    const bool found = Resolve(path, R::kExtensions).has_value();
    found_.emplace(Key{view.first, std::string(path)}, found);
    return found;
  }

  // True the first time a missing resource of type R at `path` is to be
  // reported, so each is said once however many fields ask for it.
  template <class R>
  bool FirstMissingReport(std::string_view path) {
    return reportedMissing_.emplace(std::type_index(typeid(R)), std::string(path)).second;
  }

  std::optional<std::string> LoadText(std::string_view path);
  // Reads a whole file; none when it cannot be read.
  static std::optional<std::string> ReadFile(const std::filesystem::path& file);

 private:
  using Key = std::pair<std::type_index, std::string>;
  using KeyView = std::pair<std::type_index, std::string_view>;
  struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      if (a.first != b.first) return a.first < b.first;
      return std::string_view(a.second) < std::string_view(b.second);
    }
  };
  std::filesystem::path root_;
  // The real path of a folder under the root (empty when it has none), found once.
  const std::filesystem::path& RealFolder(const std::filesystem::path& folder) const;

  mutable std::optional<std::filesystem::path> canonicalRoot_;  // the root's real path, found on first use
  mutable std::map<std::string, std::filesystem::path, std::less<>> realFolders_;
  bool decodeOnUse_ = false;
  std::map<Key, std::shared_ptr<const void>, KeyLess> cache_;
  std::map<Key, bool, KeyLess> found_;  // Exists answers for paths not loaded
  std::set<Key> reportedMissing_;
};

// The game's data folder: $DARTS_DATA_DIR, else the folder given at build time.
std::filesystem::path DefaultDataDir();

}  // namespace engine
