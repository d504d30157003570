#pragma once
// Where a run finds the game's scenes and resources when no --data option
// names the folder: an installed game keeps them beside its executable, a
// build tree uses the source checkout's scenes/.

#include <filesystem>

namespace app {

// The data folder of an installed game: the install layout's data folder
// relative to `executable` ("<prefix>/bin/darts" -> "<prefix>/share/darts")
// when it holds the game's scene, else empty. Relative, so a moved or
// repackaged install tree keeps working.
std::filesystem::path InstalledDataDir(const std::filesystem::path& executable);

// $DARTS_DATA_DIR, else the installed data folder of the running
// executable, else the folder given at build time (engine::DefaultDataDir).
std::filesystem::path GameDataDir();

}  // namespace app
