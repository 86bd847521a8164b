#pragma once

#include <memory>
#include <unordered_map>

namespace platform {

class Object;

/// Shared between an object and every handle to it; cleared when the object dies.
struct ObjectToken {
    Object* object = nullptr;
};

/// While a template is copied, maps each source token to the token of its copy, so that handles
/// inside the copied hierarchy point at the copies (an enemy's script keeps pointing at its own
/// child, not at the template's).
class CloneContext {
public:
    std::shared_ptr<ObjectToken> TokenFor(const std::shared_ptr<ObjectToken>& source);
    void Reserve(const std::shared_ptr<ObjectToken>& source);

    static CloneContext* Current() { return current_; }

    /// Makes `context` current for the lifetime of the scope.
    class Scope {
    public:
        explicit Scope(CloneContext& context) : previous_(current_) { current_ = &context; }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CloneContext* previous_;
    };

private:
    std::unordered_map<ObjectToken*, std::shared_ptr<ObjectToken>> map_;
    // The game runs on one thread (engine, scripts and callbacks alike), so a plain static is
    // enough; a thread-local here also trips the null-pointer sanitizer on some compilers.
    static inline CloneContext* current_ = nullptr;
};

/// Base of everything a handle can point at: game objects, transforms, components.
class Object {
public:
    Object() : token_(std::make_shared<ObjectToken>(ObjectToken{this})) {}
    /// A copy made while a template is cloned takes the token reserved for it.
    Object(const Object& other);
    // Identity is never copied, so assigning to itself has nothing to undo.
    Object& operator=(const Object&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    virtual ~Object() { token_->object = nullptr; }

    const std::shared_ptr<ObjectToken>& Token() const { return token_; }

private:
    std::shared_ptr<ObjectToken> token_;
};

/// A weak reference to an engine object. It tests false once the object has been destroyed,
/// which is how game code asks whether a target still exists.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : token_(object ? object->Token() : nullptr) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : token_(other.RawToken()) {}

    Handle(const Handle& other) : token_(Remapped(other.token_)) {}
    Handle(Handle&&) noexcept = default;
    // Safe on itself: Remapped returns a new shared pointer before the old one is let go.
    Handle& operator=(const Handle& other) {  // NOLINT(bugprone-unhandled-self-assignment)
        token_ = Remapped(other.token_);
        return *this;
    }
    Handle& operator=(Handle&&) noexcept = default;
    Handle& operator=(T* object) {
        token_ = object ? object->Token() : nullptr;
        return *this;
    }

    T* Get() const {
        return token_ && token_->object ? static_cast<T*>(token_->object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset() { token_.reset(); }
    const std::shared_ptr<ObjectToken>& RawToken() const { return token_; }

private:
    static std::shared_ptr<ObjectToken> Remapped(const std::shared_ptr<ObjectToken>& token) {
        CloneContext* context = CloneContext::Current();
        return context && token ? context->TokenFor(token) : token;
    }

    std::shared_ptr<ObjectToken> token_;
};

}  // namespace platform
