/*
 * Keeps enabled keyframe renderers listed once each in the RenderWorld, gathers the mesh shapes
 * that stand in for a model, and computes the matrix that fits a model's bounds to its place.
 */
#include "platform/view/keyframe_renderer.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {

void KeyframeRenderer::AddStandIns(GameObject& object) {
    // Adds to the list without clearing it or looking for duplicates, so a second call on the same
    // object lists its shapes twice.
    for (MeshRenderer* shape : object.GetComponents<MeshRenderer>()) standIns.emplace_back(shape);
    for (const auto& child : object.Children()) AddStandIns(*child);
}

void KeyframeRenderer::OnEnable() {
    RenderWorld& world = Engine::Current().Get<RenderWorld>();
    const auto same = [&](const Handle<KeyframeRenderer>& h) { return h.Get() == this; };
    if (std::none_of(world.models_.begin(), world.models_.end(), same)) world.models_.emplace_back(this);
}

void KeyframeRenderer::OnDisable() {
    if (!Engine::HasCurrent()) return;
    if (RenderWorld* world = Engine::Current().Find<RenderWorld>()) {
        std::erase_if(world->models_, [&](const Handle<KeyframeRenderer>& h) { return h.Get() == this; });
    }
}

Matrix4 KeyframeRenderer::FitMatrix(Vec3 min, Vec3 max) const {
    const Vec3 size = max - min;
    if (fit == ModelFit::Box) {
        // Each axis stretches on its own, and the centre of the bounds lands on the offset. A
        // nearly flat axis keeps 1 instead of dividing by almost zero.
        const auto ratio = [](float want, float have) { return have > 1e-4f ? want / have : 1.0f; };
        const Vec3 stretch{ratio(fitBox.x, size.x), ratio(fitBox.y, size.y), ratio(fitBox.z, size.z)};
        return Matrix4::TRS(offset, rotation, stretch) * Matrix4::Translate((min + max) * -0.5f);
    }
    float s = scale;
    Vec3 anchor{};
    if (fit != ModelFit::Scale) {
        const float measured = fit == ModelFit::Height ? size.y : std::max(size.x, size.z);
        // A model 2 high with a fitSize of 3 is scaled by 1.5.
        s = measured > 0.0f ? fitSize / measured : 1.0f;
        anchor = {(min.x + max.x) * 0.5f, min.y, (min.z + max.z) * 0.5f};
    }
    return Matrix4::TRS(offset, rotation, {s, s, s}) * Matrix4::Translate(anchor * -1.0f);
}

}  // namespace platform
