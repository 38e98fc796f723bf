/*
 * Animates node transforms and plain floats over time, alone or placed on a sequence's timeline. A
 * handle names a slot by index and generation; once the tween ends, the generation moves on and
 * calls through old handles do nothing. Update adds the frame's time to each running tween, then
 * takes a short path for plain moves and scales or calls Goto, which also lets a sequence drive
 * its children. User callbacks may kill or create tweens, so code that runs one checks the
 * generation before it touches the slot again.
 */
#include "platform/engine/Tween.h"

#include <cmath>
#include <limits>

#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"

namespace pm {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
}

// ---------------- Tween handle

#define PM_SLOT(ret)                             \
  auto* s = m_ ? m_->Get(slot_, gen_) : nullptr; \
  if (!s) return ret;

bool Tween::IsActive() const { return m_ && m_->Get(slot_, gen_) != nullptr; }
Tween& Tween::SetEase(Ease e) {
  PM_SLOT(*this);
  s->ease = e;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  PM_SLOT(*this);
  if (!PM_CHECK(!s->has(TweenManager::kInSequence),
                "Tween::SetDelay: the tween is already in a sequence, whose timeline placed it: set the delay before "
                "inserting it"))
    return *this;
  s->delay = std::max(0.0f, seconds);
  s->set(TweenManager::kPlain, false);  // Goto waits out a delay set late
  return *this;
}
// A count of 0 is taken as 1, and a negative count loops forever. The derived limit and mask must
// be refreshed here because the stepping code reads those and not the loop type.
Tween& Tween::SetLoops(int loops, LoopType type) {
  PM_SLOT(*this);
  if (!PM_CHECK(!s->has(TweenManager::kInSequence),
                "Tween::SetLoops: the tween is already in a sequence, whose timeline placed it: set the loops before "
                "inserting it"))
    return *this;
  s->loops = loops == 0 ? 1 : loops;
  s->loopType = type;
  TweenManager::DeriveLoops(*s);
  return *this;
}
// Has no effect on a tween inside a sequence: Update skips such a tween, and the sequence hands it
// the time.
Tween& Tween::SetUpdate(bool unscaled) {
  PM_SLOT(*this);
  s->set(TweenManager::kUnscaled, unscaled);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  PM_SLOT(*this);
  s->onComplete = std::move(fn);
  return *this;
}
// StepPlain runs no callbacks, so a tween with an update callback has to leave the plain path. If
// the tween has not started yet, kOnUpdate keeps CaptureStart from putting it there.
Tween& Tween::OnUpdate(std::function<void()> fn) {
  PM_SLOT(*this);
  s->set(TweenManager::kOnUpdate, static_cast<bool>(fn));
  if (fn) s->set(TweenManager::kPlain, false);
  s->onUpdate = std::move(fn);
  return *this;
}
// Update tests this flag but Goto does not, so Kill(true) still completes a paused tween.
Tween& Tween::Pause() {
  PM_SLOT(*this);
  s->set(TweenManager::kPaused, true);
  return *this;
}
Tween& Tween::Play() {
  PM_SLOT(*this);
  s->set(TweenManager::kPaused, false);
  return *this;
}

namespace {
constexpr const char* kNotASequence = ": this tween is not a sequence: make one with DOTween::Sequence()";
}

Tween& Tween::Insert(float at, Tween t) {
  PM_SLOT(*this);
  if (!PM_CHECK(s->kind == TweenManager::Kind::Sequence, "Tween::Insert", kNotASequence)) return *this;
  // Generations are only meaningful within one manager, so a handle from another one counts as
  // dead.
  auto* c = t.m_ == m_ ? m_->Get(t.slot_, t.gen_) : nullptr;
  if (!PM_CHECK(c, "Tween::Insert: the tween to place has completed or been killed: place it as it is made"))
    return *this;
  if (!PM_CHECK(c != s, "Tween::Insert: a sequence cannot hold itself")) return *this;
  if (!PM_CHECK(!c->has(TweenManager::kInSequence),
                "Tween::Insert: the tween is already in a sequence: make a new one"))
    return *this;
  // The start value is captured when the sequence first reaches the child, which must therefore
  // not have captured one already.
  if (!PM_CHECK(!c->has(TweenManager::kStarted) && c->elapsed == 0,
                "Tween::Insert: the tween has already started playing: place it in the frame it is made"))
    return *this;
  if (!PM_CHECK(c->loops >= 0, "Tween::Insert: the tween loops forever and a sequence must end: give it a loop count"))
    return *this;
  c->set(TweenManager::kInSequence, true);
  TweenManager::SeqItem item;
  item.at = std::max(0.0f, at);
  item.slot = t.slot_;
  item.gen = t.gen_;
  s->items.push_back(std::move(item));
  // The child's delay and loops are counted now, which is why SetDelay and SetLoops refuse it
  // afterwards. Placed at 0.5 with delay 0.1, duration 0.2 and 2 loops, it ends at 0.5 + 0.1 + 0.4
  // = 1.0.
  s->seqEnd = std::max(s->seqEnd, item.at + m_->TotalDuration(*c));
  return *this;
}
// After appending tweens of 0.3 and 0.2 seconds the end is 0.5 and the last start is 0.3, so a
// Join then begins at 0.3. If Insert refuses the tween, the list does not grow and the last start
// stays with the previous one.
Tween& Tween::Append(Tween t) {
  PM_SLOT(*this);
  if (!PM_CHECK(s->kind == TweenManager::Kind::Sequence, "Tween::Append", kNotASequence)) return *this;
  size_t before = s->items.size();
  float at = s->seqEnd;
  Insert(at, t);
  if (s->items.size() > before) s->seqLastStart = at;
  return *this;
}
Tween& Tween::Join(Tween t) {
  PM_SLOT(*this);
  if (!PM_CHECK(s->kind == TweenManager::Kind::Sequence, "Tween::Join", kNotASequence)) return *this;
  return Insert(s->seqLastStart, t);
}
// Moves only the end of the timeline. A trailing interval so delays completion, and a following
// Join still lines up with the last appended tween.
Tween& Tween::AppendInterval(float seconds) {
  PM_SLOT(*this);
  if (!PM_CHECK(s->kind == TweenManager::Kind::Sequence, "Tween::AppendInterval", kNotASequence)) return *this;
  s->seqEnd += std::max(0.0f, seconds);
  return *this;
}
// A negative time counts as 0. Items are visited in the order they were added, not sorted by time.
Tween& Tween::InsertCallback(float at, std::function<void()> fn) {
  PM_SLOT(*this);
  if (!PM_CHECK(s->kind == TweenManager::Kind::Sequence, "Tween::InsertCallback", kNotASequence)) return *this;
  TweenManager::SeqItem item;
  item.at = std::max(0.0f, at);
  item.isCallback = true;
  item.callback = std::move(fn);
  s->seqEnd = std::max(s->seqEnd, item.at);
  s->items.push_back(std::move(item));
  return *this;
}
Tween& Tween::AppendCallback(std::function<void()> fn) {
  PM_SLOT(*this);
  if (!PM_CHECK(s->kind == TweenManager::Kind::Sequence, "Tween::AppendCallback", kNotASequence)) return *this;
  return InsertCallback(s->seqEnd, std::move(fn));
}
void Tween::Kill(bool complete) {
  PM_SLOT();
  if (complete) {
    float total = m_->TotalDuration(*s);
    // An endless tween has no last moment, so one loop after the delay stands in for its total.
    if (std::isinf(total)) total = s->delay + m_->LoopDuration(*s);
    // The small excess keeps rounding from stopping just short of the end. Goto returns true when
    // the tween is over; otherwise, as for an endless tween with a duration, Finish ends it and
    // fires the completion.
    if (!m_->Goto(*s, static_cast<double>(total) + 1e-4)) m_->Finish(*s, true);
  } else {
    m_->Release(*s);
  }
}
// The length of one loop without the delay, or 0 for a dead handle.
float Tween::Duration() const {
  PM_SLOT(0.0f);
  return m_->LoopDuration(*s);
}
float Tween::Elapsed() const {
  PM_SLOT(0.0f);
  // Includes the delay. It stays 0 for a tween in a sequence, which is moved by Goto without its
  // own clock advancing.
  return static_cast<float>(s->elapsed);
}
#undef PM_SLOT

// ---------------- manager

TweenManager::TweenManager(Engine* engine) : engine_(engine) {
  slots_.reserve(1024);
  active_.reserve(1024);
  free_.reserve(1024);
}
TweenManager::~TweenManager() = default;

// A slot is reused after release, so the index alone could reach a stranger's tween; the
// generation tells them apart.
TweenManager::Slot* TweenManager::Get(uint32_t slot, uint32_t gen) {
  if (slot >= slots_.size()) return nullptr;
  Slot* s = slots_[slot].get();
  return s->gen == gen && s->live ? s : nullptr;
}
const TweenManager::Slot* TweenManager::Get(uint32_t slot, uint32_t gen) const {
  return const_cast<TweenManager*>(this)->Get(slot, gen);
}

TweenManager::Slot* TweenManager::Make(Kind kind, Node* target, Tween& handle) {
  if (!PM_CHECK(target || kind == Kind::Float || kind == Kind::Sequence,
                "Tween: a move, jump, scale or rotation needs a target node"))
    return nullptr;
  if (!PM_CHECK(!target || (!target->tornDown_ && target->scene() && target->scene()->engine() == engine_), "Tween: \"",
                target->name, "\" is destroyed or belongs to another engine: tween a live node"))
    return nullptr;
  uint32_t idx;
  // A reused slot keeps the generation that Release raised, so handles to its former tween stay
  // dead.
  if (!free_.empty()) {
    idx = free_.back();
    free_.pop_back();
  } else {
    idx = static_cast<uint32_t>(slots_.size());
    // Slots are allocated one by one so that references to them survive when a callback makes a
    // tween and the vector grows.
    slots_.push_back(std::make_unique<Slot>());
    slots_.back()->index = idx;
  }
  Slot& s = *slots_[idx];
  s.live = true;
  s.flags = 0;
  s.kind = kind;
  s.node = target;
  // Counts the live tweens on the node; Release takes this one off again.
  if (target) ++target->tweens_;
  s.duration = s.delay = 0;
  s.elapsed = 0;
  s.ease = Ease::OutQuad;
  s.loops = 1;
  s.loopType = LoopType::Restart;
  DeriveLoops(s);
  s.jumpPower = 0;
  s.numJumps = 1;
  s.items.clear();
  s.seqEnd = s.seqLastStart = 0;
  s.from = s.to = Vector3(0);
  // The generation is stored with the pointer because a slot can be released and reused before the
  // list is cleaned. The old and new entries then share a slot, and only the new one matches.
  active_.push_back({&s, s.gen});
  handle = Tween(this, idx, s.gen);
  return &s;
}

// An infinite limit makes the end test fail at every finite time. The mask picks out odd loops,
// which Yoyo plays backwards; Restart's 0 picks none.
void TweenManager::DeriveLoops(Slot& s) {
  s.loopLimit = s.loops < 0 ? std::numeric_limits<double>::infinity() : s.loops;
  s.yoyoMask = s.loopType == LoopType::Yoyo ? 1 : 0;
}

float TweenManager::LoopDuration(const Slot& s) const { return s.kind == Kind::Sequence ? s.seqEnd : s.duration; }

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5.
float TweenManager::TotalDuration(const Slot& s) const {
  if (s.loops < 0) return kInf;
  return s.delay + LoopDuration(s) * static_cast<float>(s.loops);
}

// Runs at the first step past the delay, not when the tween is made. A move placed second in a
// sequence thus starts from where the first one left the node.
void TweenManager::CaptureStart(Slot& s, Node* n) {
  s.set(kStarted, true);
  switch (s.kind) {
    case Kind::MoveWorld:
    case Kind::JumpWorld:
      if (n) s.from = n->position();
      break;
    case Kind::MoveLocal:
    case Kind::JumpLocal:
      if (n) s.from = n->localPosition();
      break;
    case Kind::Scale:
      if (n) s.from = n->localScale();
      break;
    case Kind::RotateWorld:
      if (n) s.qfrom = n->rotation();
      break;
    case Kind::RotateLocal:
      if (n) s.qfrom = n->localRotation();
      break;
    case Kind::Float:
      // Value supplies its own start, which must not be overwritten; a getter is read once, here.
      if (!s.has(kFromSet) && s.getF) s.ffrom = s.getF();
      break;
    case Kind::Sequence: break;
  }
  s.delta = s.to - s.from;
  bool plain = s.kind == Kind::MoveWorld || s.kind == Kind::MoveLocal || s.kind == Kind::Scale;
  // Plain tweens can be stepped without a callback or a division by a zero duration. The start
  // time and rate are stored so that StepPlain only subtracts and multiplies.
  s.set(kPlain, plain && s.duration > 0 && !s.has(kOnUpdate));
  s.plainStart = s.delay;
  s.perSecond = s.duration > 0 ? 1.0 / s.duration : 0.0;
}

void TweenManager::ApplyOther(Slot& s, Node* n, float e) {
  switch (s.kind) {
    case Kind::JumpWorld:
    case Kind::JumpLocal: {
      if (!n) break;
      Vector3 p = s.from + s.delta * e;
      float phase = e * static_cast<float>(std::max(1, s.numJumps));
      // k runs from 0 to 1 within each hop, and 4k(1-k) peaks at 1, so jumpPower is the hop's
      // height. With 2 jumps and e = 0.25, phase and k are 0.5: the top of the first hop. Easing
      // may carry e outside 0 to 1, where no hop is added.
      float k = e >= 1.0f || e <= 0.0f ? 0.0f : phase - std::floor(phase);
      p.y += s.jumpPower * 4.0f * k * (1.0f - k);
      if (s.kind == Kind::JumpWorld)
        n->SetPosition(p);
      else
        n->SetLocalPosition(p);
      break;
    }
    case Kind::RotateWorld:
      // glm::slerp takes the shorter way round, so a turn of 270 degrees goes 90 degrees the other
      // way.
      if (n) n->SetRotation(glm::slerp(s.qfrom, s.qto, e));
      break;
    case Kind::RotateLocal:
      if (n) n->SetLocalRotation(glm::slerp(s.qfrom, s.qto, e));
      break;
    case Kind::Float:
      if (s.setF) s.setF(s.ffrom + (s.fto - s.ffrom) * e);
      break;
    default: break;
  }
}

// Each step walks the whole list, applying what has been reached by `local`. Returns true once the
// sequence is over, including when a callback killed it; its slot may by then belong to another
// tween. An empty sequence ends at its first step, since its end is 0.
bool TweenManager::GotoSequence(Slot& s, float local) {
  const uint32_t myGen = s.gen;
  for (size_t i = 0; i < s.items.size(); ++i) {
    if (s.gen != myGen) return true;  // killed by a callback
    SeqItem& it = s.items[i];
    if (local < it.at) continue;
    if (it.isCallback) {
      if (!it.fired) {
        // Set before the call, since later steps pass this item again and it must fire once.
        it.fired = true;
        if (it.callback) it.callback();
      }
    } else if (Slot* c = Get(it.slot, it.gen)) {
      // The child gets time relative to its place: at 0.7, one inserted at 0.5 goes to 0.2. A
      // child that has finished no longer matches its generation and is skipped.
      Goto(*c, local - it.at);
    }
  }
  if (s.gen != myGen) return true;
  if (s.onUpdate) s.onUpdate();
  if (s.gen != myGen) return true;
  if (local >= s.seqEnd) {
    Finish(s, true);
    return true;
  }
  return false;
}

// Turns time since the delay into eased progress. With duration 2 and two Yoyo loops, 2.5 seconds
// is 1.25 cycles: loop 1, fraction 0.25, reversed to 0.75 before easing. At 4 seconds the last
// loop is also reversed, so the tween ends on its start value.
[[gnu::always_inline]] inline float TweenManager::Progress(const Slot& s, double since, bool& ended) const {
  int loop;
  float frac;
  // Without a duration the tween ends at once on its final loop's end value; an endless one is
  // treated as being in loop 0.
  if (s.duration <= 0) {
    ended = true;
    loop = s.loops > 0 ? s.loops - 1 : 0;
    frac = 1.0f;
  } else {
    const double cycles = since / s.duration;
    ended = cycles >= s.loopLimit;
    loop = ended ? s.loops - 1 : static_cast<int>(cycles);
    frac = ended ? 1.0f : static_cast<float>(cycles - loop);
  }
  if (loop & s.yoyoMask) frac = 1.0f - frac;
  // The ends bypass the easing curve, so the final step gives exactly 0 or 1.
  return frac >= 1.0f ? 1.0f : (frac <= 0.0f ? 0.0f : EaseEval(s.ease, frac));
}

// The frame's step of a started move or scale between its first and last
// steps (most tweens, most of the time), inlined into the frame's loop. False
// when the tween needs Goto instead; no callback runs here.
[[gnu::always_inline]] inline bool TweenManager::StepPlain(Slot& s) {
  // kPlain says the delay is over: time only grows, and a new delay or an
  // update callback clears it.
  const double cycles = (s.elapsed - s.plainStart) * s.perSecond;
  // Needs no null test: Make refuses a move or scale without a target.
  Node* n = s.node;
  // The last step ends it; a world move under a parent needs the parent's transform.
  if (cycles >= s.loopLimit || (s.kind == Kind::MoveWorld && n->parent_)) return false;
  const int loop = static_cast<int>(cycles);
  float frac = static_cast<float>(cycles - loop);
  if (loop & s.yoyoMask) frac = 1.0f - frac;
  (s.kind == Kind::Scale ? n->localScale_ : n->localPosition_) = s.from + s.delta * EaseEval(s.ease, frac);
  // The field was written directly, past the node's setter, so the change has to be announced
  // here.
  n->MarkTransformDirty();
  return true;
}

// `time` is absolute and includes the delay. Returning before CaptureStart during the delay keeps
// the start value from being read too early. True means the tween is over and the slot must not be
// used as this tween any more.
bool TweenManager::Goto(Slot& s, double time) {
  if (!s.live) return true;
  Node* n = s.node;
  const double since = time - s.delay;
  if (since < 0) return false;
  if (!s.has(kStarted)) CaptureStart(s, n);
  if (s.kind == Kind::Sequence) return GotoSequence(s, static_cast<float>(since));
  bool ended;
  const float e = Progress(s, since, ended);
  switch (s.kind) {
    case Kind::MoveWorld: n->SetPosition(s.from + s.delta * e); break;
    case Kind::MoveLocal: n->SetLocalPosition(s.from + s.delta * e); break;
    case Kind::Scale: n->SetLocalScale(s.from + s.delta * e); break;
    default: ApplyOther(s, n, e); break;
  }
  if (s.onUpdate) {
    const uint32_t myGen = s.gen;
    s.onUpdate();
    if (s.gen != myGen) return true;
  }
  if (ended) Finish(s, true);
  return ended;
}

void TweenManager::Finish(Slot& s, bool callComplete) {
  if (!s.live) return;
  // Taken out first because Release clears it. The callback runs last, when the slot is already
  // free, so it may start a new tween that reuses this very slot.
  auto done = std::move(s.onComplete);
  bool fire = callComplete && !s.has(kCompleteFired);
  s.set(kCompleteFired, true);
  Release(s);
  if (fire && done) done();
}

void TweenManager::Release(Slot& s) {
  if (!s.live) return;
  s.live = false;
  // Invalidates handles, list entries and the checks made after callbacks, all in one step.
  ++s.gen;
  // Children cannot outlive their sequence, as Update never moves them itself. They are released
  // without firing their completion callbacks.
  if (s.kind == Kind::Sequence)
    for (auto& it : s.items)
      if (!it.isCallback)
        if (Slot* c = Get(it.slot, it.gen)) Release(*c);
  s.items.clear();
  s.getF = nullptr;
  s.setF = nullptr;
  s.onComplete = nullptr;
  s.onUpdate = nullptr;
  if (s.node) --s.node->tweens_;
  s.node = nullptr;
  free_.push_back(s.index);
  // The entry in active_ is left in place because Update may be walking the list; it is erased
  // after the loop.
  dirty_ = true;
}

// The flag spares a scan of the list on ordinary frames. Tweens of destroyed nodes are released
// without completing.
void TweenManager::DropDeadTargets() {
  if (!deadTargets_) return;
  deadTargets_ = false;
  for (const Active& a : active_)
    if (a.slot->gen == a.gen && a.slot->node && a.slot->node->tornDown_) Release(*a.slot);
}

void TweenManager::Update(float dt, float unscaledDt) {
  DropDeadTargets();
  const double step[2] = {dt, unscaledDt};
  // Tweens made during the loop (callbacks) are appended: they start with the
  // next frame's update, and the list may move, so it is found again after
  // every step that may have run one. Plain steps run on scaled time (others,
  // unscaled ones among them, go through Goto).
  const size_t n = active_.size();
  const Active* at = active_.data();
  const Active* end = at + n;
  for (; at != end; ++at) {
    // Copied, since a callback may make the list reallocate.
    const Active a = *at;
    Slot& s = *a.slot;
    // A released slot has a new generation; sequence children move with their sequence.
    if (s.gen != a.gen) continue;
    const uint8_t f = s.flags;
    // One comparison checks that the tween is plain and also not paused, unscaled or in a
    // sequence.
    if ((f & (kInSequence | kPaused | kPlain | kUnscaled)) == kPlain) {
      s.elapsed += step[0];
      if (StepPlain(s)) continue;
    } else {
      if (f & (kInSequence | kPaused)) continue;
      s.elapsed += step[(f & kUnscaled) != 0];
    }
    // Also reached when StepPlain declines. The time has already been added by then, so Goto takes
    // it as it is.
    Goto(s, s.elapsed);
    // Recovers the index from the distance to the end: with n = 10 and 7 entries left, done is 3.
    // The pointers are rebuilt from the list's present storage, and the end stays at n so that new
    // tweens wait.
    const size_t done = n - static_cast<size_t>(end - at);
    at = active_.data() + done;
    end = active_.data() + n;
  }
  if (dirty_) {
    std::erase_if(active_, [](const Active& a) { return a.slot->gen != a.gen; });
    dirty_ = false;
  }
}

// Releases everything without completion callbacks.
void TweenManager::Clear() {
  for (auto& a : active_)
    if (a.slot->gen == a.gen) Release(*a.slot);
  active_.clear();
}

// Children count through their sequence, and released entries may linger until the next Update, so
// both are filtered out.
size_t TweenManager::ActiveCount() const {
  size_t c = 0;
  for (const auto& a : active_)
    if (a.slot->gen == a.gen && !a.slot->has(kInSequence)) ++c;
  return c;
}

// Tweens inside a sequence are left to it; the sequence itself is killed only if `target` is its
// owner. The count is fixed beforehand, so tweens that completion callbacks make on the same node
// survive.
int TweenManager::Kill(Node* target, bool complete) {
  if (!target) return 0;
  int count = 0;
  size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    const Active a = active_[i];
    Slot& s = *a.slot;
    if (s.gen != a.gen || s.has(kInSequence) || s.node != target) continue;
    ++count;
    Tween(this, s.index, a.gen).Kill(complete);
  }
  return count;
}

// If Make refuses, the returned handle is empty and calls on it do nothing; the other makers below
// behave alike.
Tween TweenManager::Move(Node* target, const Vector3& to, float duration, bool local) {
  Tween t;
  if (Slot* s = Make(local ? Kind::MoveLocal : Kind::MoveWorld, target, t)) {
    s->to = to;
    s->duration = duration;
  }
  return t;
}

Tween TweenManager::Jump(Node* target, const Vector3& to, float power, int jumps, float duration, bool local) {
  Tween t;
  if (Slot* s = Make(local ? Kind::JumpLocal : Kind::JumpWorld, target, t)) {
    s->to = to;
    s->jumpPower = power;
    s->numJumps = std::max(1, jumps);
    s->duration = duration;
  }
  return t;
}

Tween TweenManager::Scale(Node* target, const Vector3& to, float duration) {
  Tween t;
  if (Slot* s = Make(Kind::Scale, target, t)) {
    s->to = to;
    s->duration = duration;
  }
  return t;
}

Tween TweenManager::Rotate(Node* target, const Quaternion& to, float duration, bool local) {
  Tween t;
  if (Slot* s = Make(local ? Kind::RotateLocal : Kind::RotateWorld, target, t)) {
    // Interpolating with slerp needs unit quaternions.
    s->qto = glm::normalize(to);
    s->duration = duration;
  }
  return t;
}

Tween TweenManager::Float(Node* owner, std::function<float()> get, std::function<void(float)> set, float to,
                          float duration) {
  Tween t;
  if (Slot* s = Make(Kind::Float, owner, t)) {
    s->getF = std::move(get);
    s->setF = std::move(set);
    s->fto = to;
    s->duration = duration;
  }
  return t;
}

Tween TweenManager::Value(Node* owner, float from, float to, float duration, std::function<void(float)> set) {
  Tween t;
  if (Slot* s = Make(Kind::Float, owner, t)) {
    s->setF = std::move(set);
    s->ffrom = from;
    // Tells CaptureStart to keep `from`; there is no getter to read.
    s->set(kFromSet, true);
    s->fto = to;
    s->duration = duration;
  }
  return t;
}

// With an owner, the sequence is dropped when that node is destroyed and can be found by Kill;
// without one, neither applies.
Tween TweenManager::Sequence(Node* owner) {
  Tween t;
  Make(Kind::Sequence, owner, t);
  return t;
}

// ---------------- shortcuts

static TweenManager& TM() { return Engine::Get().tweens(); }

// These shortcuts use the current engine's manager, so an engine must exist when they are called.
Tween DOMove(Node* n, const Vector3& to, float d) { return TM().Move(n, to, d, false); }
Tween DOLocalMove(Node* n, const Vector3& to, float d) { return TM().Move(n, to, d, true); }
Tween DOJump(Node* n, const Vector3& to, float p, int j, float d) { return TM().Jump(n, to, p, j, d, false); }
Tween DOLocalJump(Node* n, const Vector3& to, float p, int j, float d) { return TM().Jump(n, to, p, j, d, true); }
Tween DOScale(Node* n, const Vector3& to, float d) { return TM().Scale(n, to, d); }
Tween DOScale(Node* n, float to, float d) { return TM().Scale(n, Vector3(to), d); }
Tween DORotate(Node* n, const Vector3& e, float d) { return TM().Rotate(n, Quat::Euler(e), d, false); }
Tween DOLocalRotate(Node* n, const Vector3& e, float d) { return TM().Rotate(n, Quat::Euler(e), d, true); }
Tween DORotateQuaternion(Node* n, const Quaternion& q, float d) { return TM().Rotate(n, q, d, false); }

namespace DOTween {
Tween To(Node* owner, std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  return TM().Float(owner, std::move(get), std::move(set), to, duration);
}
Tween Value(Node* owner, float from, float to, float duration, std::function<void(float)> set) {
  return TM().Value(owner, from, to, duration, std::move(set));
}
Tween Sequence(Node* owner) { return TM().Sequence(owner); }
int Kill(Node* target, bool complete) { return TM().Kill(target, complete); }
}  // namespace DOTween

}  // namespace pm
