/*
 * Reads one skin's five fields from JSON, each as a core field.
 */
#include "core/SkinConfig.h"

void ReadFields(JsonReader& r, SkinConfig& d) {
  r.Core("id", d.id);
  r.Core("GameBody", d.GameBody);
  r.Core("UIBody", d.UIBody);
  r.Core("value", d.value);
  r.Core("kind", d.kind);
}
