#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace pm {

// The shapes models are composed of. Every primitive fills the unit box
// centred on its node (the plane: the unit square in XZ facing +Y), so a
// node's scale is the object's size. The capsule's caps are shaped for a
// height twice its diameter, its usual proportion.
enum class MeshKind : uint8_t { Box, RoundedBox, Cylinder, Sphere, Cone, Capsule, Plane, Count };

constexpr size_t kMeshKindCount = static_cast<size_t>(MeshKind::Count);

const char* MeshKindName(MeshKind k);
std::optional<MeshKind> MeshKindByName(std::string_view name);
// "box|roundedBox|..." for error messages.
const char* MeshKindNames();

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
};

// Flat-shaded triangle list: three vertices per face, each carrying the face normal.
struct MeshData {
  std::vector<MeshVertex> vertices;
  Vector3 boundsMin{0}, boundsMax{0};
  float boundingRadius = 0;  // around the origin
  size_t triangleCount() const { return vertices.size() / 3; }
};

// The same triangles with corners shared between faces, for drawing: the
// renderer finds each face's normal per pixel, so corners need no normal
// and every corner is shaded once however many faces meet there.
struct IndexedMesh {
  std::vector<Vector3> positions;
  std::vector<uint16_t> indices;
};
IndexedMesh ShareCorners(const MeshData& mesh);

// Built once per kind and kept for the process.
const MeshData& PrimitiveMesh(MeshKind kind);
MeshData BuildPrimitive(MeshKind kind);

}  // namespace pm
