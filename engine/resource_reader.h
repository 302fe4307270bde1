// How the engine's resource caches read their description files (sprite
// sheets, bitmap fonts). The engine has no file layer of its own: the game
// context hands in a reader over its search paths (download folder first);
// tests and tools read from one directory.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace engine {

// The whole file by resource path ("res/effects/new.plist"), or nothing when
// it is absent or unreadable.
using ResourceReader = std::function<std::optional<std::string>(const std::string& path)>;

// Reads `root` + "/" + path from the file system.
ResourceReader readFromDirectory(std::string root);

// The folder part of a resource path, with its trailing slash ("res/effects/"), or "".
std::string folderOf(const std::string& path);

}  // namespace engine
