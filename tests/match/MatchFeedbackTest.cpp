// The feedback of a landing (effect, effect sound, spoken score, closing
// sound, combo count) and the flash of the hit field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/MatchFixture.h"

namespace {

using test::Landing;

// Lands darts through the event hub and checks what a player then sees and hears: one effect, its
// sound, the spoken score, a closing sound, the combo count and the lit board field. LandAndListen
// is the common path: it snapshots the effects' play counts, lands a dart, then steps frames and
// reads each audio source when its step is due. A test first starts a match, since darts and
// managers exist only after the scene is built. FieldFlash reuses this fixture and adds
// board-field meshes that start dark.
class MatchFeedback : public test::MatchFixture {
 protected:
  // Particle_hit is left out on purpose: it plays on a plain landing too, so including it would
  // turn the "" and single-name results of PlayedSince into wrong answers.
  std::vector<GameMain::Effect> RowEffects() const {
    const GameMain& g = *game;
    return {g.Particle_hit_2,      g.Particle_hit_3,      g.Particle_hit_0,     g.Particle_hit_double,
            g.Particle_hit_triple, g.Particle_hit_quadra, g.Particle_hit_penta, g.Particle_hit_lengendary,
            g.Particle_perfect,    g.Particle_baobiao,    g.Particle_win};
  }
  // Counts are in RowEffects order, which PlayedSince relies on to pair them by index.
  std::vector<int> PlayCounts() const {
    std::vector<int> counts;
    for (const auto& e : RowEffects()) counts.push_back(e->playCount());
    return counts;
  }
  // The name of the one effect played since `before` ("" for none, "many").
  std::string PlayedSince(const std::vector<int>& before) const {
    std::string played;
    const auto effects = RowEffects();
    for (std::size_t i = 0; i < effects.size(); ++i) {
      // A changed count marks an effect as played, so one effect that played twice still gives its
      // name; "many" needs two different effects.
      if (effects[i]->playCount() == before[i]) continue;
      if (!played.empty()) return "many";
      played = effects[i]->name();
    }
    return played;
  }

  struct Outcome {
    std::string effect, sfx, spoken, closing;
    int combo = 0;
  };
  // Lands one dart and lets its feedback run to the end.
  Outcome LandAndListen(int score, FieldType type, engine::MeshRenderer* mesh = nullptr) {
    // Must be taken before the landing, because the counts only grow over a match and the
    // difference is what identifies the effect.
    const auto before = PlayCounts();
    Land(score, type, mesh);
    Outcome o;
    Frames(1);  // the row's effect and sound
    o.effect = PlayedSince(before);
    o.sfx = ClipName(sound().efxSource.get());
    o.combo = game->GetComboCount();
    // Each wait starts when the frame resumes the sequence: with frames of
    // 0.25 s the steps come at 0.25, 0.75 and 1.25 s.
    Frames(2);  // the spoken score
    o.spoken = ClipName(sound().scoreSource.get());
    // Cleared after the score step and before the closing step, so a landing without a closing
    // sound reads as "" and not as the clip of an earlier landing.
    sound().applaudSource->SetClip(nullptr);
    Frames(2);  // the closing sound
    o.closing = ClipName(sound().applaudSource.get());
    // Cleared for the same reason: the next call cannot mistake this score for its own.
    sound().scoreSource->SetClip(nullptr);
    return o;
  }
  // The combo tests need more landings than a default single match allows, which ends on its third
  // dart. configure has to be set before Build, which applies it while the scene is being made.
  void StartLongSingle() {
    configure = [](GameMain& g) { g.RoundDartCount_Single = 100; };
    Build();
    StartSingle();
  }
};

bool IsLandingSound(const std::string& clip) { return clip == "TargetSfx_1" || clip == "TargetSfx_2"; }

TEST_F(MatchFeedback, TableRowByRow) {
  struct Row {
    const char* name;
    std::vector<Landing> before;
    Landing landing;
    const char* effect;
    const char* sfx;  // "" : only the landing sound
    const char* closing;
    int combo;
  };
  // Effect and closing sound are chosen separately: 7 with an unknown field shows the zero effect
  // yet has no closing sound. A single 20 closes silently while 21 gets applause, which pins the
  // boundary. In the repeated triple row the second 20 raises the combo to 1 and the triples bring
  // it back to 0.
  const std::vector<Row> rows = {
      {"50 is perfect", {}, {50, FieldType::BULLSEYE}, "Particle_perfect", "PerfectSfx", "HighScoreSfx", 0},
      {"the wire", {}, {0, FieldType::WIRE}, "Particle_hit_0", "ZeroSfx", "ZeroScoreSfx", 0},
      {"no field before", {}, {7, FieldType::UNKNOWN}, "Particle_hit_0", "ZeroSfx", "", 0},
      {"a triple", {}, {60, FieldType::TRIPLE}, "Particle_hit_3", "Hit3Sfx", "HighScoreSfx", 0},
      {"a double", {}, {40, FieldType::DOUBLE}, "Particle_hit_2", "Hit2Sfx", "HighScoreSfx", 0},
      {"a repeated single", {{20}}, {20}, "Particle_hit_double", "DoubleSfx", "", 1},
      {"a repeated bull of 25", {{25, FieldType::BULLSEYE}}, {25, FieldType::BULLSEYE}, "Particle_hit_double",
       "DoubleSfx", "HighScoreSfx", 1},
      {"a repeated triple", {{20}, {20}, {60, FieldType::TRIPLE}},
       {60, FieldType::TRIPLE}, "Particle_hit_3", "Hit3Sfx", "HighScoreSfx", 0},
      {"a single after another", {{20}}, {19}, "", "", "", 0},
      {"21 ends in applause", {}, {21}, "", "", "HighScoreSfx", 0},
      {"a miss", {}, {0}, "", "", "ZeroScoreSfx", 0},
      {"a repeated miss is no combo", {{0}}, {0}, "", "", "ZeroScoreSfx", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new scene per row keeps the combo and last landing of one row out of the next.
    Fresh();
    StartLongSingle();
    // Earlier landings also run to their end, so their delayed sounds are over before the measured
    // one starts.
    for (const Landing& l : r.before) LandAndListen(l.score, l.type);
    const Outcome o = LandAndListen(r.landing.score, r.landing.type);
    EXPECT_EQ(o.effect, r.effect);
    if (*r.sfx)
      EXPECT_EQ(o.sfx, r.sfx);
    else
      EXPECT_TRUE(IsLandingSound(o.sfx)) << o.sfx;
    EXPECT_EQ(o.spoken, std::to_string(r.landing.score));
    EXPECT_EQ(o.closing, r.closing);
    EXPECT_EQ(o.combo, r.combo);
    EXPECT_EQ(game->GetLastHitScore(), r.landing.score);
    EXPECT_EQ(game->GetLastHitFieldType(), r.landing.type);
  }
}

// The combo counts repeats, not landings: the first 20 gives 0, the second 1 and the fifth 4. From
// 4 upwards the effect stays the same.
TEST_F(MatchFeedback, ComboGrowsOnRepeatedSinglesAndResets) {
  StartLongSingle();
  const std::vector<std::string> expected = {"",
                                             "Particle_hit_double",
                                             "Particle_hit_triple",
                                             "Particle_hit_quadra",
                                             "Particle_hit_lengendary",
                                             "Particle_hit_lengendary"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("single 20 number " + std::to_string(i + 1));
    const Outcome o = LandAndListen(20, FieldType::SINGLE);
    EXPECT_EQ(o.effect, expected[i]);
    EXPECT_EQ(o.combo, static_cast<int>(i));
  }
  // The steps go from quadra straight to lengendary, so this effect stays unplayed through the
  // whole run.
  EXPECT_EQ(game->Particle_hit_penta->playCount(), 0);
  const Outcome reset = LandAndListen(19, FieldType::SINGLE);
  EXPECT_EQ(reset.effect, "");
  EXPECT_EQ(reset.combo, 0);
}

// With a target of 40 the first 20 leaves 20, and 25 exceeds that. The bust row replaces the usual
// one: a bull of 25 would otherwise close with HighScoreSfx.
TEST_F(MatchFeedback, ABustPlaysItsOwnRowAndLeavesTheComboAlone) {
  configure = [](GameMain& g) { g.TargetScore_TwoMode = 40; };
  Build();
  StartTwo();
  LandAndListen(20, FieldType::SINGLE);
  const Outcome o = LandAndListen(25, FieldType::BULLSEYE);
  EXPECT_EQ(o.effect, "Particle_baobiao");
  EXPECT_EQ(o.sfx, "ZeroSfx");
  EXPECT_EQ(o.spoken, "25");
  EXPECT_EQ(o.closing, "ZeroScoreSfx");
  // No bookkeeping on a bust: the last landing is still the 20.
  EXPECT_EQ(game->GetLastHitScore(), 20);
}

TEST_F(MatchFeedback, EveryLandingPuffsAtTheDartAndPlaysALandingSound) {
  StartLongSingle();
  Land(20);
  EXPECT_EQ(game->Particle_hit->playCount(), 1);
  // The fixture creates the effect away from the darts, so equality shows it was moved. No frame
  // has passed: the puff and landing sound come within the event itself.
  EXPECT_EQ(game->Particle_hit->transform().position(), darts[0]->transform().position());
  EXPECT_TRUE(IsLandingSound(ClipName(sound().efxSource.get())));
  const float pitch = sound().efxSource->pitch;
  EXPECT_GE(pitch, 0.95f);
  EXPECT_LE(pitch, 1.05f);
  EXPECT_TRUE(log.Contains("onDartReachBoard:Dart0"));
  // A long name appears whole (lines were once cut after 142 characters).
  const std::string longName = "Dart_" + std::string(300, 'x');
  // Land hands out darts in turn, so the second landing uses darts[1].
  darts[1]->SetName(longName);
  Land(20);
  EXPECT_TRUE(log.Contains("onDartReachBoard:" + longName));
}

class FieldFlash : public MatchFeedback {
 protected:
  engine::MeshRenderer& Field(const std::string& name) {
    engine::SceneObject& o = world.CreateObject(name);
    engine::MeshRenderer& r = o.Add<engine::MeshRenderer>();
    // Starts dark, so a later enabled() can only come from a flash or a highlight.
    r.SetEnabled(false);
    return r;
  }
};

TEST_F(FieldFlash, AHitFieldFlashesForOneSecondWithTheFlashMaterial) {
  StartLongSingle();
  engine::MeshRenderer& s20 = Field("S20");
  Land(20, FieldType::SINGLE, &s20);
  EXPECT_TRUE(s20.enabled());
  EXPECT_EQ(s20.sharedMaterial(), game->Mat_flash_field);
  EXPECT_EQ(game->GetLastHitDartFieldMesh(), &s20);
  // Three frames of 0.25 s make 0.75 s, still lit; the fourth reaches 1 s and turns the field off.
  Frames(3);
  EXPECT_TRUE(s20.enabled());
  Frames(1);
  EXPECT_FALSE(s20.enabled());
  EXPECT_EQ(s20.sharedMaterial(), game->Mat_flash_field);  // the material stays
}

TEST_F(FieldFlash, ANewScoringLandingDarkensThePreviousFieldAtOnce) {
  StartLongSingle();
  engine::MeshRenderer& a = Field("S20");
  engine::MeshRenderer& b = Field("S1");
  Land(20, FieldType::SINGLE, &a);
  Frames(1);
  Land(1, FieldType::SINGLE, &b);
  EXPECT_FALSE(a.enabled());
  EXPECT_TRUE(b.enabled());
  // The new flash replaces the old one; a leftover sequence would still be running here.
  EXPECT_EQ(game->RunningSequenceCount("FlashHitField"), 1);
  // No flash for 0 points or without a field.
  engine::MeshRenderer& c = Field("S5");
  Land(0, FieldType::SINGLE, &c);
  Land(5, FieldType::SINGLE, nullptr);
  EXPECT_FALSE(c.enabled());
  EXPECT_TRUE(b.enabled());
  EXPECT_EQ(game->GetLastHitDartFieldMesh(), &b);
}

// The suggestion wins over the flash: the hit must neither swap the material nor switch the field
// off when a flash would end.
TEST_F(FieldFlash, ASuggestedFieldKeepsItsLightAndMaterial) {
  StartLongSingle();
  engine::MeshRenderer& t20 = Field("T20");
  auto highlight = world.resources().Load<engine::Material>("Materials/Mat_highlight_field");
  ui().HighLightMat = highlight;
  ui().DartFieldNotify[60] = std::make_shared<UIManager::MeshList>(UIManager::MeshList{&t20});
  ui().HighlightSuggestField(60);
  ASSERT_TRUE(t20.enabled());
  Land(60, FieldType::TRIPLE, &t20);
  EXPECT_EQ(t20.sharedMaterial(), highlight);
  // 1.25 s, past the 1 s at which an ordinary flash goes dark.
  Frames(5);
  EXPECT_TRUE(t20.enabled());
}

}  // namespace
