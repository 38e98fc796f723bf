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
// Callbacks (OnComplete, OnUpdate, sequence callbacks) belong to the tween's
// timeline: they run inside the tween step when it passes their point, and go
// with the tween (killed, or its target destroyed).
class Tween {
 public:
  Tween() = default;
  bool IsActive() const;
  Tween& SetEase(Ease e);
  // Refused for a tween already in a sequence (set it before inserting).
  Tween& SetDelay(float seconds);
  // loops -1: forever (refused inside a sequence, which must end).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Runs on unscaled time (pauses and slow motion do not affect it).
  Tween& SetUpdate(bool unscaled);
  Tween& OnComplete(std::function<void()> fn);
  // After every step of the tween, once its target has been set.
  Tween& OnUpdate(std::function<void()> fn);
  Tween& Pause();
  Tween& Play();
  // Sequence operations: the handle must be a sequence, and the tween placed
  // one that has not started, is in no other sequence and ends. Anything else
  // is refused (and reported once).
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
  // A node with tweens was torn down: DropDeadTargets has work.
  void NoteDeadTarget() { deadTargets_ = true; }
  // Drops the tweens of torn-down nodes; the engine runs it before it frees
  // nodes, so a live tween's node is always there.
  void DropDeadTargets();
  void Clear();
  size_t ActiveCount() const;

 private:
  friend class Tween;
  enum class Kind : uint8_t {
    MoveWorld,
    MoveLocal,
    JumpWorld,
    JumpLocal,
    Scale,
    RotateWorld,
    RotateLocal,
    Float,
    Sequence
  };
  enum Flag : uint8_t {
    kInSequence = 1,  // driven by its sequence, not by Update
    kPaused = 2,
    kUnscaled = 4,
    kStarted = 8,
    kCompleteFired = 16,
    kFromSet = 32,    // a value tween: the start value is given
    kPlain = 64,      // a started move or scale with a duration and no update callback: StepPlain's kind
    kOnUpdate = 128,  // an update callback is set
  };
  struct SeqItem {
    float at = 0;
    uint32_t slot = 0, gen = 0;
    std::function<void()> callback;
    bool isCallback = false;
    bool fired = false;
  };
  // Hot fields first: a running tween's step reads only the first ones.
  struct Slot {
    uint32_t gen = 1;
    uint8_t flags = 0;
    Kind kind = Kind::Float;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool live = false;
    uint8_t yoyoMask = 0;  // 1 for yoyo loops: odd loops run backwards
    int loops = 1;
    float duration = 0, delay = 0;
    double elapsed = 0;     // double: 60 float frames must add up to a whole second
    double loopLimit = 1;   // loops as a double, infinity for endless ones
    double perSecond = 0;   // loops per second (1 / duration) once started
    double plainStart = 0;  // the delay, for StepPlain (a later SetDelay clears kPlain)
    // The target (or owner), alive as long as the tween: a tween whose node is
    // torn down is dropped before the node is freed (DropDeadTargets).
    Node* node = nullptr;
    Vector3 from{0}, delta{0};  // position or scale: from + delta * eased
    float jumpPower = 0;
    int numJumps = 1;
    float ffrom = 0, fto = 0;
    Quaternion qfrom{1, 0, 0, 0}, qto{1, 0, 0, 0};
    Vector3 to{0};
    uint32_t index = 0;
    float seqEnd = 0, seqLastStart = 0;
    std::function<void(float)> setF;
    std::function<void()> onUpdate;
    std::function<float()> getF;
    std::function<void()> onComplete;
    std::vector<SeqItem> items;
    bool has(Flag f) const { return flags & f; }
    void set(Flag f, bool on) { flags = static_cast<uint8_t>(on ? flags | f : flags & ~f); }
  };
  Slot* Get(uint32_t slot, uint32_t gen);
  const Slot* Get(uint32_t slot, uint32_t gen) const;
  // A new tween of `kind` on `target`, or null (refused: no target for a
  // transform tween, a destroyed target).
  Slot* Make(Kind kind, Node* target, Tween& handle);
  float TotalDuration(const Slot& s) const;  // delay + duration * loops (inf for -1)
  float LoopDuration(const Slot& s) const;
  // Puts the tween at `time` (from its own start, delay included); returns true when it ended.
  bool Goto(Slot& s, double time);
  bool StepPlain(Slot& s);
  // Eased progress at `since` seconds after the delay; `ended` past the last loop.
  float Progress(const Slot& s, double since, bool& ended) const;
  static void DeriveLoops(Slot& s);
  bool GotoSequence(Slot& s, float local);
  void CaptureStart(Slot& s, Node* n);
  // Rotations, jumps and value tweens (moves and scales are set in Step).
  void ApplyOther(Slot& s, Node* n, float eased);
  void Finish(Slot& s, bool callComplete);
  void Release(Slot& s);

  Engine* engine_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<uint32_t> free_;
  struct Active {
    Slot* slot;
    uint32_t gen;
  };
  std::vector<Active> active_;
  bool dirty_ = false;
  bool deadTargets_ = false;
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
