#pragma once

// What every fuzz target shares: a check that stops the run with the reason (libFuzzer then
// keeps the input as a crash file), and the scene walk that finds a transform gone non-finite.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

#define FUZZ_CHECK(condition, what)                                                      \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n  %s\n", __FILE__,     \
                         __LINE__, #condition, std::string(what).c_str());               \
            std::abort();                                                                \
        }                                                                                \
    } while (0)

namespace fuzz {

inline bool Finite(platform::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// The path of the first object (under `object`) whose local position, rotation or scale holds
/// a NaN or an infinity; empty when every one is finite.
inline std::string NonFiniteUnder(const platform::GameObject& object, const std::string& path) {
    const platform::Transform& t = object.GetTransform();
    const platform::Quat q = t.LocalRotation();
    std::string here = path + "/" + object.Name();
    if (!Finite(t.LocalPosition()) || !Finite(t.LocalScale()) || !std::isfinite(q.x) ||
        !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
        return here;
    }
    for (const auto& child : object.Children()) {
        std::string found = NonFiniteUnder(*child, here);
        if (!found.empty()) return found;
    }
    return {};
}

/// The first non-finite transform of the active and the persistent scene, or empty.
inline std::string NonFiniteTransform(const platform::Engine& engine) {
    for (const platform::Scene* scene :
         {&engine.scenes.ActiveScene(), &engine.scenes.PersistentScene()}) {
        for (const auto& root : scene->Roots()) {
            std::string found = NonFiniteUnder(*root, scene->Name() + ":");
            if (!found.empty()) return found;
        }
    }
    return {};
}

}  // namespace fuzz
