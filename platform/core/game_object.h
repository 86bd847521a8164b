#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/component_cast.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"

namespace platform {

class GameObject;
class Scene;

/// Position, rotation and scale of a game object relative to its parent. The hierarchy itself
/// (parent, ordered children) lives on the game object; the transform offers the usual views.
class Transform : public Object {
public:
    GameObject& GetGameObject() const { return *owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { localRotation_ = q; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { localRotation_ = Quat::Euler(e.x, e.y, e.z); }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e.x, e.y, e.z)); }
    /// World scale, ignoring any skew a rotated non-uniform parent would add.
    Vec3 LossyScale() const;
    /// Position(), Rotation() and LossyScale() at once, in one walk up the parents (the same
    /// sums in the same order, so the same numbers).
    void WorldPose(Vec3& position, Quat& rotation, Vec3& lossyScale) const;

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const;

    void Translate(Vec3 delta, bool worldSpace = false);
    /// Rotates by Euler degrees, about local axes unless `worldSpace`.
    void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());

    Transform* Parent() const;
    /// Re-parents; `worldPositionStays` keeps the world pose (the default), else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    /// The child at `index`, or null (with an error line) when the index is out of range.
    Transform* GetChild(int index) const;
    /// A child by name, or a path of names separated by '/'. Inactive children count.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;

private:
    friend class GameObject;
    Transform() = default;
    Transform(const Transform& other) = default;

    GameObject* owner_ = nullptr;
    Vec3 localPosition_ = Vec3::Zero();
    Quat localRotation_ = Quat::Identity();
    Vec3 localScale_ = Vec3::One();
};

/// How a named message treats an object with no component that takes it.
enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

/// A node of a scene: a name, a tag, a layer, an active flag, a transform, ordered children and
/// owned components. Objects are made with Create (in the scene being built, else in the active
/// scene) or Instantiate (a copy of a template), and removed with Destroy.
class GameObject : public Object {
public:
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// Makes an active, empty object under `parent` (or at the scene root).
    static GameObject* Create(std::string_view name, GameObject* parent = nullptr);

    const std::string& Name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = tag; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    /// Layers are 0 ... 31; anything else is refused with an error line.
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }

    GameObject* Parent() const { return parent_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    /// The child at `index`, or null when out of range.
    GameObject* Child(int index) const;
    /// A child by name or '/'-separated path, active or not.
    GameObject* FindChild(std::string_view path) const;
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }

    /// The path from the scene root, "/Canvas/Panels/PlayButton".
    std::string Path() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    /// A component by its class name.
    Behaviour* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Behaviour>>& Components() const { return components_; }

    /// Runs the operation `name` on every component of this object that has it (objects that
    /// are not active in the hierarchy receive nothing).
    void SendMessage(std::string_view name, const Arg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    /// The same on this object and then on each parent up to the root.
    void SendMessageUpwards(std::string_view name, const Arg& arg = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);

    /// The first active object of that name (or path from a root) in the loaded scenes.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend GameObject* Instantiate(const GameObject&, GameObject*);
    friend GameObject* Instantiate(const GameObject&, Vec3, Quat, GameObject*);
    friend void DontDestroyOnLoad(GameObject*);
    GameObject(std::string_view name, Scene* scene);
    struct CloneTag {};
    GameObject(const GameObject& source, CloneTag);

    void AttachComponent(std::unique_ptr<Behaviour> component);
    /// The list that owns this object: its parent's children or its scene's roots.
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    std::unique_ptr<GameObject> DetachFromSiblings();
    void AssignScene(Scene* scene);
    bool ParentChainActive() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
};

/// A copy of `original` and its whole subtree, under `parent` or at the active scene's root.
/// Handles inside the copy that pointed into the original point at the matching copies. The copy
/// is awake at once when it is active in a live scene.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        GameObject* parent = nullptr);
/// Removes the object (with its subtree) or component at the end of the frame, or after `delay`
/// seconds of scaled time.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Behaviour* component, float delay = 0.0f);
/// Keeps a root object (moving it to the root first) across scene loads.
void DontDestroyOnLoad(GameObject* object);

/// Switches a referenced object on or off; a reference that is unset or gone is skipped.
inline void SetActive(const Handle<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyQueued_) continue;
        if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (c->destroyQueued_) continue;
        if (auto* t = ComponentCast<T>(c.get())) found.push_back(t);
    }
    return found;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (!includeInactive && !child->activeSelf_) continue;
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <typename T>
T* Behaviour::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace platform
