// The primitive meshes and the generated textures, built on the CPU without GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/detail/mesh_builder.h"
#include "platform/render/detail/texture_generator.h"

using namespace bw;
using namespace bw::render::detail;

namespace {

Vec3 pos(const MeshVertex& v) { return {v.px, v.py, v.pz}; }
Vec3 nrm(const MeshVertex& v) { return {v.nx, v.ny, v.nz}; }

struct MeshCase {
    MeshKind kind;
    Vec3 size;
    Vec3 expectMin, expectMax;
};

class MeshShapeTest : public ::testing::TestWithParam<MeshCase> {};

// Unit normals, and each triangle turned towards its vertices' normals: seen from outside the
// winding is the same everywhere, which back-face culling relies on.
void expectOutwardWithUnitNormals(const MeshData& m, const std::string& what) {
    ASSERT_FALSE(m.indices.empty()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    for (const MeshVertex& v : m.vertices) EXPECT_NEAR(nrm(v).length(), 1.0f, 1e-3f) << what;
    int wrong = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) ASSERT_LT(m.indices[i + k], m.vertices.size()) << what;
        const MeshVertex &A = m.vertices[m.indices[i]], &B = m.vertices[m.indices[i + 1]],
                         &C = m.vertices[m.indices[i + 2]];
        Vec3 n = cross(pos(B) - pos(A), pos(C) - pos(A));
        if (n.length() < 1e-9f) continue;
        if (dot(n, nrm(A) + nrm(B) + nrm(C)) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << what;
}

TEST_P(MeshShapeTest, FillsItsSizeWithOutwardTrianglesAndUnitNormals) {
    const MeshCase& c = GetParam();
    MeshData m = buildMesh(c.kind, c.size);
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(m.boundsMin[a], c.expectMin[a], 1e-3f) << meshName(c.kind) << " axis " << a;
        EXPECT_NEAR(m.boundsMax[a], c.expectMax[a], 1e-3f) << meshName(c.kind) << " axis " << a;
    }
    expectOutwardWithUnitNormals(m, meshName(c.kind));
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshShapeTest,
    ::testing::Values(
        MeshCase{MeshKind::Box, {2, 3, 4}, {-1, -1.5f, -2}, {1, 1.5f, 2}},
        MeshCase{MeshKind::RoundedBox, {2.5f, 3, 11}, {-1.25f, -1.5f, -5.5f}, {1.25f, 1.5f, 5.5f}},
        MeshCase{MeshKind::Cylinder, {1, 0.4f, 1}, {-0.5f, -0.2f, -0.5f}, {0.5f, 0.2f, 0.5f}},
        MeshCase{MeshKind::Sphere, {2, 1, 2}, {-1, -0.5f, -1}, {1, 0.5f, 1}},
        MeshCase{MeshKind::Capsule, {0.6f, 1.8f, 0.6f}, {-0.3f, -0.9f, -0.3f}, {0.3f, 0.9f, 0.3f}},
        MeshCase{MeshKind::Plane, {10, 5, 20}, {-5, 0, -10}, {5, 0, 10}},
        MeshCase{MeshKind::Wedge, {4, 2, 8}, {-2, -1, -4}, {2, 1, 4}}),
    [](const ::testing::TestParamInfo<MeshCase>& i) { return std::string(meshName(i.param.kind)); });

// Far versions for scenery at least a few hundred times `error` away: what they leave out, and
// that their outline stays within `error` of the coarse version's (the extent along every axis).
struct FarCase {
    const char* what;
    MeshKind kind;
    Vec3 size;
    float error;
    size_t triangles;  // 0: as many as the coarse version
};

class FarMeshTest : public ::testing::TestWithParam<FarCase> {};

TEST_P(FarMeshTest, LeavesOutOnlyWhatStaysWithinTheErrorOfTheCoarseOutline) {
    const FarCase& c = GetParam();
    MeshData coarse = buildMesh(c.kind, c.size, true);
    MeshData far = buildFarMesh(c.kind, c.size, c.error);
    expectOutwardWithUnitNormals(far, c.what);
    EXPECT_EQ(far.indices.size() / 3, c.triangles ? c.triangles : coarse.indices.size() / 3) << c.what;
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(far.boundsMin[a], coarse.boundsMin[a], c.error) << c.what << " axis " << a;
        EXPECT_NEAR(far.boundsMax[a], coarse.boundsMax[a], c.error) << c.what << " axis " << a;
    }
    // Round sides with fewer segments: every face's plane lies within `error` of the true surface
    // (the middle of a face strays the most), and its corners on it.
    if ((c.kind == MeshKind::Sphere || c.kind == MeshKind::Cylinder) &&
        far.indices.size() < coarse.indices.size()) {
        const bool sphere = c.kind == MeshKind::Sphere;
        const float r = c.size.x * 0.5f;  // the round cases are round in x and z
        for (size_t i = 0; i < far.indices.size(); i += 3) {
            Vec3 A = pos(far.vertices[far.indices[i]]), B = pos(far.vertices[far.indices[i + 1]]),
                 C = pos(far.vertices[far.indices[i + 2]]);
            Vec3 n = cross(B - A, C - A).normalized();
            if (!sphere && std::fabs(n.y) > 0.5f) continue;  // a cylinder's flat ends
            if (!sphere) A.y = n.y = 0;
            EXPECT_LE(r - std::fabs(dot(n, A)), c.error + 1e-5f) << c.what << ", triangle " << i / 3;
            EXPECT_NEAR(A.length(), r, 1e-4f) << c.what << ", triangle " << i / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenery, FarMeshTest,
    ::testing::Values(
        // A road marking: its sides are slivers, top and bottom stay.
        FarCase{"marking", MeshKind::Box, {0.15f, 0.02f, 3}, 0.1f, 4},
        FarCase{"kerb", MeshKind::Box, {8, 0.2f, 3}, 0.1f, 12},
        // Thin along two axes (a rod) keeps every face: edge-on it would vanish.
        FarCase{"rod", MeshKind::Box, {0.05f, 3, 0.05f}, 0.1f, 12},
        // A lamp's head: bevels of 3 cm are a plain box from afar.
        FarCase{"lamp head", MeshKind::RoundedBox, {0.4f, 0.18f, 1.4f}, 0.1f, 12},
        FarCase{"bus", MeshKind::RoundedBox, {2.5f, 3, 11}, 0.1f, 0},
        FarCase{"lamp post: four sides", MeshKind::Cylinder, {0.18f, 4, 0.18f}, 0.1f, 16},
        FarCase{"tank: six sides", MeshKind::Cylinder, {1, 2, 1}, 0.1f, 24},
        FarCase{"crown: too big to change", MeshKind::Sphere, {4, 4, 4}, 0.1f, 0},
        FarCase{"ball: too big to change", MeshKind::Sphere, {1, 1, 1}, 0.1f, 0},
        FarCase{"ball: six sides, three rings", MeshKind::Sphere, {0.6f, 0.6f, 0.6f}, 0.1f, 24},
        FarCase{"ball: four sides, two rings", MeshKind::Sphere, {0.4f, 0.4f, 0.4f}, 0.1f, 8},
        FarCase{"limb: four sides", MeshKind::Capsule, {0.15f, 0.6f, 0.15f}, 0.1f, 16},
        FarCase{"trunk: too big to change", MeshKind::Capsule, {1, 2, 1}, 0.1f, 0},
        FarCase{"ground", MeshKind::Plane, {100, 0, 100}, 0.1f, 2},
        FarCase{"ramp", MeshKind::Wedge, {4, 0.05f, 8}, 0.1f, 0}));

TEST(WedgeTest, RisesFromNothingAtMinusZToFullHeightAtPlusZ) {
    MeshData m = buildMesh(MeshKind::Wedge, {4, 2, 8});
    float topAtBack = -1e9f, topAtFront = -1e9f;
    for (const MeshVertex& v : m.vertices) {
        if (std::fabs(v.pz - 4) < 1e-4f) topAtBack = std::max(topAtBack, v.py);
        if (std::fabs(v.pz + 4) < 1e-4f) topAtFront = std::max(topAtFront, v.py);
    }
    EXPECT_NEAR(topAtBack, 1.0f, 1e-4f);
    EXPECT_NEAR(topAtFront, -1.0f, 1e-4f);
    // The driving surface faces up and back towards -z, where a car comes from.
    bool slope = false;
    for (const MeshVertex& v : m.vertices)
        if (v.ny > 0.5f && v.nz < -0.1f) slope = true;
    EXPECT_TRUE(slope);
}

TEST(MeshSizeTest, CapsuleTallerThanWideKeepsRoundEnds) {
    MeshData m = buildMesh(MeshKind::Capsule, {0.5f, 2.0f, 0.5f});
    // The radius comes from the narrower sides; the height does not stretch the round ends.
    for (const MeshVertex& v : m.vertices) EXPECT_LE(std::hypot(v.px, v.pz), 0.25f + 1e-4f);
}

// Segments follow a round shape's girth, not its length: a lamp pole is as cheap as a short post.
TEST(MeshSizeTest, LengthAlongTheAxisAddsNoSegments) {
    for (MeshKind kind : {MeshKind::Cylinder, MeshKind::Capsule}) {
        size_t shortOne = buildMesh(kind, {0.2f, 0.4f, 0.2f}).indices.size();
        size_t tallOne = buildMesh(kind, {0.2f, 6.0f, 0.2f}).indices.size();
        EXPECT_EQ(tallOne, shortOne) << meshName(kind);
        // A wider one still gets more.
        EXPECT_GT(buildMesh(kind, {3.0f, 6.0f, 3.0f}).indices.size(), tallOne) << meshName(kind);
    }
}

TEST(MeshSizeTest, ZeroSizeGivesAFlatButValidMesh) {
    MeshData m = buildMesh(MeshKind::Box, {0, 1, 1});
    EXPECT_FALSE(m.indices.empty());
    EXPECT_NEAR(m.boundsMax.x - m.boundsMin.x, 0.0f, 1e-6f);
}

// ---------------------------------------------------------------------------------------------

class TextureTest : public ::testing::TestWithParam<TextureKind> {};

// Mean absolute difference between two columns (or rows) of texels.
double lineDiff(const TextureData& t, bool columns, int a, int b) {
    double sum = 0;
    for (int i = 0; i < t.width; ++i) {
        int ia = columns ? (i * t.width + a) : (a * t.width + i);
        int ib = columns ? (i * t.width + b) : (b * t.width + i);
        for (int c = 0; c < 3; ++c)
            sum += std::abs(static_cast<int>(t.rgba[static_cast<size_t>(ia * 4 + c)]) -
                            static_cast<int>(t.rgba[static_cast<size_t>(ib * 4 + c)]));
    }
    return sum / (t.width * 3);
}

TEST_P(TextureTest, RepeatsWithoutASeamAndIsTheSameEveryTime) {
    TextureData t = generateTexture(GetParam());
    ASSERT_EQ(t.width, kTextureSize);
    ASSERT_EQ(t.height, kTextureSize);
    ASSERT_EQ(t.rgba.size(), static_cast<size_t>(kTextureSize * kTextureSize * 4));
    EXPECT_EQ(generateTexture(GetParam()).rgba, t.rgba);
    const int n = kTextureSize;
    for (bool columns : {true, false}) {
        double seam = lineDiff(t, columns, n - 1, 0);
        double inside = (lineDiff(t, columns, n / 2 - 1, n / 2) + lineDiff(t, columns, n / 3, n / 3 + 1)) / 2;
        EXPECT_LE(seam, inside * 2.5 + 4.0) << textureName(GetParam()) << (columns ? " columns" : " rows");
    }
}

INSTANTIATE_TEST_SUITE_P(Generated, TextureTest,
                         ::testing::Values(TextureKind::Asphalt, TextureKind::Grass, TextureKind::Water,
                                           TextureKind::Stripes, TextureKind::Arrows, TextureKind::Checker,
                                           TextureKind::Windows, TextureKind::Dirt, TextureKind::Sand),
                         [](const ::testing::TestParamInfo<TextureKind>& i) {
                             return std::string(textureName(i.param));
                         });

TEST(TextureKindsTest, NoneIsOneWhiteTexel) {
    TextureData t = generateTexture(TextureKind::None);
    EXPECT_EQ(t.width, 1);
    EXPECT_EQ(t.rgba, (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST(TextureKindsTest, ArrowsAreBrightWherePaintedAndSeeThroughElsewhere) {
    TextureData t = generateTexture(TextureKind::Arrows);
    int opaque = 0, clear = 0;
    for (size_t i = 0; i < t.rgba.size(); i += 4) {
        if (t.rgba[i + 3] == 255 && t.rgba[i] > 200) ++opaque;
        if (t.rgba[i + 3] < 120) ++clear;
    }
    EXPECT_GT(opaque, kTextureSize * kTextureSize / 20);
    EXPECT_GT(clear, kTextureSize * kTextureSize / 3);
}

}  // namespace
