#pragma once
#include <vector>

#include "platform/engine/Math.h"

namespace pm {

class MeshRenderer;

// Draws icon models into the icon atlas; the renderer's IconAtlas is the one
// painter (Sprites::SetIconPainter).
class IconPainter {
 public:
  virtual ~IconPainter() = default;
  // Draws `parts` seen through `viewProj` (GL clip space, the model filling
  // the view) into a free cell and returns its corners; false when full.
  virtual bool Paint(const std::vector<MeshRenderer*>& parts, const Matrix4& viewProj, Vector2& uvMin,
                     Vector2& uvMax) = 0;
};

// Icons: each icon asked for (Sprites::pendingIcons) has its prefab built far
// below the scene, framed by its parts' boxes from a three-quarter view,
// painted by the installed painter and destroyed again. Runs at the end of the
// current engine's frame (RenderWorld), never while a frame is drawn; without
// a painter (headless) the requests wait. Returns how many were baked.
int BakePendingIcons();

// The view-projection that frames `parts` tightly from the icon's view; false
// when none of them is drawn.
bool FrameIconModel(const std::vector<MeshRenderer*>& parts, Matrix4& viewProj);

}  // namespace pm
