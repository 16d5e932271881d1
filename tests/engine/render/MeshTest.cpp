/*
 * Checks meshes from several sides: generated primitives, refused input, copies, combining under
 * matrices, bounds seen through a renderer, and meshes described in JSON. Two helpers do most of
 * the shape checking, one comparing triangle winding with the vertex normals and the other
 * comparing bounds axis by axis. Tests that create objects or capture the log run on the
 * MeshWorldTest fixture, the pure geometry ones on none.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Every normal is unit length and every triangle faces the way its vertices' normals say.
void ExpectConsistent(const Mesh& m) {
    // The lengths are asserted first because the loop below uses vertex indices to read the
    // normals. A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(m.Normals().size(), m.Vertices().size());
    ASSERT_EQ(m.UV().size(), m.Vertices().size());
    ASSERT_EQ(m.Colors().size(), m.Vertices().size());
    for (auto& n : m.Normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (int s = 0; s < m.SubMeshCount(); ++s) {
        const auto& t = m.Triangles(s);
        ASSERT_EQ(t.size() % 3, 0u);
        for (size_t i = 0; i < t.size(); i += 3) {
            const glm::vec3 &a = m.Vertices()[t[i]], &b = m.Vertices()[t[i + 1]], &c = m.Vertices()[t[i + 2]];
            // The cross product points to the side from which a, b, c run counter-clockwise in
            // right-handed terms: (0,0,0), (1,0,0), (0,1,0) gives +z. A positive dot product with
            // the summed normals means that winding and normals agree.
            glm::vec3 f = glm::cross(b - a, c - a);
            if (glm::length(f) < 1e-9f) continue;  // degenerate at a pole
            glm::vec3 n = m.Normals()[t[i]] + m.Normals()[t[i + 1]] + m.Normals()[t[i + 2]];
            EXPECT_GT(glm::dot(f, n), 0.0f) << m.Name() << " triangle " << i / 3;
        }
    }
}

void ExpectBounds(const Mesh& m, const glm::vec3& center, const glm::vec3& size) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m.GetBounds().center[i], center[i], 1e-4f) << m.Name() << " axis " << i;
        EXPECT_NEAR(m.GetBounds().Size()[i], size[i], 1e-4f) << m.Name() << " axis " << i;
    }
}

}  // namespace

TEST(MeshTest, PrimitivesHaveTheirCountsBoundsAndOutwardFaces) {
    struct Case {
        std::shared_ptr<Mesh> mesh;
        // Box faces do not share corners, so that each has its own normals: 6 * 4 = 24. A plane
        // with 2 divisions has 3 * 3 vertices and 2 * 2 * 2 triangles. Round shapes repeat the
        // seam column, so 8 segments need 9 columns: 18 vertices for a cylinder's side, plus 10
        // for each cap. The sphere has 13 * 7 vertices, and 24 triangles fewer than a full grid,
        // one per segment at each pole.
        int vertices, triangles;
        glm::vec3 size;
    } cases[] = {
        {Primitives::Box({2, 1, 4}), 24, 12, {2, 1, 4}},
        {Primitives::Quad(2, 3), 4, 2, {2, 3, 0}},
        {Primitives::Plane(10, 6, 2), 9, 8, {10, 0, 6}},
        {Primitives::Cylinder(0.5f, 2, 8), 18 + 2 * 10, 16 + 16, {1, 2, 1}},
        {Primitives::Ring(0.4f, 0.5f, 0, 8), 18, 16, {1, 0, 1}},
        {Primitives::Ring(0.4f, 0.5f, 0.2f, 8), 4 * 18, 4 * 16, {1, 0.2f, 1}},
        {Primitives::Sphere(1.5f, 12, 6), 13 * 7, 12 * 2 * 6 - 24, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh->Name());
        EXPECT_EQ(c.mesh->VertexCount(), c.vertices);
        EXPECT_EQ(c.mesh->IndexCount(), c.triangles * 3);
        ExpectBounds(*c.mesh, glm::vec3(0.0f), c.size);
        ExpectConsistent(*c.mesh);
        for (const Color& col : c.mesh->Colors()) EXPECT_EQ(col, Color::White());
    }
}

TEST(MeshTest, ShapesPointTheirNormalsTheExpectedWay) {
    auto sphere = Primitives::Sphere(2.0f, 16, 8);
    for (int i = 0; i < sphere->VertexCount(); ++i) {
        glm::vec3 radial = glm::normalize(sphere->Vertices()[i]);
        // On a sphere centred on the origin the normal equals the direction from the centre to the
        // vertex, so the dot product is 1.
        EXPECT_NEAR(glm::dot(radial, sphere->Normals()[i]), 1.0f, 1e-4f);
    }
    auto quad = Primitives::Quad();
    for (auto& n : quad->Normals()) EXPECT_EQ(n, glm::vec3(0, 0, -1));  // towards a camera looking along +z
    auto ring = Primitives::Ring(0.3f, 0.6f);
    for (auto& v : ring->Vertices()) {
        // The ring lies in the xz plane, so its radius is measured from x and z, and each vertex
        // must sit on either the inner or the outer circle.
        float r = std::hypot(v.x, v.z);
        EXPECT_TRUE(std::abs(r - 0.3f) < 1e-4f || std::abs(r - 0.6f) < 1e-4f) << r;
    }
}

class MeshWorldTest : public WorldTest {};

TEST_F(MeshWorldTest, StreamsOfTheWrongLengthAreRefused) {
    Mesh m("Tri");
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    LogCapture log;
    EXPECT_FALSE(m.SetColors(std::vector<Color>(2)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Mesh Tri: colour count 2 does not match the 3 vertices"));
    // Index 3 is one past the last of the three vertices, and the two indices in the next call do
    // not make a whole triangle.
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    // The version is read after the refused calls, so the rise checked below can come only from
    // the accepted SetTriangles.
    unsigned v = m.Version();
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}));
    EXPECT_GT(m.Version(), v);
    m.RecalculateNormals();
    // The vertices run counter-clockwise in the xy plane: (1,0,0) x (0,1,0) = (0,0,1).
    EXPECT_NEAR(glm::dot(m.Normals()[0], glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
    // Fewer positions drop the streams and indices that no longer fit.
    m.SetVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(m.Normals().empty());
    EXPECT_TRUE(m.Triangles().empty());
}

TEST(MeshTest, CopiesAreIndependent) {
    auto box = Primitives::Box();
    auto copy = box->Clone();
    EXPECT_EQ(copy->Name(), "Box Instance");
    copy->FillColors({1, 0, 0, 1});
    EXPECT_EQ(box->Colors()[0], Color::White());
    EXPECT_EQ(copy->VertexCount(), box->VertexCount());
    std::vector<float> inter;
    copy->Interleave(inter);
    ASSERT_EQ(inter.size(), static_cast<size_t>(copy->VertexCount() * Mesh::kFloatsPerVertex));
    // These positions depend on the interleaved layout, in which a vertex's colour begins at float
    // 8; reordering the streams means changing them.
    EXPECT_EQ(inter[8], 1.0f);  // first vertex's red
    EXPECT_EQ(inter[9], 0.0f);
}

TEST(MeshTest, CombiningAppliesMatricesIntoOneSubMesh) {
    auto a = Primitives::Box();
    auto quad = Primitives::Quad();
    glm::mat4 right = glm::translate(glm::mat4(1.0f), {3, 0, 0});
    // Scaling x by -1 reverses the winding of each triangle relative to its normals. The combine
    // has to swap the index order for such a matrix, or ExpectConsistent fails on this copy.
    glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1.0f), {-3, 0, 0}), {-1, 1, 1});
    auto combined = CombineMeshes({{a, right}, {a, mirrored}, {quad, glm::mat4(1.0f)}});
    EXPECT_EQ(combined->SubMeshCount(), 1);
    EXPECT_EQ(combined->VertexCount(), 24 * 2 + 4);
    EXPECT_EQ(combined->IndexCount(), 36 * 2 + 6);
    // Boxes at x = 3 and x = -3 reach 0.5 further out, from -3.5 to 3.5, which makes a width of 7.
    ExpectBounds(*combined, {0, 0, 0}, {7, 1, 1});
    ExpectConsistent(*combined);  // the mirrored copy still faces outwards

    auto separate = CombineMeshes({{a, right}, {quad, glm::mat4(1.0f)}}, false);
    EXPECT_EQ(separate->SubMeshCount(), 2);
    EXPECT_EQ(separate->Triangles(1).size(), 6u);
    // Sub-meshes share one vertex list, so the quad's indices are shifted by the 24 box vertices
    // before them and its index 0 becomes 24.
    EXPECT_EQ(separate->Triangles(1)[0], 24u);
}

TEST_F(MeshWorldTest, OwnMeshIsCopiedOnFirstAskAndRendererBoundsFollowTheTransform) {
    auto shared = Primitives::Box({1, 2, 3});
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* fa = a->AddComponent<MeshFilter>();
    auto* fb = b->AddComponent<MeshFilter>();
    fa->SetSharedMesh(shared);
    fb->SetSharedMesh(shared);
    // The first GetMesh call gives this filter its own copy, and later calls return that same
    // copy. The other filter keeps the shared mesh and its white colours.
    Mesh* own = fa->GetMesh();
    EXPECT_EQ(fa->GetMesh(), own);
    own->FillColors({0.2f, 1, 1, 1});
    EXPECT_EQ(fb->SharedMesh()->Colors()[0], Color::White());

    auto* r = a->AddComponent<MeshRenderer>();
    a->GetTransform().SetPosition({10, 0, 0});
    a->GetTransform().SetLocalScale({2, 2, 2});
    // This read comes before the turn, so a cache that ignored the transform would still report
    // the old x size of 2 further down.
    Bounds bounds = r->GetBounds();
    EXPECT_NEAR(bounds.center.x, 10.0f, 1e-5f);
    EXPECT_NEAR(bounds.Size().z, 6.0f, 1e-5f);
    // A quarter turn about y moves the depth of 3 * 2 = 6 onto the x axis.
    a->GetTransform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(r->GetBounds().Size().x, 6.0f, 1e-4f);  // cached bounds follow the turn
}

TEST_F(MeshWorldTest, MeshesWrittenOutInDataAreReadBack) {
    // A list of index lists gives one sub-mesh for each inner list, here two. Normals are left out
    // of the data and so have to be computed.
    auto m = MeshFromDescription(nlohmann::json::parse(R"({"name": "Wedge",
        "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]],
        "triangles": [[0, 2, 1], [0, 1, 3]], "uv": [[0, 0], [1, 0], [0, 1], [1, 1]],
        "colors": [[1, 0, 0, 1], [1, 0, 0, 1], [1, 0, 0, 1], [1, 0, 0, 1]]})"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Name(), "Wedge");
    EXPECT_EQ(m->SubMeshCount(), 2);
    EXPECT_EQ(m->Normals().size(), 4u);  // worked out
    EXPECT_EQ(m->Colors()[2], (Color{1, 0, 0, 1}));
    EXPECT_EQ(m->GetBounds().Size(), glm::vec3(1));
    // In turn: an index beyond the single vertex, a position with two components, and an unknown
    // primitive. Each gives null and not a partly built mesh.
    for (const char* bad : {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 5]})", R"({"vertices": [[0, 0]], "triangles": []})",
                            R"({"primitive": "Teapot"})"})
        EXPECT_EQ(MeshFromDescription(nlohmann::json::parse(bad)), nullptr) << bad;
}
