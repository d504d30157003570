// Match settings in a scene file: values no match can be played with, and a
// second match controller, stop the scene from loading with the JSON path.
#include <gtest/gtest.h>

#include <string>

#include "app/GameTypes.h"
#include "match/MatchFixture.h"

namespace {

class MatchSettings : public test::WorldFixture {
 protected:
  void SetUp() override {
    test::ResetGameClassState();
    app::RegisterGameTypes(world.types());
  }
  void TearDown() override { test::ResetGameClassState(); }

  engine::SceneLoadResult LoadGameMain(const std::string& fields) {
    return world.LoadSceneText(R"({"objects":[{"name":"Main","behaviours":[{"type":"GameMain")" + fields + "}]}]}",
                               "Match.json");
  }
};

TEST_F(MatchSettings, SettingsNoMatchCanUseAreRefusedWithTheirPath) {
  struct Case {
    const char* fields;
    const char* error;
  } cases[] = {
      {R"(,"RoundDartCount_Double":0)",
       "Match.json: /objects/0/behaviours/0/RoundDartCount_Double: a two-player turn needs at least 1 dart"},
      {R"(,"RoundDartCount_Single":-2)",
       "Match.json: /objects/0/behaviours/0/RoundDartCount_Single: a single-player match needs at least 1 dart"},
      {R"(,"TargetScore_TwoMode":0)",
       "Match.json: /objects/0/behaviours/0/TargetScore_TwoMode: a two-player match needs a target score of at "
       "least 1"},
      {R"(,"RoundTime_Single":-5)",
       "Match.json: /objects/0/behaviours/0/RoundTime_Single: a single-player match needs more than 0 seconds"},
      {R"(,"TurnTime_Two":0)",
       "Match.json: /objects/0/behaviours/0/TurnTime_Two: a two-player turn needs more than 0 seconds"},
  };
  for (const Case& c : cases) {
    const auto result = LoadGameMain(c.fields);
    EXPECT_FALSE(result.ok) << c.fields;
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(world.FindFirst<GameMain>(true), nullptr);
  }
  // Sound settings load; a round count of 0 is the documented "no limit".
  const auto sound = LoadGameMain(
      R"(,"RoundDartCount_Double":1,"TargetScore_TwoMode":1,"TurnTime_Two":0.5,"RoundCount_Double":0)");
  EXPECT_TRUE(sound.ok) << sound.error;
}

// Two controllers fought over the managers: every frame said a manager was
// "already destroyed on application quit" and no match could start.
TEST_F(MatchSettings, ASecondMatchControllerIsRefusedAtLoad) {
  const auto result = world.LoadSceneText(R"({"objects":[{"name":"Main","behaviours":[{"type":"GameMain"}]},
                                                        {"name":"Main2","behaviours":[{"type":"GameMain"}]}]})",
                                          "Two.json");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error,
            "Two.json: /objects/1/behaviours/0: a second GameMain: a scene has only one (the first is at "
            "/objects/0/behaviours/0); remove one of them");
}

}  // namespace
