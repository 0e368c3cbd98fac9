// ClearViewCamera: keeps a fixed camera's view of its target free of what stands in between.
//
// When it is enabled (a win camera switched on at the moment of a win) it checks the sight line
// from the target to the camera against solid colliders, terrain and a list of trunks (trees the
// physics does not know: palms and pines drawn without colliders). If the line is blocked it tries
// the same place turned about the target by each of `turns`, and takes the first clear one; when
// every one is blocked it keeps the one blocked farthest out and moves the camera in front of that
// hit. The camera then looks at the target.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {

class ClearViewCamera : public Component {
  public:
    // A vertical cylinder that hides what is behind it.
    struct Trunk {
        Vec3 base{0.f};
        float radius = 0.3f;
        float height = 5.f;
    };

    ObjectRef target;
    Vec3 aim{0.f, 0.8f, 0.f};  // the point looked at, above the target's origin
    std::vector<float> turns{35.f, -35.f, 70.f, -70.f, 110.f, -110.f, 150.f, -150.f};
    float margin = 0.4f;  // kept between the camera and a hit in front of it
    std::shared_ptr<const std::vector<Trunk>> trunks;

    void onEnable() override;

    // The distance along the sight line from `from` to `to` at which it is first blocked, or
    // the line's length when nothing blocks it.
    float clearDistance(Vec3 from, Vec3 to) const;
};

}  // namespace engine
