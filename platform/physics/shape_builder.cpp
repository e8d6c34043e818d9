// Bullet shapes from collider components, scaled by the collider's world scale.
#include <algorithm>
#include <cmath>

#include "platform/physics/detail/world_impl.h"

namespace bw::physics::detail {

namespace {

// It bounds half extents and radii, so a box of size 0 along an axis still comes out 0.01 m thick.
constexpr float kMinExtent = 0.005f;  // m: the thinnest a shape gets
// Steps of 15 degrees: 48 rim vertices, 2 cap centres and 96 triangles.
constexpr int kCylinderSegments = 24;

// A mirrored object has a negative scale, which would turn radii and heights negative, so the
// signs are dropped.
Vec3 absScale(const Transform& t) {
    Vec3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Unit primitives centred on the origin (the renderer's meshes), as triangle lists.
bool primitive(const std::string& name, std::vector<Vec3>& v, std::vector<int>& idx) {
    // Cleared first, so an unknown name returns false with both lists empty.
    v.clear();
    idx.clear();
    auto tri = [&](int a, int b, int c) {
        idx.push_back(a);
        idx.push_back(b);
        idx.push_back(c);
    };
    if (name == "box") {
        // The bits of i choose the sides in x, y, z: i = 5 has bits 0 and 2 set and gives (0.5,
        // -0.5, 0.5).
        for (int i = 0; i < 8; ++i)
            v.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                 {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        // Corners are listed around each face, so a fan from the first one covers it: {0, 1, 3, 2}
        // becomes 0,1,3 and 0,3,2.
        for (auto& f : faces) {
            tri(f[0], f[1], f[2]);
            tri(f[0], f[2], f[3]);
        }
        return true;
    }
    if (name == "wedge") {
        // Base at -y/2; the slope rises from the edge at -z/2 to the top of the back face at +z/2.
        v = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f},
             {-0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};
        tri(0, 2, 1), tri(0, 3, 2);  // base
        tri(3, 5, 2), tri(3, 4, 5);  // back
        tri(0, 1, 5), tri(0, 5, 4);  // slope
        tri(0, 4, 3), tri(1, 2, 5);  // sides
        return true;
    }
    if (name == "plane") {
        v = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
        tri(0, 2, 1), tri(0, 3, 2);
        return true;
    }
    if (name == "cylinder") {
        const int n = kCylinderSegments;
        for (int i = 0; i < n; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / n;
            float x = 0.5f * std::cos(a), z = 0.5f * std::sin(a);
            v.push_back({x, -0.5f, z});
            v.push_back({x, 0.5f, z});
        }
        // Rim vertices alternate, bottom at 2i and top at 2i + 1, so with 24 segments the cap
        // centres land at 48 and 49.
        int bottom = static_cast<int>(v.size());
        v.push_back({0, -0.5f, 0});
        v.push_back({0, 0.5f, 0});
        for (int i = 0; i < n; ++i) {
            // Wraps round to close the side: after segment 23 comes 0.
            int j = (i + 1) % n;
            tri(2 * i, 2 * j, 2 * j + 1), tri(2 * i, 2 * j + 1, 2 * i + 1);
            tri(bottom, 2 * j, 2 * i);
            tri(bottom + 1, 2 * i + 1, 2 * j + 1);
        }
        return true;
    }
    return false;
}

}  // namespace

// The pose carries no scale, as that is built into the shape; only the collider's centre goes
// through the full transform.
btTransform WorldImpl::shapePose(const Collider& c) const {
    const Transform& t = c.transform();
    return btTransform(bt(t.rotation()), bt(t.TransformPoint(c.center())));
}

// Returns the slot's cached shape or builds a new one. The slot owns the result, so the pointer
// holds only until the next rebuild.
btCollisionShape* WorldImpl::shapeOf(int s, bool onBody) {
    ColliderSlot& cs = colliders[s];
    const Collider& c = *cs.c;
    // Bullet's triangle mesh shape is meant for static objects, so a mesh on a body is made convex
    // instead.
    bool convex = onBody && c.shape() == ColliderShape::Mesh;
    // The convex flag is part of the test because the same mesh collider needs another shape once
    // it joins or leaves a body.
    if (cs.shape && !cs.shapeDirty && cs.shapeConvex == convex) return cs.shape.get();
    Vec3 sc = absScale(c.transform());
    // Splits the scale into the part along an axis and the larger of the other two: scale (2, 3,
    // 1) with axis 1 gives along 3, across 2.
    auto axisScale = [&](int axis, float& along, float& across) {
        along = sc[axis];
        across = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
    };
    std::unique_ptr<btCollisionShape> shape;
    switch (c.shape()) {
        case ColliderShape::Box: {
            // Bullet boxes take half extents: size (2, 1, 0) at scale 1 becomes (1, 0.5, 0.005).
            Vec3 e = scale(static_cast<const BoxCollider&>(c).size(), sc) * 0.5f;
            shape = std::make_unique<btBoxShape>(btVector3(std::max(std::fabs(e.x), kMinExtent),
                                                           std::max(std::fabs(e.y), kMinExtent),
                                                           std::max(std::fabs(e.z), kMinExtent)));
            break;
        }
        case ColliderShape::Sphere: {
            // A Bullet sphere cannot be stretched, so the largest axis decides: radius 0.5 at
            // scale (1, 2, 1) becomes 1.
            float r = static_cast<const SphereCollider&>(c).radius() * std::max({sc.x, sc.y, sc.z});
            shape = std::make_unique<btSphereShape>(std::max(r, kMinExtent));
            break;
        }
        case ColliderShape::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            int axis = std::clamp(cap.direction(), 0, 2);
            float along, across;
            axisScale(axis, along, across);
            float r = std::max(cap.radius() * across, kMinExtent);
            // The collider's height includes the round caps, while Bullet wants only the distance
            // between their centres. Radius 0.5 and height 2 give 1; height 0.8 would give -0.2
            // and is held at 0, leaving a sphere.
            float middle = std::max(cap.height() * along - 2 * r, 0.0f);
            if (axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, middle);
            else if (axis == 2)
                shape = std::make_unique<btCapsuleShapeZ>(r, middle);
            else
                shape = std::make_unique<btCapsuleShape>(r, middle);
            break;
        }
        case ColliderShape::Cylinder: {
            auto& cyl = static_cast<const CylinderCollider&>(c);
            int axis = std::clamp(cyl.direction(), 0, 2);
            float along, across;
            axisScale(axis, along, across);
            float r = std::max(cyl.radius() * across, kMinExtent);
            // Half the height, since Bullet cylinders take half extents; the value goes in the
            // component of the chosen axis.
            float h = std::max(cyl.height() * along * 0.5f, kMinExtent);
            if (axis == 0)
                shape = std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
            else if (axis == 2)
                shape = std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
            else
                shape = std::make_unique<btCylinderShape>(btVector3(r, h, r));
            break;
        }
        case ColliderShape::Mesh: {
            auto& mc = static_cast<const MeshCollider&>(c);
            Vec3 size = scale(mc.size(), sc);
            // A named box needs no triangles, on a body or off it: an exact box shape does for
            // both.
            if (mc.mesh() == "box") {
                Vec3 e = size * 0.5f;
                shape = std::make_unique<btBoxShape>(btVector3(std::max(std::fabs(e.x), kMinExtent),
                                                               std::max(std::fabs(e.y), kMinExtent),
                                                               std::max(std::fabs(e.z), kMinExtent)));
                break;
            }
            // On a body Bullet's own cylinder replaces a hull of the 24-sided mesh; without a body
            // the triangles below are used.
            if (convex && mc.mesh() == "cylinder") {
                shape = std::make_unique<btCylinderShape>(
                    btVector3(std::max(std::fabs(size.x) * 0.5f, kMinExtent),
                              std::max(std::fabs(size.y) * 0.5f, kMinExtent),
                              std::max(std::fabs(size.z) * 0.5f, kMinExtent)));
                break;
            }
            std::vector<Vec3> verts;
            std::vector<int> idx;
            if (mc.mesh().empty()) {
                // A collider's own vertices take the world scale alone, while the unit primitives
                // below also take the collider's size.
                for (Vec3 p : mc.vertices()) verts.push_back(scale(p, sc));
                idx = mc.indices();
            } else if (primitive(mc.mesh(), verts, idx)) {
                for (Vec3& p : verts) p = scale(p, size);
            } else {
                owner.engine().log().warning("MeshCollider on " + c.gameObject()->path() +
                                             ": unknown mesh \"" + mc.mesh() + "\", a box is used");
                primitive("box", verts, idx);
                for (Vec3& p : verts) p = scale(p, size);
            }
            // Indices that point outside the vertex list, and a trailing partial triangle, are dropped.
            std::vector<int> good;
            // Written as i + 2 < size because the size is unsigned and size - 2 would wrap on an
            // empty list. Seven indices give two triangles, and the last index is ignored.
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                bool ok = true;
                for (size_t k = 0; k < 3; ++k)
                    if (idx[i + k] < 0 || idx[i + k] >= static_cast<int>(verts.size())) ok = false;
                if (ok) good.insert(good.end(), {idx[i], idx[i + 1], idx[i + 2]});
            }
            // A tiny box stands in, so the caller still gets a shape and not null.
            if (good.empty()) {
                owner.engine().log().warning("MeshCollider on " + c.gameObject()->path() +
                                             " has no triangles");
                shape = std::make_unique<btBoxShape>(btVector3(kMinExtent, kMinExtent, kMinExtent));
                break;
            }
            if (convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Points are added per triangle corner, so vertices no kept triangle uses stay out
                // of the hull. Passing false puts off the bounds, which are worked out once after
                // the loop.
                for (int i : good) hull->addPoint(bt(verts[i]), false);
                hull->recalcLocalAabb();
                shape = std::move(hull);
                break;
            }
            cs.meshVertices.clear();
            // All vertices are copied, used or not, because the kept indices still count by the
            // original positions.
            for (Vec3 p : verts) cs.meshVertices.insert(cs.meshVertices.end(), {p.x, p.y, p.z});
            cs.meshIndices = std::move(good);
            // Bullet keeps pointers into these arrays and does not copy them, so they live in the
            // slot and must not be resized while the shape is in use. The strides are for three
            // tightly packed values per triangle and per vertex.
            cs.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(cs.meshIndices.size() / 3), cs.meshIndices.data(),
                3 * static_cast<int>(sizeof(int)), static_cast<int>(verts.size()), cs.meshVertices.data(),
                3 * static_cast<int>(sizeof(btScalar)));
            // The tree over the triangles is built right here from meshArray, which must therefore
            // be filled first; true asks for compressed bounds.
            shape = std::make_unique<btBvhTriangleMeshShape>(cs.meshArray.get(), true);
            break;
        }
    }
    // The old shape goes only now: whatever used it has been taken out of the world by the caller.
    cs.shape = std::move(shape);
    cs.shapeDirty = false;
    // Remembered for the reuse test at the top of the next call.
    cs.shapeConvex = convex;
    return cs.shape.get();
}

}  // namespace bw::physics::detail
