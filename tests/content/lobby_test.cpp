/*
 * Loads the lobby from the real build list and follows its camera through one full round by
 * counting frames, reading which target it is on shortly before and after a change is due.
 */
#include <gtest/gtest.h>

#include "app/process_state.h"
#include "content/scenes.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "presentation/smooth_follow_main_menu.h"

namespace {

// Behind the menus the lobby's camera tours its three show pieces, five seconds each, settling
// behind and above the one it follows.
TEST(LobbyScene, TheMenuCameraToursTheShowPieces) {
    ResetProcessState();
    platform::Engine engine;
    engine.scenes.SetBuildList(content::BuildList());
    ASSERT_TRUE(engine.scenes.LoadScene(content::kLobby));
    // Applies the requested load at once, so that the next frame already belongs to the lobby.
    engine.scenes.ApplyPendingSwitch();
    engine.Frame();
    platform::GameObject* cameraObject = platform::GameObject::Find("MenuCamera");
    ASSERT_NE(cameraObject, nullptr);
    auto* camera = cameraObject->GetComponent<SmoothFollowMainMenu>();
    ASSERT_EQ(camera->target.size(), 3u);
    EXPECT_EQ(camera->target[0]->Name(), "ShowSoldier");

    // Four seconds in, the camera is still on the first piece and has had time to settle.
    engine.Frames(4 * 60);
    EXPECT_EQ(camera->targetIndex, 0);
    const platform::Vec3 piece = camera->target[0]->GetTransform().Position();
    const platform::Vec3 at = cameraObject->GetTransform().Position();
    EXPECT_NEAR(at.y, piece.y + camera->height, 1.0f);
    // Just past five seconds in all.
    engine.Frames(60 + 1);
    EXPECT_EQ(camera->targetIndex, 1);
    // Ten more seconds cover the second and third pieces.
    engine.Frames(10 * 60);
    EXPECT_EQ(camera->targetIndex, 0) << "round again after the third";
    ResetProcessState();
}

}  // namespace
