/*
 * Checks how a DartField turns its object's name into a kind and a score, and how it enters its
 * mesh renderer into the UIManager's table under that score. Fields are made directly through the
 * fixture, or by a DartBoard that converts its children when it starts; the tests then read the
 * field and the table back. Registration is looked for right after the component is added, with no
 * frame stepped, so the UIManager instance has to be set before the first field exists.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "play/DartBoard.h"
#include "play/DartField.h"
#include "support/WorldFixture.h"
#include "ui/UIManager.h"

namespace {

class Fields : public test::WorldFixture {
 protected:
  void SetUp() override {
    UIManager::ResetClassState();
    ui = &world.CreateObject("UIManager").Add<UIManager>();
    UIManager::SetInstance(ui);
  }
  void TearDown() override { UIManager::ResetClassState(); }

  // A field object with a mesh renderer, made a field the way the board does.
  DartField& MakeField(const std::string& name) {
    // The renderer goes on before the field: registration happens while DartField is being added
    // and takes the renderer from the same object.
    engine::SceneObject& o = world.CreateObject(name);
    o.Add<engine::MeshRenderer>();
    return o.Add<DartField>();
  }
  // Looks up with find because operator[] would insert an empty entry for a score nobody
  // registered; a missing score counts as 0.
  std::size_t Registered(int score) const {
    auto it = ui->DartFieldNotify.find(score);
    return it == ui->DartFieldNotify.end() ? 0 : it->second->size();
  }
  UIManager* ui = nullptr;
};

TEST_F(Fields, NameGivesKindAndWholeScore) {
  struct Case {
    const char* name;
    FieldType kind;
    int score;
    bool registered;
  };
  // The first letter picks the kind and is case-sensitive, so "S_20" is UNKNOWN yet still scores
  // 20 and registers. The number starts at the third character whatever the second is: "d-16"
  // gives 16, while "d_-2" gives -2. Names shorter than three characters have no number, score 0
  // and stay out of the table.
  const Case cases[] = {
      {"s_20", FieldType::SINGLE, 20, true},   {"b_50", FieldType::BULLSEYE, 50, true},
      {"b_25", FieldType::BULLSEYE, 25, true}, {"t_60", FieldType::TRIPLE, 60, true},
      {"d-16", FieldType::DOUBLE, 16, true},   {"w", FieldType::WIRE, 0, false},
      {"S_20", FieldType::UNKNOWN, 20, true},  {"x_5", FieldType::UNKNOWN, 5, true},
      {"tx", FieldType::TRIPLE, 0, false},     {"", FieldType::UNKNOWN, 0, false},
      {"d_-2", FieldType::DOUBLE, -2, true},   {"s_+7", FieldType::SINGLE, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Scores repeat between cases, so the check is on growth: "s_20" takes score 20 from 0 to 1
    // and "S_20" from 1 to 2.
    const std::size_t before = Registered(c.score);
    DartField& f = MakeField(c.name);
    EXPECT_EQ(f.fieldType, c.kind);
    EXPECT_EQ(f.score, c.score);
    EXPECT_EQ(Registered(c.score), before + (c.registered ? 1u : 0u));
    if (c.registered) {
      EXPECT_EQ(ui->DartFieldNotify[c.score]->back().get(), f.object().Get<engine::MeshRenderer>());
    }
  }
}

TEST_F(Fields, ATailThatIsNotANumberIsLoggedAndLeavesAnUnregisteredSingleOfZero) {
  // The whole tail has to parse: "s_20a" fails despite its leading digits, and 99999999999 does
  // not fit a 32-bit integer. The kind falls back to SINGLE even when the letter was valid, as in
  // "t_x".
  for (const char* name : {"t_x", "s_20a", "d_ ", "s_99999999999", "b_+"}) {
    SCOPED_TRACE(name);
    engine::LogCapture log;
    DartField& f = MakeField(name);
    EXPECT_EQ(f.fieldType, FieldType::SINGLE);
    EXPECT_EQ(f.score, 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(name), std::string::npos);
  }
  EXPECT_EQ(Registered(0), 0u);
}

TEST_F(Fields, FieldsSharingAScoreAreRegisteredTogetherInCreationOrder) {
  DartField& inner = MakeField("s_20");
  DartField& outer = MakeField("s_20");
  ASSERT_EQ(Registered(20), 2u);
  EXPECT_EQ(ui->DartFieldNotify[20]->at(0).get(), inner.object().Get<engine::MeshRenderer>());
  EXPECT_EQ(ui->DartFieldNotify[20]->at(1).get(), outer.object().Get<engine::MeshRenderer>());
}

TEST_F(Fields, TheBoardMakesEachDirectChildAFieldAtItsStartButNotGrandchildren) {
  engine::SceneObject& boardObject = world.CreateObject("DartBoard");
  boardObject.Add<DartBoard>();
  engine::SceneObject& t20 = world.CreateObject("t_60", &boardObject);
  engine::SceneObject& w = world.CreateObject("w", &boardObject);
  engine::SceneObject& grandchild = world.CreateObject("s_1", &t20);
  EXPECT_EQ(t20.Get<DartField>(), nullptr);  // not before the board starts
  Frames(1);
  ASSERT_NE(t20.Get<DartField>(), nullptr);
  EXPECT_EQ(t20.Get<DartField>()->score, 60);
  ASSERT_NE(w.Get<DartField>(), nullptr);
  EXPECT_EQ(w.Get<DartField>()->fieldType, FieldType::WIRE);
  EXPECT_EQ(grandchild.Get<DartField>(), nullptr);
  Frames(3);  // set up once only
  // Get yields a single component, so duplicates from a repeated set-up would only show by walking
  // all behaviours.
  int fields = 0;
  for (std::size_t i = 0; i < t20.BehaviourCount(); ++i)
    if (dynamic_cast<DartField*>(t20.BehaviourAt(i))) ++fields;
  EXPECT_EQ(fields, 1);
}

}  // namespace
