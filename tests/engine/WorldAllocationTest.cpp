// The world model's per-frame work allocates nothing in steady state: aim
// ray casts against a board, looping particles, animators and clip players,
// playing audio sources. Counted with a replaced global operator new.
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/ClipPlayer.h"
#include "engine/Collider.h"
#include "engine/ParticleEffect.h"
#include "engine/Physics.h"
#include "support/WorldFixture.h"
#include "support/CountingAllocator.h"

namespace {

using engine::vec3;

// What the player controller does each frame: is the cursor over the board?
class Aimer : public engine::Behaviour {
  ENGINE_BEHAVIOUR(Aimer)
 public:
  int hits = 0;

 protected:
  // Projects a point of the board to the screen and casts a ray back through it, so the ray should
  // meet that point. The camera is used without a null check, so a main camera must exist before
  // the first frame.
  void OnFrame() override {
    engine::Camera* cam = engine::Camera::Main(world());
    // The point lies 0.13 from the centre (0.0144 + 0.0025 = 0.0169, whose root is 0.13), inside
    // the ring of fields between 0.1 and 0.17.
    const vec3 screen = cam->WorldToScreenPoint({0.12f, 0.05f, 0.0f});
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(world(), cam->ScreenPointToRay(engine::vec2(screen)), 10.0f, "Board", hit)) ++hits;
  }
};

std::shared_ptr<engine::AnimationClip> Bob(const char* name) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = name;
  clip->loop = true;
  engine::AnimationCurve c;
  c.keys = {{0.0f, vec3(0)}, {0.5f, vec3(0, 1, 0)}, {1.0f, vec3(0)}};
  clip->curves.push_back(c);
  clip->events.push_back({0.5f, "Top"});
  return clip;
}

class WorldAllocation : public test::WorldFixture {};

TEST_F(WorldAllocation, SteadyFrameAllocatesNothing) {
  engine::SceneObject& cam = world.CreateObject("Cam");
  cam.SetTag("MainCamera");
  cam.transform().localPosition = {0, 0, -2};
  cam.Add<engine::Camera>();
  engine::SceneObject& board = world.CreateObject("Board");
  const int layer = world.LayerIndex("Board");
  // 100 sectors of 3.6 degrees close the full circle, so the ray has a field to hit at any angle
  // around the centre.
  for (int i = 0; i < 100; ++i) {
    engine::SceneObject& f = world.CreateObject("field", &board);
    f.SetLayer(layer);
    const float a0 = 3.6f * static_cast<float>(i);
    f.Add<engine::MeshCollider>().SetMesh(engine::Mesh::RingSector(0.1f, 0.17f, a0, a0 + 3.6f, 50));
  }
  Aimer& aimer = cam.Add<Aimer>();

  for (int i = 0; i < 10; ++i) {
    auto& fx = world.CreateObject("fx").Add<engine::ParticleEffect>();
    fx.loop = true;
    fx.rate = 40.0f;
    fx.Play();
    engine::SceneObject& model = world.CreateObject("model");
    auto& animator = model.Add<engine::Animator>();
    animator.parameters = {{"on", false}};
    animator.states = {{"A", Bob("A"), 1.0f}, {"B", Bob("B"), 2.0f}};
    // The two conditions are opposites, so flipping "on" always opens the way to the other state.
    animator.transitions = {{"Any", "B", false, 1.0f, {{"on", true}}}, {"Any", "A", false, 1.0f, {{"on", false}}}};
    auto& player = model.Add<engine::ClipPlayer>();
    player.AddClip(Bob("Loop"));
    player.Play("Loop");
    auto& source = model.Add<engine::AudioSource>();
    source.SetClip(engine::AudioClip::Create("tone", std::vector<float>(1000, 0.0f), 1, 1000));
    // Looping keeps the source busy for the whole run; one that stopped early would leave the
    // later frames with less to measure.
    source.loop = true;
    source.Play();
  }
  Frames(5);  // warm up
  // Taken after the scene is built and the first frames have run, so that setup and buffers that
  // grow once are not counted.
  const long before = test::AllocationCount();
  for (int i = 0; i < 60; ++i) {
    // The flips come at 0, 7, 14 and so on up to 56, nine in all. They happen inside the measured
    // stretch, so SetBool, GetBool and the change of state may not allocate either.
    if (i % 7 == 0)  // switch the animators' states now and then
      for (std::size_t r = 0; r < world.RootCount(); ++r)
        if (auto* a = world.Root(r)->Get<engine::Animator>()) a->SetBool("on", !a->GetBool("on"));
    Frames(1);
  }
  EXPECT_EQ(test::AllocationCount() - before, 0);
  // 5 warm-up frames and 60 measured ones make 65, so the ray hit in every frame. This guards
  // against a zero count that only means the ray casts found nothing.
  EXPECT_EQ(aimer.hits, 65);
}

}  // namespace
