#include "content/scenes/end_views.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/outcome/game_point.h"

namespace content::level {

using namespace engine;

void buildEndViews(const Rig& rig, game::GamePoint& result, std::shared_ptr<const Trunks> trunks) {
    // The celebration: in front of the crocodile looking back at it, under the first burst so the
    // level result switches it on with the celebration.
    if (Object* burst = rig.particles[0]) {
        Object* win = createObject("WinCamera", burst);
        const Vec3 local = Vec3(0.f, 2.4f, 7.f) - burst->transform().localPosition();
        win->transform().setLocalPosition(local);
        win->transform().setLocalEulerAngles({14.f, 180.f, 0.f});
        Camera& c = win->add<Camera>();
        c.depth = 3;
        c.fieldOfView = 55.f;
        auto& clear = win->add<ClearViewCamera>();
        clear.target = rig.player;
        clear.trunks = std::move(trunks);
    }
    // The death: behind and above the crocodile, following it, inactive until the level is lost.
    Object* death = result.cam1.get();
    if (!death) {
        death = createObject("DeathCamera");
        death->add<Camera>().depth = 1;
        death->setActive(false);
        result.cam1 = death;
    }
    death->setParent(rig.player, false);
    death->transform().setLocalPosition({0.f, 5.f, -9.f});
    death->transform().setLocalEulerAngles({25.f, 0.f, 0.f});
}

}  // namespace content::level
