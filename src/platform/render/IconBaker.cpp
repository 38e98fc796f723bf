/*
 * Turns requested icons into atlas cells. BakePendingIcons takes the waiting requests, and for
 * each one BakeIcon builds the prefab, frames it with FrameIconModel, lets the painter draw it and
 * stores the cell's corners under the icon's name. A request that fails is logged and dropped, not
 * queued again.
 */
#include "platform/render/IconBaker.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/render/ViewMath.h"

namespace pm {
namespace {

// Far from anything a map holds, so no camera or trigger sees the model.
const Vector3 kIconOrigin(0, -10000, 0);
const Quaternion& IconTurn() {
  static const Quaternion turn = Quat::Euler(30, 30, 0);
  return turn;
}

bool BakeIcon(IconPainter& painter, const Sprites::IconRequest& req) {
  Node* root = Resources::Instantiate(req.prefab);
  if (!root) {
    Log::Error("Sprites: icon \"", req.name, "\": cannot build prefab \"", req.prefab, "\"");
    return false;
  }
  // The model must stand at this point before framing, as the view is taken from the same origin.
  root->SetPosition(kIconOrigin);
  std::vector<MeshRenderer*> parts;
  root->GetComponentsInChildren(parts);
  Matrix4 viewProj;
  Vector2 uvMin, uvMax;
  bool baked = false;
  if (!FrameIconModel(parts, viewProj))
    Log::Error("Sprites: icon \"", req.name, "\": prefab \"", req.prefab, "\" has no MeshRenderer to draw");
  else if (!painter.Paint(parts, viewProj, uvMin, uvMax))
    Log::Error("Sprites: the icon atlas is full; icon \"", req.name, "\" is not drawn");
  else
    baked = true;
  // Reached on success and failure alike, so no model stays behind in the scene.
  Engine::Get().DestroyNow(root);
  if (baked) Sprites::Get().SetIconCell(req.name, uvMin, uvMax);
  return baked;
}

}  // namespace

bool FrameIconModel(const std::vector<MeshRenderer*>& parts, Matrix4& viewProj) {
  const Matrix4 view = ViewMath::View(kIconOrigin, IconTurn());
  // Starts inside out, so the first corner sets both limits.
  Vector3 lo(1e30f), hi(-1e30f);
  for (const MeshRenderer* r : parts) {
    if (r->batchIndex() < 0) continue;  // not drawn
    const MeshData& mesh = PrimitiveMesh(r->mesh());
    const Matrix4 toView = view * r->node()->localToWorld();
    // The bits of k choose min or max per axis: k = 5 is max x, min y, max z. All eight corners
    // are needed because a turned box can have any of them outermost.
    for (int k = 0; k < 8; ++k) {
      Vector3 c((k & 1) ? mesh.boundsMax.x : mesh.boundsMin.x, (k & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                (k & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
      Vector3 v(toView * Vector4(c, 1.0f));
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
  }
  // Still inside out: no part was drawn.
  if (lo.x > hi.x) return false;
  const Vector2 mid((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
  // The larger side sets a square view, so the model is not stretched in its square cell. A model
  // 2 wide and 1 high gets half = 1.04, which leaves a 4% margin.
  const float half = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f * 1.04f;
  // Eye space looks down -z: the model lies between -hi.z and -lo.z.
  viewProj = glm::ortho(mid.x - half, mid.x + half, mid.y - half, mid.y + half, -hi.z - 1.0f, -lo.z + 1.0f) * view;
  return true;
}

int BakePendingIcons() {
  Sprites& sprites = Sprites::Get();
  IconPainter* painter = sprites.iconPainter();
  if (!painter || sprites.pendingIcons().empty() || !Engine::Current()) return 0;
  // Building a prefab may ask for more icons: those wait for the next frame.
  std::vector<Sprites::IconRequest> pending = std::move(sprites.pendingIcons());
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly before new
  // requests arrive.
  sprites.pendingIcons().clear();
  int baked = 0;
  for (const auto& req : pending) baked += BakeIcon(*painter, req) ? 1 : 0;
  return baked;
}

}  // namespace pm
