// Particle effects: a burst and a rate, lives that end, a fixed pool, and
// moving the effect before playing it.
#include <gtest/gtest.h>

#include "engine/ParticleEffect.h"
#include "support/WorldFixture.h"

namespace {

using engine::ParticleEffect;
using engine::vec3;

// The expected numbers in these tests rest on one frame lasting a quarter of a second.
class ParticleEffectTest : public test::WorldFixture {
 protected:
  ParticleEffect& effect = world.CreateObject("Particle_hit").Add<ParticleEffect>();
};

TEST_F(ParticleEffectTest, BurstMovesOutAndDies) {
  effect.burst = 8;
  effect.speed = 2.0f;
  effect.lifetime = 0.6f;
  effect.transform().SetPosition({1, 2, 3});  // moved to where the dart landed
  effect.Play();
  EXPECT_TRUE(effect.isPlaying());
  ASSERT_EQ(effect.particleCount(), 8u);
  EXPECT_EQ(effect.particle(0).position, vec3(1, 2, 3));
  Frames(1);
  // At speed 2 for 0.25 s each particle is 0.5 from the start, whatever its direction.
  for (std::size_t i = 0; i < effect.particleCount(); ++i)
    EXPECT_NEAR(glm::length(effect.particle(i).position - vec3(1, 2, 3)), 0.5f, 1e-4f);
  const engine::Color halfway = effect.ColorOf(effect.particle(0));
  EXPECT_LT(halfway.a, 1.0f);
  EXPECT_GT(halfway.a, 0.0f);
  Frames(2);  // 0.75 s > lifetime; the 1 s run is still on
  EXPECT_EQ(effect.particleCount(), 0u);
  EXPECT_TRUE(effect.isPlaying());
  // The run reaches 1 s and ends. With no particles left either, the effect is no longer alive.
  Frames(1);
  EXPECT_FALSE(effect.isAlive());
}

TEST_F(ParticleEffectTest, RateEmitsOverTheRunWithinThePool) {
  effect.burst = 0;
  effect.rate = 10.0f;
  effect.lifetime = 5.0f;
  effect.duration = 2.0f;
  // Ten a second for 2 s would make 20, and none dies within a 5 s lifetime, so only the pool
  // limit explains the 15 below.
  effect.maxParticles = 15;
  effect.Play();
  Frames(4);  // 1 s
  EXPECT_EQ(effect.particleCount(), 10u);
  Frames(4);  // the run ends; the pool holds 15
  EXPECT_EQ(effect.particleCount(), 15u);
  EXPECT_FALSE(effect.isPlaying());
  effect.Clear();
  EXPECT_EQ(effect.particleCount(), 0u);
}

TEST_F(ParticleEffectTest, SpreadZeroFliesAlongForwardAndGravityPulls) {
  effect.burst = 3;
  effect.spread = 0.0f;
  effect.speed = 1.0f;
  // After 0.25 s the velocity in y is -4 * 0.25 = -1, while x has moved 1 * 0.25 = 0.25.
  effect.gravity = {0, -4, 0};
  effect.transform().SetLocalEulerAngles({0, 90, 0});  // forward is +x
  effect.Play();
  Frames(1);
  const engine::Particle& p = effect.particle(0);
  EXPECT_NEAR(p.position.x, 0.25f, 1e-5f);
  EXPECT_NEAR(p.velocity.y, -1.0f, 1e-5f);
  EXPECT_LT(p.position.y, 0.0f);
}

TEST_F(ParticleEffectTest, SizeGrowsOverALifeDragSlowsAndSpeedsVary) {
  effect.burst = 20;
  effect.spread = 0.0f;
  effect.speed = 2.0f;
  effect.speedRandom = 0.5f;  // each between 1 and 2
  effect.lifetime = 2.0f;
  effect.size = 0.1f;
  effect.endSize = 0.5f;
  effect.Play();
  // Each starts at the opposite end of the range, so the first particle already replaces them or
  // equals the limit.
  float slowest = 2.0f, fastest = 0.0f;
  for (std::size_t i = 0; i < effect.particleCount(); ++i) {
    const float v = glm::length(effect.particle(i).velocity);
    slowest = std::min(slowest, v);
    fastest = std::max(fastest, v);
  }
  EXPECT_GE(slowest, 1.0f - 1e-5f);
  EXPECT_LE(fastest, 2.0f + 1e-5f);
  EXPECT_GT(fastest - slowest, 0.3f) << "the speeds differ";
  EXPECT_FLOAT_EQ(effect.SizeOf(effect.particle(0)), 0.1f);
  Frames(4);  // 1 s: half a life
  // Size runs evenly from start to end: 0.1 + (0.5 - 0.1) * 0.5 = 0.3.
  EXPECT_NEAR(effect.SizeOf(effect.particle(0)), 0.3f, 1e-5f);
  // A negative end size turns growth off, so a particle half a life old reads its starting size
  // again.
  effect.endSize = -1.0f;  // the size stays
  EXPECT_FLOAT_EQ(effect.SizeOf(effect.particle(0)), 0.1f);

  // Removes the aged particles, so that particle 0 below is a fresh one; with no random part it
  // starts at exactly 2.
  effect.Clear();
  effect.speedRandom = 0.0f;
  effect.drag = 2.0f;  // loses half its speed in a quarter second
  effect.Play();
  Frames(1);
  // Drag takes 2 * 0.25 = 0.5 of the speed in one step: 2 * (1 - 0.5) = 1.
  EXPECT_NEAR(glm::length(effect.particle(0).velocity), 1.0f, 1e-5f);
}

TEST_F(ParticleEffectTest, LoopingRunsAgainAndHidingClearsIt) {
  effect.loop = true;
  effect.duration = 0.5f;
  effect.burst = 2;
  // Longer than the test, so the particles of all three runs add up: 3 * 2 = 6.
  effect.lifetime = 10.0f;
  effect.Play();
  Frames(4);  // runs at 0, 0.5 and 1.0 s
  EXPECT_EQ(effect.playCount(), 3);
  EXPECT_EQ(effect.particleCount(), 6u);
  // The particles go at once, without another frame.
  effect.object().SetActive(false);
  EXPECT_FALSE(effect.isAlive());
}

TEST_F(ParticleEffectTest, SceneFileDescribesTheEmitterAndMayPlayAtOnce) {
  const auto result = world.LoadSceneText(R"({"objects": [{"name": "Particle_win", "behaviours": [
    {"type": "ParticleEffect", "burst": 4, "rate": 0, "duration": 2, "playOnAwake": true,
     "startColor": "#ffcc00", "endColor": [1, 0, 0, 0], "gravity": [0, -9.8, 0], "maxParticles": 50}]}]})",
                                          "fx.json");
  ASSERT_TRUE(result.ok) << result.error;
  // Looked up by name because loading replaced the fixture's object; the effect member must not be
  // used from here on.
  auto* fx = world.Find("Particle_win")->Get<ParticleEffect>();
  Frames(1);
  EXPECT_TRUE(fx->isPlaying());
  // With a rate of 0 the count is the burst alone, and it appears without a call to Play.
  EXPECT_EQ(fx->particleCount(), 4u);
  EXPECT_EQ(ParticleEffect::AllLive(world).size(), 1u);  // the scene replaced the fixture's own
}

}  // namespace
