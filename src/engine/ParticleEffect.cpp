/*
 * Runs a particle emitter on a pool whose first count_ entries are the live particles. Play starts
 * a run and emits the burst; each frame then ages and moves the live particles before it emits new
 * ones, so a newborn first moves on the next frame. Stop ends only the emission, while disabling
 * also drops every particle.
 */
#include "engine/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/Fields.h"
#include "engine/LiveList.h"
#include "engine/World.h"

namespace engine {
namespace {

// xorshift32: 0..1, the effect's own sequence.
float Next(std::uint32_t& s) {
  // A state of zero would stay zero for good, so the seed must not be zero.
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  // The upper 24 bits fit a float exactly, so the result can reach 0 but stays below 1.
  return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void ParticleEffect::DeclareFields(Fields& f) {
  f.Field("duration", duration);
  f.Field("loop", loop);
  f.Field("playOnAwake", playOnAwake);
  f.Field("burst", burst);
  f.Field("rate", rate);
  f.Field("lifetime", lifetime);
  f.Field("speed", speed);
  f.Field("spread", spread);
  f.Field("size", size);
  f.Field("endSize", endSize);
  f.Field("speedRandom", speedRandom);
  f.Field("drag", drag);
  f.Field("sprite", sprite);
  f.Field("additive", additive);
  f.Field("gravity", gravity);
  f.Field("startColor", startColor);
  f.Field("endColor", endColor);
  f.Field("maxParticles", maxParticles);
}

void ParticleEffect::EnsurePool() {
  const auto n = static_cast<std::size_t>(std::max(maxParticles, 0));
  if (pool_.size() != n) {
    pool_.resize(n);
    // A smaller pool drops the particles beyond its new end, keeping count_ within bounds.
    count_ = std::min(count_, n);
  }
}

void ParticleEffect::OnCreate() { EnsurePool(); }

void ParticleEffect::OnEnable() { world().Service<LiveList<ParticleEffect>>().Add(this); }

void ParticleEffect::OnFirstActive() {
  if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
  // Like any effect that is switched off: nothing keeps flying while hidden.
  emitting_ = false;
  count_ = 0;
  world().Service<LiveList<ParticleEffect>>().Remove(this);
}

void ParticleEffect::Play() {
  // Picks up a maxParticles changed since the last run.
  EnsurePool();
  emitting_ = true;
  runTime_ = 0.0f;
  emitDebt_ = 0.0f;
  ++playCount_;
  Emit(burst);
}

void ParticleEffect::Stop() { emitting_ = false; }

void ParticleEffect::Clear() { count_ = 0; }

Color ParticleEffect::ColorOf(const Particle& p) const {
  // A lifetime of zero counts as already over, which avoids the division.
  const float t = p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
  return {Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t), Lerp(startColor.b, endColor.b, t),
          Lerp(startColor.a, endColor.a, t)};
}

float ParticleEffect::SizeOf(const Particle& p) const {
  if (endSize < 0.0f) return size;
  const float t = p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
  return Lerp(size, endSize, t);
}

void ParticleEffect::Emit(int n) {
  if (n <= 0) return;
  const vec3 origin = transform().position();
  const quat rotation = transform().rotation();
  const float cosMax = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
  for (int i = 0; i < n && count_ < pool_.size(); ++i) {
    // A direction spread evenly over the cap of the cone around +z.
    const float z = 1.0f - Next(seed_) * (1.0f - cosMax);
    const float a = Next(seed_) * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Particle& p = pool_[count_++];
    p.position = origin;
    // With speedRandom 0.25 the factor lies between 1 and 0.75.
    p.speedFactor = speedRandom > 0.0f ? 1.0f - Clamp01(speedRandom) * Next(seed_) : 1.0f;
    p.velocity = rotation * vec3(r * std::cos(a), r * std::sin(a), z) * (speed * p.speedFactor);
    p.age = 0.0f;
    p.lifetime = lifetime;
  }
}

void ParticleEffect::OnFrame() {
  const float dt = Time().deltaTime;
  for (std::size_t i = 0; i < count_;) {
    Particle& p = pool_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last live particle fills the gap, and i stays put so that this one is advanced too.
      p = pool_[--count_];  // order does not matter to a puff of squares
      continue;
    }
    // The floor at zero keeps strong drag or a long frame from reversing the motion.
    if (drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - drag * dt);
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!emitting_) return;
  runTime_ += dt;
  emitDebt_ += rate * dt;
  // Only whole particles are emitted and the fraction carries over: at rate 10 and 0.25 s frames,
  // 2.5 gives 2 now, and the 0.5 left makes 3 next time.
  const int due = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(due);
  Emit(due);
  if (runTime_ < duration) return;
  if (loop && duration > 0.0f) {
    // Keeps the overshoot so loops hold their rhythm: 1.25 s into a 1 s run starts the next at
    // 0.25. A frame longer than several runs still gives one burst.
    runTime_ = std::fmod(runTime_, duration);
    ++playCount_;
    Emit(burst);
  } else {
    emitting_ = false;
  }
}

const std::vector<ParticleEffect*>& ParticleEffect::AllLive(World& world) {
  return world.Service<LiveList<ParticleEffect>>().items();
}

}  // namespace engine
