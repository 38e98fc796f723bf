#pragma once

namespace pm::Shaders {

// Instanced flat-shaded meshes lit by the sun, with a filtered shadow lookup.
extern const char* kMeshVertex;
extern const char* kMeshFragment;
// Depth only, into the shadow map.
extern const char* kShadowVertex;
extern const char* kShadowFragment;
// Shaped and textured quads: UI, world labels and sprites, particles.
extern const char* kQuadVertex;
extern const char* kQuadFragment;

}  // namespace pm::Shaders
