#pragma once
#include "platform/engine/Tween.h"

namespace pm {

class CanvasGroup;
class Graphic;

// Fades owned by the faded component's node (killed with it).
Tween DOFade(CanvasGroup* group, float to, float duration);
Tween DOFade(Graphic* graphic, float to, float duration);

}  // namespace pm
