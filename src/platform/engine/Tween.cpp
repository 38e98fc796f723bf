#include "platform/engine/Tween.h"

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

namespace pm {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
}

// ---------------- Tween handle

#define PM_SLOT(ret)                        \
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
  s->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  PM_SLOT(*this);
  s->loops = loops == 0 ? 1 : loops;
  s->loopType = type;
  return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
  PM_SLOT(*this);
  s->unscaled = unscaled;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  PM_SLOT(*this);
  s->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  PM_SLOT(*this);
  s->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::Pause() {
  PM_SLOT(*this);
  s->paused = true;
  return *this;
}
Tween& Tween::Play() {
  PM_SLOT(*this);
  s->paused = false;
  return *this;
}

Tween& Tween::Insert(float at, Tween t) {
  PM_SLOT(*this);
  auto* c = m_->Get(t.slot_, t.gen_);
  if (s->kind != TweenManager::Kind::Sequence || !c || c == s || c->inSequence) return *this;
  c->inSequence = true;
  TweenManager::SeqItem item;
  item.at = at;
  item.slot = t.slot_;
  item.gen = t.gen_;
  s->items.push_back(std::move(item));
  s->seqEnd = std::max(s->seqEnd, at + m_->TotalDuration(*c));
  return *this;
}
Tween& Tween::Append(Tween t) {
  PM_SLOT(*this);
  float at = s->seqEnd;
  Insert(at, t);
  s->seqLastStart = at;
  return *this;
}
Tween& Tween::Join(Tween t) {
  PM_SLOT(*this);
  return Insert(s->seqLastStart, t);
}
Tween& Tween::AppendInterval(float seconds) {
  PM_SLOT(*this);
  s->seqEnd += std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::InsertCallback(float at, std::function<void()> fn) {
  PM_SLOT(*this);
  if (s->kind != TweenManager::Kind::Sequence) return *this;
  TweenManager::SeqItem item;
  item.at = at;
  item.isCallback = true;
  item.callback = std::move(fn);
  s->items.push_back(std::move(item));
  s->seqEnd = std::max(s->seqEnd, at);
  return *this;
}
Tween& Tween::AppendCallback(std::function<void()> fn) {
  PM_SLOT(*this);
  return InsertCallback(s->seqEnd, std::move(fn));
}
void Tween::Kill(bool complete) {
  PM_SLOT();
  if (complete) {
    float total = m_->TotalDuration(*s);
    if (std::isinf(total)) total = s->delay + m_->LoopDuration(*s);
    if (!m_->Goto(*s, static_cast<double>(total) + 1e-4)) m_->Finish(*s, true);
  } else {
    m_->Release(*s);
  }
}
float Tween::Duration() const {
  PM_SLOT(0.0f);
  return m_->LoopDuration(*s);
}
float Tween::Elapsed() const {
  PM_SLOT(0.0f);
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

TweenManager::Slot* TweenManager::Get(uint32_t slot, uint32_t gen) {
  if (slot >= slots_.size()) return nullptr;
  Slot* s = slots_[slot].get();
  return s->gen == gen && s->live ? s : nullptr;
}
const TweenManager::Slot* TweenManager::Get(uint32_t slot, uint32_t gen) const {
  return const_cast<TweenManager*>(this)->Get(slot, gen);
}

Tween TweenManager::Make(Kind kind, Node* target) {
  uint32_t idx;
  if (!free_.empty()) {
    idx = free_.back();
    free_.pop_back();
  } else {
    idx = static_cast<uint32_t>(slots_.size());
    slots_.push_back(std::make_unique<Slot>());
    slots_.back()->index = idx;
  }
  Slot& s = *slots_[idx];
  uint32_t gen = s.gen;
  s.live = true;
  s.started = s.inSequence = s.paused = s.unscaled = s.completeFired = s.valueFromSet = false;
  s.kind = kind;
  s.hasTarget = target != nullptr;
  s.target = target ? target->handle() : Handle<Node>();
  s.duration = s.delay = s.elapsed = 0;
  s.ease = Ease::OutQuad;
  s.loops = 1;
  s.loopType = LoopType::Restart;
  s.jumpPower = 0;
  s.numJumps = 1;
  s.items.clear();
  s.seqEnd = s.seqLastStart = 0;
  active_.push_back({idx, gen});
  return Tween(this, idx, gen);
}

float TweenManager::LoopDuration(const Slot& s) const {
  return s.kind == Kind::Sequence ? s.seqEnd : s.duration;
}

float TweenManager::TotalDuration(const Slot& s) const {
  if (s.loops < 0) return kInf;
  return s.delay + LoopDuration(s) * static_cast<float>(s.loops);
}

void TweenManager::CaptureStart(Slot& s) {
  Node* n = s.target.get();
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
      if (!s.valueFromSet && s.getF) s.ffrom = s.getF();
      break;
    case Kind::Sequence: break;
  }
}

void TweenManager::Apply(Slot& s, float e) {
  Node* n = s.target.get();
  switch (s.kind) {
    case Kind::MoveWorld:
      if (n) n->SetPosition(s.from + (s.to - s.from) * e);
      break;
    case Kind::MoveLocal:
      if (n) n->SetLocalPosition(s.from + (s.to - s.from) * e);
      break;
    case Kind::JumpWorld:
    case Kind::JumpLocal: {
      if (!n) break;
      Vector3 p = s.from + (s.to - s.from) * e;
      float phase = e * static_cast<float>(std::max(1, s.numJumps));
      float k = e >= 1.0f || e <= 0.0f ? 0.0f : phase - std::floor(phase);
      p.y += s.jumpPower * 4.0f * k * (1.0f - k);
      if (s.kind == Kind::JumpWorld) n->SetPosition(p); else n->SetLocalPosition(p);
      break;
    }
    case Kind::Scale:
      if (n) n->SetLocalScale(s.from + (s.to - s.from) * e);
      break;
    case Kind::RotateWorld:
      if (n) n->SetRotation(glm::slerp(s.qfrom, s.qto, e));
      break;
    case Kind::RotateLocal:
      if (n) n->SetLocalRotation(glm::slerp(s.qfrom, s.qto, e));
      break;
    case Kind::Float:
      if (s.setF) s.setF(s.ffrom + (s.fto - s.ffrom) * e);
      break;
    case Kind::Sequence: break;
  }
}

bool TweenManager::Goto(Slot& s, double time) {
  if (!s.live) return true;
  if (s.hasTarget && !s.target.get()) {
    Release(s);
    return true;
  }
  float local = static_cast<float>(time - s.delay);
  if (local < 0) return false;
  if (!s.started) {
    s.started = true;
    CaptureStart(s);
  }
  uint32_t myGen = s.gen;
  if (s.kind == Kind::Sequence) {
    for (size_t i = 0; i < s.items.size(); ++i) {
      if (!s.live || s.gen != myGen) return true;  // killed by a callback
      SeqItem& it = s.items[i];
      if (local < it.at) continue;
      if (it.isCallback) {
        if (!it.fired) {
          it.fired = true;
          if (it.callback) it.callback();
        }
      } else if (Slot* c = Get(it.slot, it.gen)) {
        Goto(*c, local - it.at);
      }
    }
    if (!s.live || s.gen != myGen) return true;
    if (s.onUpdate) s.onUpdate();
    if (local >= s.seqEnd) {
      Finish(s, true);
      return true;
    }
    return false;
  }
  bool ended = false;
  float e;
  if (s.duration <= 0) {
    ended = true;
    bool backwards = s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0;
    e = backwards ? 0.0f : 1.0f;
  } else {
    float total = s.loops < 0 ? kInf : s.duration * static_cast<float>(s.loops);
    int loop;
    float frac;
    if (local >= total) {
      ended = true;
      loop = s.loops - 1;
      frac = 1.0f;
    } else if (local < s.duration) {
      loop = 0;
      frac = local / s.duration;
    } else {
      loop = static_cast<int>(local / s.duration);
      frac = (local - static_cast<float>(loop) * s.duration) / s.duration;
    }
    if (s.loopType == LoopType::Yoyo && (loop % 2) == 1) frac = 1.0f - frac;
    e = (frac >= 1.0f) ? 1.0f : (frac <= 0.0f ? 0.0f : EaseEval(s.ease, frac));
  }
  Apply(s, e);
  if (s.onUpdate) s.onUpdate();
  if (ended && s.live && s.gen == myGen) {
    Finish(s, true);
    return true;
  }
  return ended;
}

void TweenManager::Finish(Slot& s, bool callComplete) {
  if (!s.live) return;
  auto done = std::move(s.onComplete);
  bool fire = callComplete && !s.completeFired;
  s.completeFired = true;
  Release(s);
  if (fire && done) done();
}

void TweenManager::Release(Slot& s) {
  if (!s.live) return;
  s.live = false;
  ++s.gen;
  if (s.kind == Kind::Sequence)
    for (auto& it : s.items)
      if (!it.isCallback)
        if (Slot* c = Get(it.slot, it.gen)) Release(*c);
  s.items.clear();
  s.getF = nullptr;
  s.setF = nullptr;
  s.onComplete = nullptr;
  s.onUpdate = nullptr;
  s.target.reset();
  free_.push_back(s.index);
  dirty_ = true;
}

void TweenManager::Update(float dt, float unscaledDt) {
  size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    Active a = active_[i];
    Slot* s = Get(a.slot, a.gen);
    if (!s || s->inSequence || s->paused) continue;
    s->elapsed += s->unscaled ? unscaledDt : dt;
    Goto(*s, s->elapsed);
  }
  if (dirty_) {
    std::erase_if(active_, [this](const Active& a) {
      const Slot* s = Get(a.slot, a.gen);
      return !s;
    });
    dirty_ = false;
  }
}

void TweenManager::Clear() {
  for (auto& a : active_)
    if (Slot* s = Get(a.slot, a.gen)) Release(*s);
  active_.clear();
}

size_t TweenManager::ActiveCount() const {
  size_t c = 0;
  for (const auto& a : active_) {
    const Slot* s = Get(a.slot, a.gen);
    if (s && !s->inSequence) ++c;
  }
  return c;
}

int TweenManager::Kill(Node* target, bool complete) {
  if (!target) return 0;
  int count = 0;
  size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    Active a = active_[i];
    Slot* s = Get(a.slot, a.gen);
    if (!s || s->inSequence || !s->hasTarget || s->target.get() != target) continue;
    ++count;
    Tween(this, a.slot, a.gen).Kill(complete);
  }
  return count;
}

Tween TweenManager::Move(Node* target, const Vector3& to, float duration, bool local) {
  Tween t = Make(local ? Kind::MoveLocal : Kind::MoveWorld, target);
  Slot& s = *slots_[t.slot_];
  s.to = to;
  s.duration = duration;
  return t;
}

Tween TweenManager::Jump(Node* target, const Vector3& to, float power, int jumps, float duration, bool local) {
  Tween t = Make(local ? Kind::JumpLocal : Kind::JumpWorld, target);
  Slot& s = *slots_[t.slot_];
  s.to = to;
  s.jumpPower = power;
  s.numJumps = std::max(1, jumps);
  s.duration = duration;
  return t;
}

Tween TweenManager::Scale(Node* target, const Vector3& to, float duration) {
  Tween t = Make(Kind::Scale, target);
  Slot& s = *slots_[t.slot_];
  s.to = to;
  s.duration = duration;
  return t;
}

Tween TweenManager::Rotate(Node* target, const Quaternion& to, float duration, bool local) {
  Tween t = Make(local ? Kind::RotateLocal : Kind::RotateWorld, target);
  Slot& s = *slots_[t.slot_];
  s.qto = to;
  s.duration = duration;
  return t;
}

Tween TweenManager::Float(Node* owner, std::function<float()> get, std::function<void(float)> set, float to,
                          float duration) {
  Tween t = Make(Kind::Float, owner);
  Slot& s = *slots_[t.slot_];
  s.getF = std::move(get);
  s.setF = std::move(set);
  s.fto = to;
  s.duration = duration;
  return t;
}

Tween TweenManager::Value(Node* owner, float from, float to, float duration, std::function<void(float)> set) {
  Tween t = Make(Kind::Float, owner);
  Slot& s = *slots_[t.slot_];
  s.setF = std::move(set);
  s.ffrom = from;
  s.valueFromSet = true;
  s.fto = to;
  s.duration = duration;
  return t;
}

Tween TweenManager::Sequence(Node* owner) { return Make(Kind::Sequence, owner); }

// ---------------- shortcuts

static TweenManager& TM() { return Engine::Get().tweens(); }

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
