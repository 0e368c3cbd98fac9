/*
 * Keeps a list of enabled cameras and supplies the matrices and screen projection for each.
 * Enabling and disabling maintain the list through registryIndex_, and the static lookups read it.
 * Projection runs from world to view to clip space, then into the camera's own viewport and
 * finally to top-left pixels.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"
#include "engine/render/registry.h"

namespace engine {

namespace {
EnabledList<Camera>& cameras() {
    static EnabledList<Camera> list;
    return list;
}
}  // namespace

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // Keeps the depth range from collapsing: near 0 and far 0 become 0.001 and 0.011.
    float n = std::max(nearClip, 0.001f), f = std::max(farClip, n + 0.01f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)), aspect, n, f);
}

Vec3 Camera::worldToScreenPoint(Vec3 world, int width, int height) const {
    float vw = viewport.width * width, vh = viewport.height * height;
    float aspect = vh > 0.f ? vw / vh : 1.f;
    Vec4 view = viewMatrix() * Vec4(world, 1.f);
    Vec4 clip = projectionMatrix(aspect) * view;
    // In perspective, w is near zero for a point level with the eye, where dividing would blow up;
    // the caller gets the corner and the depth instead.
    if (std::abs(clip.w) < 1e-6f) return Vec3(0.f, 0.f, view.z);
    Vec3 ndc = Vec3(clip) / clip.w;
    float px = viewport.x * width + (ndc.x * 0.5f + 0.5f) * vw;
    float pyUp = viewport.y * height + (ndc.y * 0.5f + 0.5f) * vh;
    return Vec3(px, height - pyUp, view.z);
}

const std::vector<Camera*>& Camera::allEnabled() {
    return cameras().items;
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : cameras().items) {
        if (c->object().compareTag("MainCamera")) return c;
        // The strict comparison keeps the first camera found when depths tie.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

void Camera::onEnable() {
    cameras().add(this, registryIndex_);
}

void Camera::onDisable() {
    cameras().remove(registryIndex_, [](Camera* c) -> int& { return c->registryIndex_; });
}

}  // namespace engine
