// Procedural shapes. Every triangle is written so that its winding agrees with its vertex normals.
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/Mesh.h"

namespace engine::Primitives {
namespace {

// Collects a shape's vertices and indices, then hands them to a Mesh. Add pushes to all three
// vertex streams at once, so they stay equally long, as the Mesh setters require. Build moves the
// streams out, so a Builder serves for one mesh.
struct Builder {
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> idx;

    uint32_t Add(const glm::vec3& p, const glm::vec3& n, const glm::vec2& t) {
        pos.push_back(p);
        nrm.push_back(n);
        uv.push_back(t);
        return static_cast<uint32_t>(pos.size() - 1);
    }
    // Orders the three so the face points along the vertices' mean normal.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        // Only the sign of the dot product matters, so the normals are summed and not averaged.
        // For a = (0,0,0), b = (1,0,0), c = (0,0,1) with normals up, the cross product is (0,-1,0)
        // and the dot is -3, so b and c are swapped.
        glm::vec3 f = glm::cross(pos[b] - pos[a], pos[c] - pos[a]);
        glm::vec3 n = nrm[a] + nrm[b] + nrm[c];
        if (glm::dot(f, n) < 0.0f) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // Splits along the diagonal a-c. The corners must follow the edge, in either direction, since
    // Tri settles the winding; crossed corners would give overlapping triangles.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // a b c d around the edge
        Tri(a, b, c);
        Tri(a, c, d);
    }
    std::shared_ptr<Mesh> Build(std::string name) {
        auto m = std::make_shared<Mesh>(std::move(name));
        // Positions go first: the other streams are checked against the vertex count, the colour
        // fill needs that count, and the indices must lie within it.
        m->SetVertices(std::move(pos));
        m->SetNormals(std::move(nrm));
        m->SetUV(std::move(uv));
        m->FillColors(Color::White());
        m->SetTriangles(std::move(idx));
        return m;
    }
};

constexpr float kTau = glm::two_pi<float>();

// A disc or annulus at height y, facing up (+1) or down (-1); inner 0 makes a disc with a centre vertex.
void Annulus(Builder& b, float inner, float outer, float y, float facing, int segments) {
    glm::vec3 n(0, facing, 0);
    uint32_t centre = 0;
    if (inner <= 0.0f) centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.pos.size());
    // Runs to segments inclusive: the last rim vertex repeats the first position, so the index
    // loop below can use i + 1 without wrapping round.
    for (int i = 0; i <= segments; ++i) {
        float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(a), s = std::sin(a);
        b.Add({c * outer, y, s * outer}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        if (inner > 0.0f) {
            // Scaling by the radius ratio projects the texture flat across the face. With inner
            // 0.4 and outer 0.5, k is 0.8, so at angle 0 the outer u is 1.0 and the inner u is
            // 0.9.
            float k = inner / outer;
            b.Add({c * inner, y, s * inner}, n, {0.5f + 0.5f * c * k, 0.5f + 0.5f * s * k});
        }
    }
    for (int i = 0; i < segments; ++i) {
        if (inner <= 0.0f) {
            b.Tri(centre, first + i, first + i + 1);
        } else {
            // Outer and inner vertices alternate, two per step: with first = 0 and i = 1, the
            // outer pair is 2 and 4 and the inner pair 3 and 5.
            uint32_t o0 = first + 2 * i, i0 = o0 + 1, o1 = o0 + 2, i1 = o0 + 3;
            b.Quad(o0, o1, i1, i0);
        }
    }
}

// A vertical wall at radius r from y0 to y1, normals out (+1) or in (-1).
void Wall(Builder& b, float r, float y0, float y1, float facing, int segments) {
    uint32_t first = static_cast<uint32_t>(b.pos.size());
    // The extra column at the end shares its position with column 0 but has t = 1 instead of 0, so
    // the texture runs once round without folding back in the last segment.
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments);
        float a = kTau * t, c = std::cos(a), s = std::sin(a);
        glm::vec3 n(c * facing, 0, s * facing);
        b.Add({c * r, y0, s * r}, n, {t, 0});
        b.Add({c * r, y1, s * r}, n, {t, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Bottom and top vertices alternate, so a0 + 1 is the top above a0 and a0 + 2 the next
        // bottom. The quad goes bottom, next bottom, next top, top.
        uint32_t a0 = first + 2 * i;
        b.Quad(a0, a0 + 2, a0 + 3, a0 + 1);
    }
}

}  // namespace

std::shared_ptr<Mesh> Box(const glm::vec3& size) {
    Builder b;
    glm::vec3 h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face gets four vertices of its own, because a corner shared by three faces could hold
    // only one normal and the edges would shade as rounded.
    for (const glm::vec3& n : normals) {
        // Two axes across the face.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // u must not be parallel to n or this product would be zero, which is why the top and
        // bottom faces take the x axis for u and the others the y axis.
        glm::vec3 v = glm::cross(n, u);
        uint32_t q[4];
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            // The sum is a corner of the cube from -1 to 1, which h scales to size. For size
            // (2,4,6), the first corner of the +x face is (1,-1,-1) * (1,2,3) = (1,-2,-3).
            glm::vec3 p = (n + u * corners[k].x + v * corners[k].y) * h;
            q[k] = b.Add(p, n, {(corners[k].x + 1) * 0.5f, (corners[k].y + 1) * 0.5f});
        }
        b.Quad(q[0], q[1], q[2], q[3]);
    }
    return b.Build("Box");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    float h = height * 0.5f;
    // Wall and caps share no vertices, which keeps the rims sharp. With 24 segments the wall has
    // 50 vertices and each cap 26, so 102 in all, with 96 triangles.
    Wall(b, radius, -h, h, 1.0f, segments);
    Annulus(b, 0.0f, radius, h, 1.0f, segments);
    Annulus(b, 0.0f, radius, -h, -1.0f, segments);
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, float height, int segments) {
    segments = std::max(3, segments);
    innerRadius = std::clamp(innerRadius, 0.0f, outerRadius);
    Builder b;
    if (height <= 0.0f) {
        // An inner radius of 0 would switch Annulus to its disc form with a centre vertex; the
        // tiny minimum keeps the two-rim layout.
        Annulus(b, std::max(innerRadius, 1e-6f), outerRadius, 0.0f, 1.0f, segments);
    } else {
        float h = height * 0.5f;
        Annulus(b, std::max(innerRadius, 1e-6f), outerRadius, h, 1.0f, segments);
        Annulus(b, std::max(innerRadius, 1e-6f), outerRadius, -h, -1.0f, segments);
        Wall(b, outerRadius, -h, h, 1.0f, segments);
        // With no hole there is no inner wall to show, so it is left out.
        if (innerRadius > 0.0f) Wall(b, innerRadius, -h, h, -1.0f, segments);
    }
    return b.Build("Ring");
}

std::shared_ptr<Mesh> Sphere(float radius, int longitude, int latitude) {
    longitude = std::max(3, longitude);
    latitude = std::max(2, latitude);
    Builder b;
    for (int j = 0; j <= latitude; ++j) {
        float v = static_cast<float>(j) / static_cast<float>(latitude);
        float theta = glm::pi<float>() * v;  // 0 at the bottom pole
        float y = -std::cos(theta), ring = std::sin(theta);
        for (int i = 0; i <= longitude; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(longitude);
            float phi = kTau * u;
            glm::vec3 n(ring * std::cos(phi), y, ring * std::sin(phi));
            // In floats the sine of pi is not exactly 0, so the pole normals are set outright.
            // Each pole still has longitude + 1 vertices, which differ only in u.
            if (j == 0 || j == latitude) n = glm::vec3(0, y, 0);
            b.Add(n * radius, n, {u, v});
        }
    }
    int row = longitude + 1;
    for (int j = 0; j < latitude; ++j)
        for (int i = 0; i < longitude; ++i) {
            uint32_t a = j * row + i, c = a + row;
            // At a pole one edge of the cell shrinks to a point, so the triangle on that edge is
            // skipped in the first and last rows. The default 24 x 16 sphere has 425 vertices and
            // 720 triangles.
            if (j > 0) b.Tri(a, a + 1, c + 1);
            if (j < latitude - 1) b.Tri(a, c + 1, c);
        }
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> Quad(float width, float height) {
    Builder b;
    float w = width * 0.5f, h = height * 0.5f;
    glm::vec3 n(0, 0, -1);
    uint32_t a = b.Add({-w, -h, 0}, n, {0, 0}), c = b.Add({w, -h, 0}, n, {1, 0});
    uint32_t d = b.Add({w, h, 0}, n, {1, 1}), e = b.Add({-w, h, 0}, n, {0, 1});
    // The corners run so that their cross product points along +z, against the normal, so Tri
    // reverses both triangles to face -z.
    b.Quad(a, c, d, e);
    return b.Build("Quad");
}

std::shared_ptr<Mesh> Plane(float width, float depth, int cells) {
    cells = std::max(1, cells);
    Builder b;
    glm::vec3 n(0, 1, 0);
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(cells), v = static_cast<float>(j) / static_cast<float>(cells);
            b.Add({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, n, {u, v});
        }
    int row = cells + 1;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // With 10 cells a row holds 11 vertices, so cell i = 2, j = 1 has a = 13 and the
            // corners 13, 14, 25, 24.
            uint32_t a = j * row + i;
            b.Quad(a, a + 1, a + row + 1, a + row);
        }
    return b.Build("Plane");
}

}  // namespace engine::Primitives
