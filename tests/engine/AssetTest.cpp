// Resources of the world model loaded by path: sprite sheets and single
// sprites, audio clips, meshes, materials; missing ones are none, broken
// ones are none and logged.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <functional>

#include <unistd.h>

#include "engine/AnimationClip.h"
#include "engine/AudioClip.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Number.h"
#include "engine/SpriteSheet.h"
#include "engine/Texture.h"
#include "support/WorldFixture.h"

namespace {

using engine::LogCapture;

// The game's own data folder (scenes/).
class GameAssets : public test::WorldFixture {};

// Small files made for these tests (tests/engine/data).
class TestAssets : public ::testing::Test {
 protected:
  static engine::WorldConfig Config() {
    engine::WorldConfig c;
    c.dataDir = std::filesystem::path(__FILE__).parent_path() / "data";
    return c;
  }
  engine::World world{Config()};
  engine::Resources& res = world.resources();
};

TEST_F(GameAssets, SpriteSheetGivesNamedSpritesWithTheirNativeSize) {
  auto sheet = world.resources().Load<engine::SpriteSheet>("SpriteAtlas/ButtonAtlas");
  ASSERT_NE(sheet, nullptr);
  auto crosshair = sheet->GetSprite("crosshair");
  ASSERT_NE(crosshair, nullptr);
  EXPECT_EQ(crosshair->rect(), (engine::PixelRect{680, 0, 128, 128}));
  EXPECT_EQ(crosshair->size(), engine::vec2(128, 128));
  ASSERT_NE(sheet->GetSprite("hand3"), nullptr);
  EXPECT_EQ(sheet->GetSprite("no such sprite"), nullptr);
  // Every sprite shares the sheet's picture, whose pixels are kept for drawing.
  const auto& tex = sheet->texture();
  EXPECT_EQ(crosshair->texture(), tex);
  EXPECT_EQ(tex->pixels().size(), static_cast<std::size_t>(tex->width() * tex->height() * 4));
  // Texture coordinates: y counted from the picture's top, v from its bottom.
  const engine::vec4 uv = crosshair->uvRect();
  EXPECT_FLOAT_EQ(uv.x, 680.0f / static_cast<float>(tex->width()));
  EXPECT_FLOAT_EQ(uv.w, 1.0f);
  EXPECT_FLOAT_EQ(uv.y, 1.0f - 128.0f / static_cast<float>(tex->height()));
  // Loaded once, then from the cache.
  EXPECT_EQ(world.resources().Load<engine::SpriteSheet>("SpriteAtlas/ButtonAtlas"), sheet);
}

TEST_F(GameAssets, SinglePictureIsASpriteOfItsWholeSize) {
  auto sprite = world.resources().Load<engine::Sprite>("UI/Tutorial/confirm");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name(), "confirm");
  EXPECT_GT(sprite->size().x, 0.0f);
  EXPECT_EQ(sprite->size(), engine::vec2(sprite->texture()->width(), sprite->texture()->height()));
  EXPECT_EQ(sprite->uvRect(), engine::vec4(0, 0, 1, 1));
}

TEST_F(GameAssets, WavClipIsDecodedToFloatSamples) {
  auto clip = world.resources().Load<engine::AudioClip>("Audio/NumberLoud/60");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "60");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_GT(clip->frames(), 0);
  EXPECT_EQ(clip->samples().size(), static_cast<std::size_t>(clip->frames() * clip->channels()));
  EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(clip->frames()) / 22050.0f);
  float peak = 0.0f;
  for (float s : clip->samples()) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.01f) << "there is sound in it";
  EXPECT_LE(peak, 1.0f);
}

TEST(OggClip, OggVorbisIsReadLikeWav) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser build's libsndfile reads WAV only (the game's clips are all WAV)";
#endif
  // Writes half a second of stereo tone as Ogg Vorbis into a fresh data folder.
  const auto dir = std::filesystem::temp_directory_path() / ("darts_ogg_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Audio");
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* out = sf_open((dir / "Audio" / "Tone.ogg").c_str(), SFM_WRITE, &info);
  ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
  std::vector<float> frames(44100);
  for (std::size_t i = 0; i < frames.size(); i += 2) frames[i] = frames[i + 1] = 0.5f * std::sin(0.05f * static_cast<float>(i));
  sf_writef_float(out, frames.data(), 22050);
  sf_close(out);

  engine::WorldConfig config;
  config.dataDir = dir;
  engine::World world(config);
  auto clip = world.resources().Load<engine::AudioClip>("Audio/Tone");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
  std::filesystem::remove_all(dir);
}

TEST_F(GameAssets, MissingResourcesAreNoneAndSilent) {
  LogCapture log;
  auto& res = world.resources();
  EXPECT_EQ(res.Load<engine::AudioClip>("Audio/NumberLoud/999"), nullptr);
  EXPECT_EQ(res.Load<engine::SpriteSheet>("SpriteAtlas/NoSuchAtlas"), nullptr);
  EXPECT_EQ(res.Load<engine::Sprite>("UI/Tutorial/nothing"), nullptr);
  EXPECT_EQ(res.Load<engine::Mesh>("Meshes/Nothing"), nullptr);
  EXPECT_EQ(res.Load<engine::Material>("Materials/Nothing"), nullptr);
  EXPECT_TRUE(log.Lines().empty());
  // A path out of the data folder is refused, and said so.
  EXPECT_EQ(res.Load<engine::AudioClip>("../scenes/Audio/NumberLoud/60"), nullptr);
  EXPECT_TRUE(log.ContainsPrefix("Resources: refused the path"));
}

TEST_F(TestAssets, BrokenFilesAreNoneAndSayWhatIsWrong) {
  struct Case {
    const char* what;
    std::function<bool()> load;  // true when something was loaded
    const char* message;         // part of the one error line expected
  } cases[] = {
      {"sheet without its picture", [&] { return !!res.Load<engine::SpriteSheet>("SpriteAtlas/NoPicture"); },
       "SpriteAtlas/NoPicture.png\" is missing or broken"},
      {"sheet of the wrong shape", [&] { return !!res.Load<engine::SpriteSheet>("SpriteAtlas/WrongShape"); },
       "expected {\"sprites\""},
      {"picture that is no PNG", [&] { return !!res.Load<engine::Sprite>("Textures/NotAPicture"); },
       "is not a readable PNG"},
      {"mesh with a bad index", [&] { return !!res.Load<engine::Mesh>("Meshes/Broken"); },
       "line 3: face index out of range"},
      {"material cut short", [&] { return !!res.Load<engine::Material>("Materials/Broken"); }, "expected a JSON object"},
      {"sound that is no sound", [&] { return !!res.Load<engine::AudioClip>("Audio/Broken"); },
       "AudioClip: cannot read"},
      // A corrupt picture for which the decoder gives no reason.
      {"picture without a reason", [&] { return !!res.Load<engine::Sprite>("Textures/NoReason"); },
       "NoReason.png\" is not a readable PNG (corrupt data)"},
      // A chunk claiming 3 GB in a file of 143 bytes: refused before the decoder allocates it.
      {"picture with a chunk too long", [&] { return !!res.Load<engine::Sprite>("Textures/ChunkTooLong"); },
       "ChunkTooLong.png\" is not a readable PNG (chunk 2 claims 3254853478 bytes; the file holds 98 more)"},
      // Its header says 16000x16000: refused before 1 GB is decoded.
      {"picture too large", [&] { return !!res.Load<engine::Sprite>("Textures/Huge"); },
       "Huge.png\" is 16000x16000 pixels; a picture may have at most 8192 a side"},
      // A FLAC header claiming 68 billion frames: refused, not allocated.
      {"sound claiming days", [&] { return !!res.Load<engine::AudioClip>("Audio/HugeClaim"); },
       "HugeClaim.flac\": the sound is missing or broken (it is longer than the 600 seconds a clip may last)"},
      // An Ogg Vorbis file cut short: refused, and the decoder keeps nothing.
      {"Ogg cut short", [&] { return !!res.Load<engine::AudioClip>("Audio/Cut"); },
       "Cut.ogg\": the sound is missing or broken (it is not a readable Ogg Vorbis stream)"},
      // Cut inside the page that holds all its sound: it opens, and holds nothing.
      {"Ogg cut in its last page", [&] { return !!res.Load<engine::AudioClip>("Audio/LastPageCut"); },
       "LastPageCut.ogg\": the sound is missing or broken (it holds no sound; it may be cut short)"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(c.load()) << c.what;
    ASSERT_EQ(log.Lines().size(), 1u) << c.what;
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error) << c.what;
    std::string_view message = c.message;
#ifdef __EMSCRIPTEN__
    // The browser build reads WAV only: FLAC and Ogg are refused before
    // their own checks, with the same first words.
    constexpr std::string_view kBroken = "the sound is missing or broken";
    if (const auto at = message.find(kBroken); at != std::string_view::npos) message = message.substr(0, at + kBroken.size());
#endif
    EXPECT_NE(log.Lines()[0].text.find(message), std::string::npos) << log.Lines()[0].text;
    // Asked again: none from the cache, and no second line.
    log.Clear();
    EXPECT_FALSE(c.load());
    EXPECT_TRUE(log.Lines().empty()) << c.what;
  }
}

TEST_F(TestAssets, ObjMeshIsFannedIntoTriangles) {
  auto mesh = res.Load<engine::Mesh>("Meshes/Square");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->positions.size(), 4u);
  EXPECT_EQ(mesh->triangleCount(), 2u);
  EXPECT_EQ(mesh->uvs[2], engine::vec2(1, 1));
  EXPECT_EQ(mesh->normals[0], engine::vec3(0, 0, -1));
  EXPECT_EQ(mesh->Validate(), "");
  // Negative indices count from the end; missing normals are computed, and a
  // counter-clockwise face in the x-y plane faces -z.
  std::string error;
  auto tri = engine::Mesh::ParseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", "tri", error);
  ASSERT_NE(tri, nullptr) << error;
  EXPECT_EQ(tri->indices, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(tri->normals[0], engine::vec3(0, 0, -1));
  EXPECT_EQ(engine::Mesh::ParseObj("v 0 0\n", "bad", error), nullptr);
  EXPECT_EQ(error, "line 1: expected three numbers");
}

TEST_F(TestAssets, BuiltMeshesAreWellFormedAndFaceTheirNormals) {
  for (const auto& mesh : {engine::Mesh::Cube(2.0f), engine::Mesh::Quad(1, 2),
                           engine::Mesh::RingSector(0.1f, 0.2f, 0, 18, 6)}) {
    EXPECT_EQ(mesh->Validate(), "") << mesh->name;
    // The stored normals agree with the winding of the triangles.
    auto recomputed = std::make_shared<engine::Mesh>(*mesh);
    recomputed->RecalculateNormals();
    for (std::size_t i = 0; i < mesh->normals.size(); ++i)
      EXPECT_GT(glm::dot(mesh->normals[i], recomputed->normals[i]), 0.5f) << mesh->name << " vertex " << i;
  }
  const engine::Bounds b = engine::Mesh::Cube(2.0f)->CalculateBounds();
  EXPECT_EQ(b.min, engine::vec3(-1));
  EXPECT_EQ(b.max, engine::vec3(1));
  EXPECT_EQ(engine::Mesh::RingSector(0.1f, 0.2f, 0, 18, 6)->triangleCount(), 12u);
}

TEST_F(TestAssets, MaterialIsReadAndSharedByTheRenderersGivenIt) {
  auto mat = res.Load<engine::Material>("Materials/Flash");
  ASSERT_NE(mat, nullptr);
  EXPECT_FLOAT_EQ(mat->color.r, 1.0f);
  EXPECT_FLOAT_EQ(mat->color.g, 128.0f / 255.0f);
  EXPECT_EQ(mat->mainTextureOffset, engine::vec2(0.25f, 0));
  EXPECT_EQ(mat->mainTextureScale, engine::vec2(2, 1));
  ASSERT_NE(mat->mainTexture, nullptr);
  EXPECT_EQ(mat->mainTexture->width(), 4);
  EXPECT_EQ(mat->mainTexture->pixels()[0], 255);   // top row red
  EXPECT_EQ(mat->mainTexture->pixels()[4 * 4 + 2], 255);  // bottom row blue
  EXPECT_FLOAT_EQ(mat->smoothness, 0.8f);
  EXPECT_FLOAT_EQ(mat->metallic, 1.0f);
  EXPECT_FLOAT_EQ(mat->emission, 0.5f);
  EXPECT_FALSE(mat->unlit);

  const auto result = world.LoadSceneText(R"({"objects": [
    {"name": "A", "behaviours": [{"type": "MeshRenderer", "mesh": "Meshes/Square", "material": "Materials/Flash"}]},
    {"name": "B", "behaviours": [{"type": "MeshRenderer", "material": "Materials/Flash"}]}]})",
                                          "mats.json");
  ASSERT_TRUE(result.ok) << result.error;
  auto* a = world.Find("A")->Get<engine::MeshRenderer>();
  auto* b = world.Find("B")->Get<engine::MeshRenderer>();
  EXPECT_EQ(a->sharedMaterial(), mat);
  EXPECT_EQ(a->mesh()->triangleCount(), 2u);
  a->material()->mainTextureOffset = {0.5f, 0.5f};  // a scrolling texture
  EXPECT_EQ(b->material()->mainTextureOffset, engine::vec2(0.5f, 0.5f));
  // Giving one renderer another material leaves the other alone.
  auto other = std::make_shared<engine::Material>();
  a->SetMaterial(other);
  EXPECT_EQ(a->material(), other.get());
  EXPECT_EQ(b->sharedMaterial(), mat);
}

TEST_F(TestAssets, AnimationClipIsReadWithCurvesAndEvents) {
  auto clip = res.Load<engine::AnimationClip>("Animations/Slide");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "Slide");
  EXPECT_FLOAT_EQ(clip->length, 1.0f);
  ASSERT_EQ(clip->curves.size(), 2u);
  EXPECT_EQ(clip->curves[0].Evaluate(0.25f), engine::vec3(0, 0, 0.5f));
  EXPECT_EQ(clip->curves[0].Evaluate(-1.0f), engine::vec3(0, 0, 0));  // held before the first key
  EXPECT_EQ(clip->curves[0].Evaluate(9.0f), engine::vec3(0, 0, 2));   // and after the last
  ASSERT_EQ(clip->events.size(), 1u);
  EXPECT_EQ(clip->events[0].function, "OnSlideEnd");
  std::string error;
  EXPECT_EQ(engine::AnimationClip::Parse(R"({"curves": [{"property": "colour", "keys": []}]})", "x", error), nullptr);
  EXPECT_EQ(error, "curves[0].property: expected \"position\", \"rotation\" or \"scale\"");
}

// Clips are read straight from their text; a name given twice sends the
// text to the document reader, whose last value wins. Both must read a clip
// alike: every clip of the game, and one with members nobody reads, keys out
// of order and whole numbers.
TEST(ClipReading, BothReadersReadEveryClipAlike) {
  auto same = [](const engine::AnimationClip& a, const engine::AnimationClip& b, const std::string& what) {
    EXPECT_EQ(a.length, b.length) << what;
    EXPECT_EQ(a.loop, b.loop) << what;
    ASSERT_EQ(a.curves.size(), b.curves.size()) << what;
    for (std::size_t c = 0; c < a.curves.size(); ++c) {
      EXPECT_EQ(a.curves[c].path, b.curves[c].path) << what;
      EXPECT_EQ(a.curves[c].property, b.curves[c].property) << what;
      ASSERT_EQ(a.curves[c].keys.size(), b.curves[c].keys.size()) << what;
      for (std::size_t k = 0; k < a.curves[c].keys.size(); ++k) {
        EXPECT_EQ(a.curves[c].keys[k].time, b.curves[c].keys[k].time) << what;
        EXPECT_EQ(a.curves[c].keys[k].value, b.curves[c].keys[k].value) << what;
      }
      EXPECT_EQ(a.curves[c].rotations, b.curves[c].rotations) << what;
    }
    ASSERT_EQ(a.events.size(), b.events.size()) << what;
    for (std::size_t e = 0; e < a.events.size(); ++e) {
      EXPECT_EQ(a.events[e].time, b.events[e].time) << what;
      EXPECT_EQ(a.events[e].function, b.events[e].function) << what;
    }
  };
  std::vector<std::pair<std::string, std::string>> texts;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(DARTS_DATA_DIR) / "Animations"))
    if (entry.path().extension() == ".json")
      texts.emplace_back(entry.path().string(), *engine::Resources::ReadFile(entry.path()));
  ASSERT_GE(texts.size(), 8u);
  texts.emplace_back("made", R"({"loop": true, "length": 2, "note": {"a": [1, {"b": null}], "c": "d"},
    "curves": [{"keys": [{"value": [0, 90, 0], "time": 1, "ease": [1, 2]}, {"time": 0.5, "value": [1, 2, 3]}],
                "property": "rotation", "extra": [[], {}], "path": "Arm/Hand"},
               {"property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}]}],
    "events": [{"time": 1.5, "function": "Late", "why": false}, {"time": 0.25, "function": "Early"}]})");
  for (const auto& [what, text] : texts) {
    std::string error;
    const auto read = engine::AnimationClip::Parse(text, "x", error);
    ASSERT_NE(read, nullptr) << what << ": " << error;
    // The clip's own length once more, first: the same clip, by the document reader.
    char length[32];
    *engine::FormatFloat(length, length + sizeof length - 1, read->length) = '\0';
    const std::string twice = "{\"length\": " + std::string(length) + ", " + text.substr(text.find('{') + 1);
    ASSERT_NE(text.find("\"length\""), std::string::npos) << what;
    const auto byDocument = engine::AnimationClip::Parse(twice, "x", error);
    ASSERT_NE(byDocument, nullptr) << what << ": " << error;
    same(*read, *byDocument, what);
  }
  std::string error;
  const auto made = engine::AnimationClip::Parse(texts.back().second, "made", error);
  ASSERT_EQ(made->curves.size(), 2u);
  EXPECT_EQ(made->curves[0].path, "Arm/Hand");
  EXPECT_EQ(made->curves[0].keys[0].time, 0.5f);  // by time
  EXPECT_EQ(made->curves[0].rotations.size(), 2u);
  EXPECT_EQ(made->events[0].function, "Early");
  // A name given twice: the last value counts, as the document reader has it.
  EXPECT_EQ(engine::AnimationClip::Parse(R"({"length": 1, "length": 3})", "x", error)->length, 3.0f);
}

// A broken clip is said the same way, whichever reader met the fault first.
TEST(ClipReading, BrokenClipsSayWhatIsWrong) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"([1, 2])", "expected a JSON object {\"length\", \"loop\", \"curves\", \"events\"}"},
      {R"({"length": -1})", "length: expected seconds (a number of at least 0)"},
      {R"({"loop": 1})", "loop: expected true or false"},
      {R"({"curves": {}})", "curves: expected a list"},
      {R"({"curves": [{"path": 3, "property": "scale", "keys": []}]})",
       "curves[0]: expected {\"path\", \"property\", \"keys\"}"},
      {R"({"curves": [{"property": "scale"}]})", "curves[0]: expected {\"path\", \"property\", \"keys\"}"},
      {R"({"curves": [{"property": "scale", "keys": []}]})", "curves[0].keys: a curve needs at least one key"},
      {R"({"curves": [{"property": "scale", "keys": [{"time": 0, "value": [1, 2]}]}]})",
       "curves[0].keys: expected {\"time\": seconds, \"value\": [x, y, z]}"},
      {R"({"curves": [{"property": "scale", "keys": [{"time": 0, "value": [1, 2, 3, 4]}]}]})",
       "curves[0].keys: expected {\"time\": seconds, \"value\": [x, y, z]}"},
      {R"({"curves": [{"property": "scale", "keys": [{"value": [1, 2, 3]}]}]})",
       "curves[0].keys: expected {\"time\": seconds, \"value\": [x, y, z]}"},
      {R"({"events": [{"time": 1}]})", "events: expected {\"time\": seconds, \"function\": name}"},
      {R"({"events": [{"time": 1, "function": "A"}] )", "expected a JSON object {\"length\", \"loop\", \"curves\", \"events\"}"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(engine::AnimationClip::Parse(c.text, "x", error), nullptr) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace

namespace {

// A headless run's resources: pictures and sounds are measured at load and
// decoded when first asked for, into what a load at once gives.
TEST(DecodeOnUse, PicturesAndSoundsDecodeWhenFirstUsedIntoTheSame) {
  engine::World eager;
  engine::WorldConfig c;
  c.decodeOnUse = true;
  engine::World lazy(c);
  for (const char* path : {"SpriteAtlas/ButtonAtlas", "Textures/Board/Sisal"}) {
    auto now = eager.resources().Load<engine::Texture>(path);
    auto later = lazy.resources().Load<engine::Texture>(path);
    ASSERT_NE(now, nullptr) << path;
    ASSERT_NE(later, nullptr) << path;
    EXPECT_TRUE(now->decoded());
    EXPECT_FALSE(later->decoded()) << path;
    EXPECT_EQ(later->width(), now->width());
    EXPECT_EQ(later->height(), now->height());
    EXPECT_TRUE(later->pixels() == now->pixels()) << path;
    EXPECT_TRUE(later->decoded());
  }
  auto now = eager.resources().Load<engine::AudioClip>("Audio/NumberLoud/60");
  auto later = lazy.resources().Load<engine::AudioClip>("Audio/NumberLoud/60");
  ASSERT_NE(later, nullptr);
  EXPECT_FALSE(later->decoded());
  EXPECT_EQ(later->frames(), now->frames());  // the header's length is the decoded one
  EXPECT_EQ(later->length(), now->length());
  EXPECT_EQ(later->channels(), now->channels());
  EXPECT_EQ(later->frequency(), now->frequency());
  EXPECT_TRUE(later->samples() == now->samples());
}

// A picture whose header reads but whose data is broken loads with its size;
// asked for its pixels it says so once and is transparent, never out of its
// bounds. A file that is no picture at all is still none at load.
TEST(DecodeOnUse, ABrokenPictureSaysSoWhenUsedAndStaysInItsBounds) {
  engine::WorldConfig c;
  c.dataDir = std::filesystem::path(__FILE__).parent_path() / "data";
  c.decodeOnUse = true;
  engine::World world(c);
  LogCapture log;
  auto broken = world.resources().Load<engine::Texture>("Textures/NoReason");
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(broken->pixels().size(), static_cast<std::size_t>(broken->width() * broken->height() * 4));
  for (std::uint8_t v : broken->pixels()) ASSERT_EQ(v, 0);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("NoReason.png\" is not a readable PNG (corrupt data)"), std::string::npos);
  broken->pixels();
  EXPECT_EQ(log.Lines().size(), 1u);  // once
  EXPECT_EQ(world.resources().Load<engine::Texture>("Textures/NotAPicture"), nullptr);
  EXPECT_EQ(world.resources().Load<engine::AudioClip>("Audio/Broken"), nullptr);
}

// A headless run draws nothing: a scene's meshes are read when something
// first asks for them (a mesh collider, bounds), into what a load at once
// gives; a missing one is still said at load, a broken one when first asked.
TEST(DecodeOnUse, MeshesAreReadWhenFirstAskedForAndMissingOnesSaidAtLoad) {
  engine::WorldConfig c;
  c.dataDir = std::filesystem::path(__FILE__).parent_path() / "data";
  engine::World eager(c);
  c.decodeOnUse = true;
  engine::World lazy(c);
  const char* scene = R"({"objects": [
    {"name": "Square", "behaviours": [{"type": "MeshRenderer", "mesh": "Meshes/Square"}]},
    {"name": "Nowhere", "behaviours": [{"type": "MeshRenderer", "mesh": "Meshes/Nowhere"}]},
    {"name": "Broken", "behaviours": [{"type": "MeshRenderer", "mesh": "Meshes/Broken"}]}]})";
  ASSERT_TRUE(eager.LoadSceneText(scene, "meshes.json").ok);
  LogCapture log;
  ASSERT_TRUE(lazy.LoadSceneText(scene, "meshes.json").ok);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("no resource \"Meshes/Nowhere\""), std::string::npos) << log.Lines()[0].text;

  auto renderer = [](engine::World& w, const char* name) { return w.Find(name)->Get<engine::MeshRenderer>(); };
  const auto& now = renderer(eager, "Square")->mesh();
  const auto& later = renderer(lazy, "Square")->mesh();
  ASSERT_NE(now, nullptr);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->positions, now->positions);
  EXPECT_EQ(later->indices, now->indices);
  EXPECT_EQ(later, lazy.resources().Load<engine::Mesh>("Meshes/Square"));  // one copy, shared
  EXPECT_EQ(renderer(lazy, "Nowhere")->mesh(), nullptr);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(renderer(lazy, "Broken")->mesh(), nullptr);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[1].text.find("Broken.obj"), std::string::npos) << log.Lines()[1].text;
}

}  // namespace
