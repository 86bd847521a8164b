// The world's blocks are drawn as the look content gives them, whatever they are called.
#include "content/pieces.h"

#include <gtest/gtest.h>

#include "content/art.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/view/keyframe_renderer.h"
#include "platform/view/mesh_renderer.h"

namespace {

using platform::GameObject;

TEST(Block, IsDrawnAsItsLookNotAsItsName) {
    platform::Engine engine;
    struct Case {
        const char* name;
        const char* look;
        /// The art's prop stretched over it, or "" for the box's colour alone.
        std::string_view art;
    };
    for (const Case& c : {Case{"Crate 1", "Crate", "Crate"}, Case{"Wall 2", "Crate", "Crate"},
                          Case{"Crate 3", "Wall", ""}, Case{"Store", "Container", "Container"},
                          Case{"AmmoCrate", "Prop", ""}}) {
        SCOPED_TRACE(c.name);
        GameObject* block = content::Block(c.name, nullptr, {}, {2.0f, 1.0f, 3.0f}, c.look);
        EXPECT_EQ(block->Name(), c.name);
        EXPECT_EQ(block->GetComponent<platform::MeshRenderer>()->color, content::LookOf(c.look));
        GameObject* prop = block->FindChild("Art");
        ASSERT_EQ(prop != nullptr, !c.art.empty());
        if (!prop) continue;
        const auto* look = prop->GetComponent<platform::KeyframeRenderer>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->art, c.art);
        EXPECT_EQ(look->mesh, content::FindArt(c.art)->mesh);
        EXPECT_EQ(look->fitBox, (platform::Vec3{2.0f, 1.0f, 3.0f}));
    }
    // Looks of their own in their own colours; what has none is painted as a prop.
    EXPECT_NE(content::LookOf("Crate"), content::LookOf("Wall"));
    EXPECT_EQ(content::LookOf("Prop"), content::LookOf("Anything else"));
    EXPECT_NE(content::LookOf("Crate"), content::LookOf("Prop"));
}

}  // namespace
