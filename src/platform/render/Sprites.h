#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"

namespace pm {

class IconPainter;

// How a sprite is drawn: shapes are computed per pixel; icons are cells of
// the icon atlas, rendered once from a prefab's model.
enum class SpriteShape : uint8_t { Rect, Circle, Icon };

struct SpriteInfo {
  SpriteShape shape = SpriteShape::Rect;
  Vector2 uvMin{0, 0}, uvMax{1, 1};  // icons: the cell in the atlas
  bool ready = false;                // icons: rendered yet
};

// Sprites by name. Built in: "" / "white" (a plain rectangle), "circle".
// Icons: DefineIcon("wheat", "prefabs/goods/wheat") has that prefab's model
// rendered into the icon atlas at the end of the engine frame (IconBaker.h);
// a name "icon:<prefab path>" defines itself on first use. Unknown names draw
// as plain rectangles (with one warning per name).
class Sprites {
 public:
  static Sprites& Get();

  void DefineIcon(const std::string& name, const std::string& prefabPath);
  // Null for an unknown name.
  const SpriteInfo* Find(std::string_view name);

  struct IconRequest {
    std::string name, prefab;
  };
  // Icons waiting to be baked; the baker marks each ready with SetIconCell.
  std::vector<IconRequest>& pendingIcons() { return pending_; }
  void SetIconCell(const std::string& name, Vector2 uvMin, Vector2 uvMax);
  // The renderer's icon atlas while one exists (icons wait without one);
  // kept across Clear.
  void SetIconPainter(IconPainter* painter) { painter_ = painter; }
  IconPainter* iconPainter() const { return painter_; }
  void Clear();
  // Bumped by Clear (a new process state): the atlas starts over.
  uint32_t generation() const { return generation_; }
  // Bumped whenever a sprite is defined or becomes ready.
  uint32_t version() const { return version_; }

 private:
  uint32_t generation_ = 0;
  uint32_t version_ = 0;
  std::unordered_map<std::string, SpriteInfo> sprites_;
  std::unordered_map<std::string, bool> warned_;
  std::vector<IconRequest> pending_;
  IconPainter* painter_ = nullptr;
};

}  // namespace pm
