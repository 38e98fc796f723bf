/*
 * Simulates billboard particles on the CPU and answers where each one is, how big and in what
 * colour. Enabling registers the system with its RenderWorld and may start it; each Update then
 * ages and moves the living particles before emitting new ones, so a newborn first moves in the
 * next step. Positions are kept in world or node space depending on worldSpace, which emission,
 * gravity and WorldPosition must all agree on.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderWorld.h"

namespace pm {
namespace {
// Particles keep their own random stream, so drawing effects never changes
// the game's random sequence.
// Process state: a restart replays the same effects.
struct SeedStream {
  uint32_t seed = 0x9E3779B9u;
};
uint32_t NextSeed() {
  static ProcessLocal<SeedStream> stream;
  uint32_t& seed = stream->seed;
  seed = seed * 1664525u + 1013904223u;
  // The low bit is forced on because a xorshift generator started at zero would stay at zero.
  return seed | 1u;
}
}  // namespace

float ParticleSystem::Random01() {
  // Zero means not seeded yet; a nonzero xorshift state never returns to zero, so this happens
  // once per system.
  if (rng_ == 0) rng_ = NextSeed();
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

Vector3 ParticleSystem::RandomDirection() {
  if (shape == Shape::Cone) {
    // The square root spreads directions evenly across the cone instead of bunching them at its
    // axis: with angle 25, a draw of 0.25 gives 12.5 degrees.
    float a = angle * Mathf::Deg2Rad * std::sqrt(Random01());
    float turn = 2 * Mathf::PI * Random01();
    return {std::sin(a) * std::cos(turn), std::cos(a), std::sin(a) * std::sin(turn)};
  }
  // A uniform height together with a uniform turn covers the sphere evenly. The height goes into
  // y, the node's up.
  float z = shape == Shape::Hemisphere ? Random01() : Random01() * 2 - 1;
  float turn = 2 * Mathf::PI * Random01();
  float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(turn), z, r * std::sin(turn)};
}

// Restarts the timing but leaves living particles alone, so they mix with the new burst.
void ParticleSystem::Play() {
  playing_ = true;
  elapsed_ = 0;
  emitCarry_ = 0;
  if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  // Particles are only ever seen: where nothing is drawn none are made (playing and its timing go on).
  if (!Engine::Get().drawing()) return;
  if (particles_.capacity() < static_cast<size_t>(maxParticles)) particles_.reserve(maxParticles);
  const Node* n = node();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Vector3 dir = RandomDirection();
    Particle p;
    p.position = dir * (radius * Random01());
    p.velocity = dir * speed;
    // Converted once at birth, so these particles stay behind when the node moves on.
    if (worldSpace) {
      p.position = n->TransformPoint(p.position);
      p.velocity = n->TransformDirection(p.velocity);
    }
    p.age = 0;
    // Varies life by a quarter either way, 0.6 to 1.0 for 0.8. The floor keeps the divisions by
    // lifetime in SizeOf and ColorOf valid.
    p.lifetime = std::max(0.01f, lifetime * (0.75f + 0.5f * Random01()));
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  size_t keep = 0;
  // The pull in the particles' space, the same for each of them.
  Vector3 g(0, -gravity, 0);
  // Subtracting the transformed origin cancels the node's translation, leaving gravity as a pure
  // direction with the node's rotation and scale undone.
  if (!worldSpace && !particles_.empty())
    g = node()->InverseTransformPoint(Vector3(0, -gravity, 0)) - node()->InverseTransformPoint(Vector3(0));
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    // Compacts survivors in place, keeping their order; keep never passes i, so no unread particle
    // is overwritten.
    particles_[keep++] = p;
  }
  particles_.resize(keep);
  if (!playing_) return;
  elapsed_ += dt;
  if (rate > 0) {
    // Carries fractions between steps: at rate 10 and dt 0.016 each step adds 0.16, so the seventh
    // emits one particle and keeps 0.12.
    emitCarry_ += rate * dt;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= n;
    Emit(n);
  }
  if (elapsed_ >= duration) {
    if (loop) {
      // Keeps the overshoot so loops don't drift, and the floor avoids a modulo by zero. A step
      // spanning several loops still bursts once.
      elapsed_ = std::fmod(elapsed_, std::max(duration, 1e-3f));
      if (burst > 0) Emit(burst);
    } else {
      playing_ = false;
    }
  }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return worldSpace ? p.position : node()->TransformPoint(p.position);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return size * Mathf::LerpUnclamped(1.0f, endSize, p.age / p.lifetime);
}

Vector4 ParticleSystem::ColorOf(const Particle& p) const {
  float t = p.age / p.lifetime;
  return color + (endColor - color) * t;
}

void ParticleSystem::OnEnable() {
  RenderWorld::For(*this).particles.Add(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  RenderWorld::For(*this).particles.Remove(this);
  Stop(true);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Deserialize(PrefabReader& r) {
  r.Get("duration", duration);
  r.Get("loop", loop);
  r.Get("playOnAwake", playOnAwake);
  r.Get("rate", rate);
  r.Get("burst", burst);
  r.Get("lifetime", lifetime);
  r.Get("speed", speed);
  r.Get("size", size);
  r.Get("endSize", endSize);
  // A colour given without an endColor fades out in its own hue instead of towards the default
  // white.
  if (r.Get("color", color) && !r.Has("endColor")) endColor = {color.x, color.y, color.z, 0};
  r.Get("endColor", endColor);
  r.Get("gravity", gravity);
  r.GetEnum("shape", shape, {"sphere", "hemisphere", "cone"});
  r.Get("angle", angle);
  r.Get("radius", radius);
  r.Get("maxParticles", maxParticles);
  int space;
  if (r.GetEnumIndex("simulationSpace", space, {"world", "local"})) worldSpace = space == 0;
  // Emit casts the cap to size_t for its reserve, where a negative value would become enormous.
  maxParticles = std::clamp(maxParticles, 0, 10000);
}

}  // namespace pm
