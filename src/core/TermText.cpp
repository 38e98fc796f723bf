/*
 * Looks the term up once, on waking, and writes it into the node's Text; without a localisation
 * service the term itself is shown.
 */
#include "core/TermText.h"

#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/services/Localization.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"

void TermText::Awake() {
  auto* label = node()->GetComponent<pm::Text>();
  auto* loc = pm::Services::Get().localization.get();
  if (label) label->text = loc ? loc->Get(term) : term;
}

void TermText::Deserialize(pm::PrefabReader& r) {
  if (!r.Get("term", term) || term.empty()) r.Error("a TermText needs its localisation term");
}
