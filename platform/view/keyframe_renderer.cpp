#include "platform/view/keyframe_renderer.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {

void KeyframeRenderer::AddStandIns(GameObject& object) {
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

}  // namespace platform
