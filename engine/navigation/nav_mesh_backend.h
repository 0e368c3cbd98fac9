// NavMesh::Backend: the Recast/Detour objects under a NavMesh: the tiled polygon mesh, its path
// queries and the query filter. Only the backend's own files (nav_mesh.cpp, nav_mesh_builder.cpp,
// recast_detour_crowd.cpp) include this header; the library's headers are on engine_navigation's
// private include path, so nothing outside the module can.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/navigation/nav_mesh.h"

namespace engine {

struct NavMesh::Backend {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;

    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    ~Backend() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

}  // namespace engine
