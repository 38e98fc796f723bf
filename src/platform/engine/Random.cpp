/*
 * Draws pseudo-random numbers from a four-word xorshift state. The helpers work on a state handed
 * to them: the global generator passes the process-wide one, while a RandomStream carries its own
 * four words, so its draws leave the global sequence alone. A scalar draw advances the state by
 * one step, but an empty integer range consumes nothing.
 */
#include "platform/engine/Random.h"

#include "platform/engine/ProcessState.h"

namespace pm {
namespace {
// Each word is derived from the one before. The added 1 keeps the state from being all zero, where
// xorshift would stay stuck: seed 0 gives y = 1.
Random::State Seed(uint32_t seed) {
  Random::State s;
  s.x = seed;
  s.y = s.x * 1812433253u + 1u;
  s.z = s.y * 1812433253u + 1u;
  s.w = s.z * 1812433253u + 1u;
  return s;
}
uint32_t Next(Random::State& s) {
  uint32_t t = s.x ^ (s.x << 11);
  s.x = s.y;
  s.y = s.z;
  s.z = s.w;
  s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
  return s.w;
}
int RangeInt(Random::State& s, int min, int max) {
  if (max <= min) return min;
  // The difference is taken in 64 bits because max - min can exceed an int. For -2 and 3 the span
  // is 5, the remainder 0 to 4 and the result -2 to 2.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Next(s) % span));
}
// Divides 23 random bits by their largest value, so both 0 and 1 can come up.
float Value(Random::State& s) { return static_cast<float>(Next(s) & 0x7FFFFFu) / 8388607.0f; }
// Process state: a restart starts the default sequence again (until InitState).
struct Stream {
  Random::State state = Seed(0x2545F491u);
};
ProcessLocal<Stream> g_stream;
Random::State& Current() { return g_stream->state; }
}  // namespace

void Random::InitState(uint32_t seed) { Current() = Seed(seed); }
uint32_t Random::NextUInt() { return Next(Current()); }
int Random::Range(int min, int max) { return RangeInt(Current(), min, max); }
float Random::Range(float min, float max) { return min + (max - min) * Value(Current()); }
float Random::value() { return Value(Current()); }
Vector2 Random::insideUnitCircle() {
  // Rejection keeps the points evenly spread over the disc; each try costs two draws, so the
  // number of steps consumed varies.
  for (;;) {
    Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}
Random::State Random::GetState() { return Current(); }
void Random::SetState(State s) { Current() = s; }

RandomStream::RandomStream(uint32_t seed) {
  auto s = Seed(seed);
  x_ = s.x, y_ = s.y, z_ = s.z, w_ = s.w;
}
uint32_t RandomStream::NextUInt() {
  Random::State s{x_, y_, z_, w_};
  uint32_t r = Next(s);
  x_ = s.x, y_ = s.y, z_ = s.z, w_ = s.w;
  return r;
}
int RandomStream::Range(int min, int max) {
  if (max <= min) return min;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}
float RandomStream::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }
float RandomStream::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace pm
