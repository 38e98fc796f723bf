#pragma once
// PathMachine: a machine whose cooking sequence carries the item along a
// path of its own (startPos, changePos, endPos). The stages are chained tweens
// and delays; each one runs only while the machine and the item it carries
// still exist.
#include <functional>

#include "core/Goods.h"
#include "floor/Machine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"

class PathMachine : public Machine {
 public:
  static constexpr float kToStartTime = 0.5f;  // from the input stack to the path's start
  static constexpr float kStageTime = 0.5f;    // the fixed jumps and moves of a sequence
  static constexpr float kJumpHeight = 3.0f;

  pm::Handle<pm::Node> startPos, changePos, endPos;

  void Deserialize(pm::PrefabReader& r) override;

 protected:
  // World position of a path node (the machine's own when it is missing).
  pm::Vector3 At(const pm::Handle<pm::Node>& point) const;
  // Runs `stage(machine, item)` when `t` ends.
  template <class M, class F>
  static void Then(pm::Tween t, M* self, pm::Node* item, F stage) {
    t.OnComplete([me = pm::Handle<M>::From(self), it = item->handle(), stage] {
      M* m = me.get();
      pm::Node* n = it.get();
      if (m && n) stage(*m, *n);
    });
  }
  // Runs `stage(machine, item)` `seconds` later.
  template <class M, class F>
  static void Later(float seconds, M* self, pm::Node* item, F stage) {
    self->After(seconds, [me = pm::Handle<M>::From(self), it = item->handle(), stage] {
      M* m = me.get();
      pm::Node* n = it.get();
      if (m && n) stage(*m, *n);
    });
  }
  // The first stage of most sequences: the raw item, stopped in whatever
  // move it was making (it may still be on its way onto the stack), moves to
  // startPos in 0.5 s; then `next(raw, dealTime)` with the current dealTime.
  template <class M>
  static void ToStart(M* self, Goods* target, void (M::*next)(pm::Node&, float)) {
    float d = self->config.dealTime;
    Halt(target);
    Then(pm::DOMove(target->node(), self->At(self->startPos), kToStartTime), self, target->node(),
         [d, next](M& m, pm::Node& raw) { (m.*next)(raw, d); });
  }
  static void Halt(Goods* item) { pm::DOTween::Kill(item->node()); }
  static Goods* GoodsOf(pm::Node& n) { return n.GetComponent<Goods>(); }
};
