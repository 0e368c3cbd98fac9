#include "engine/core/share_folder.h"

#include <system_error>

namespace engine {

std::filesystem::path shareFolder() {
#ifdef __EMSCRIPTEN__
    return "/share/snapmire";
#else
    namespace fs = std::filesystem;
    static const fs::path found = [] {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return fs::path();
        // bin/ of an install, or a build tree's program a few folders down from its top.
        fs::path dir = exe.parent_path();
        for (int up = 0; up < 6 && !dir.empty(); ++up) {
            fs::path candidate = dir / "share" / "snapmire";
            if (fs::is_directory(candidate / "data", ec)) return candidate;
            if (dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
        return fs::path();
    }();
    return found;
#endif
}

}  // namespace engine
