/*
 * Looks a term up in the localisation service and gives the result to the label on the same node,
 * on waking and on each SetTerm; reading the prefab checks the term but does not touch the label.
 */
#include "core/LocText.h"

#include "core/NodeDisplay.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"

void LocText::SetTerm(const std::string& t) {
  term = t;
  Apply();
}

void LocText::Awake() { Apply(); }

void LocText::Apply() {
  auto* loc = pm::Services::Get().localization.get();
  // Without a localisation service the raw term is shown.
  NodeDisplay::SetText(node()->GetComponent<pm::Text>(), loc ? loc->Get(term) : term);
}

void LocText::Deserialize(pm::PrefabReader& r) {
  r.Get("term", term);
  if (term.empty()) r.Error("needs a term");
  // Checked against the languages loaded (tests that load none skip it).
  const auto* loc = pm::Services::Get().localization.get();
  if (!loc) return;
  for (auto [language, file] : {std::pair{pm::Language::English, "en"}, {pm::Language::Chinese, "zh"}})
    if (!loc->Terms(language).empty() && !loc->Has(term, language))
      r.Error("term \"" + term + "\" is not in locale/" + file + ".json");
}
