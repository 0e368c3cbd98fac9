/*
 * Derives a 64-bit key from the build inputs, names a file after it and moves a tile set between
 * memory and that file. One running hash serves both the key and the payload checksum, so changing
 * the hash makes existing files unusable on both counts. A file is a raw header followed by pairs
 * of tile record and tile bytes; save and load must agree on that order. The key given to save has
 * to be passed to load again, because load compares it with the header and not with the file name.
 * removeSuperseded depends on the exact name shape that fileFor produces. No state is kept between
 * calls except what is on disk.
 */
#include "engine/navigation/nav_mesh_cache.h"

#include <cctype>
#include <string>

#include <DetourNavMesh.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {

// Bump when the file layout or the build itself changes meaning, so old files are rebuilt.
constexpr uint32_t kFormatVersion = 1;
constexpr char kMagic[8] = {'S', 'M', 'N', 'A', 'V', 'M', 'S', 'H'};
// 64 MiB, the largest tile load accepts, so a corrupt size cannot request a huge allocation.
constexpr uint64_t kMaxTileBytes = 64ull << 20;

// FNV-1a, 64 bits: stable across runs and platforms of the same byte order.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    // The state carries over between calls, so hashing "ab" then "c" equals hashing "abc".
    // Variable-length data therefore needs its length hashed first to keep neighbouring lists
    // apart.
    void bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the object representation, padding included, so pass only types without padding.
    // Floats count by bit pattern: 0.0 and -0.0 hash differently.
    template <class T>
    void value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof(v));
    }
    void vec(Vec3 v) {
        value(v.x);
        value(v.y);
        value(v.z);
    }
};

// Written and read as raw memory, so field order and sizes are the file format; changing them
// calls for a new kFormatVersion.
struct FileHeader {
    char magic[8];
    uint32_t version;
    uint32_t detourVersion;
    uint64_t key;
    float origin[3];
    float tileWorldSize;
    int32_t tilesX, tilesZ;
    float boundsMin[3], boundsMax[3];
    uint32_t tileCount;
    // Fills the four bytes before the 8-byte payloadHash, which would otherwise be implicit
    // padding.
    uint32_t reserved;
    uint64_t payloadHash;
};

// 4 + 4 + 8 bytes leave no padding, which lets the whole record go through Hasher::value.
struct TileRecord {
    int32_t x, z;
    uint64_t size;
};

}  // namespace

// Every input that affects the built mesh must be hashed here. A setting left out would let load
// return a mesh built with its old value.
uint64_t NavMeshCache::key(const NavGeometry& g, const NavMeshSettings& s) {
    Hasher h;
    h.value(kFormatVersion);
    h.value(static_cast<uint32_t>(DT_NAVMESH_VERSION));
    for (float f : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope,
                    s.regionMinSize, s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError,
                    s.detailSampleDistance, s.detailSampleMaxError})
        h.value(f);
    // Fixed-width casts keep the hashed byte count independent of the platform's int, enum and
    // size_t widths.
    h.value(static_cast<int32_t>(s.tileSize));
    h.value(static_cast<int32_t>(s.partition));

    const Heightfield& t = g.terrain;
    h.vec(t.origin);
    h.value(t.cellSize);
    h.value(static_cast<int32_t>(t.countX));
    h.value(static_cast<int32_t>(t.countZ));
    h.value(static_cast<uint64_t>(t.heights.size()));
    h.bytes(t.heights.data(), t.heights.size() * sizeof(float));
    h.value(static_cast<uint64_t>(g.boxes.size()));
    for (const NavBox& b : g.boxes) {
        h.vec(b.center);
        h.vec(b.halfExtents);
        h.value(b.rotation.x);
        h.value(b.rotation.y);
        h.value(b.rotation.z);
        h.value(b.rotation.w);
        h.value(static_cast<uint8_t>(b.walkableTop));
    }
    h.value(static_cast<uint64_t>(g.cylinders.size()));
    for (const NavCylinder& c : g.cylinders) {
        h.vec(c.base);
        h.value(c.radius);
        h.value(c.height);
    }
    // The counts separate the two lists: three vertices in the first and none in the second hash
    // as 3, data, 0, while the reverse hashes as 0, 3, data.
    for (const auto* list : {&g.walkableTriangles, &g.blockingTriangles}) {
        h.value(static_cast<uint64_t>(list->size()));
        for (Vec3 v : *list)
            h.vec(v);
    }
    return h.h;
}

namespace {
std::string fileStem(std::string_view name) {
    std::string stem = "navmesh-";
    for (char c : name)
        stem += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    if (!name.empty()) stem += '-';
    return stem;
}
}  // namespace

std::filesystem::path NavMeshCache::fileFor(const std::filesystem::path& dir, uint64_t key,
                                            std::string_view name) {
    char hex[24];
    // Zero padding fixes the width at 16 digits, as removeSuperseded expects: key 0x2a gives
    // "000000000000002a.bin". With the terminator that is 21 characters, within the buffer.
    std::snprintf(hex, sizeof(hex), "%016" PRIx64 ".bin", key);
    return dir / (fileStem(name) + hex);
}

int NavMeshCache::removeSuperseded(const std::filesystem::path& dir, std::string_view name,
                                   const std::filesystem::path& keep) {
    // Without a name the stem is just "navmesh-", which would match the unnamed files of unrelated
    // meshes.
    if (name.empty()) return 0;
    const std::string stem = fileStem(name);
    std::error_code ec;
    int removed = 0;
    // If the folder cannot be opened, ec is set and the iterator equals the end, so the result is
    // 0.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        // For "Beach" the stem has 14 characters, so a match has 34. A file of "Beach-3" starts
        // the same but has 36 and is skipped.
        const std::string file = entry.path().filename().string();
        // Exactly the stem, 16 hex digits and ".bin": another name that starts the same is not ours.
        if (file.size() != stem.size() + 20 || file.compare(0, stem.size(), stem) != 0 ||
            file.compare(file.size() - 4, 4, ".bin") != 0 || entry.path() == keep)
            continue;
        bool hex = true;
        for (size_t i = stem.size(); i < stem.size() + 16; ++i)
            hex = hex && std::isxdigit(static_cast<unsigned char>(file[i]));
        if (!hex) continue;
        std::error_code gone;
        if (std::filesystem::remove(entry.path(), gone)) {
            ++removed;
            Log::info("navmesh: removed the superseded cache file ", entry.path().string());
        }
    }
    return removed;
}

// A missing file is an ordinary miss and returns false silently; a file that is present but
// unusable also logs why. The caller's out is assigned only after the last check, so a failed load
// leaves it untouched.
bool NavMeshCache::load(const std::filesystem::path& file, uint64_t key, NavTileSet& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    FileHeader hdr{};
    auto reject = [&](const char* why) {
        Log::warning("navmesh: ignoring cache file ", file.string(), ": ", why);
        return false;
    };
    if (!in.read(reinterpret_cast<char*>(&hdr), sizeof(hdr))) return reject("too short");
    if (std::memcmp(hdr.magic, kMagic, sizeof(kMagic)) != 0) return reject("not a navigation mesh cache");
    if (hdr.version != kFormatVersion || hdr.detourVersion != static_cast<uint32_t>(DT_NAVMESH_VERSION))
        return reject("written by another version");
    if (hdr.key != key) return reject("built from other geometry");
    // The 64-bit product is tested first, so the later int product cannot overflow: 128 x 128 =
    // 16384 tiles pass, 128 x 129 do not. The negated comparison also rejects a NaN tile size.
    if (hdr.tilesX <= 0 || hdr.tilesZ <= 0 || static_cast<int64_t>(hdr.tilesX) * hdr.tilesZ > (1 << 14) ||
        hdr.tileCount > static_cast<uint32_t>(hdr.tilesX * hdr.tilesZ) || !(hdr.tileWorldSize > 0.f))
        return reject("bad tile grid");

    NavTileSet set;
    set.origin = Vec3(hdr.origin[0], hdr.origin[1], hdr.origin[2]);
    set.tileWorldSize = hdr.tileWorldSize;
    set.tilesX = hdr.tilesX;
    set.tilesZ = hdr.tilesZ;
    set.boundsMin = Vec3(hdr.boundsMin[0], hdr.boundsMin[1], hdr.boundsMin[2]);
    set.boundsMax = Vec3(hdr.boundsMax[0], hdr.boundsMax[1], hdr.boundsMax[2]);
    Hasher payload;
    for (uint32_t i = 0; i < hdr.tileCount; ++i) {
        TileRecord rec{};
        if (!in.read(reinterpret_cast<char*>(&rec), sizeof(rec))) return reject("truncated");
        // Must precede the allocation below, which trusts rec.size. The lower bound guarantees
        // room for Detour's tile header.
        if (rec.x < 0 || rec.z < 0 || rec.x >= hdr.tilesX || rec.z >= hdr.tilesZ ||
            rec.size < sizeof(dtMeshHeader) || rec.size > kMaxTileBytes)
            return reject("bad tile record");
        NavTileData tile{rec.x, rec.z, std::vector<unsigned char>(rec.size)};
        if (!in.read(reinterpret_cast<char*>(tile.bytes.data()), static_cast<std::streamsize>(rec.size)))
            return reject("truncated");
        // Record first, then bytes, exactly as save hashes them; another order would fail every
        // checksum.
        payload.value(rec);
        payload.bytes(tile.bytes.data(), tile.bytes.size());
        set.tiles.push_back(std::move(tile));
    }
    if (payload.h != hdr.payloadHash) return reject("checksum mismatch");
    if (set.tiles.empty()) return reject("no tiles");
    out = std::move(set);
    return true;
}

bool NavMeshCache::save(const std::filesystem::path& file, uint64_t key, const NavTileSet& set) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::warning("navmesh: cannot create cache folder ", file.parent_path().string(), ": ", ec.message());
        return false;
    }
    // Zeroing also gives the reserved field a defined value on disk.
    FileHeader hdr{};
    std::memcpy(hdr.magic, kMagic, sizeof(kMagic));
    hdr.version = kFormatVersion;
    hdr.detourVersion = static_cast<uint32_t>(DT_NAVMESH_VERSION);
    hdr.key = key;
    for (int i = 0; i < 3; ++i) {
        hdr.origin[i] = set.origin[i];
        hdr.boundsMin[i] = set.boundsMin[i];
        hdr.boundsMax[i] = set.boundsMax[i];
    }
    hdr.tileWorldSize = set.tileWorldSize;
    hdr.tilesX = set.tilesX;
    hdr.tilesZ = set.tilesZ;
    hdr.tileCount = static_cast<uint32_t>(set.tiles.size());
    // The header precedes the tiles in the file, so the checksum takes its own pass before
    // anything is written.
    Hasher payload;
    for (const NavTileData& t : set.tiles) {
        TileRecord rec{t.x, t.z, t.bytes.size()};
        payload.value(rec);
        payload.bytes(t.bytes.data(), t.bytes.size());
    }
    hdr.payloadHash = payload.h;

    // Sits beside the target so the rename stays within one folder. The extra suffix also keeps it
    // from matching in removeSuperseded.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&hdr), sizeof(hdr));
        for (const NavTileData& t : set.tiles) {
            TileRecord rec{t.x, t.z, t.bytes.size()};
            out.write(reinterpret_cast<const char*>(&rec), sizeof(rec));
            out.write(reinterpret_cast<const char*>(t.bytes.data()),
                      static_cast<std::streamsize>(t.bytes.size()));
        }
        // Pushes buffered data out so that late write errors show in the stream state. A failed
        // open or an earlier failed write is caught by the same test.
        out.flush();
        if (!out) {
            std::filesystem::remove(tmp, ec);
            Log::warning("navmesh: cannot write cache file ", file.string());
            return false;
        }
    }
    // The stream's scope has ended, so the file is closed by now; Windows generally refuses to
    // rename an open one.
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        Log::warning("navmesh: cannot write cache file ", file.string());
        return false;
    }
    return true;
}

}  // namespace engine
