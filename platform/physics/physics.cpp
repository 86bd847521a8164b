#include "platform/physics/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/core/game_object.h"
#include "platform/base/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/internal/shape_casts.h"
#include "platform/core/time.h"

namespace platform {
namespace {

btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
// The rotation is normalised here, so callers may pass one that has drifted from unit length.
btTransform Pose(Vec3 position, Quat rotation) {
    return btTransform(ToBt(rotation.Normalized()), ToBt(position));
}

// What a collision object's user pointer stands for.
constexpr int kColliderTag = 1;
// Bullet starts an object's user index at -1, so an object with neither tag, such as the probe in
// OverlapSphere, gives null from both BodyOf and RigidOf instead of a wrongly cast pointer.
constexpr int kRigidTag = 2;

// Bullet's float sums lose the centimetre far out; no level is anywhere near this long.
constexpr float kMaxRayLength = 1.0e5f;
// Shapes thinner than this are rounded up, so that no shape is empty.
constexpr float kMinExtent = 1.0e-4f;
constexpr float kFriction = 0.6f;
// Overlaps shallower than this are resting contact, not something to push out of.
constexpr float kPenetrationSlop = 1.0e-4f;

/// What a collider is to the simulation.
enum class Role {
    Solid,      // static: rigid bodies collide with it where it stands
    Trigger,    // reports contacts, pushes nothing
    Character,  // moved by its controller; rigid bodies bounce off it
    Attached,   // part of a rigid body's compound; its own object only answers queries
};

struct RigidRecord;

/// A collider in the world: its shape and the collision object that every query sees.
struct Body {
    Collider* collider = nullptr;
    Handle<Collider> handle;
    std::uint64_t serial = 0;
    bool character = false;
    Role role = Role::Solid;
    int layer = 0;
    ColliderWorldShape shape;  // as last placed
    std::unique_ptr<btConvexInternalShape> btShape;
    std::unique_ptr<btCollisionObject> object;
    /// The rigid body this collider moves with (solid or trigger), or null.
    RigidRecord* rigid = nullptr;
    /// Its place in the world's list of query boxes.
    std::size_t box = 0;
};

/// Bullet pads the boxes it keeps by its contact threshold; the query boxes are padded alike, so
/// that its general casts (for the pairs the exact ones leave to it) see the same neighbours.
constexpr float kQueryBoxPad = 0.02f;

/// A box around a body's shape as last placed. The queries a frame makes most (rays, and a
/// character's sweeps and push-outs) run over a flat list of these in joining order: for the
/// few dozen colliders of a level, a pass over contiguous boxes is much faster than a walk down
/// Bullet's tree, whose nodes are scattered in memory.
struct QueryBox {
    Vec3 low;
    Vec3 high;
    Body* body = nullptr;
};

QueryBox BoxAround(const ColliderWorldShape& s, Body* body) {
    Vec3 reach;
    switch (s.kind) {
        case ColliderGeometry::Kind::Box: {
            const Quat r = s.rotation.Normalized();
            const Vec3 e{std::max(s.halfExtents.x, kMinExtent),
                         std::max(s.halfExtents.y, kMinExtent),
                         std::max(s.halfExtents.z, kMinExtent)};
            const Vec3 x = r * Vec3::Right();
            const Vec3 y = r * Vec3::Up();
            const Vec3 z = r * Vec3::Forward();
            reach = {std::fabs(x.x) * e.x + std::fabs(y.x) * e.y + std::fabs(z.x) * e.z,
                     std::fabs(x.y) * e.x + std::fabs(y.y) * e.y + std::fabs(z.y) * e.z,
                     std::fabs(x.z) * e.x + std::fabs(y.z) * e.y + std::fabs(z.z) * e.z};
            break;
        }
        case ColliderGeometry::Kind::Sphere:
            reach = Vec3::One() * std::max(s.radius, kMinExtent);
            break;
        case ColliderGeometry::Kind::Capsule: {
            const Vec3 a =
                s.rotation.Normalized() * AxisVector(s.axis) * std::max(s.halfSegment, 0.0f);
            reach = Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)} +
                    Vec3::One() * std::max(s.radius, kMinExtent);
            break;
        }
    }
    reach += Vec3::One() * kQueryBoxPad;
    return {s.position - reach, s.position + reach, body};
}

/// 1 / unit per axis, infinite along an axis the ray does not move on: RayMeetsBox's `inverse`.
Vec3 InverseDirection(Vec3 unit) {
    constexpr float kNever = std::numeric_limits<float>::infinity();
    return {unit.x == 0.0f ? kNever : 1.0f / unit.x, unit.y == 0.0f ? kNever : 1.0f / unit.y,
            unit.z == 0.0f ? kNever : 1.0f / unit.z};
}

/// Whether the segment from `origin` along the unit `unit` for `length` passes through the box.
bool RayMeetsBox(const QueryBox& box, Vec3 origin, Vec3 inverse, float length) {
    float enter = 0.0f;
    float exit = length;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float v[3] = {inverse.x, inverse.y, inverse.z};
    const float lo[3] = {box.low.x, box.low.y, box.low.z};
    const float hi[3] = {box.high.x, box.high.y, box.high.z};
    for (int i = 0; i < 3; ++i) {
        if (std::isinf(v[i])) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t0 = (lo[i] - o[i]) * v[i];
        float t1 = (hi[i] - o[i]) * v[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    return true;
}

/// Every body's query box, in joining order, each side in an array of its own so that a pass
/// over them tests several boxes to an instruction.
class QueryBoxes {
public:
    std::size_t Size() const { return bodies_.size(); }
    Body* BodyAt(std::size_t i) const { return bodies_[i]; }
    QueryBox At(std::size_t i) const {
        return {{lowX_[i], lowY_[i], lowZ_[i]}, {highX_[i], highY_[i], highZ_[i]}, bodies_[i]};
    }

    void Add(const QueryBox& box) {
        bodies_.push_back(box.body);
        lowX_.push_back(box.low.x);
        lowY_.push_back(box.low.y);
        lowZ_.push_back(box.low.z);
        highX_.push_back(box.high.x);
        highY_.push_back(box.high.y);
        highZ_.push_back(box.high.z);
    }
    void Set(std::size_t i, const QueryBox& box) {
        lowX_[i] = box.low.x;
        lowY_[i] = box.low.y;
        lowZ_[i] = box.low.z;
        highX_[i] = box.high.x;
        highY_[i] = box.high.y;
        highZ_[i] = box.high.z;
    }
    void Remove(std::size_t i) {
        const auto at = static_cast<std::ptrdiff_t>(i);
        bodies_.erase(bodies_.begin() + at);
        for (std::vector<float>* side : {&lowX_, &lowY_, &lowZ_, &highX_, &highY_, &highZ_})
            side->erase(side->begin() + at);
    }

    /// Calls `visit(i)` for every box that meets the box from `low` to `high`, in joining order.
    template <class Visit>
    void ForEachMeeting(Vec3 low, Vec3 high, Visit&& visit) const {
        constexpr std::size_t kChunk = 64;
        unsigned char meets[kChunk];
        const std::size_t count = bodies_.size();
        for (std::size_t start = 0; start < count; start += kChunk) {
            const std::size_t n = std::min(kChunk, count - start);
            const float* lx = lowX_.data() + start;
            const float* ly = lowY_.data() + start;
            const float* lz = lowZ_.data() + start;
            const float* hx = highX_.data() + start;
            const float* hy = highY_.data() + start;
            const float* hz = highZ_.data() + start;
            // No branch per test: most boxes are turned away, by no one side the processor
            // could guess.
            for (std::size_t i = 0; i < n; ++i) {
                meets[i] = static_cast<unsigned char>((lx[i] <= high.x) & (hx[i] >= low.x) &
                                                      (ly[i] <= high.y) & (hy[i] >= low.y) &
                                                      (lz[i] <= high.z) & (hz[i] >= low.z));
            }
            for (std::size_t i = 0; i < n; ++i) {
                if (meets[i]) visit(start + i);
            }
        }
    }

private:
    std::vector<Body*> bodies_;
    std::vector<float> lowX_, lowY_, lowZ_, highX_, highY_, highZ_;
};

/// A rigid body: one simulated body whose compound shape holds its solid colliders.
struct RigidRecord {
    Rigidbody* rb = nullptr;
    std::uint64_t serial = 0;
    // Declared before the body that points to it, so the body is destroyed first. The compound
    // does not own its child shapes; those belong to the Body entries.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Body*> children;          // in the order they joined
    // Runs parallel to children as of the last Rebuild. SyncRigid compares sizes and poses against
    // it to find out whether the compound is out of date.
    std::vector<btTransform> childLocal;  // each child's pose in the object's frame, as built
    btVector3 centerOfMass{0, 0, 0};      // in the object's frame
    int layer = 0;
    // What the simulation was last given.
    float mass = -1.0f;
    bool kinematic = false;
    btVector3 gravity{0, 0, 0};
    // False until the first Place, which makes SyncRigid place the body whatever the written pose
    // below holds.
    bool placed = false;
    // The transform's pose when it last agreed with the simulation. SyncRigid takes any difference
    // from it as a move made by something else and puts the body there.
    Vec3 writtenPosition;
    Quat writtenRotation;
};

bool SameShape(const ColliderWorldShape& a, const ColliderWorldShape& b) {
    return a.kind == b.kind && a.axis == b.axis && a.halfExtents == b.halfExtents &&
           a.radius == b.radius && a.halfSegment == b.halfSegment;
}

// The squared distance limit of 1e-12 allows 1e-6 units of drift. The absolute value is needed
// because q and -q are the same rotation; the limit on the dot product allows roughly a twentieth
// of a degree.
bool SameTransform(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() <= 1e-12f &&
           std::fabs(a.getRotation().dot(b.getRotation())) >= 1.0f - 1e-7f;
}

std::unique_ptr<btConvexInternalShape> MakeShape(const ColliderWorldShape& s) {
    switch (s.kind) {
        case ColliderGeometry::Kind::Box: {
            // A plank 0.04 thick has a half extent of 0.02 and gets a margin of 0.01, while a unit
            // box keeps 0.04. Bullet takes the margin out of the box's core when it is set, so the
            // outer size stays the same.
            const btVector3 half(std::max(s.halfExtents.x, kMinExtent),
                                 std::max(s.halfExtents.y, kMinExtent),
                                 std::max(s.halfExtents.z, kMinExtent));
            auto box = std::make_unique<btBoxShape>(half);
            // Bullet rounds a box's corners by its margin; a thin plank needs a thin margin.
            box->setMargin(std::min(0.04f, half[half.minAxis()] * 0.5f));
            return box;
        }
        case ColliderGeometry::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, kMinExtent));
        case ColliderGeometry::Kind::Capsule: {
            const float radius = std::max(s.radius, kMinExtent);
            // Bullet wants the distance between the cap centres, not the tip-to-tip height: a
            // capsule of height 2 and radius 0.5 has a half segment of 0.5 and is built with
            // length 1. A length of 0 gives a sphere.
            const float length = s.halfSegment * 2.0f;
            switch (s.axis) {
                case ColliderAxis::X:
                    return std::make_unique<btCapsuleShapeX>(radius, length);
                case ColliderAxis::Y:
                    return std::make_unique<btCapsuleShape>(radius, length);
                case ColliderAxis::Z:
                    return std::make_unique<btCapsuleShapeZ>(radius, length);
            }
            break;
        }
    }
    // Reached only when the kind or axis holds a value outside its enum; callers still get a
    // usable shape instead of null.
    return std::make_unique<btSphereShape>(kMinExtent);
}

// An attached collider gets no contact response because its shape already collides as part of the
// rigid body's compound. A character is kinematic, so dynamic bodies react to it without moving
// it.
int CollisionFlagsFor(Role role) {
    switch (role) {
        case Role::Solid:
            return btCollisionObject::CF_STATIC_OBJECT;
        case Role::Character:
            return btCollisionObject::CF_KINEMATIC_OBJECT;
        case Role::Trigger:
        case Role::Attached:
            return btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    return btCollisionObject::CF_STATIC_OBJECT;
}

const Body* BodyOf(const btCollisionObject* object) {
    return object->getUserIndex() == kColliderTag
               ? static_cast<const Body*>(object->getUserPointer())
               : nullptr;
}

const RigidRecord* RigidOf(const btCollisionObject* object) {
    return object->getUserIndex() == kRigidTag
               ? static_cast<const RigidRecord*>(object->getUserPointer())
               : nullptr;
}

/// Read live: the flag may have been set since the world last looked.
bool IsTrigger(const Body& body) {
    // A character stays solid to queries and to other characters even when its isTrigger field is
    // set, matching RoleOf.
    return !body.character && body.collider->isTrigger;
}

/// Whether a point lies inside a collider's shape, deeper than the surface. The ray casts leave
/// out the collider a ray starts in: the convex cast they run answers a start inside with a hit
/// at 0 in some cases and none in others, depending on where inside it starts.
bool StrictlyInside(const ColliderWorldShape& shape, Vec3 point) {
    constexpr float kSurface = 1.0e-4f;
    const Vec3 local = shape_casts::Rotate(Quat::Inverse(shape_casts::UnitRotation(shape.rotation)),
                                           point - shape.position);
    switch (shape.kind) {
        case ColliderGeometry::Kind::Box:
            return std::fabs(local.x) < shape.halfExtents.x - kSurface &&
                   std::fabs(local.y) < shape.halfExtents.y - kSurface &&
                   std::fabs(local.z) < shape.halfExtents.z - kSurface;
        case ColliderGeometry::Kind::Sphere:
            return local.Magnitude() < shape.radius - kSurface;
        case ColliderGeometry::Kind::Capsule: {
            Vec3 nearest = Vec3::Zero();  // on the segment between the cap centres
            const float half = std::max(shape.halfSegment, 0.0f);
            switch (shape.axis) {
                case ColliderAxis::X: nearest.x = std::clamp(local.x, -half, half); break;
                case ColliderAxis::Y: nearest.y = std::clamp(local.y, -half, half); break;
                case ColliderAxis::Z: nearest.z = std::clamp(local.z, -half, half); break;
            }
            return (local - nearest).Magnitude() < shape.radius - kSurface;
        }
    }
    return false;
}

// Walks up the parents from the object, so an object counts as below itself. A character relies on
// this to pass through colliders on its own object as well as on its children.
bool IsSameOrBelow(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        if (o == &root) return true;
    }
    return false;
}

}  // namespace

struct Physics::Impl {
    explicit Impl(Engine& e)
        : engine(e),
          dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          pairFilter(*this) {
        world.setGravity(ToBt(gravity));
        // Static colliders are moved by hand and their boxes refreshed then; sweeping them all
        // every step would cost the most for the things that move the least.
        world.setForceUpdateAllAabbs(false);
        // Bullet asks this filter when boxes first meet and caches the resulting pair. A later
        // change of layer or ignore rule therefore has no effect on known pairs until RefreshPairs
        // or a new proxy makes it ask again.
        world.getPairCache()->setOverlapFilterCallback(&pairFilter);
        ignoredLayers.fill(0u);
    }

    // The maps are declared after the world and so are destroyed before it. Without these removals
    // the world would be left pointing at freed objects when its own destructor runs.
    ~Impl() {
        for (auto& [serial, record] : rigids) world.removeRigidBody(record->body.get());
        for (auto& [serial, body] : bodies) world.removeCollisionObject(body->object.get());
    }

    // ------------------------------------------------------------ filters

    bool LayersIgnore(int a, int b) const {
        // A layer outside the table has no row or bit, so such an object is never ignored by
        // layer. The check also keeps the index and the shift below in range.
        if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
        return (ignoredLayers[static_cast<std::size_t>(a)] >> b) & 1u;
    }

    using TokenPair = std::pair<const ObjectToken*, const ObjectToken*>;
    // Ordering the two tokens gives (a, b) and (b, a) one key, so an ignore set in one order is
    // found in the other.
    static TokenPair KeyOf(const Collider& a, const Collider& b) {
        const ObjectToken* x = a.Token().get();
        const ObjectToken* y = b.Token().get();
        return x < y ? TokenPair{x, y} : TokenPair{y, x};
    }

    bool PairIgnored(const Collider& a, const Collider& b) const {
        return !ignoredPairs.empty() && ignoredPairs.count(KeyOf(a, b)) > 0;
    }

    /// Whether two colliders may touch at all (contacts, triggers, a character's moves).
    bool Interacts(const Collider& a, const Collider& b) const {
        return !LayersIgnore(a.GetGameObject().Layer(), b.GetGameObject().Layer()) &&
               !PairIgnored(a, b);
    }

    /// The broadphase's question: does the simulation need this pair?
    bool SimulatedPair(const btCollisionObject* x, const btCollisionObject* y) const {
        struct Side {
            const Body* body = nullptr;
            const RigidRecord* rigid = nullptr;
            bool dynamic = false;
            int layer = 0;
        };
        // Fills in one side of the pair and returns false for an object that makes no simulated
        // contacts, which rejects the pair at once.
        const auto side = [](const btCollisionObject* o, Side& s) {
            if ((s.body = BodyOf(o))) {
                // Triggers are tested separately in UpdateTriggers, and an attached collider
                // already collides through its rigid body's compound; letting it in here would
                // count the same shape twice.
                if (s.body->role == Role::Trigger || s.body->role == Role::Attached) return false;
                s.layer = s.body->collider->GetGameObject().Layer();
                return true;
            }
            if ((s.rigid = RigidOf(o))) {
                s.dynamic = !s.rigid->kinematic;
                s.layer = s.rigid->rb->GetGameObject().Layer();
                return true;
            }
            return false;
        };
        Side a;
        Side b;
        if (!side(x, a) || !side(y, b)) return false;
        // Contacts matter only if the simulation can move one of the two. Static colliders,
        // characters and kinematic bodies therefore make no pairs among themselves.
        if (!a.dynamic && !b.dynamic) return false;
        if (LayersIgnore(a.layer, b.layer)) return false;
        if (ignoredPairs.empty()) return true;
        // Bullet filters whole objects at this stage, and a compound is one object. So the pair is
        // judged by all colliders on both sides, and one ignored combination drops the pair as a
        // whole.
        const auto collidersOf = [](const Side& s) {
            std::vector<const Collider*> list;
            if (s.body) list.push_back(s.body->collider);
            if (s.rigid) {
                for (const Body* child : s.rigid->children) list.push_back(child->collider);
            }
            return list;
        };
        for (const Collider* p : collidersOf(a)) {
            for (const Collider* q : collidersOf(b)) {
                if (PairIgnored(*p, *q)) return false;
            }
        }
        return true;
    }

    struct PairFilter : btOverlapFilterCallback {
        explicit PairFilter(const Impl& i) : impl(i) {}
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl.SimulatedPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                      static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
        const Impl& impl;
    };

    /// After an ignore changes, pairs already found are dropped and found again under the new
    /// rules; only rigid bodies make pairs, so re-entering them is enough.
    void RefreshPairs() {
        for (auto& [serial, record] : rigids) world.refreshBroadphaseProxy(record->body.get());
        pairsDirty = false;
    }

    /// Query filter: colliders (never a rigid body's compound) on the mask's layers.
    struct QueryFilter {
        LayerMask mask = kAllLayers;
        bool triggers = false;
        bool Accepts(const btBroadphaseProxy* proxy) const {
            return Accepts(BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
        }
        bool Accepts(const Body* body) const {
            if (!body) return false;
            if (!triggers && IsTrigger(*body)) return false;
            const int layer = body->collider->GetGameObject().Layer();
            return layer >= 0 && layer < kLayerCount && ((mask >> layer) & 1u);
        }
    };

    /// A ray's walk over the query boxes: every collider whose box the ray crosses and that
    /// `filter` accepts is met exactly (boxes, spheres and capsules need no convex cast),
    /// leaving out a collider that holds the ray's start. Keeps the nearest hit, or every hit.
    struct RayWalk {
        RayWalk(Vec3 origin, Vec3 unit, float length, QueryFilter filter, bool all)
            : origin(origin), unit(unit), length(length), filter(filter), all(all) {}
        void Run(const QueryBoxes& boxes) {
            const Vec3 inverse = InverseDirection(unit);
            const Vec3 end = origin + unit * length;
            const Vec3 low{std::min(origin.x, end.x), std::min(origin.y, end.y),
                           std::min(origin.z, end.z)};
            const Vec3 high{std::max(origin.x, end.x), std::max(origin.y, end.y),
                            std::max(origin.z, end.z)};
            // The box around the whole ray first: it turns most away at less cost.
            boxes.ForEachMeeting(low, high, [&](std::size_t i) {
                // Past the nearest hit so far nothing can be nearer.
                const float reach = all || !nearest ? length : best.distance;
                const QueryBox box = boxes.At(i);
                if (RayMeetsBox(box, origin, inverse, reach)) Visit(box.body);
            });
        }
        void Visit(const Body* body) {
            if (!filter.Accepts(body)) return;
            if (StrictlyInside(body->shape, origin)) return;
            shape_casts::Hit hit;
            if (!shape_casts::Ray(body->shape, origin, unit, all || !nearest ? length : best.distance,
                                  hit)) {
                return;
            }
            if (all) {
                hits.emplace_back(body, hit);
            } else if (!nearest || hit.distance < best.distance ||
                       (hit.distance == best.distance && body->serial < nearest->serial)) {
                nearest = body;
                best = hit;
            }
        }
        Vec3 origin;
        Vec3 unit;
        float length;
        QueryFilter filter;
        bool all;
        const Body* nearest = nullptr;
        shape_casts::Hit best;
        std::vector<std::pair<const Body*, shape_casts::Hit>> hits;
    };

    /// Whether `other` stops a character's capsule.
    bool BlocksCharacter(const Body& self, const btCollisionObject* object) const {
        // A rigid body's compound yields null here and does not block; its colliders are met
        // through their own objects, where trigger state, layers and ignored pairs can be judged
        // one by one.
        const Body* other = BodyOf(object);
        if (!other || other == &self || IsTrigger(*other)) return false;
        if (IsSameOrBelow(other->collider->GetGameObject(), self.collider->GetGameObject())) {
            return false;
        }
        return Interacts(*self.collider, *other->collider);
    }

    // ------------------------------------------------------------ bodies

    Body* Find(const Collider& collider) const {
        // A character's move asks for its own body half a dozen times in a row.
        if (&collider == lastFound.first) return lastFound.second;
        const auto it = byCollider.find(&collider);
        if (it == byCollider.end()) return nullptr;
        lastFound = {&collider, it->second};
        return it->second;
    }

    RigidRecord* Find(const Rigidbody& rb) const {
        const auto it = byRigidbody.find(&rb);
        return it == byRigidbody.end() ? nullptr : it->second;
    }

    /// The registered rigid body nearest above the collider (its own object first).
    RigidRecord* RigidFor(const Body& body) const {
        if (body.character) return nullptr;  // a character moves itself
        for (const GameObject* o = &body.collider->GetGameObject(); o; o = o->Parent()) {
            for (Rigidbody* rb : o->GetComponents<Rigidbody>()) {
                // A Rigidbody that is not registered is passed over and the search goes on
                // upwards, so a collider under it rides the next registered body above, or stays
                // static.
                if (RigidRecord* record = Find(*rb)) return record;
            }
        }
        return nullptr;
    }

    // The order of the tests matters: a trigger on a rigid body keeps its rigid pointer and
    // follows the body, yet must not become part of the compound.
    Role RoleOf(const Body& body) const {
        if (body.character) return Role::Character;
        if (IsTrigger(body)) return Role::Trigger;
        return body.rigid ? Role::Attached : Role::Solid;
    }

    // Changes the role together with what depends on it: the collision flags, the cached pairs and
    // membership in the compound. body.rigid must already name the right record, because that
    // record's child list is the one edited.
    void SetRole(Body& body, Role role) {
        const bool wasChild = body.role == Role::Attached;
        body.role = role;
        body.object->setCollisionFlags(CollisionFlagsFor(role));
        // Makes a new broadphase proxy, so the pair filter judges the object again under its new
        // role.
        world.refreshBroadphaseProxy(body.object.get());
        if (body.rigid && wasChild != (role == Role::Attached)) {
            RigidRecord& record = *body.rigid;
            auto& list = record.children;
            if (role == Role::Attached) {
                // Inserts by serial, so the compound's order does not depend on when a collider
                // was switched between trigger and solid. With children 3 and 9, serial 5 goes
                // between them.
                list.insert(std::upper_bound(
                                list.begin(), list.end(), &body,
                                [](const Body* a, const Body* b) { return a->serial < b->serial; }),
                            &body);
            } else {
                list.erase(std::remove(list.begin(), list.end(), &body), list.end());
            }
            Rebuild(record);
        }
    }

    void Attach(Body& body, RigidRecord* record) {
        if (body.rigid == record) return;
        // Leaves the old compound while the role still says the collider is in it. A trigger has
        // no entry in the child list, so nothing needs rebuilding for it.
        if (body.rigid && body.role == Role::Attached) {
            RigidRecord& old = *body.rigid;
            old.children.erase(std::remove(old.children.begin(), old.children.end(), &body),
                               old.children.end());
            Rebuild(old);
        }
        // A null record is allowed and makes the collider static, or leaves it a plain trigger.
        body.rigid = record;
        body.role = Role::Solid;  // so that SetRole sees the change into a child
        SetRole(body, RoleOf(body));
    }

    /// Moves a collider's object to where its transform puts it, rebuilding its shape when the
    /// measures changed.
    /// `known` is the collider's world shape when the caller has just worked it out.
    void SyncBody(Body& body, const ColliderWorldShape* known = nullptr) {
        const Collider& collider = *body.collider;
        // Taken out from under its rigid body (a vehicle's part flying off): static again, or
        // riding whatever body is above it now.
        if (body.rigid &&
            !IsSameOrBelow(collider.GetGameObject(), body.rigid->rb->GetGameObject())) {
            Attach(body, RigidFor(body));
        }
        const int layer = collider.GetGameObject().Layer();
        if (layer != body.layer) {
            body.layer = layer;
            pairsDirty = true;
        }
        const Role role = RoleOf(body);
        if (role != body.role) SetRole(body, role);

        const ColliderWorldShape shape = known ? *known : collider.WorldShape();
        const bool reshaped = !SameShape(shape, body.shape);
        const bool moved =
            shape.position != body.shape.position || !(shape.rotation == body.shape.rotation);
        if (!reshaped && !moved) return;
        body.shape = shape;
        boxes.Set(body.box, BoxAround(shape, &body));
        body.object->setWorldTransform(Pose(shape.position, shape.rotation));
        if (reshaped) {
            std::unique_ptr<btConvexInternalShape> fresh = MakeShape(shape);
            body.object->setCollisionShape(fresh.get());
            std::swap(fresh, body.btShape);
            // Cached pair algorithms know the old shape.
            if (btBroadphaseProxy* proxy = body.object->getBroadphaseHandle()) {
                world.getPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
            }
            if (body.role == Role::Attached) Rebuild(*body.rigid);
        }
        // Bullet looks for new pairs around a box the moment it moves. A pair needs a simulated
        // body on one side (see SimulatedPair), so while the world has none, that search, a
        // walk down both of its trees for every character's every move, cannot find anything;
        // a body that joins later finds its pairs itself.
        broadphase.m_deferedcollide = !AnySimulated();
        world.updateSingleAabb(body.object.get());
        broadphase.m_deferedcollide = false;
    }

    /// Whether a rigid body that the simulation moves (not kinematic) is in the world.
    bool AnySimulated() const {
        for (const auto& [serial, record] : rigids) {
            if (!record->kinematic) return true;
        }
        return false;
    }

    // ------------------------------------------------------------ rigid bodies

    btTransform ObjectFrame(const RigidRecord& record) const {
        const Transform& t = record.rb->GetTransform();
        return Pose(t.Position(), t.Rotation());
    }

    // Bullet places a body at its centre of mass, the game at the object's origin. Body pose is
    // object frame times this offset, and WriteBack multiplies by the inverse to get the frame
    // back.
    btTransform CenterOffset(const RigidRecord& record) const {
        return btTransform(btQuaternion::getIdentity(), record.centerOfMass);
    }

    /// Remakes the compound from the current children, keeping the body's velocity.
    void Rebuild(RigidRecord& record) {
        // Children's poses are taken from their last synced shapes, so those must be current with
        // the object's frame; otherwise the compound is built with the children displaced.
        const btTransform frame = ObjectFrame(record);
        const btTransform toLocal = frame.inverse();
        record.childLocal.clear();
        btVector3 sum(0, 0, 0);
        for (const Body* child : record.children) {
            record.childLocal.push_back(toLocal *
                                        Pose(child->shape.position, child->shape.rotation));
            sum += record.childLocal.back().getOrigin();
        }
        // The centre of mass is the plain mean of the children's centres, whatever their size.
        // Children at x 0 and x 2 give 1, and are then stored at -1 and 1 in the compound.
        record.centerOfMass = record.children.empty()
                                  ? btVector3(0, 0, 0)
                                  : sum / static_cast<btScalar>(record.children.size());
        const btTransform fromCenter = CenterOffset(record).inverse();
        auto compound =
            std::make_unique<btCompoundShape>(true, static_cast<int>(record.children.size()));
        for (std::size_t i = 0; i < record.children.size(); ++i) {
            compound->addChildShape(fromCenter * record.childLocal[i],
                                    record.children[i]->btShape.get());
        }
        btRigidBody& body = *record.body;
        // The body is switched to the new compound first. The swap then leaves the old one in the
        // local variable, which frees it on return, when nothing points to it any more.
        body.setCollisionShape(compound.get());
        std::swap(compound, record.compound);
        // Cached pairs hold collision data made for the old compound and its child shapes, so they
        // are dropped before the next step can use them.
        if (btBroadphaseProxy* proxy = body.getBroadphaseHandle()) {
            world.getPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        }
        Place(record, frame);
        // A requested mass is never negative, so this value makes ApplySettings see a change and
        // take the path that works out inertia, even when the field itself is the same.
        record.mass = -1.0f;  // inertia follows the new shape
        ApplySettings(record);
        // Small fast things (arrows, debris) would pass through thin walls in one step.
        if (!record.children.empty()) {
            btVector3 low;
            btVector3 high;
            record.compound->getAabb(btTransform::getIdentity(), low, high);
            // Half the thinnest side of the compound's box: a shape of 2 by 0.2 by 1 gives about
            // 0.1. Moving further than that in one step starts Bullet's continuous test, with a
            // sphere of about 0.08 that fits inside the shape.
            const btScalar smallest = (high - low)[(high - low).minAxis()] * 0.5f;
            body.setCcdMotionThreshold(smallest);
            body.setCcdSweptSphereRadius(smallest * 0.8f);
        }
        world.updateSingleAabb(&body);
    }

    // Puts the body where the object is without touching its velocity, and records the transform's
    // pose so that the next SyncRigid does not take it for another outside move.
    void Place(RigidRecord& record, const btTransform& frame) {
        const btTransform pose = frame * CenterOffset(record);
        record.body->setWorldTransform(pose);
        record.body->setInterpolationWorldTransform(pose);
        const Transform& t = record.rb->GetTransform();
        record.writtenPosition = t.Position();
        record.writtenRotation = t.Rotation();
        record.placed = true;
    }

    /// Mass, kinematic state and gravity as the component's fields now say.
    void ApplySettings(RigidRecord& record) {
        const Rigidbody& rb = *record.rb;
        btRigidBody& body = *record.body;
        const bool kinematic = rb.isKinematic;
        // Bullet gives a kinematic body mass 0 and treats a massless body as immovable, so a
        // dynamic one is kept at 0.0001 or more even when the field is zero or negative.
        const float mass = kinematic ? 0.0f : std::max(rb.mass, 1.0e-4f);
        const bool readd = kinematic != record.kinematic || mass != record.mass;
        if (readd) {
            const btVector3 velocity = body.getLinearVelocity();
            const btVector3 spin = body.getAngularVelocity();
            // Bullet sorts a body into its lists and collision groups when it is added, by its
            // flags and mass. The body is therefore taken out, changed and added again; changing
            // it in place would leave it filed under the old state.
            world.removeRigidBody(&body);
            record.kinematic = kinematic;
            record.mass = mass;
            int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body.setCollisionFlags(flags);
            btVector3 inertia(0, 0, 0);
            if (!kinematic) {
                if (record.compound->getNumChildShapes() > 0) {
                    record.compound->calculateLocalInertia(mass, inertia);
                } else {
                    // Without shapes there is nothing to compute inertia from, and Bullet treats
                    // zero inertia as unable to turn. A mass of 2 gets 0.2 about each axis
                    // instead.
                    inertia = btVector3(1, 1, 1) * (mass * 0.1f);
                }
            }
            body.setMassProps(mass, inertia);
            body.updateInertiaTensor();
            world.addRigidBody(&body);
            body.setActivationState(DISABLE_DEACTIVATION);
            // A change of mass keeps the motion the body had, while a body that becomes kinematic
            // drops it.
            body.setLinearVelocity(kinematic ? btVector3(0, 0, 0) : velocity);
            body.setAngularVelocity(kinematic ? btVector3(0, 0, 0) : spin);
        }
        const btVector3 g = rb.useGravity && !kinematic ? ToBt(gravity) : btVector3(0, 0, 0);
        // Bullet stores gravity as a force, already multiplied by the mass. A new mass therefore
        // needs gravity set again even when the acceleration is unchanged.
        if (readd || g != record.gravity) {
            record.gravity = g;
            body.setGravity(g);
        }
        const int layer = rb.GetGameObject().Layer();
        // The filter reads the layer live, but pairs found under the old layer stay cached until
        // they are refreshed.
        if (layer != record.layer) {
            record.layer = layer;
            pairsDirty = true;
        }
    }

    /// Before a step (and before queries): children where their transforms are, the body where
    /// its object is when something other than the simulation moved it.
    void SyncRigid(RigidRecord& record) {
        const btTransform frame = ObjectFrame(record);
        const btTransform toLocal = frame.inverse();
        // Moving the whole object leaves the local poses equal, so the compound is kept. A rebuild
        // is needed when a child joined, left or moved relative to the rigid body. The children's
        // shapes must have been synced before this comparison.
        bool reshape = record.childLocal.size() != record.children.size();
        for (std::size_t i = 0; !reshape && i < record.children.size(); ++i) {
            const Body& child = *record.children[i];
            reshape = !SameTransform(toLocal * Pose(child.shape.position, child.shape.rotation),
                                     record.childLocal[i]);
        }
        if (reshape) Rebuild(record);
        ApplySettings(record);
        const Transform& t = record.rb->GetTransform();
        // A dynamic body whose transform still holds the written pose is left alone, so Bullet
        // carries on from its own state. A kinematic body is placed at each sync, as its transform
        // is what drives it.
        if (record.kinematic || !record.placed || t.Position() != record.writtenPosition ||
            !(t.Rotation() == record.writtenRotation)) {
            Place(record, frame);
            world.updateSingleAabb(record.body.get());
        }
    }

    void WriteBack(RigidRecord& record) {
        if (record.kinematic) return;
        const btTransform frame = record.body->getWorldTransform() * CenterOffset(record).inverse();
        Transform& t = record.rb->GetTransform();
        t.SetPosition(FromBt(frame.getOrigin()));
        t.SetRotation(FromBt(frame.getRotation()).Normalized());
        // The pose is read back from the transform instead of storing the value passed in. If the
        // transform returns it slightly rounded, the exact comparison in SyncRigid does not
        // mistake that for an outside move.
        record.writtenPosition = t.Position();
        record.writtenRotation = t.Rotation();
    }

    // ------------------------------------------------------------ frame work

    /// Colliders added since the last full sync are usually still being set up by the code
    /// that added them (size, centre, trigger flag); queries see them as they are now.
    void SyncFresh() {
        for (Body* body : fresh) SyncBody(*body);
    }

    void SyncAll() {
        fresh.clear();
        // Colliders come first because SyncRigid compares their placed shapes with the compound.
        // The pairs come last because both passes can mark them dirty.
        for (auto& [serial, body] : bodies) SyncBody(*body);
        for (auto& [serial, record] : rigids) SyncRigid(*record);
        if (pairsDirty) RefreshPairs();
    }

    /// The frame's catch-up before scripts update. A frame that stepped has just done it, and
    /// only the simulation moved things since.
    void FrameSync() {
        if (lastStepFrame != engine.time.frameCount) SyncAll();
    }

    void Step() {
        const float dt = engine.time.FixedDeltaTime();
        lastStepFrame = engine.time.frameCount;
        SyncAll();
        for (auto& [serial, record] : rigids) {
            if (record->kinematic) continue;
            const Rigidbody& rb = *record->rb;
            btRigidBody& body = *record->body;
            // Dividing by 1 + drag * dt slows the body without turning it round, however large the
            // drag: drag 2 at a step of 0.02 divides by 1.04. Subtracting a share of the velocity
            // could overshoot zero.
            if (rb.drag > 0.0f)
                body.setLinearVelocity(body.getLinearVelocity() / (1.0f + rb.drag * dt));
            if (rb.angularDrag > 0.0f) {
                body.setAngularVelocity(body.getAngularVelocity() / (1.0f + rb.angularDrag * dt));
            }
        }
        // With no substeps allowed, Bullet advances by exactly dt in one step. It neither saves up
        // leftover time nor interpolates poses, so WriteBack reads the true result of this step.
        world.stepSimulation(dt, 0, dt);
        for (auto& [serial, record] : rigids) WriteBack(*record);
        // What rides on a rigid body, and every trigger, must stand where it is now.
        for (auto& [serial, body] : bodies) {
            if (body->rigid || body->role == Role::Trigger) SyncBody(*body);
        }
        UpdateTriggers();
    }

    // ------------------------------------------------------------ triggers

    enum class ContactKind { Enter, Stay, Exit };
    struct ContactEvent {
        ContactKind kind;
        Handle<Collider> a;
        Handle<Collider> b;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    // The lower serial goes first, so a pair has one key whichever side finds it. Serials are not
    // reused, so a new collider cannot inherit an old contact.
    static PairKey KeyOf(const Body& a, const Body& b) {
        return a.serial < b.serial ? PairKey{a.serial, b.serial} : PairKey{b.serial, a.serial};
    }

    /// Whether a trigger contact between the two may exist at all.
    bool CanTouch(const Body& a, const Body& b) const {
        // Rules out contacts within one thing: a collider with itself, two colliders on one
        // object, and two that ride the same rigid body. What is left is up to layers and ignored
        // pairs.
        if (&a == &b) return false;
        if (&a.collider->GetGameObject() == &b.collider->GetGameObject()) return false;
        if (a.rigid && a.rigid == b.rigid) return false;
        return Interacts(*a.collider, *b.collider);
    }

    bool Overlapping(const Body& a, const Body& b) {
        struct AnyContact : btCollisionWorld::ContactResultCallback {
            bool touching = false;
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int,
                                     int, const btCollisionObjectWrapper*, int, int) override {
                // Faces that only meet (a zone standing on the floor) are not inside.
                if (point.getDistance() < -kPenetrationSlop) touching = true;
                return 0;
            }
        };
        AnyContact result;
        world.contactPairTest(a.object.get(), b.object.get(), result);
        return result.touching;
    }

    // Works out which pairs overlap now, compares them with the contacts of the previous step and
    // queues the differences. Scripts run only in Deliver at the very end, so a callback that
    // removes colliders cannot disturb the loops over bodies and contacts.
    void UpdateTriggers() {
        struct Collect : btBroadphaseAabbCallback {
            std::vector<const btCollisionObject*> found;
            bool process(const btBroadphaseProxy* proxy) override {
                found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                return true;
            }
        };
        // Keyed by ordered serials, so two triggers that each find the other are entered once. The
        // map's order also fixes the order of the enter events.
        std::map<PairKey, std::pair<Body*, Body*>> now;
        for (auto& [serial, trigger] : bodies) {
            if (trigger->role != Role::Trigger) continue;
            btVector3 low;
            btVector3 high;
            // The exact box is computed from the shape and used both to search the broadphase and
            // for the tighter test below.
            trigger->object->getCollisionShape()->getAabb(trigger->object->getWorldTransform(), low,
                                                          high);
            Collect candidates;
            broadphase.aabbTest(low, high, candidates);
            for (const btCollisionObject* object : candidates.found) {
                Body* other = const_cast<Body*>(BodyOf(object));
                if (!other || !CanTouch(*trigger, *other)) continue;
                // The broadphase's boxes are padded; boxes that do not truly overlap (a zone
                // standing on the floor) need no exact test.
                btVector3 otherLow;
                btVector3 otherHigh;
                object->getCollisionShape()->getAabb(object->getWorldTransform(), otherLow,
                                                     otherHigh);
                // Shrinking the trigger's box by the slop on all sides rejects boxes that just
                // meet. A zone with its bottom at 0 on a floor whose top is at 0 starts at 0.0001
                // for this test and is skipped.
                if (!TestAabbAgainstAabb2(low + btVector3(1, 1, 1) * kPenetrationSlop,
                                          high - btVector3(1, 1, 1) * kPenetrationSlop, otherLow,
                                          otherHigh)) {
                    continue;
                }
                const PairKey key = KeyOf(*trigger, *other);
                // The lookup comes first because it is cheap and spares a second exact test when
                // the pair was already found from the other trigger.
                if (now.count(key) || !Overlapping(*trigger, *other)) continue;
                // The trigger's side hears first (the earlier one, when both are triggers).
                now.emplace(key, std::make_pair(trigger.get(), other));
            }
        }
        // A known contact still present becomes a stay, otherwise an exit, and is erased. This
        // runs before new contacts are added; in the other order, a fresh contact would report
        // enter and stay in the same step.
        for (auto it = contacts.begin(); it != contacts.end();) {
            if (now.count(it->first)) {
                pending.push_back({ContactKind::Stay, it->second.first, it->second.second});
                ++it;
            } else {
                pending.push_back({ContactKind::Exit, it->second.first, it->second.second});
                it = contacts.erase(it);
            }
        }
        for (const auto& [key, pair] : now) {
            if (contacts.count(key)) continue;
            // Handles are stored, not pointers, since a contact can last longer than the colliders
            // in it.
            contacts.emplace(key, std::make_pair(pair.first->handle, pair.second->handle));
            pending.push_back({ContactKind::Enter, pair.first->handle, pair.second->handle});
        }
        Deliver();
    }

    /// Ends every contact of a collider that leaves the world, while it is still whole.
    void EndContacts(const Body& body) {
        // Only queues the exits. Unregister delivers them after its own cleanup, so scripts that
        // call back into physics find the containers consistent.
        for (auto it = contacts.begin(); it != contacts.end();) {
            if (it->first.first == body.serial || it->first.second == body.serial) {
                pending.push_back({ContactKind::Exit, it->second.first, it->second.second});
                it = contacts.erase(it);
            } else {
                ++it;
            }
        }
    }

    /// Hands out queued contacts in order. A script that switches colliders off inside a
    /// contact queues their exits behind the contact being handed out, so every script sees
    /// enter before exit.
    void Deliver() {
        // A callback can get here again by switching off a collider. The inner call returns at
        // once, and the outer loop picks up what was queued, which keeps the events in order.
        if (delivering) return;
        delivering = true;
        while (!pending.empty()) {
            // Copied and removed before any script runs, because a callback may add to the queue.
            const ContactEvent event = pending.front();
            pending.pop_front();
            Tell(event.kind, event.a, event.b);
            Tell(event.kind, event.b, event.a);
        }
        delivering = false;
    }

    static void Tell(ContactKind kind, const Handle<Collider>& self,
                     const Handle<Collider>& other) {
        if (!self || !other) return;
        // The scripts are gathered as handles first, since a callback may add or remove components
        // on this object while the list is being worked through.
        std::vector<Handle<Behaviour>> scripts;
        for (Behaviour* script : self->GetGameObject().GetComponents<Behaviour>()) {
            scripts.emplace_back(script);
        }
        for (const Handle<Behaviour>& script : scripts) {
            // Looked up again for each script: an earlier one may have destroyed the other
            // collider or a script further down the list, and those calls are then skipped.
            Collider* touched = other.Get();
            if (!script || !touched) continue;
            switch (kind) {
                case ContactKind::Enter:
                    script->OnTriggerEnter(*touched);
                    break;
                case ContactKind::Stay:
                    script->OnTriggerStay(*touched);
                    break;
                case ContactKind::Exit:
                    script->OnTriggerExit(*touched);
                    break;
            }
        }
    }

    bool CheckLayer(int layer, std::string_view call) const {
        // Callers stop on false, so a bad layer number is logged and changes nothing.
        if (layer >= 0 && layer < kLayerCount) return true;
        engine.log.Error(std::string(call) + ": layer " + std::to_string(layer) +
                         " is not in 0 ... 31");
        return false;
    }

    Engine& engine;
    // The world keeps pointers to these four parts, so they are declared before it: they are built
    // first and destroyed last.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter pairFilter;
    Vec3 gravity{0.0f, -9.81f, 0.0f};

    std::uint64_t nextSerial = 1;
    std::map<std::uint64_t, std::unique_ptr<Body>> bodies;  // in joining order
    std::unordered_map<const Collider*, Body*> byCollider;
    mutable std::pair<const Collider*, Body*> lastFound{nullptr, nullptr};
    // Raw pointers into bodies, so Unregister must take an entry out before it frees the Body.
    std::vector<Body*> fresh;  // joined since the last full sync
    std::map<std::uint64_t, std::unique_ptr<RigidRecord>> rigids;
    std::unordered_map<const Rigidbody*, RigidRecord*> byRigidbody;

    // Bit b of row a is set when layers a and b ignore each other. IgnoreLayerCollision writes
    // both rows, so either order of lookup gives the same answer.
    std::array<std::uint32_t, kLayerCount> ignoredLayers{};
    // Keyed by token; the held tokens keep a dead collider's key from being reused.
    std::map<TokenPair, std::pair<std::shared_ptr<ObjectToken>, std::shared_ptr<ObjectToken>>>
        ignoredPairs;
    bool pairsDirty = false;
    long long lastStepFrame = -1;

    std::map<PairKey, std::pair<Handle<Collider>, Handle<Collider>>> contacts;
    std::deque<ContactEvent> pending;
    bool delivering = false;
    /// Every body's query box (see QueryBox).
    QueryBoxes boxes;

    void AddBox(Body& body) {
        body.box = boxes.Size();
        boxes.Add(BoxAround(body.shape, &body));
    }
    void RemoveBox(const Body& body) {
        boxes.Remove(body.box);
        for (std::size_t i = body.box; i < boxes.Size(); ++i) boxes.BodyAt(i)->box = i;
    }
};

// ---------------------------------------------------------------- service

Physics::Physics(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
    // The hooks capture this, so the service must stay at its address and alive for as long as the
    // engine may run them.
    engine.AddFrameHook(FrameStage::PhysicsStep, [this] { impl_->Step(); });
    engine.AddFrameHook(FrameStage::PhysicsSync, [this] { impl_->FrameSync(); });
}

// Defaulted here, where Impl is complete; the unique_ptr cannot destroy an incomplete type.
Physics::~Physics() = default;

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           LayerMask layerMask, QueryTriggers triggers) {
    const Vec3 unit = direction.Normalized();
    if (unit == Vec3::Zero() || !(maxDistance > 0.0f)) return std::nullopt;
    const float length = std::min(maxDistance, kMaxRayLength);
    impl_->SyncFresh();
    Impl::RayWalk walk(origin, unit, length, {layerMask, triggers == QueryTriggers::Collide},
                       false);
    walk.Run(impl_->boxes);
    if (!walk.nearest) return std::nullopt;
    RaycastHit hit;
    hit.collider = walk.nearest->handle;
    hit.point = walk.best.point;
    hit.normal = walk.best.normal;
    hit.distance = walk.best.distance;
    return hit;
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            LayerMask layerMask, QueryTriggers triggers) {
    const Vec3 unit = direction.Normalized();
    if (unit == Vec3::Zero() || !(maxDistance > 0.0f)) return {};
    const float length = std::min(maxDistance, kMaxRayLength);
    impl_->SyncFresh();
    Impl::RayWalk walk(origin, unit, length, {layerMask, triggers == QueryTriggers::Collide},
                       true);
    walk.Run(impl_->boxes);
    // Equal distances keep the order the colliders joined, so runs repeat exactly.
    std::sort(walk.hits.begin(), walk.hits.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance
                                                      : a.first->serial < b.first->serial;
    });
    std::vector<RaycastHit> hits;
    hits.reserve(walk.hits.size());
    for (const auto& [body, found] : walk.hits) {
        RaycastHit hit;
        hit.collider = body->handle;
        hit.point = found.point;
        hit.normal = found.normal;
        hit.distance = found.distance;
        hits.push_back(std::move(hit));
    }
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, LayerMask layerMask,
                                              QueryTriggers triggers) {
    // Rejects a negative or NaN radius. Zero is allowed and becomes a tiny sphere, so it works as
    // a test of a single point.
    if (!(radius >= 0.0f)) return {};
    btSphereShape sphere(std::max(radius, kMinExtent));
    // A temporary object that is not added to the world. It carries no tag, so BodyOf would not
    // take it for a collider.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(Pose(center, Quat::Identity()));
    struct Collect : btCollisionWorld::ContactResultCallback {
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.Accepts(proxy);
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                                 int, const btCollisionObjectWrapper* b, int, int) override {
            // Bullet can also report points where the shapes are close but still apart; those have
            // a positive distance. Exact touching counts as overlap.
            if (point.getDistance() > 0.0f) return 0;
            // Bullet may hand over the pair in either order, so the collider is whichever side is
            // not the probe.
            const btCollisionObject* other = a->getCollisionObject() == probe
                                                 ? b->getCollisionObject()
                                                 : a->getCollisionObject();
            // One collider may give several contact points. Keying by serial keeps it once and
            // returns the result in the order the colliders joined.
            if (const Body* body = BodyOf(other)) found.insert({body->serial, body->collider});
            return 0;
        }
        Impl::QueryFilter filter;
        const btCollisionObject* probe = nullptr;
        std::map<std::uint64_t, Collider*> found;
    };
    impl_->SyncFresh();
    Collect result;
    result.filter = {layerMask, triggers == QueryTriggers::Collide};
    result.probe = &probe;
    impl_->world.contactTest(&probe, result);
    std::vector<Collider*> colliders;
    colliders.reserve(result.found.size());
    for (const auto& [serial, collider] : result.found) colliders.push_back(collider);
    return colliders;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!impl_->CheckLayer(a, "IgnoreLayerCollision") ||
        !impl_->CheckLayer(b, "IgnoreLayerCollision")) {
        return;
    }
    auto& rows = impl_->ignoredLayers;
    // Used for both rows below, so the table stays symmetric. For layers 2 and 5 it changes bit 5
    // of row 2 and bit 2 of row 5.
    const auto set = [&](int row, int column) {
        std::uint32_t& bits = rows[static_cast<std::size_t>(row)];
        bits = ignore ? bits | (1u << column) : bits & ~(1u << column);
    };
    set(a, b);
    set(b, a);
    impl_->RefreshPairs();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const {
    return impl_->LayersIgnore(a, b);
}

void Physics::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    auto& pairs = impl_->ignoredPairs;
    // Entries hold tokens that outlive their colliders. Each call first drops those with a token
    // whose object is gone, which releases the tokens and keeps the table from growing.
    for (auto it = pairs.begin(); it != pairs.end();) {
        it =
            it->second.first->object && it->second.second->object ? std::next(it) : pairs.erase(it);
    }
    const Impl::TokenPair key = Impl::KeyOf(a, b);
    if (ignore) {
        pairs[key] = {a.Token(), b.Token()};
    } else {
        pairs.erase(key);
    }
    impl_->RefreshPairs();
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return impl_->PairIgnored(a, b);
}

Vec3 Physics::Gravity() const {
    return impl_->gravity;
}

void Physics::SetGravity(Vec3 gravity) {
    impl_->gravity = gravity;
    // The bodies carry a flag that shuts out world gravity, so this line alone would not reach
    // them; the loop gives each its own value and honours useGravity.
    impl_->world.setGravity(ToBt(gravity));
    for (auto& [serial, record] : impl_->rigids) impl_->ApplySettings(*record);
}

void Physics::SyncTransforms() {
    impl_->SyncAll();
}

// ---------------------------------------------------------------- colliders

void Physics::Register(Collider& collider) {
    Impl& w = *impl_;
    if (w.Find(collider)) return;
    auto body = std::make_unique<Body>();
    body->collider = &collider;
    body->handle = &collider;
    body->serial = w.nextSerial++;
    body->character = dynamic_cast<CharacterController*>(&collider) != nullptr;
    body->layer = collider.GetGameObject().Layer();
    body->shape = collider.WorldShape();
    body->btShape = MakeShape(body->shape);
    body->object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *body->object;
    object.setCollisionShape(body->btShape.get());
    object.setWorldTransform(Pose(body->shape.position, body->shape.rotation));
    object.setUserIndex(kColliderTag);
    object.setUserPointer(body.get());
    object.setFriction(kFriction);
    object.setRestitution(0.0f);
    body->role = w.RoleOf(*body);
    object.setCollisionFlags(CollisionFlagsFor(body->role));
    w.world.addCollisionObject(&object);
    // Only rigid bodies move by simulation; everything else rests until moved by hand.
    object.setActivationState(ISLAND_SLEEPING);
    Body& added = *body;
    w.byCollider.emplace(&collider, &added);
    w.fresh.push_back(&added);
    w.bodies.emplace(added.serial, std::move(body));
    w.AddBox(added);
    if (RigidRecord* record = w.RigidFor(added)) w.Attach(added, record);
}

void Physics::Unregister(Collider& collider) {
    Impl& w = *impl_;
    Body* body = w.Find(collider);
    if (!body) return;
    w.EndContacts(*body);
    if (body->rigid && body->role == Role::Attached) {
        RigidRecord& record = *body->rigid;
        record.children.erase(std::remove(record.children.begin(), record.children.end(), body),
                              record.children.end());
        w.Rebuild(record);
    }
    w.world.removeCollisionObject(body->object.get());
    w.RemoveBox(*body);
    w.byCollider.erase(&collider);
    if (w.lastFound.first == &collider) w.lastFound = {};
    w.fresh.erase(std::remove(w.fresh.begin(), w.fresh.end(), body), w.fresh.end());
    w.bodies.erase(body->serial);
    w.Deliver();
}

Rigidbody* Physics::AttachedRigidbody(const Collider& collider) const {
    const Body* body = impl_->Find(collider);
    return body && body->rigid ? body->rigid->rb : nullptr;
}

// ---------------------------------------------------------------- rigid bodies

void Physics::Register(Rigidbody& rb) {
    Impl& w = *impl_;
    if (w.Find(rb)) return;
    auto record = std::make_unique<RigidRecord>();
    record->rb = &rb;
    record->serial = w.nextSerial++;
    record->layer = rb.GetGameObject().Layer();
    record->compound = std::make_unique<btCompoundShape>();
    // The mass and inertia are placeholders that ApplySettings replaces. No motion state is given,
    // since Place and WriteBack carry the poses by hand.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, record->compound.get(),
                                                  btVector3(0.1f, 0.1f, 0.1f));
    info.m_friction = kFriction;
    info.m_restitution = 0.0f;
    record->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *record->body;
    body.setUserIndex(kRigidTag);
    body.setUserPointer(record.get());
    // Without this flag, adding the body to the world would set it to the world's gravity and
    // override the value ApplySettings chooses.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // A body resting on a floor that is switched off must fall; sleeping bodies would hang.
    body.setActivationState(DISABLE_DEACTIVATION);
    record->kinematic = !rb.isKinematic;  // differs, so the first settings add it to the world
    RigidRecord& added = *record;
    w.byRigidbody.emplace(&rb, &added);
    w.rigids.emplace(added.serial, std::move(record));
    // Takes in colliders that joined earlier, including ones riding a body further up, if this one
    // is now the nearest above them.
    for (auto& [serial, collider] : w.bodies) {
        if (w.RigidFor(*collider) == &added) w.Attach(*collider, &added);
    }
    // Attach rebuilds only for solid colliders. A body with none, or with triggers alone, still
    // needs this call to be placed and added to the world.
    w.Rebuild(added);
}

void Physics::Unregister(Rigidbody& rb) {
    Impl& w = *impl_;
    RigidRecord* record = w.Find(rb);
    if (!record) return;
    w.world.removeRigidBody(record->body.get());
    // Moved out of the map so that the record lives to the end of the function, while lookups no
    // longer find it. RigidFor in the loop below must not return the body that is leaving.
    std::unique_ptr<RigidRecord> owned = std::move(w.rigids[record->serial]);
    w.rigids.erase(record->serial);
    w.byRigidbody.erase(&rb);
    // Its colliders stay where they are, static again or riding a body further up.
    for (auto& [serial, body] : w.bodies) {
        if (body->rigid != record) continue;
        // The link is cleared before SetRole, which then leaves the departing compound alone. It
        // is about to be freed, so rebuilding it for each child would be wasted work.
        body->rigid = nullptr;
        const Role was = body->role;
        body->role = Role::Solid;
        if (was != Role::Solid) w.SetRole(*body, w.RoleOf(*body));
        if (RigidRecord* above = w.RigidFor(*body)) w.Attach(*body, above);
    }
}

// Returns false and leaves velocity as it was when the body is not registered.
bool Physics::BodyVelocity(const Rigidbody& rb, Vec3& velocity) const {
    const RigidRecord* record = impl_->Find(rb);
    if (!record) return false;
    velocity = FromBt(record->body->getLinearVelocity());
    return true;
}

bool Physics::SetBodyVelocity(Rigidbody& rb, Vec3 velocity) {
    RigidRecord* record = impl_->Find(rb);
    if (!record) return false;
    // Fields are applied first because a change of mass or kinematic state adds the body to the
    // world again. A kinematic body ignores the velocity, yet the call returns true: the result
    // says whether the body is registered.
    impl_->ApplySettings(*record);
    if (!record->kinematic) record->body->setLinearVelocity(ToBt(velocity));
    return true;
}

bool Physics::ApplyForce(Rigidbody& rb, Vec3 force, ForceMode mode) {
    RigidRecord* record = impl_->Find(rb);
    if (!record) return false;
    // Fields set right after AddComponent (mass above all) count for this push.
    impl_->ApplySettings(*record);
    // Still true, as the body is registered; a kinematic one just does not react to pushes.
    if (record->kinematic) return true;
    btRigidBody& body = *record->body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        // Multiplying by the mass cancels Bullet's division by it: acceleration 3 on mass 4
        // becomes force 12, which again gives 3. Forces act over the next step, while the two
        // cases below change the velocity at once.
        case ForceMode::Acceleration:
            body.applyCentralForce(f * record->mass);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + f);
            break;
    }
    return true;
}

void Physics::Teleport(Rigidbody& rb) {
    Impl& w = *impl_;
    RigidRecord* record = w.Find(rb);
    if (!record) return;
    // Riders are synced before the body. With their old positions against the new frame, SyncRigid
    // would see every child as displaced and rebuild the compound with wrong offsets.
    for (auto& [serial, body] : w.bodies) {
        if (body->rigid == record) w.SyncBody(*body);
    }
    w.SyncRigid(*record);
}

// ---------------------------------------------------------------- characters

Physics::Sweep Physics::SweepCharacter(const CharacterController& character, Vec3 fromCenter,
                                       Vec3 toCenter) {
    Impl& w = *impl_;
    Body* self = w.Find(character);
    const Vec3 motion = toCenter - fromCenter;
    const float length = motion.Magnitude();
    if (!self || length <= 0.0f) return {};
    struct Closest : btCollisionWorld::ClosestConvexResultCallback {
        Closest(const Impl& i, const Body& s, const btVector3& from, const btVector3& to)
            : ClosestConvexResultCallback(from, to),
              impl(i),
              self(s),
              direction((to - from).normalized()) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl.BlocksCharacter(
                self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                 bool normalInWorldSpace) override {
            const btVector3 normal =
                normalInWorldSpace ? result.m_hitNormalLocal
                                   : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                         result.m_hitNormalLocal;
            // Touching something the capsule moves away from, or along, does not stop it.
            if (normal.dot(direction) > -1e-4f) return m_closestHitFraction;
            return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
        }
        const Impl& impl;
        const Body& self;
        btVector3 direction;
    };
    /// The sweep's visit to every collider whose box meets the box the capsule sweeps through:
    /// shapes that an upright capsule meets exactly are solved at once, the rest by the world's
    /// convex cast.
    struct Walk {
        Walk(Closest& result, const btConvexShape* shape, const btTransform& from,
             const btTransform& to, const ColliderWorldShape& mover, Vec3 unit, float length,
             btScalar penetration)
            : result(result),
              shape(shape),
              from(from),
              to(to),
              mover(mover),
              unit(unit),
              length(length),
              penetration(penetration) {}
        void Visit(const Body* other) {
            if (result.m_closestHitFraction == 0.0f) return;
            btCollisionObject* object = other->object.get();
            if (!result.needsCollision(object->getBroadphaseHandle())) return;
            shape_casts::Hit hit;
            switch (shape_casts::UprightCapsule(other->shape, mover.position, mover.radius,
                                                mover.halfSegment, unit, length, hit)) {
                case shape_casts::Sweep::Miss:
                    break;
                case shape_casts::Sweep::Hit: {
                    // Met at the very end still counts; the callback keeps only fractions
                    // below the best so far, which starts at 1.
                    const btScalar fraction =
                        std::min(hit.distance / length, std::nextafter(1.0f, 0.0f));
                    if (fraction < result.m_closestHitFraction) {
                        btCollisionWorld::LocalConvexResult local(
                            object, nullptr, ToBt(hit.normal), ToBt(hit.point), fraction);
                        result.addSingleResult(local, true);
                    }
                    break;
                }
                case shape_casts::Sweep::NotExact:
                    btCollisionWorld::objectQuerySingle(shape, from, to, object,
                                                        object->getCollisionShape(),
                                                        object->getWorldTransform(), result,
                                                        penetration);
                    break;
            }
        }
        Closest& result;
        const btConvexShape* shape;
        btTransform from;
        btTransform to;
        ColliderWorldShape mover;
        Vec3 unit;
        float length;
        btScalar penetration;
    };
    const btVector3 from = ToBt(fromCenter);
    const btVector3 to = ToBt(toCenter);
    w.SyncFresh();
    Closest result(w, *self, from, to);
    const auto* shape = static_cast<const btConvexShape*>(self->btShape.get());
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    if (self->shape.kind == ColliderGeometry::Kind::Capsule &&
        self->shape.axis == ColliderAxis::Y && self->shape.rotation == Quat::Identity()) {
        Walk walk(result, shape, start, end, self->shape, motion / length, length,
                  w.world.getDispatchInfo().m_allowedCcdPenetration);
        walk.mover.position = fromCenter;
        // A character's moves are short: the box around the swept capsule finds the few
        // colliders near it faster than a ray's walk down the tree does.
        const float r = std::max(self->shape.radius, kMinExtent);
        const btVector3 reach(r, std::max(self->shape.halfSegment, 0.0f) + r, r);
        btVector3 low = from;
        btVector3 high = from;
        low.setMin(to);
        high.setMax(to);
        const Vec3 lowest = FromBt(low - reach);
        const Vec3 highest = FromBt(high + reach);
        w.boxes.ForEachMeeting(lowest, highest,
                               [&](std::size_t i) { walk.Visit(w.boxes.BodyAt(i)); });
    } else {
        w.world.convexSweepTest(shape, start, end, result);
    }
    if (!result.hasHit()) return {};
    Sweep sweep;
    sweep.hit = true;
    sweep.distance = result.m_closestHitFraction * length;
    sweep.normal = FromBt(result.m_hitNormalWorld).Normalized();
    sweep.point = FromBt(result.m_hitPointWorld);
    return sweep;
}

Physics::Sweep Physics::ProbeSurface(const CharacterController& character, Vec3 from, Vec3 to) {
    Impl& w = *impl_;
    const Body* self = w.Find(character);
    if (!self) return {};
    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        Closest(const Impl& i, const Body& s, const btVector3& a, const btVector3& b)
            : ClosestRayResultCallback(a, b), impl(i), self(s) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl.BlocksCharacter(
                self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        const Impl& impl;
        const Body& self;
    };
    Closest result(w, *self, ToBt(from), ToBt(to));
    result.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    // The world's own ray test, over the query boxes rather than Bullet's tree.
    const btTransform rayFrom(btQuaternion::getIdentity(), ToBt(from));
    const btTransform rayTo(btQuaternion::getIdentity(), ToBt(to));
    const Vec3 unit = (to - from).Normalized();
    const Vec3 inverse = InverseDirection(unit);
    const float length = (to - from).Magnitude();
    const Vec3 low{std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z)};
    const Vec3 high{std::max(from.x, to.x), std::max(from.y, to.y), std::max(from.z, to.z)};
    w.boxes.ForEachMeeting(low, high, [&](std::size_t i) {
        if (result.m_closestHitFraction == 0.0f) return;
        const QueryBox box = w.boxes.At(i);
        if (!RayMeetsBox(box, from, inverse, length)) return;
        btCollisionObject* object = box.body->object.get();
        if (!result.needsCollision(object->getBroadphaseHandle())) return;
        btCollisionWorld::rayTestSingle(rayFrom, rayTo, object, object->getCollisionShape(),
                                        object->getWorldTransform(), result);
    });
    if (!result.hasHit()) return {};
    Sweep probe;
    probe.hit = true;
    probe.distance = result.m_closestHitFraction * (to - from).Magnitude();
    probe.normal = FromBt(result.m_hitNormalWorld).Normalized();
    probe.point = FromBt(result.m_hitPointWorld);
    return probe;
}

Vec3 Physics::Depenetrate(const CharacterController& character, const ColliderWorldShape& shape) {
    Impl& w = *impl_;
    const Vec3 center = shape.position;
    Body* self = w.Find(character);
    if (!self) return center;
    w.SyncBody(*self, &shape);
    struct Push : btCollisionWorld::ContactResultCallback {
        Push(const Impl& i, const Body& s) : impl(i), self(s) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl.BlocksCharacter(
                self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                                 int, const btCollisionObjectWrapper*, int, int) override {
            const btScalar depth = -point.getDistance();
            if (depth <= kPenetrationSlop) return 0;
            // The normal points from the second object towards the first.
            const btScalar sign = a->getCollisionObject() == self.object.get() ? 1.0f : -1.0f;
            push += point.m_normalWorldOnB * sign * depth;
            return 0;
        }
        const Impl& impl;
        const Body& self;
        btVector3 push{0, 0, 0};
    };
    /// Every collider whose box meets the capsule's: the shapes an upright capsule is solved
    /// against exactly add their push at once, the rest through the world's contact test.
    struct Near {
        Near(Impl& w, const Body& self, Push& push, Vec3 at) : w(w), self(self), push(push), at(at) {}
        void Visit(const Body& body) {
            btCollisionObject* other = body.object.get();
            if (!push.needsCollision(other->getBroadphaseHandle())) return;
            shape_casts::Hit hit;
            switch (shape_casts::UprightCapsuleOverlap(body.shape, at, self.shape.radius,
                                                       self.shape.halfSegment, hit)) {
                case shape_casts::Overlap::Apart:
                    break;
                case shape_casts::Overlap::Inside:
                    if (hit.distance > kPenetrationSlop) push.push += ToBt(hit.normal * hit.distance);
                    break;
                case shape_casts::Overlap::NotExact:
                    w.world.contactPairTest(self.object.get(), other, push);
                    break;
            }
        }
        Impl& w;
        const Body& self;
        Push& push;
        Vec3 at;
    };
    const bool upright = self->shape.kind == ColliderGeometry::Kind::Capsule &&
                         self->shape.axis == ColliderAxis::Y &&
                         self->shape.rotation == Quat::Identity();
    btCollisionObject& object = *self->object;
    const btTransform placed = object.getWorldTransform();
    Vec3 at = center;
    for (int round = 0; round < 4; ++round) {
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(at)));
        Push result(w, *self);
        if (upright) {
            const float r = std::max(self->shape.radius, kMinExtent);
            const btVector3 reach(r, std::max(self->shape.halfSegment, 0.0f) + r, r);
            const Vec3 lowest = FromBt(ToBt(at) - reach);
            const Vec3 highest = FromBt(ToBt(at) + reach);
            Near near(w, *self, result, at);
            w.boxes.ForEachMeeting(lowest, highest,
                                   [&](std::size_t i) { near.Visit(*w.boxes.BodyAt(i)); });
        } else {
            w.world.contactTest(&object, result);
        }
        if (result.push.length2() <= kPenetrationSlop * kPenetrationSlop) break;
        at += FromBt(result.push);
    }
    object.setWorldTransform(placed);
    return at;
}

// Places the collision object at the new position at once, so later queries in the same frame,
// such as another character's move, meet it there without waiting for the next sync.
void Physics::CharacterMoved(const CharacterController& character) {
    if (Body* self = impl_->Find(character)) impl_->SyncBody(*self);
}

}  // namespace platform
