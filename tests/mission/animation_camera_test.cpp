#include "mission/animation_camera.h"

#include <gtest/gtest.h>

#include <string>

#include "app/process_state.h"
#include "mission/game_manager.h"
#include "mission/objectives_handler.h"
#include "platform/animation/animation.h"
#include "platform/view/camera.h"
#include "platform/test_fixture.h"
#include "platform/ui/ui.h"
#include "state/level_manegs.h"

namespace platform::test {
namespace {

constexpr int kFps = 60;

/// A story level with its cut-scene camera: flights of 4 s (the first level's, the default),
/// 5 s ("Level02") and 3 s ("Level10" and "Level03"), and an objectives controller with four
/// objectives of one object each.
class AnimationCameraTest : public EngineTest {
protected:
    void Build(int levelIndex) {
        ResetProcessState();
        engine.scenes.CreateEmptyScene("Level " + std::to_string(levelIndex));
        LiveScene();
        LevelManegs::StoryMode = true;
        LevelManegs::Levelindex = levelIndex;
        GameObject* gmObject = GameObject::Create("GameManager");
        gmObject->SetActive(false);
        gm = gmObject->AddComponent<GameManager>();
        gm->Fpsplayer = player = GameObject::Create("Player");
        player->SetActive(false);
        GameObject* statement = GameObject::Create("Statement");
        gm->MissionStatement = statement->AddComponent<Text>();
        gmObject->SetActive(true);

        GameObject* storyObject = GameObject::Create("Objectives");
        storyObject->SetActive(false);
        story = storyObject->AddComponent<ObjectivesHandler>();
        story->totalenemies.assign(10, 5);
        story->AllMissions.resize(10);
        for (int k = 0; k < 4; ++k) {
            GameObject* target = GameObject::Create("Target" + std::to_string(k));
            target->SetActive(false);
            targets[k] = target;
            for (Mission& mission : story->AllMissions)
                mission.Objectives.push_back({ObjectiveTypes::kill, {{true, target}}});
        }
        storyObject->SetActive(true);

        camera = GameObject::Create("CutSceneCamera");
        camera->AddComponent<Camera>();
        auto* animator = camera->AddComponent<Animator>();
        animator->AddState("Level01", 4.0f, false);
        animator->AddState("Level02", 5.0f, false);
        animator->AddState("Level03", 3.0f, false);
        animator->AddState("Level10", 3.0f, false);
        for (const char* flight : {"Level02", "Level03", "Level10"}) {
            animator->AddParameter(flight, AnimatorParameterType::Trigger);
            animator->AddTransition({std::string(Animator::kAnyState), flight,
                                     {{AnimatorConditionMode::If, flight}}});
        }
        camera->AddComponent<AnimationCamera>();
        engine.Frame();
        // The flight plays with the first-person group off, whatever the mission's intro did.
        player->SetActive(false);
    }

    void Seconds(double s) { engine.Frames(static_cast<int>(s * kFps + 0.5)); }

    GameManager* gm = nullptr;
    ObjectivesHandler* story = nullptr;
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    GameObject* targets[4] = {};
};

TEST_F(AnimationCameraTest, HandsOverWhenItsLevelsFlightEnds) {
    struct Case {
        int level;
        const char* trigger;  // set by the mission's intro, not by the camera
        double handOver;      // seconds after the first frame
        bool blanksStatement;
        int objectiveAfter;   // right after the hand-over
    };
    const Case cases[] = {
        {0, nullptr, 4.0, false, 1},  // the mission's start types its text over the blank
        {1, nullptr, 3.5, true, 1},  // 70 % of the 5 s flight
        {9, nullptr, 3.0, false, 1},  // its delayed call comes due in the same frame
        {2, "Level03", 3.0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Build(c.level);
        if (c.trigger) camera->GetComponent<Animator>()->SetTrigger(c.trigger);
        gm->MissionStatement->text = "intro";
        const int before = story->CurrentObjective;
        Seconds(c.handOver - 0.1);
        EXPECT_FALSE(player->ActiveSelf());
        EXPECT_TRUE(camera->ActiveSelf());
        Seconds(0.2);
        EXPECT_TRUE(player->ActiveSelf());
        EXPECT_FALSE(camera->ActiveSelf());
        EXPECT_EQ(gm->MissionStatement->text == " ", c.blanksStatement);
        EXPECT_EQ(story->CurrentObjective, before + c.objectiveAfter);
    }
}

// The later levels move the mission on by a delayed call that outlives the hidden camera: at
// once on the tenth level, eight seconds on for the third.
TEST_F(AnimationCameraTest, LaterLevelsMoveTheMissionOnAfterTheirDelay) {
    Build(9);
    const int start = story->CurrentObjective;
    Seconds(3.1);
    EXPECT_FALSE(camera->ActiveSelf());
    engine.Frame();
    EXPECT_EQ(story->CurrentObjective, start + 1);

    Build(2);
    camera->GetComponent<Animator>()->SetTrigger("Level03");
    const int third = story->CurrentObjective;
    Seconds(3.1);
    EXPECT_FALSE(camera->ActiveSelf());
    Seconds(7.9);
    EXPECT_EQ(story->CurrentObjective, third);
    Seconds(0.2);
    EXPECT_EQ(story->CurrentObjective, third + 1);
    EXPECT_FALSE(targets[third]->ActiveSelf());
    EXPECT_TRUE(targets[third + 1]->ActiveSelf());
}

TEST_F(AnimationCameraTest, OtherLevelsLeaveTheCameraOnDoingNothing) {
    Build(5);
    Seconds(10.0);
    EXPECT_TRUE(camera->ActiveSelf());
    EXPECT_FALSE(player->ActiveSelf());
}

}  // namespace
}  // namespace platform::test
