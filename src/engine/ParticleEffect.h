#pragma once
// A particle effect: a simple emitter that throws out coloured squares from
// its object's position. Play() starts one run of `duration` seconds (a burst
// at its start, then `rate` particles a second); particles live in world
// space, so moving the effect (its transform) moves where new ones appear.
// The particles are kept in a fixed pool of `maxParticles`: a running effect
// allocates nothing. It advances with game time in its per-frame step.

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

// The picture each particle shows (scene field "sprite": 0..4).
enum class ParticleShape : std::int32_t { Dot = 0, Spark = 1, Ring = 2, Star = 3, Smoke = 4 };

struct Particle {
  vec3 position{0.0f};  // world units
  vec3 velocity{0.0f};  // world units per second
  float age = 0.0f;     // seconds
  float lifetime = 1.0f;  // seconds
  float speedFactor = 1.0f;  // this particle's share of the speed (speedRandom)
};

class ParticleEffect : public Behaviour {
  ENGINE_BEHAVIOUR(ParticleEffect)
 public:
  // Emitter description (scene fields of the same names).
  float duration = 1.0f;        // seconds of emission per run
  bool loop = false;            // run again at the end of a run
  bool playOnAwake = false;     // play when first live
  int burst = 10;               // particles at the start of a run
  float rate = 0.0f;            // particles per second during a run
  float lifetime = 1.0f;        // seconds each particle lives
  float speed = 1.0f;           // world units per second at birth
  float spread = 180.0f;        // degrees: half-angle of the cone around +z they fly out in (180 = all ways)
  float size = 0.05f;           // world units
  float endSize = -1.0f;        // world units at the end of a particle's life; negative = size
  float speedRandom = 0.0f;     // 0..1: each particle is up to this share slower than speed
  float drag = 0.0f;            // per second: how fast particles lose their speed
  ParticleShape sprite = ParticleShape::Dot;
  bool additive = false;        // glows: adds its light to what is behind it
  vec3 gravity{0.0f};           // world units per second squared
  Color startColor = Color::White();
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour at the end of a particle's life
  int maxParticles = 100;       // pool size

  void DeclareFields(Fields& f) override;

  void Play();   // starts a new run (particles still alive stay)
  void Stop();   // no more emission; live particles finish their lives
  void Clear();  // removes every particle
  bool isPlaying() const { return emitting_; }  // emitting in a run
  bool isAlive() const { return emitting_ || count_ > 0; }
  std::size_t particleCount() const { return count_; }
  const Particle& particle(std::size_t i) const { return pool_[i]; }
  Color ColorOf(const Particle& p) const;  // start to end colour over its life
  float SizeOf(const Particle& p) const;   // size to endSize over its life
  int playCount() const { return playCount_; }  // runs started

  static const std::vector<ParticleEffect*>& AllLive(World& world);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnFirstActive() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void Emit(int n);
  void EnsurePool();

  std::vector<Particle> pool_;
  std::size_t count_ = 0;
  bool emitting_ = false;
  float runTime_ = 0.0f;
  float emitDebt_ = 0.0f;
  int playCount_ = 0;
  std::uint32_t seed_ = 0x9e3779b9u;  // the effect's own generator: the game's random draws stay as they are
};

}  // namespace engine
