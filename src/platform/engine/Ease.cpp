/*
 * Translates easings to and from their names by scanning one table, which therefore needs a row
 * for each new easing.
 */
#include "platform/engine/Ease.h"

#include <cmath>
#include <cstring>

namespace pm {
namespace {
struct Named {
  Ease e;
  const char* name;
};
constexpr Named kNames[] = {
    {Ease::OutQuad, "OutQuad"},     {Ease::Linear, "Linear"},       {Ease::InQuad, "InQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},     {Ease::OutCubic, "OutCubic"},
    {Ease::OutQuart, "OutQuart"},   {Ease::InOutSine, "InOutSine"}, {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},     {Ease::InOutBack, "InOutBack"}, {Ease::InOutCirc, "InOutCirc"},
};
}  // namespace

const char* EaseName(Ease e) {
  for (const auto& n : kNames)
    if (n.e == e) return n.name;
  // A value with no row reads as the default easing.
  return "OutQuad";
}

bool EaseFromName(const char* name, Ease& out) {
  for (const auto& n : kNames)
    if (std::strcmp(n.name, name) == 0) {
      out = n.e;
      return true;
    }
  return false;
}

}  // namespace pm
