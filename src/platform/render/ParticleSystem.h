#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pm {

// Billboard particles: bursts and loops of soft round dots. Prefab fields:
// duration, loop, playOnAwake, rate (per second while playing), burst
// (count emitted on Play), lifetime, speed, size, endSize (factor at the end
// of life), color, endColor, gravity (units/s² downwards), shape ("sphere",
// "hemisphere", "cone" around the node's up), angle (cone, degrees), radius
// (spawn radius), maxParticles, simulationSpace ("world" or "local").
class ParticleSystem : public Component {
 public:
  enum class Shape : uint8_t { Sphere, Hemisphere, Cone };
  struct Particle {
    Vector3 position, velocity;
    float age, lifetime;
  };

  float duration = 1;
  bool loop = false;
  bool playOnAwake = false;
  float rate = 0;
  int burst = 10;
  float lifetime = 0.8f;
  float speed = 3;
  float size = 0.3f;
  float endSize = 1;
  Vector4 color{1, 1, 1, 1};
  Vector4 endColor{1, 1, 1, 0};
  float gravity = 0;
  Shape shape = Shape::Sphere;
  float angle = 25;
  float radius = 0;
  int maxParticles = 200;
  bool worldSpace = true;

  void Play();
  // Stops emitting; living particles finish unless `clear`.
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Where a particle is in the world, its size and colour now.
  Vector3 WorldPosition(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  Vector4 ColorOf(const Particle& p) const;
  // Advances the simulation (Update calls it with the frame's delta).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Deserialize(PrefabReader& r) override;
  bool onlyDraws() const override { return true; }

 private:
  float Random01();
  Vector3 RandomDirection();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float elapsed_ = 0;
  float emitCarry_ = 0;
  uint32_t rng_ = 0;
};

}  // namespace pm
