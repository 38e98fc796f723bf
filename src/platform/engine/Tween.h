#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Ease.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pm {

class Engine;
class Node;
class TweenManager;

enum class LoopType { Restart, Yoyo };

// A handle to a running tween or sequence. Safe to keep: once the tween has
// completed or been killed it reads as inactive and its setters do nothing.
class Tween {
 public:
  Tween() = default;
  bool IsActive() const;
  Tween& SetEase(Ease e);
  Tween& SetDelay(float seconds);
  // loops -1: forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Runs on unscaled time (pauses and slow motion do not affect it).
  Tween& SetUpdate(bool unscaled);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& Pause();
  Tween& Play();
  // Sequence operations (the handle must be a sequence).
  Tween& Append(Tween t);
  Tween& Join(Tween t);
  Tween& Insert(float at, Tween t);
  Tween& AppendInterval(float seconds);
  Tween& AppendCallback(std::function<void()> fn);
  Tween& InsertCallback(float at, std::function<void()> fn);
  // Kill stops the tween; with complete, it first jumps to the end (and calls OnComplete).
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  float Duration() const;  // one loop, including delay for sequences' children
  float Elapsed() const;

 private:
  friend class TweenManager;
  Tween(TweenManager* m, uint32_t slot, uint32_t gen) : m_(m), slot_(slot), gen_(gen) {}
  TweenManager* m_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

// All tweens of one engine; advanced once per frame after Update.
class TweenManager {
 public:
  explicit TweenManager(Engine* engine);
  ~TweenManager();

  Tween Move(Node* target, const Vector3& to, float duration, bool local);
  Tween Jump(Node* target, const Vector3& to, float power, int jumps, float duration, bool local);
  Tween Scale(Node* target, const Vector3& to, float duration);
  Tween Rotate(Node* target, const Quaternion& to, float duration, bool local);
  // A float driven through getter/setter; the tween belongs to `owner` (may be null).
  Tween Float(Node* owner, std::function<float()> get, std::function<void(float)> set, float to, float duration);
  Tween Value(Node* owner, float from, float to, float duration, std::function<void(float)> set);
  Tween Sequence(Node* owner = nullptr);
  // Kills every tween and sequence whose target is `target`; returns how many.
  int Kill(Node* target, bool complete = false);
  void Update(float dt, float unscaledDt);
  void Clear();
  size_t ActiveCount() const;

 private:
  friend class Tween;
  enum class Kind : uint8_t { MoveWorld, MoveLocal, JumpWorld, JumpLocal, Scale, RotateWorld, RotateLocal, Float, Sequence };
  struct SeqItem {
    float at = 0;
    uint32_t slot = 0, gen = 0;
    std::function<void()> callback;
    bool isCallback = false;
    bool fired = false;
  };
  struct Slot {
    uint32_t gen = 1;
    uint32_t index = 0;
    bool live = false;
    bool started = false;
    bool inSequence = false;
    bool paused = false;
    bool unscaled = false;
    bool hasTarget = false;
    bool completeFired = false;
    Kind kind = Kind::Float;
    Handle<Node> target;
    float duration = 0, delay = 0;
    double elapsed = 0;  // double: 60 float frames must add up to a whole second
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Vector3 from{0}, to{0};
    Quaternion qfrom{1, 0, 0, 0}, qto{1, 0, 0, 0};
    float jumpPower = 0;
    int numJumps = 1;
    float ffrom = 0, fto = 0;
    bool valueFromSet = false;
    std::function<float()> getF;
    std::function<void(float)> setF;
    std::function<void()> onComplete, onUpdate;
    std::vector<SeqItem> items;
    float seqEnd = 0, seqLastStart = 0;
  };
  Slot* Get(uint32_t slot, uint32_t gen);
  const Slot* Get(uint32_t slot, uint32_t gen) const;
  Tween Make(Kind kind, Node* target);
  float TotalDuration(const Slot& s) const;  // delay + duration * loops (inf for -1)
  float LoopDuration(const Slot& s) const;
  // Puts the tween at `time` (from its own start, delay included); returns true when it ended.
  bool Goto(Slot& s, double time);
  void Apply(Slot& s, float t);
  void CaptureStart(Slot& s);
  void Finish(Slot& s, bool callComplete);
  void Release(Slot& s);

  Engine* engine_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<uint32_t> free_;
  struct Active { uint32_t slot, gen; };
  std::vector<Active> active_;
  bool dirty_ = false;
};

// Tween shortcuts on nodes, in the usual engine-tween style.
Tween DOMove(Node* n, const Vector3& to, float duration);
Tween DOLocalMove(Node* n, const Vector3& to, float duration);
Tween DOJump(Node* n, const Vector3& to, float power, int jumps, float duration);
Tween DOLocalJump(Node* n, const Vector3& to, float power, int jumps, float duration);
Tween DOScale(Node* n, const Vector3& to, float duration);
Tween DOScale(Node* n, float to, float duration);
Tween DORotate(Node* n, const Vector3& euler, float duration);
Tween DOLocalRotate(Node* n, const Vector3& euler, float duration);
Tween DORotateQuaternion(Node* n, const Quaternion& to, float duration);

namespace DOTween {
Tween To(Node* owner, std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween Value(Node* owner, float from, float to, float duration, std::function<void(float)> set);
Tween Sequence(Node* owner = nullptr);
int Kill(Node* target, bool complete = false);
}  // namespace DOTween

}  // namespace pm
