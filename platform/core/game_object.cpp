/*
 * Keeps the tree of game objects: makes, finds, moves, copies and activates its nodes, and works
 * out world poses from the local ones they store. An object is owned by exactly one list, its
 * parent's children_ or, without a parent, its scene's roots_; Siblings picks the list from
 * parent_ and scene_, so those two fields must match the list that holds the object. World values
 * are not cached, so Transform walks up through owner_ and parent_ on each call. Create, SetParent
 * and Instantiate link an object in first and call the engine's ActivateTree afterwards, and only
 * in a live scene. Copying reserves tokens for the whole source subtree before the first object is
 * copied, so that handles between its parts can be redirected.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace platform {
namespace {

// Divides axis by axis, so (6, 4, 5) by (2, 0, 5) gives (3, 0, 1): the zero axis yields 0 instead
// of an infinity or NaN that would spread through later poses.
Vec3 DivideScale(Vec3 v, Vec3 s) {
    // A zero scale flattens an axis; nothing can be recovered along it.
    return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f,
            s.z != 0.0f ? v.z / s.z : 0.0f};
}

// Takes one name off the path per level and recurses with the rest: "/A/B" looks for "A" here,
// then for "B" among its children. With `activeOnly`, an inactive object hides its whole subtree
// as well.
GameObject* FindPathIn(const std::vector<std::unique_ptr<GameObject>>& level,
                       std::string_view path, bool activeOnly) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // Reached for an empty path, one made only of slashes, and the rest of a path that ends in a
    // slash, so "A/" finds nothing even when "A" exists.
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& o : level) {
        if (o->Name() != head) continue;
        if (activeOnly && !o->ActiveSelf()) continue;
        if (slash == std::string_view::npos) return o.get();
        // Names need not be unique. When the rest of the path is not under this object, the loop
        // goes on to the next sibling of the same name instead of giving up.
        if (GameObject* found = FindPathIn(o->Children(), path.substr(slash + 1), activeOnly)) {
            return found;
        }
    }
    return nullptr;
}

// Tests a parent before its children and a whole subtree before the next sibling. An inactive
// object is skipped together with all below it, so a search begun at scene roots returns only
// objects active in the hierarchy.
template <typename F>
GameObject* FindDepthFirst(const std::vector<std::unique_ptr<GameObject>>& level, F&& match) {
    for (const auto& o : level) {
        if (!o->ActiveSelf()) continue;  // the search sees only active objects
        if (match(*o)) return o.get();
        if (GameObject* found = FindDepthFirst(o->Children(), match)) return found;
    }
    return nullptr;
}

// Visits in the same order as FindDepthFirst but goes on below a match, so nested matches are
// collected too. Results are appended, which lets a caller gather several scenes into one list.
template <typename F>
void CollectDepthFirst(const std::vector<std::unique_ptr<GameObject>>& level, F&& match,
                       std::vector<GameObject*>& out) {
    for (const auto& o : level) {
        if (!o->ActiveSelf()) continue;
        if (match(*o)) out.push_back(o.get());
        CollectDepthFirst(o->Children(), match, out);
    }
}

}  // namespace

// ---------------------------------------------------------------- Transform

Vec3 Transform::TransformPoint(Vec3 local) const {
    // The order is scale, then rotate, then move. With no rotation, position 10 and scale 2, a
    // local 3 becomes 10 + 2 * 3 = 16 in the parent's space.
    const Vec3 inParent = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* parent = Parent();
    // The outermost parent is undone first, then this transform's own steps in reverse: move,
    // rotation, scale. For the example in TransformPoint, (16 - 10) / 2 gives back 3. An axis
    // scaled to zero comes back as 0.
    const Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    return DivideScale(Quat::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vec3 Transform::InverseTransformDirection(Vec3 world) const {
    // Only rotation is undone; position and scale have no effect on a direction here.
    return Quat::Inverse(Rotation()) * world;
}

Vec3 Transform::Position() const {
    const Transform* parent = Parent();
    // Its own rotation and scale do not shift its origin, so only the parents' transforms are
    // applied to the local position.
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

Quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
    const Transform* parent = Parent();
    // Rotation() is parent * local, so the local part is the parent's inverse times the world
    // rotation. The inverse has to stand on the left, as quaternion products do not commute.
    localRotation_ = parent ? Quat::Inverse(parent->Rotation()) * world : world;
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Vec3::Scale(parent->LossyScale(), localScale_) : localScale_;
}

void Transform::WorldPose(Vec3& position, Quat& rotation, Vec3& lossyScale) const {
    // The chain from this transform up to its root; deeper than this is taken the long way.
    constexpr int kDepth = 32;
    const Transform* chain[kDepth];
    int depth = 0;
    for (const Transform* t = this; t; t = t->Parent()) {
        // Tested before storing, so a chain of exactly 32 transforms still fits and the 33rd takes
        // the slower calls. The loop starts at this transform, so depth is at least 1 below,
        // chain[0] is this transform and chain[depth - 1] is the root.
        if (depth == kDepth) {
            position = Position();
            rotation = Rotation();
            lossyScale = LossyScale();
            return;
        }
        chain[depth++] = t;
    }
    // The position goes up from here, as TransformPoint carries it through each parent.
    position = localPosition_;
    // Starts at 1 because this transform's own rotation and scale do not move its origin.
    for (int i = 1; i < depth; ++i) {
        const Transform& t = *chain[i];
        position = t.localPosition_ + t.localRotation_ * Vec3::Scale(t.localScale_, position);
    }
    // Rotation and scale build down from the root, as the parent's comes first.
    rotation = chain[depth - 1]->localRotation_;
    lossyScale = chain[depth - 1]->localScale_;
    // Multiplies from the root downwards, as the recursion in Rotation and LossyScale does.
    // Grouping the products otherwise could round differently and break the match with those
    // methods.
    for (int i = depth - 2; i >= 0; --i) {
        rotation = rotation * chain[i]->localRotation_;
        lossyScale = Vec3::Scale(lossyScale, chain[i]->localScale_);
    }
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
    // A local delta is turned by the rotation but not scaled, so moving by 1 covers one world unit
    // even on an object of scale 2.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vec3 eulerDegrees, bool worldSpace) {
    const Quat turn = Quat::Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
    if (worldSpace) {
        // A turn on the left acts about world axes; on the right, as in the other branch, it acts
        // about the object's own axes.
        SetRotation(turn * Rotation());
    } else {
        localRotation_ = localRotation_ * turn;
    }
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    const Vec3 direction = worldTarget - Position();
    // A target exactly at this position gives no direction to look in, so the rotation stays as it
    // was.
    if (direction.SqrMagnitude() == 0.0f) return;
    SetRotation(Quat::LookRotation(direction, worldUp));
}

Transform* Transform::Parent() const {
    // The transform keeps no parent of its own; the game object's parent_ is the single record, so
    // the two views cannot disagree.
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

int Transform::ChildCount() const { return owner_->ChildCount(); }

Transform* Transform::GetChild(int index) const {
    GameObject* child = owner_->Child(index);
    if (!child) {
        // The error line needs a current engine to write to; null is returned with or without one.
        if (Engine::HasCurrent()) {
            Engine::Current().log.Error("Transform child out of bounds: " + std::to_string(index) +
                                        " of " + std::to_string(owner_->ChildCount()) + " under " +
                                        owner_->Path());
        }
        return nullptr;
    }
    return &child->transform_;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = owner_->FindChild(path);
    return found ? &found->transform_ : nullptr;
}

int Transform::GetSiblingIndex() const {
    const auto& level = owner_->Siblings();
    for (std::size_t i = 0; i < level.size(); ++i) {
        if (level[i].get() == owner_) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& level = owner_->Siblings();
    const int from = GetSiblingIndex();
    // Out-of-range indices are clamped: with 4 siblings, -1 becomes 0 and 9 becomes 3. The list
    // holds at least this object, so the upper bound is not below 0.
    const int to = std::clamp(index, 0, static_cast<int>(level.size()) - 1);
    if (from == to) return;
    auto moving = std::move(level[from]);
    level.erase(level.begin() + from);
    // `to` is the final index, counted after the removal. Moving A from 0 to 2 in A B C D leaves B
    // C D, then gives B C A D.
    level.insert(level.begin() + to, std::move(moving));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(owner_->Siblings().size()) - 1);
}
// The walk starts at the object itself, so a transform counts as a child of itself. SetParent
// relies on this to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const GameObject* o = owner_; o; o = o->parent_) {
        if (&o->transform_ == &other) return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& self = *owner_;
    GameObject* newParent = parent ? parent->owner_ : nullptr;
    if (newParent == self.parent_) return;
    Engine& engine = Engine::Current();
    // Accepting a parent from within this subtree would close a loop, and the walks up parent_
    // would never end.
    if (newParent && parent->IsChildOf(*this)) {
        engine.log.Error("Cannot parent " + self.Path() + " under its own child " +
                         newParent->Path());
        return;
    }
    // World pose and activity are read before the move, because all of them depend on the parent
    // chain that is about to change.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    const bool wasActive = self.ActiveInHierarchy();
    Scene* oldScene = self.scene_;

    // Has to come before parent_ changes, since the list to detach from is found through parent_.
    // `owned` keeps the object alive until it is in its new list.
    std::unique_ptr<GameObject> owned = self.DetachFromSiblings();
    // With no new parent, the object becomes a root of the scene it is already in.
    Scene* newScene = newParent ? newParent->scene_ : self.scene_;
    self.parent_ = newParent;
    (newParent ? newParent->children_ : newScene->roots_).push_back(std::move(owned));
    if (newScene != oldScene) {
        // Each object stores its own scene pointer, so the whole subtree is updated. The lambda
        // receives itself as `rec` because it cannot refer to itself by name.
        auto assign = [](GameObject& o, Scene* s, auto& rec) -> void {
            o.scene_ = s;
            for (auto& c : o.children_) rec(*c, s, rec);
        };
        assign(self, newScene, assign);
    }

    if (worldPositionStays) {
        // These run after the new parent is linked, so each setter solves for the local value
        // under that parent. A world scale of 6 under a parent scale of 2 is stored as 3; a parent
        // axis of 0 stores 0.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Transform* p = Parent();
        localScale_ = p ? DivideScale(worldScale, p->LossyScale()) : worldScale;
    }

    if (self.scene_->IsLive()) {
        // activeSelf_ has not changed, but the new parents may be active where the old ones were
        // not, or the reverse. The engine is called only when the overall state flips.
        const bool nowActive = self.ActiveInHierarchy();
        if (!wasActive && nowActive) engine.ActivateTree(self);
        if (wasActive && !nowActive) engine.DeactivateTree(self);
    }
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string_view name, Scene* scene) : name_(name), scene_(scene) {
    // Transform reaches parent, children and siblings through owner_, so it must be set before any
    // such call.
    transform_.owner_ = this;
}

// Object(source) and the copied transform take the tokens reserved for them when a clone is under
// way. scene_, parent_ and destroyQueued_ are not copied: the caller links the copy and sets its
// scene, and a copy of an object queued for destruction is not queued itself.
GameObject::GameObject(const GameObject& source, CloneTag)
    : Object(source),
      name_(source.name_),
      tag_(source.tag_),
      layer_(source.layer_),
      activeSelf_(source.activeSelf_),
      transform_(source.transform_) {
    // The member-wise copy of the transform still points at the source object until this line.
    transform_.owner_ = this;
    for (const auto& child : source.children_) {
        auto copy = std::unique_ptr<GameObject>(new GameObject(*child, CloneTag{}));
        copy->parent_ = this;
        children_.push_back(std::move(copy));
    }
    for (const auto& component : source.components_) {
        auto copy = component->Clone();
        copy->gameObject_ = this;
        components_.push_back(std::move(copy));
    }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return parent_ ? parent_->children_ : scene_->roots_;
}

// The object must be in the list Siblings returns, as the search result is used without a check.
// parent_ and scene_ stay unchanged, and the caller must store the returned pointer or the object
// is destroyed with it.
std::unique_ptr<GameObject> GameObject::DetachFromSiblings() {
    auto& level = Siblings();
    auto it = std::find_if(level.begin(), level.end(), [&](const auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    level.erase(it);
    return owned;
}

void GameObject::AssignScene(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->AssignScene(scene);
}

GameObject::~GameObject() {
    // Children go first so that nothing below outlives what it hangs from.
    children_.clear();
    // Left to the language, members would go in reverse order of declaration, components before
    // children. The explicit clears swap that, and handles to this object still resolve meanwhile,
    // since its token is cleared later, in ~Object.
    components_.clear();
}

GameObject* GameObject::Create(std::string_view name, GameObject* parent) {
    Engine& engine = Engine::Current();
    // The parent's scene wins, then the scene being built, then the active one.
    Scene* scene = parent ? parent->scene_ : engine.scenes.BuildingScene();
    if (!scene) scene = &engine.scenes.ActiveScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(name, scene));
    GameObject* raw = owned.get();
    raw->parent_ = parent;
    (parent ? parent->children_ : scene->roots_).push_back(std::move(owned));
    // Done after linking, because activity depends on parent_: an object made under an inactive
    // parent does not wake here.
    if (scene->IsLive() && raw->ActiveInHierarchy()) engine.ActivateTree(*raw);
    return raw;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Logger().Error("Layer " + std::to_string(layer) + " of " + Path() +
                       " is outside 0 ... 31; kept " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

bool GameObject::ParentChainActive() const {
    for (const GameObject* p = parent_; p; p = p->parent_) {
        if (!p->activeSelf_) return false;
    }
    return true;
}

bool GameObject::ActiveInHierarchy() const { return activeSelf_ && ParentChainActive(); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag changes, so that only a real change reaches the engine. Under an
    // inactive parent both readings are false and only the flag is stored.
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    if (!scene_ || !scene_->IsLive() || destroyQueued_) return;
    const bool nowActive = ActiveInHierarchy();
    Engine& engine = Engine::Current();
    if (!wasActive && nowActive) engine.ActivateTree(*this);
    if (wasActive && !nowActive) engine.DeactivateTree(*this);
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

GameObject* GameObject::FindChild(std::string_view path) const {
    return FindPathIn(children_, path, false);
}

std::string GameObject::Path() const {
    std::string path;
    // Names are put in front while walking up: "/Button", then "/Panels/Button", then
    // "/Canvas/Panels/Button".
    for (const GameObject* o = this; o; o = o->parent_) path = "/" + o->name_ + path;
    return path;
}

Behaviour* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (!c->destroyQueued_ && c->TypeName() == typeName) return c.get();
    }
    return nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Behaviour> component) {
    component->gameObject_ = this;
    // Taken before the move empties `component`. The list owns the pointer, not the object in
    // place, so the reference stays valid when the list grows.
    Behaviour& b = *component;
    components_.push_back(std::move(component));
    // Comes last, so that the component already knows its game object and can be found on it when
    // the engine hears of it.
    Engine::Current().ComponentAdded(b);
}

void GameObject::SendMessage(std::string_view name, const Arg& arg, SendMessageOptions options) {
    int receivers = 0;
    if (ActiveInHierarchy()) {
        // Goes by index and reads the size on each round, because a receiver may add components
        // while it runs; growth would invalidate an iterator. Components added that way are
        // reached too.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Behaviour& b = *components_[i];
            if (b.destroyQueued_) continue;
            const Operation* op = b.Operations().Find(name);
            if (!op) continue;
            // Counted before the call, so a wrong argument kind logs only that error and not a
            // missing receiver as well.
            ++receivers;
            // A message may carry a value its receiver does not want; it still gets the call.
            const Arg& passed = op->argKind == ArgKind::None ? Arg{} : arg;
            if (op->IsRoutine()) {
                b.StartCoroutine(name, passed);
            } else if (!op->call(b, passed)) {
                Logger().Error("Message " + std::string(name) + " to " + Path() + " needs " +
                               std::string(ArgKindName(op->argKind)) + ", got " +
                               std::string(ArgKindName(KindOf(arg))));
            }
        }
    }
    // An inactive object skips the loop above, so it reports a missing receiver even if one of its
    // components has the operation.
    if (receivers == 0 && options == SendMessageOptions::RequireReceiver) {
        Logger().Error("SendMessage " + std::string(name) + " has no receiver on " + Path());
    }
}

void GameObject::SendMessageUpwards(std::string_view name, const Arg& arg,
                                    SendMessageOptions options) {
    bool received = false;
    for (GameObject* o = this; o; o = o->parent_) {
        if (!o->ActiveInHierarchy()) continue;
        for (const auto& c : o->components_) {
            // Looks for a receiver before sending, since handlers may change the component list.
            if (!c->destroyQueued_ && c->Operations().Find(name)) {
                received = true;
                break;
            }
        }
        // Each level is told not to complain; a single error is written after the walk if no level
        // had a receiver. Inactive objects are passed over, but the walk continues to their
        // parents.
        o->SendMessage(name, arg, SendMessageOptions::DontRequireReceiver);
    }
    if (!received && options == SendMessageOptions::RequireReceiver) {
        Logger().Error("SendMessage " + std::string(name) + " has no receiver on " + Path() +
                       " or its parents");
    }
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    SceneManager& scenes = Scenes();
    // The active scene is searched first, so its match wins over one in the persistent scene.
    for (Scene* scene : {&scenes.ActiveScene(), &scenes.PersistentScene()}) {
        GameObject* found = nullptr;
        // Any slash makes the argument a path from the roots; without one, the name is looked for
        // at any depth.
        if (nameOrPath.find('/') != std::string_view::npos) {
            found = FindPathIn(scene->Roots(), nameOrPath, true);
            if (found && !found->ActiveInHierarchy()) found = nullptr;
        } else {
            found = FindDepthFirst(scene->Roots(),
                                   [&](const GameObject& o) { return o.name_ == nameOrPath; });
        }
        if (found) return found;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    SceneManager& scenes = Scenes();
    for (Scene* scene : {&scenes.ActiveScene(), &scenes.PersistentScene()}) {
        if (GameObject* found = FindDepthFirst(
                scene->Roots(), [&](const GameObject& o) { return o.tag_ == tag; })) {
            return found;
        }
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    SceneManager& scenes = Scenes();
    for (Scene* scene : {&scenes.ActiveScene(), &scenes.PersistentScene()}) {
        CollectDepthFirst(scene->Roots(), [&](const GameObject& o) { return o.tag_ == tag; }, found);
    }
    return found;
}

// ---------------------------------------------------------------- copies and destruction

namespace {

// Must cover the whole subtree before copying starts: a component may hold a handle to an object
// that is copied only later, and its new token has to exist by then.
void ReserveTokens(const GameObject& source, CloneContext& context) {
    context.Reserve(source.Token());
    context.Reserve(source.GetTransform().Token());
    for (const auto& c : source.Components()) context.Reserve(c->Token());
    for (const auto& child : source.Children()) ReserveTokens(*child, context);
}

}  // namespace

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    Engine& engine = Engine::Current();
    CloneContext context;
    ReserveTokens(original, context);
    std::unique_ptr<GameObject> copy;
    {
        // Handles are remapped only while this scope lives. It ends right after the copy, so
        // handles copied later, such as those in code run by ActivateTree, keep their targets.
        CloneContext::Scope scope(context);
        copy = std::unique_ptr<GameObject>(new GameObject(original, GameObject::CloneTag{}));
    }
    // Only the top object is renamed; its descendants keep their names, so paths below it still
    // work.
    copy->name_ += "(Clone)";
    Scene* scene = parent ? parent->scene_ : engine.scenes.BuildingScene();
    if (!scene) scene = &engine.scenes.ActiveScene();
    copy->AssignScene(scene);
    copy->parent_ = parent;
    GameObject* raw = copy.get();
    (parent ? parent->children_ : scene->roots_).push_back(std::move(copy));
    if (scene->IsLive() && raw->ActiveInHierarchy()) engine.ActivateTree(*raw);
    return raw;
}

GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        GameObject* parent) {
    // Placed before it wakes, so its Awake already sees where it stands.
    const bool wasActive = original.ActiveSelf();
    GameObject& source = const_cast<GameObject&>(original);
    // The flag is set directly, not through SetActive, so the engine does not deactivate the
    // template itself. The copy inherits the false flag, which keeps the inner Instantiate from
    // waking it.
    source.activeSelf_ = false;
    GameObject* copy = Instantiate(original, parent);
    source.activeSelf_ = wasActive;
    copy->GetTransform().SetPosition(position);
    copy->GetTransform().SetRotation(rotation);
    // Wakes the copy if the template was active, the scene is live and the parents are active. For
    // an inactive template this changes nothing.
    copy->SetActive(wasActive);
    return copy;
}

void Destroy(GameObject* object, float delay) {
    if (!object) return;
    Engine::Current().QueueDestroy(object, true, delay);
}

void Destroy(Behaviour* component, float delay) {
    if (!component) return;
    Engine::Current().QueueDestroy(component, false, delay);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Engine& engine = Engine::Current();
    // Only roots are moved between scenes below. SetParent keeps the world pose by default, so the
    // object stays where it was seen.
    if (object->parent_) object->GetTransform().SetParent(nullptr);
    Scene& persistent = engine.scenes.PersistentScene();
    Scene* from = object->scene_;
    if (from == &persistent) return;
    // Kept from inside a builder: it stays in the scene being built until that scene goes live,
    // so that it wakes with the rest of it. Moved now, the live persistent scene would wake
    // whatever the builder adds to it afterwards while the builder is still running.
    if (!from->IsLive()) {
        engine.wakeWithScene_.push_back(object);
        return;
    }
    // Detaching comes before AssignScene, because a root's list is found through scene_; with the
    // new scene already set, the search would look in the wrong roots.
    std::unique_ptr<GameObject> owned = object->DetachFromSiblings();
    owned->AssignScene(&persistent);
    persistent.roots_.push_back(std::move(owned));
}

}  // namespace platform
