// A squad put together in the scene hands its leader the members as the squad's object is made.
#include "player/squad_member_setter.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/tactical/squad.h"

using namespace platform;

TEST(SquadMemberSetter, GivesTheCaptainItsMembersWhenTheSquadWakes) {
    Engine engine;
    engine.scenes.CreateEmptyScene("T");
    GameObject* squad = GameObject::Create("Squad");
    squad->SetActive(false);
    auto* captain = GameObject::Create("Captain", squad)->AddComponent<SquadCaptain>();
    auto* first = GameObject::Create("Member 1", squad)->AddComponent<SquadFollower>();
    auto* second = GameObject::Create("Member 2", squad)->AddComponent<SquadFollower>();
    captain->squadMembers.emplace_back(second);  // stale list from the scene, replaced
    auto* setter = squad->AddComponent<SquadMemberSetter>();
    setter->captain = captain;
    setter->squadMembers = {Handle<SquadFollower>(first), Handle<SquadFollower>(second)};
    EXPECT_EQ(captain->squadMembers.size(), 1u) << "not before the squad is made live";

    squad->SetActive(true);
    ASSERT_EQ(captain->squadMembers.size(), 2u);
    EXPECT_EQ(captain->squadMembers[0].Get(), first);
    EXPECT_EQ(captain->squadMembers[1].Get(), second);
    EXPECT_EQ(captain->IndexOf(*second), 1);

    // A setter without a captain is a squad still being laid out: it changes nothing.
    GameObject* loose = GameObject::Create("Loose");
    loose->SetActive(false);
    loose->AddComponent<SquadMemberSetter>()->squadMembers = {Handle<SquadFollower>(first)};
    loose->SetActive(true);
    EXPECT_EQ(captain->squadMembers.size(), 2u);
    EXPECT_EQ(engine.log.ErrorCount(), 0u);
}
