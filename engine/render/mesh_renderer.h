// MeshRenderer: draws a mesh with a material at its object's transform.
//
// Disabling the renderer (or deactivating its object) hides it; nets stay hidden this way until
// touched. The material is shared: assign one MaterialPtr to many renderers to recolour them all.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh(std::move(mesh)), material(std::move(material)) {}

    MeshPtr mesh;
    MaterialPtr material;
    // Per-renderer tint multiplied with the material colour (particles, flashes); white = none.
    Vec4 tint{1.f};
    // A detail of a model (an eye, a tooth, a ridge): left out of a view while its bounds cover a
    // radius of fewer pixels than this, where it would be a speck. 0 keeps the renderer's own limit
    // (half a pixel).
    float detailPixels = 0.f;
    // Drawn by map views too. Creatures and small props turn this off: a map view shows creatures by
    // their markers, and small props are too small to read there, so their triangles are saved.
    bool onMap = true;

    static const std::vector<MeshRenderer*>& allEnabled();

    void onEnable() override;
    void onDisable() override;

  private:
    int registryIndex_ = -1;
};

}  // namespace engine
