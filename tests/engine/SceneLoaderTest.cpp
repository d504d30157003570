/*
 * Loads scenes written as JSON and checks what they leave in a test world: bound fields, resolved
 * references, templates, and the exact text of errors. The fixture registers two behaviours,
 * Everything and Target, before a load can name them, and most tests pass their text through its
 * Load helper. A faulty scene is refused as a whole and leaves the world as it was, while a
 * missing resource only leaves its field empty and logs a line. The table of broken scenes
 * compares whole messages, so a change to the loader's wording has to be made here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "support/WorldFixture.h"

namespace {

using engine::Ref;
using engine::SceneObject;

// A scene gives the value as a plain number, so "mode": 1 becomes On.
enum class Mode : std::int32_t { Off = 0, On = 1 };

// A plain record, not a behaviour: its own DeclareFields lets a vector of them be read from a JSON
// list of objects. A key left out keeps the default given here.
struct Waypoint {
  engine::vec3 at{0.0f};
  float wait = 0.0f;
  void DeclareFields(engine::Fields& f) {
    f.Field("at", at);
    f.Field("wait", wait);
  }
};

// Has no fields; it gives Ref<Target> something to find and serves as the type that a scene may
// hold only once.
class Target : public engine::Behaviour {
  ENGINE_BEHAVIOUR(Target)
};

// One field of every kind a scene may set.
class Everything : public engine::Behaviour {
  ENGINE_BEHAVIOUR(Everything)
 public:
  bool flag = false;
  // The default is not zero, so a copy that never sets the field can be told from one whose field
  // was cleared.
  std::int32_t count = 7;
  float speed = 1.5f;
  std::string label = "none";
  engine::vec3 offset{0.0f};
  engine::Color tint;
  Mode mode = Mode::Off;
  Ref<SceneObject> other;
  Ref<Target> target;
  std::shared_ptr<const engine::Template> recipe;
  std::shared_ptr<const engine::TextAsset> text;
  std::vector<Ref<SceneObject>> list;
  std::vector<Waypoint> route;
  std::vector<std::string> createdWith;  // what OnCreate saw

  // The strings are the keys a scene uses. A key that is not declared here, such as "speeed", is
  // an error and is not skipped.
  void DeclareFields(engine::Fields& f) override {
    f.Field("flag", flag);
    f.Field("count", count);
    f.Field("speed", speed);
    f.Field("label", label);
    f.Field("offset", offset);
    f.Field("tint", tint);
    f.Field("mode", mode);
    f.Field("other", other);
    f.Field("target", target);
    f.Field("recipe", recipe);
    f.Field("text", text);
    f.Field("list", list);
    f.Field("route", route);
  }

 protected:
  // Notes what other held at this moment. If creation ran before the fields were bound and the
  // references resolved, the note would read "no other".
  void OnCreate() override { createdWith.push_back(other ? other->name() : "no other"); }
};

class SceneLoaderTest : public test::WorldFixture {
 protected:
  SceneLoaderTest() {
    world.types().Register<Everything>();
    world.types().Register<Target>();
  }
  // No file of this name is read: it starts the error messages, and without its extension it
  // becomes the scene's name.
  engine::SceneLoadResult Load(const std::string& text) { return world.LoadSceneText(text, "Test.json"); }
};

TEST_F(SceneLoaderTest, BindsEveryKindOfFieldAndResolvesReferences) {
  // Holder comes first but refers to Rig/Arm and Goal further down, so its references can be
  // resolved only once the later objects are known. Together the two points of "route" also cover
  // a record with all its keys and one without "wait".
  const auto result = Load(R"({
    "objects": [
      { "name": "Holder", "position": [1, 2, 3], "tag": "Player", "layer": "Board",
        "behaviours": [ { "type": "Everything", "flag": true, "count": 3, "speed": 2.5, "label": "hi",
          "offset": [1, 0, -1], "tint": "#ff000080", "mode": 1, "other": "Rig/Arm", "target": "Goal",
          "recipe": "Thing", "text": "Data/joint_xyz", "list": ["Goal", "Rig"],
          "route": [ { "at": [0, 1, 0], "wait": 0.5 }, { "at": [2, 0, 0] } ] } ] },
      { "name": "Rig", "active": false, "children": [ { "name": "Arm" } ] },
      { "name": "Goal", "behaviours": [ { "type": "Target" } ] }
    ],
    "templates": [ { "name": "Thing", "behaviours": [ { "type": "Everything", "other": "." } ] } ]
  })");
  // A failed load must stop the test here, since the lines below follow pointers into the loaded
  // scene.
  ASSERT_TRUE(result.ok) << result.error;
  SceneObject* holder = world.Find("Holder");
  ASSERT_NE(holder, nullptr);
  auto* e = holder->Get<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->count, 3);
  EXPECT_FLOAT_EQ(e->speed, 2.5f);
  EXPECT_EQ(e->label, "hi");
  EXPECT_EQ(e->offset, engine::vec3(1, 0, -1));
  // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(e->tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(e->mode, Mode::On);
  // Rig is inactive, yet both the reference and Find reach its child by path.
  EXPECT_EQ(e->other.get(), world.Find("Rig/Arm"));
  // The scene names only the object, "Goal"; the reference ends up at the Target behaviour on it.
  EXPECT_EQ(e->target.get(), world.Find("Goal")->Get<Target>());
  ASSERT_TRUE(e->recipe);
  EXPECT_EQ(e->recipe->name(), "Thing");
  EXPECT_EQ(e->list.size(), 2u);
  ASSERT_EQ(e->route.size(), 2u);
  EXPECT_FLOAT_EQ(e->route[0].wait, 0.5f);
  EXPECT_EQ(e->route[1].at, engine::vec3(2, 0, 0));
  EXPECT_EQ(e->createdWith, std::vector<std::string>{"Arm"});  // fields bound before creation
  EXPECT_EQ(holder->transform().localPosition, engine::vec3(1, 2, 3));
  EXPECT_TRUE(holder->CompareTag("Player"));
  // The index is looked up by name, so the test does not depend on the order of the layers.
  EXPECT_EQ(holder->layer(), world.LayerIndex("Board"));
  EXPECT_FALSE(world.Find("Rig")->activeSelf());
  EXPECT_EQ(world.sceneName(), "Test");

  // The template's "." is each copy's own root.
  SceneObject* copy = world.Instantiate(*e->recipe);
  ASSERT_NE(copy, nullptr);
  // A path fixed when the template was read could not give this result, because the copy did not
  // exist yet; "." has to be resolved anew for each copy.
  EXPECT_EQ(copy->Get<Everything>()->other.get(), copy);
  EXPECT_EQ(copy->Get<Everything>()->count, 7);  // defaults stay
}

TEST_F(SceneLoaderTest, ATemplateMayNameAnotherTemplateOfTheSameFile) {
  // A pool template names the object it copies, in either order.
  const auto result = Load(R"({
    "templates": [ { "name": "Pool", "behaviours": [ { "type": "Everything", "recipe": "Item" } ] },
                   { "name": "Item", "behaviours": [ { "type": "Target" } ] } ]
  })");
  // Pool stands before Item in the file, so a loader that looked up names while reading the
  // templates in order would fail here.
  ASSERT_TRUE(result.ok) << result.error;
  SceneObject* pool = world.Instantiate(*world.FindTemplate("Pool"));
  ASSERT_NE(pool, nullptr);
  ASSERT_TRUE(pool->Get<Everything>()->recipe);
  EXPECT_EQ(pool->Get<Everything>()->recipe->name(), "Item");
  // A name that is nowhere still fails the load, and the old templates stay.
  const auto bad = Load(R"({"templates": [ { "name": "P", "behaviours": [ { "type": "Everything", "recipe": "Gone" } ] } ]})");
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(world.FindTemplate("Pool"), nullptr);
  EXPECT_EQ(world.FindTemplate("P"), nullptr);
}

// One broken scene with the message it must give. The first field also becomes the name of the
// test.
struct BadCase {
  const char* what;
  const char* text;
  const char* error;  // the whole message, file and JSON path included
};

// GoogleTest finds this function through the type's namespace, so it must stay beside BadCase.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class SceneLoaderErrors : public SceneLoaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneLoaderErrors, NameTheFilePathAndFault) {
  const auto result = Load(GetParam().text);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, GetParam().error);
  // Most of the broken scenes name an object A that could have been built before the fault was
  // met, so zero roots means that nothing half-built was kept.
  EXPECT_EQ(world.RootCount(), 0u);  // nothing of a broken scene stays
}

// Each path leads to the exact key at fault, counted from 0, even inside a list of records, as in
// route/0/at. Values are not converted: neither "3" nor 2.5 will do for a whole number. A path
// that finds no object and an object that lacks the wanted behaviour give different messages.
INSTANTIATE_TEST_SUITE_P(
    Faults, SceneLoaderErrors,
    ::testing::Values(
        BadCase{"unknown type", R"({"objects":[{"name":"A","behaviours":[{"type":"Nope"}]}]})",
                "Test.json: /objects/0/behaviours/0/type: unknown behaviour type \"Nope\""},
        BadCase{"unknown field", R"({"objects":[{"name":"A","behaviours":[{"type":"Everything","speeed":1}]}]})",
                "Test.json: /objects/0/behaviours/0/speeed: unknown field \"speeed\" of Everything"},
        BadCase{"wrong type", R"({"objects":[{"name":"A","behaviours":[{"type":"Everything","count":"3"}]}]})",
                "Test.json: /objects/0/behaviours/0/count: expected a whole number"},
        BadCase{"fraction for a whole number",
                R"({"objects":[{"name":"A","behaviours":[{"type":"Everything","count":2.5}]}]})",
                "Test.json: /objects/0/behaviours/0/count: expected a whole number"},
        BadCase{"dangling reference",
                R"({"objects":[{"name":"A","behaviours":[{"type":"Everything","other":"B/C"}]}]})",
                "Test.json: /objects/0/behaviours/0/other: no object at the path \"B/C\""},
        BadCase{"reference without the behaviour",
                R"({"objects":[{"name":"A","behaviours":[{"type":"Everything","target":"A"}]}]})",
                "Test.json: /objects/0/behaviours/0/target: object 'A' has no Target"},
        BadCase{"unknown template",
                R"({"objects":[{"name":"A","behaviours":[{"type":"Everything","recipe":"Gone"}]}]})",
                "Test.json: /objects/0/behaviours/0/recipe: no template named \"Gone\""},
        BadCase{"bad record field",
                R"({"objects":[{"name":"A","behaviours":[{"type":"Everything","route":[{"at":[1,2]}]}]}]})",
                "Test.json: /objects/0/behaviours/0/route/0/at: expected an array of 3 numbers"},
        BadCase{"unsafe resource path",
                R"({"objects":[{"name":"A","behaviours":[{"type":"Everything","text":"../secret"}]}]})",
                "Test.json: /objects/0/behaviours/0/text: the resource path \"../secret\" leaves the data folder"},
        BadCase{"object without a name", R"({"objects":[{"children":[]}]})",
                "Test.json: /objects/0/name: every object needs a name (a string)"},
        BadCase{"unknown object key", R"({"objects":[{"name":"A","colour":1}]})",
                "Test.json: /objects/0/colour: unknown field \"colour\""},
        BadCase{"broken template",
                R"({"templates":[{"name":"T","behaviours":[{"type":"Everything","other":"Missing"}]}]})",
                "Test.json: /templates/0/behaviours/0/other: no object at the path \"Missing\""},
        BadCase{"not an object", R"([1, 2])",
                "Test.json: /: a scene file is a JSON object with \"objects\" and \"templates\""}),
    [](const ::testing::TestParamInfo<BadCase>& param) {
      // GoogleTest takes only letters, digits and underscores in these names, so "unknown type"
      // becomes "unknown_type". The names must also be unique, so two cases may not differ in
      // punctuation alone.
      std::string name = param.param.what;
      // The cast matters because isalnum is undefined for a negative char.
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(SceneLoaderTest, InvalidJsonSaysWhereTheTextBreaks) {
  // The list is never closed. Only the start of the message and the line number are checked, not
  // the rest of its wording.
  const auto result = Load("{\"objects\": [ }");
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.error.starts_with("Test.json: not valid JSON: ")) << result.error;
  EXPECT_NE(result.error.find("line 1"), std::string::npos) << result.error;
  // A number too large for a double is refused, not thrown out of the loader.
  const auto huge = Load(R"({"objects":[{"name":"A","position":[1e999,0,0]}]})");
  EXPECT_FALSE(huge.ok);
  EXPECT_TRUE(huge.error.starts_with("Test.json: not valid JSON: ")) << huge.error;
}

TEST_F(SceneLoaderTest, LoadingASceneReplacesAllButTheKeptObjects) {
  ASSERT_TRUE(Load(R"({"objects":[{"name":"Old"},{"name":"Kept","keepAcrossLoads":true}]})").ok);
  ASSERT_TRUE(Load(R"({"objects":[{"name":"New"}]})").ok);
  // The lookups follow one frame, so the test does not promise that Old is gone the moment Load
  // returns.
  Frames(1);
  EXPECT_EQ(world.Find("Old"), nullptr);
  EXPECT_NE(world.Find("Kept"), nullptr);
  EXPECT_NE(world.Find("New"), nullptr);
  // A broken third scene changes nothing.
  EXPECT_FALSE(Load(R"({"objects":[{"name":"Newer","behaviours":[{"type":"Nope"}]}]})").ok);
  // The frame gives a delayed removal of New the time to show, should the failed load have asked
  // for one.
  Frames(1);
  EXPECT_NE(world.Find("New"), nullptr);
  EXPECT_EQ(world.Find("Newer"), nullptr);
}

// The name is given without ".json" and is looked up in the world's data folder. A name that
// climbs out of that folder is refused as well.
TEST_F(SceneLoaderTest, LoadSceneByNameReadsTheDataFolder) {
  EXPECT_TRUE(world.LoadScene("Empty").ok);
  const auto missing = world.LoadScene("NoSuchScene");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("no such scene file"), std::string::npos);
  EXPECT_FALSE(world.LoadScene("../etc/passwd").ok);
}

}  // namespace

namespace {

// Children 20,000 deep once ran the builder out of stack.
TEST_F(SceneLoaderTest, NestingTooDeepIsRefusedWithItsPath) {
  std::string deep;
  // Each round opens an object and a list, so the text holds more than 40,000 open brackets at its
  // deepest point.
  for (int i = 0; i < 20000; ++i) deep += R"({"name":"A","children":[)";
  deep += R"({"name":"Leaf"})";
  for (int i = 0; i < 20000; ++i) deep += "]}";
  const auto result = Load(R"({"objects":[)" + deep + "]}");
  EXPECT_FALSE(result.ok);
  // The path keeps its first and last steps and cuts the middle, or the message itself would run
  // to thousands of steps.
  EXPECT_EQ(result.error,
            "Test.json: /objects/0/children/0/.../children/0/children/0: nested deeper than the 128 levels a scene file "
            "may have (objects inside objects, lists inside lists)");
  EXPECT_EQ(world.RootCount(), 0u);
  // Lists of lists inside a field are counted too.
  const auto lists = Load(R"({"objects":[{"name":"A","behaviours":[{"type":"Everything","list":)" +
                          std::string(5000, '[') + std::string(5000, ']') + "}]}]}");
  EXPECT_FALSE(lists.ok);
  EXPECT_NE(lists.error.find("/objects/0/behaviours/0/.../0/0/0/0: nested deeper than the 128 levels"),
            std::string::npos)
      << lists.error;
  // Sixty levels of objects are fine.
  std::string fine;
  // 60 rounds open 120 brackets; the leaf and the two outer ones make 123, which stays under 128
  // even if every bracket counts as a level.
  for (int i = 0; i < 60; ++i) fine += R"({"name":"A","children":[)";
  fine += R"({"name":"Leaf"})";
  for (int i = 0; i < 60; ++i) fine += "]}";
  EXPECT_TRUE(Load(R"({"objects":[)" + fine + "]}").ok);
}

TEST_F(SceneLoaderTest, ASecondOfAOnePerSceneTypeIsRefusedNamingBoth) {
  // The type must be marked before the load that is to be checked against it; the fixture's
  // constructor has registered it already.
  world.types().MarkOnePerScene("Target");
  const auto result = Load(R"({"objects":[{"name":"A","behaviours":[{"type":"Target"}]},
                                          {"name":"B","children":[{"name":"C","behaviours":[{"type":"Target"}]}]}]})");
  EXPECT_FALSE(result.ok);
  // The second Target sits on a different object and one level deeper, so the limit holds for the
  // scene as a whole and not for one object.
  EXPECT_EQ(result.error,
            "Test.json: /objects/1/children/0/behaviours/0: a second Target: a scene has only one (the first is at "
            "/objects/0/behaviours/0); remove one of them");
  EXPECT_EQ(world.RootCount(), 0u);
  // One is fine, and a template may hold one too (its copies are the game's business).
  EXPECT_TRUE(Load(R"({"objects":[{"name":"A","behaviours":[{"type":"Target"}]}],
                       "templates":[{"name":"T","behaviours":[{"type":"Target"}]}]})")
                  .ok);
}

TEST_F(SceneLoaderTest, AMissingResourceIsSaidOnceWithTheFieldThatAsks) {
  // The capture has to exist before the load, because the lines are logged while Load runs.
  engine::LogCapture log;
  const auto result = Load(R"({"objects":[{"name":"A","behaviours":[{"type":"Everything","text":"Nowhere/Gone"}]},
                                          {"name":"B","behaviours":[{"type":"Everything","text":"Nowhere/Gone"}]}]})");
  ASSERT_TRUE(result.ok) << result.error;
  // Two objects ask for the same resource, but only the first field that asks is named, so a scene
  // that uses one missing file many times does not flood the log.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("Test.json: /objects/0/behaviours/0/text: no resource \"Nowhere/Gone\" (missing or "
                           "broken); the field is left empty"));
  EXPECT_EQ(world.Find("A")->Get<Everything>()->text, nullptr);
}

// Sounds, meshes, materials, animations and pictures that a scene names but
// the data folder lacks once went unmentioned.
TEST_F(SceneLoaderTest, EveryKindOfMissingResourceIsNamedWithItsField) {
  engine::LogCapture log;
  // Every missing name is different, so none is held back as a repeat. The clip of the Animator
  // lies inside its list of states, and its path must lead there.
  const auto result = Load(R"({"objects":[{"name":"A","behaviours":[
      {"type":"AudioSource","clip":"Audio/Gone"},
      {"type":"MeshRenderer","mesh":"Meshes/Gone","material":"Materials/Gone"},
      {"type":"Animator","states":[{"name":"Idle","clip":"Animations/Gone"}]}]},
    {"name":"Canvas","behaviours":[{"type":"Canvas"}],"children":[
      {"name":"Picture","behaviours":[{"type":"Image","sprite":"UI/Gone"}]}]}]})");
  ASSERT_TRUE(result.ok) << result.error;
  for (const char* line : {
           R"(Test.json: /objects/0/behaviours/0/clip: no resource "Audio/Gone" (missing or broken); the field is left empty)",
           R"(Test.json: /objects/0/behaviours/1/mesh: no resource "Meshes/Gone" (missing or broken); the field is left empty)",
           R"(Test.json: /objects/0/behaviours/1/material: no resource "Materials/Gone" (missing or broken); the field is left empty)",
           R"(Test.json: /objects/0/behaviours/2/states/0/clip: no resource "Animations/Gone" (missing or broken); the field is left empty)",
           R"(Test.json: /objects/1/children/0/behaviours/0/sprite: no picture "UI/Gone" (missing or broken); the image shows its colour alone)"})
    EXPECT_EQ(log.Count(line), 1) << line;
  // The total shows that no further line was logged, such as a second complaint about the same
  // file from another part of the engine.
  EXPECT_EQ(log.Lines().size(), 5u);
}

TEST_F(SceneLoaderTest, ADirectoryInPlaceOfASceneFileIsSaidToBeOne) {
  const auto dir = std::filesystem::temp_directory_path() / ("darts_scene_dir_" + std::to_string(::getpid()));
  // The folder carries the full name of a scene file, so a check that only asks whether the path
  // exists would let it pass.
  std::filesystem::create_directories(dir / "Folder.json");
  engine::WorldConfig config;
  config.dataDir = dir;
  // The fixture's world has its own data folder, so a second world is made here, after dataDir has
  // been set.
  engine::World other(config);
  const auto result = other.LoadScene("Folder");
  // The folder is removed before the checks; result keeps its own text, and dir is only used to
  // spell the expected path.
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, (dir / "Folder.json").string() + ": a directory, not a scene file");
}

TEST_F(SceneLoaderTest, ALightCanBePlacedFromAScene) {
  // An unknown key would fail the load, so success also shows that Light declares both "lightType"
  // and "intensity".
  const auto result = Load(R"({"objects":[{"name":"Sun","behaviours":[{"type":"Light","lightType":0,"intensity":0.8}]}]})");
  EXPECT_TRUE(result.ok) << result.error;
}

}  // namespace
