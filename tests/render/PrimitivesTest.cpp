/*
 * Checks the built-in primitive meshes as plain lists of triangles, read three vertices at a time
 * from PrimitiveMesh. One parameterised suite runs the normal and bounds checks on the kinds
 * AllKinds yields; a second, with its own hand-written list, runs the closed-surface check on
 * solids. The remaining tests cover the plane's normal, mesh caching and name lookup.
 */
#include <gtest/gtest.h>

#include "platform/render/Primitives.h"

using namespace pm;

namespace {
std::vector<MeshKind> AllKinds() {
  // Casts 0 to kMeshKindCount - 1, so the enumerators must run from zero without gaps. A new kind
  // then joins the All suite by itself, but a new solid must be added to the Solids list.
  std::vector<MeshKind> k;
  for (size_t i = 0; i < kMeshKindCount; ++i) k.push_back(static_cast<MeshKind>(i));
  return k;
}
}  // namespace

class PrimitiveTest : public ::testing::TestWithParam<MeshKind> {};

TEST_P(PrimitiveTest, FacesAreFlatAndWoundWithTheirNormal) {
  const MeshData& m = PrimitiveMesh(GetParam());
  ASSERT_GT(m.triangleCount(), 0u);
  // The loop reads t + 1 and t + 2, so a leftover vertex would send it past the end; ASSERT stops
  // the test first.
  ASSERT_EQ(m.vertices.size() % 3, 0u);
  for (size_t t = 0; t < m.vertices.size(); t += 3) {
    const auto &a = m.vertices[t], &b = m.vertices[t + 1], &c = m.vertices[t + 2];
    EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-4f);
    EXPECT_EQ(a.normal, b.normal);
    EXPECT_EQ(a.normal, c.normal);
    // Recomputes the normal from the winding. A dot product above 0.999 allows about 2.5 degrees
    // of error, and swapping two corners would give about -1.
    Vector3 n = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
    EXPECT_GT(glm::dot(n, a.normal), 0.999f) << "triangle " << t / 3;
  }
}

TEST_P(PrimitiveTest, FillsTheUnitBoxAroundItsNode) {
  const MeshData& m = PrimitiveMesh(GetParam());
  const bool plane = GetParam() == MeshKind::Plane;
  for (int axis = 0; axis < 3; ++axis) {
    // The plane has no thickness, so both its y bounds are 0.
    float expected = plane && axis == 1 ? 0.0f : 0.5f;
    EXPECT_NEAR(m.boundsMax[axis], expected, 1e-3f) << MeshKindName(GetParam()) << " axis " << axis;
    EXPECT_NEAR(m.boundsMin[axis], -expected, 1e-3f) << MeshKindName(GetParam()) << " axis " << axis;
  }
}

class SolidTest : public PrimitiveTest {};

TEST_P(SolidTest, SolidsAreClosedAndFaceOutwards) {
  const MeshData& m = PrimitiveMesh(GetParam());
  Vector3 areaSum(0);
  for (size_t t = 0; t < m.vertices.size(); t += 3) {
    Vector3 a = m.vertices[t].position, b = m.vertices[t + 1].position, c = m.vertices[t + 2].position;
    Vector3 cross = glm::cross(b - a, c - a);
    areaSum += cross;
    // Convex around the centre: every face looks away from it.
    EXPECT_GT(glm::dot(cross, a + b + c), 0.0f);
  }
  // A closed surface's area vectors cancel; a missing cap would not.
  EXPECT_LT(glm::length(areaSum), 1e-3f) << MeshKindName(GetParam());
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveTest, ::testing::ValuesIn(AllKinds()),
                         [](const auto& info) { return std::string(MeshKindName(info.param)); });
// The plane is one-sided and open.
INSTANTIATE_TEST_SUITE_P(Solids, SolidTest,
                         ::testing::Values(MeshKind::Box, MeshKind::RoundedBox, MeshKind::Cylinder, MeshKind::Sphere,
                                           MeshKind::Cone, MeshKind::Capsule),
                         [](const auto& info) { return std::string(MeshKindName(info.param)); });

TEST(Primitives, PlaneFacesUp) {
  for (auto& v : PrimitiveMesh(MeshKind::Plane).vertices) EXPECT_EQ(v.normal, Vector3(0, 1, 0));
}

TEST(Primitives, MeshesAreBuiltOncePerKind) {
  // Compares addresses, so an equal mesh built afresh would still fail.
  EXPECT_EQ(&PrimitiveMesh(MeshKind::Sphere), &PrimitiveMesh(MeshKind::Sphere));
}

TEST(Primitives, NamesRoundTripAndUnknownNamesAreRejected) {
  for (MeshKind k : AllKinds()) EXPECT_EQ(MeshKindByName(MeshKindName(k)), k);
  EXPECT_FALSE(MeshKindByName("Box").has_value());
  EXPECT_FALSE(MeshKindByName("torus").has_value());
}
