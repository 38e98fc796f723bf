/*
 * Loads a label's fields from a prefab, after those Graphic reads.
 */
#include "platform/ui/Text.h"

#include "platform/engine/Prefab.h"
#include "platform/services/Localization.h"

namespace pm {

void Text::Deserialize(PrefabReader& r) {
  Graphic::Deserialize(r);
  r.Get("text", text);
  Localization::ReadCaption(r, term, text);
  if (r.Get("fontSize", fontSize) && fontSize <= 0.0f) {
    r.Error("fontSize must be positive");
    fontSize = 40.0f;
  }
  // The names keep TextAlignment's order, which the align helpers do arithmetic on: LowerLeft is
  // 6, so horizontal 0 and vertical 2.
  r.GetEnum("alignment", alignment,
            {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
             "LowerCenter", "LowerRight"});
  r.Get("bold", bold);
  r.Get("wrap", wrap);
}

}  // namespace pm
