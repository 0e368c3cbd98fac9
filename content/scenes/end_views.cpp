#include "content/scenes/end_views.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/outcome/game_point.h"
#include "game/pause_camera/swipe.h"

namespace content::level {

using namespace engine;

namespace {
// A drag turns the view in place, so the player can look round the celebration or the death.
void lookAround(Object* view, const ViewsData& views) {
    if (!view) return;
    auto& s = view->add<game::swipe>();
    s.cam = view;
    s.rotspeed = views.lookSpeed;
    s.dir = views.lookDirection;
}
}  // namespace

void buildEndViews(const Rig& rig, game::GamePoint& result, const ViewsData& views,
                   std::shared_ptr<const Trunks> trunks) {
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
        lookAround(win, views);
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
    lookAround(death, views);
    // On land the level result shows the chosen crocodile's own camera at the death instead.
    for (Object* rigCamera : rig.cameras)
        lookAround(rigCamera, views);
}

}  // namespace content::level
