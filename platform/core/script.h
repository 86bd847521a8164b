/*
 * Connects typed script classes to the untyped interface of Behaviour. Script answers the virtual
 * calls from what Derived declares, and builds one operation table and one field table per class
 * on first use by running its declare functions. Those call Add, which wraps a member pointer in a
 * closure that casts the Behaviour back to the script class. For operations with a parameter,
 * ArgOf picks the argument kind at compile time and converts the Arg at call time, and a misfit
 * comes back as false or an empty Routine.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace platform {

/// What every component class derives from: `class Splash : public Script<Splash>`.
/// It supplies the class name (`static constexpr std::string_view kTypeName`), the copy used by
/// Instantiate, the operation table (`static void DeclareOperations(OperationTable&)`, when the
/// class has callable operations), the table of fields readable by name
/// (`static void DeclareFields(FieldTable&)`) and which per-frame hooks the class defines.
template <typename Derived, typename Base = Behaviour>
class Script : public Base {
public:
    std::string_view TypeName() const override { return Derived::kTypeName; }

    const OperationTable& Operations() const override { return Table(); }
    const FieldTable& Fields() const override { return FieldsTable(); }

    // Runs Derived's copy constructor, so Handle members copied while a CloneContext is current
    // are remapped to the tokens reserved for the copies.
    std::unique_ptr<Behaviour> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

    // The type of &Derived::Update names the class that declares the member. If no class below
    // Behaviour declares it, the type is void (Behaviour::*)() and the bit stays clear; an
    // override inherited from an intermediate script class still sets it.
    unsigned UpdateMask() const override {
        unsigned mask = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::Update), void (Behaviour::*)()>)
            mask |= Behaviour::kUpdate;
        if constexpr (!std::is_same_v<decltype(&Derived::LateUpdate), void (Behaviour::*)()>)
            mask |= Behaviour::kLateUpdate;
        if constexpr (!std::is_same_v<decltype(&Derived::FixedUpdate), void (Behaviour::*)()>)
            mask |= Behaviour::kFixedUpdate;
        return mask;
    }

    static const OperationTable& Table() {
        static const OperationTable table = [] {
            OperationTable t;
            // The name lookup also finds a function inherited from Base, so a class that declares
            // none of its own gets the base's entries in its own table.
            if constexpr (requires(OperationTable& x) { Derived::DeclareOperations(x); }) {
                Derived::DeclareOperations(t);
            }
            return t;
        }();
        return table;
    }

    static const FieldTable& FieldsTable() {
        static const FieldTable table = [] {
            FieldTable t;
            if constexpr (requires(FieldTable& x) { Derived::DeclareFields(x); }) {
                Derived::DeclareFields(t);
            }
            return t;
        }();
        return table;
    }
};

namespace detail {

template <typename P>
struct ArgOf {
    using Value = std::remove_cvref_t<P>;
    // A bool parameter is reported as Int because Arg has no bool alternative. The assertion
    // depends on P so that it fires only when an unsupported type is actually used.
    static constexpr ArgKind kind = [] {
        if constexpr (std::is_same_v<Value, int> || std::is_same_v<Value, bool>) return ArgKind::Int;
        else if constexpr (std::is_same_v<Value, float>) return ArgKind::Float;
        else if constexpr (std::is_same_v<Value, std::string>) return ArgKind::String;
        else if constexpr (std::is_pointer_v<Value>) return ArgKind::Object;
        else static_assert(sizeof(P) == 0, "unsupported operation argument type");
    }();

    /// The argument as the parameter wants it, or nothing when it does not fit.
    static std::optional<Value> From(const Arg& arg) {
        if constexpr (std::is_same_v<Value, int> || std::is_same_v<Value, bool>) {
            // For a bool parameter zero becomes false and any other int true, so 2 gives true.
            if (auto* i = std::get_if<int>(&arg)) return static_cast<Value>(*i);
            return std::nullopt;
        } else if constexpr (std::is_same_v<Value, float>) {
            // A whole number is a fine float (a binding written as 2 for 2.0).
            if (auto* f = std::get_if<float>(&arg)) return *f;
            if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
            return std::nullopt;
        } else if constexpr (std::is_same_v<Value, std::string>) {
            if (auto* s = std::get_if<std::string>(&arg)) return *s;
            return std::nullopt;
        } else {
            using Pointee = std::remove_pointer_t<Value>;
            auto* h = std::get_if<Handle<GameObject>>(&arg);
            if (!h) return std::nullopt;
            GameObject* object = h->Get();
            // An engaged optional holding null differs from an empty one: the operation still runs
            // and receives a null pointer, so operations taking a pointer must be ready for it.
            if (!object) return Value{nullptr};  // a binding to an object that is gone
            if constexpr (std::is_same_v<std::remove_cv_t<Pointee>, GameObject>) {
                return object;
            } else {
                Pointee* component = object->GetComponent<std::remove_cv_t<Pointee>>();
                // A live object without the required component counts as a misfit, so the
                // operation is not run. ArgFits cannot foresee this, since it compares kinds only.
                if (!component) return std::nullopt;
                return component;
            }
        }
    }
};

}  // namespace detail

template <typename T, typename R, typename... P>
void OperationTable::Add(std::string_view name, R (T::*fn)(P...)) {
    // The limit also lets the pack expand below as the single template argument of ArgOf.
    static_assert(sizeof...(P) <= 1, "operations take at most one argument");
    static_assert(std::is_same_v<R, void> || std::is_same_v<R, Routine>,
                  "operations return void or Routine");
    Operation op;
    op.name = std::string(name);
    if constexpr (sizeof...(P) == 0) {
        op.argKind = ArgKind::None;
        if constexpr (std::is_same_v<R, void>) {
            // The cast is unchecked: self must really be a T. Taking the operation from that same
            // object's Operations() keeps this true, as its table comes from its own class or
            // bases. Only one of call and makeRoutine is set, which is what IsRoutine relies on.
            op.call = [fn](Behaviour& self, const Arg&) {
                (static_cast<T&>(self).*fn)();
                return true;
            };
        } else {
            // Calling the member only creates the coroutine, which suspends before its first
            // statement; its body runs once the routine is started.
            op.makeRoutine = [fn](Behaviour& self, const Arg&) {
                return (static_cast<T&>(self).*fn)();
            };
        }
    } else {
        using Traits = detail::ArgOf<P...>;
        op.argKind = Traits::kind;
        if constexpr (std::is_same_v<R, void>) {
            op.call = [fn](Behaviour& self, const Arg& arg) {
                auto value = Traits::From(arg);
                if (!value) return false;
                (static_cast<T&>(self).*fn)(*value);
                return true;
            };
        } else {
            op.makeRoutine = [fn](Behaviour& self, const Arg& arg) {
                auto value = Traits::From(arg);
                // An empty Routine has no coroutine handle, so Valid() tells the caller that the
                // argument did not fit.
                return value ? (static_cast<T&>(self).*fn)(*value) : Routine{};
            };
        }
    }
    Insert(std::move(op));
}

template <typename T, typename V>
void FieldTable::Add(std::string_view name, V T::*member) {
    static_assert(std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_same_v<V, float> ||
                      std::is_same_v<V, std::string>,
                  "readable fields are bool, int, float or std::string");
    // The closure keeps the member pointer, not a value, so each read returns a copy of what the
    // field holds at that moment.
    Field field{std::string(name), [member](const Behaviour& self) -> FieldValue {
                    return static_cast<const T&>(self).*member;
                }};
    // A derived class may redeclare a base field; the later entry wins.
    for (Field& existing : fields_) {
        if (existing.name == field.name) {
            existing = std::move(field);
            return;
        }
    }
    fields_.push_back(std::move(field));
}

}  // namespace platform
