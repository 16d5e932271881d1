/*
 * Grows, tests and transforms boxes kept as a centre and half size. Growing goes through the two
 * corners and back, while the overlap tests compare centre distances with half sizes, so boxes
 * that merely touch count as meeting.
 */
#pragma once
// An axis-aligned box by centre and half size.
#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

// A default box is a point at the origin, not an empty box: encapsulating into it keeps the origin
// inside. Start from the first point instead.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    static Bounds FromMinMax(const glm::vec3& mn, const glm::vec3& mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    void Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
    void Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max())); }
    bool Contains(const glm::vec3& p) const {
        glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& b) const {
        glm::vec3 d = glm::abs(b.center - center), e = extents + b.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    // The box that holds this one after the matrix (its eight corners, done the cheap way).
    Bounds Transformed(const glm::mat4& m) const {
        glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
        glm::mat3 a(m);
        glm::vec3 e{0.0f};
        // Column j of the matrix is where axis j goes. Absolute values keep opposite signs from
        // cancelling: a quarter turn about z takes extents (1, 2, 3) to (2, 1, 3).
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) e[i] += std::abs(a[j][i]) * extents[j];
        return {c, e};
    }
    friend bool operator==(const Bounds& x, const Bounds& y) { return x.center == y.center && x.extents == y.extents; }
};

}  // namespace engine
