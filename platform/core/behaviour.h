#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/operations.h"
#include "platform/core/routine.h"

namespace platform {

class Collider;
class GameObject;
class Transform;
class Engine;

/// Base of every component on a game object: the game's scripts and the engine's own widgets.
///
/// Lifecycle guarantees, in the order they happen:
/// - Awake: once, when the object is first active in the hierarchy in a live scene (a scene
///   whose builder has finished, or a copy made at run time). Every object of the scene, its
///   components and every reference the builder wired exist at that point; other scripts may not
///   have run their Awake yet. Awake runs even when the component itself is disabled.
/// - OnEnable: after Awake, and each time the component becomes enabled while its object is
///   active in the hierarchy.
/// - Start: once, at the top of the next frame after the first OnEnable (so every Awake and
///   OnEnable of the scene has run), before the component's first FixedUpdate or Update.
/// - FixedUpdate (each fixed step), Update (each frame), LateUpdate (each frame, after delayed
///   calls, step routines and tweens): only for classes that define them.
/// - OnDisable: when the component is disabled or its object leaves the hierarchy's active state;
///   also just before destruction when it was enabled.
/// - OnDestroy: once, at the end of the frame in which Destroy was asked, for components that
///   were awake.
/// Parents go before their children, and children in their order, for Awake, OnEnable and
/// OnDisable. Deactivating an object ends the step routines of all its components; delayed calls
/// keep running until cancelled or until their component is destroyed.
class Behaviour : public Object {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);
    Behaviour& operator=(const Behaviour&) = delete;
    ~Behaviour() override;

    /// The class name used by `@Type` lookups, the tree printout and call diagnostics.
    virtual std::string_view TypeName() const = 0;
    virtual const OperationTable& Operations() const;
    /// The fields readable by name (empty unless the class declares some).
    virtual const FieldTable& Fields() const;
    /// A copy for Instantiate: same field values, no lifecycle state.
    virtual std::unique_ptr<Behaviour> Clone() const = 0;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object active in the hierarchy of a live scene.
    bool IsActiveAndEnabled() const { return live_; }

    /// Runs a table operation of this component by name, with the argument it takes.
    CallStatus CallOperation(std::string_view name, const Arg& arg = {});

    /// Delayed calls, in seconds of scaled time.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float delay, float repeatRate);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;
    bool IsInvoking() const;

    /// Step routines. By name: the table entry of that name (started with `arg`).
    RoutineRef StartCoroutine(std::string_view name, const Arg& arg = {});
    RoutineRef StartCoroutine(Routine routine);
    /// Stops every routine of this component started under that name.
    void StopCoroutine(std::string_view name);
    void StopCoroutine(RoutineRef routine);
    void StopAllCoroutines();

    template <typename T>
    T* GetComponent() const;

    enum UpdateFlag : unsigned { kUpdate = 1u, kLateUpdate = 2u, kFixedUpdate = 4u };
    /// Which per-frame hooks the class defines; only those are walked.
    virtual unsigned UpdateMask() const { return 0; }

private:
    friend class GameObject;
    friend class Engine;
    friend class BehaviourList;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;           // enabled, active in hierarchy, OnEnable has run
    bool destroyQueued_ = false;
    bool destroyed_ = false;      // OnDestroy has run
    std::array<int, 3> slots_{-1, -1, -1};  // positions in the engine's per-frame lists
};

}  // namespace platform
