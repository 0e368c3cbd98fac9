// NavMeshCache: keeps built navigation mesh tiles in a cache folder, one file per content key, so a
// scene whose geometry and settings have not changed loads its mesh instead of building it. A mesh
// built under a name ("Game4-Beach-3") has one file for that name: saving it under a new key removes
// the files of its older keys.
//
// Files are checked (format, key, checksum, sizes) before use; a damaged or foreign file is ignored
// and rebuilt. Writes go to a temporary file that is renamed into place, so a crash mid-write never
// leaves a half file under the real name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/navigation/nav_mesh_builder.h"

namespace engine {

class NavMeshCache {
  public:
    static uint64_t key(const NavGeometry& geometry, const NavMeshSettings& settings);
    // "navmesh-<key>.bin", or "navmesh-<name>-<key>.bin" for a named mesh (letters, digits, '-' and
    // '_' of the name are kept, anything else becomes '_').
    static std::filesystem::path fileFor(const std::filesystem::path& dir, uint64_t key,
                                         std::string_view name = {});
    // Removes the cache files of `name` other than `keep`; returns how many went.
    static int removeSuperseded(const std::filesystem::path& dir, std::string_view name,
                                const std::filesystem::path& keep);
    // Reads the tiles stored under `key`; false when there is no usable file.
    static bool load(const std::filesystem::path& file, uint64_t key, NavTileSet& out);
    // Stores tiles under `key`; false (with a warning) when the folder cannot be written.
    static bool save(const std::filesystem::path& file, uint64_t key, const NavTileSet& tiles);
};

}  // namespace engine
