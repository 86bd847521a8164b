#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {

class Behaviour;
class GameObject;

/// The argument of an operation called by name: none, an int, a float, a string or an object.
using Arg = std::variant<std::monostate, int, float, std::string, Handle<GameObject>>;

enum class ArgKind { None, Int, Float, String, Object };

/// How a call by name went; everything but Ok carries a reason for the log.
enum class CallStatus { Ok, NoSuchOperation, ArgumentMismatch, NotARoutine, Refused };

std::string_view ArgKindName(ArgKind kind);
ArgKind KindOf(const Arg& arg);
std::string ArgText(const Arg& arg);
/// Whether an operation whose parameter is `parameter` runs with an argument of `given`: the
/// same rule as the call itself (a whole number is a fine float). An object argument is only
/// checked for its kind: the component a pointer parameter needs is found when it is called.
bool ArgFits(ArgKind parameter, ArgKind given);

/// One entry of a script class's table of operations callable by name.
struct Operation {
    std::string name;
    ArgKind argKind = ArgKind::None;
    /// Runs a plain operation; false (and nothing run) when the argument does not fit.
    std::function<bool(Behaviour&, const Arg&)> call;
    /// Makes the routine of a routine operation (not yet started); an empty routine when the
    /// argument does not fit. Empty for plain operations.
    std::function<Routine(Behaviour&, const Arg&)> makeRoutine;

    bool IsRoutine() const { return static_cast<bool>(makeRoutine); }
};

/// The name -> member function table of one script class. Each class declares it once in its
/// static `DeclareOperations(OperationTable&)`; a derived class calls its base's first.
/// Supported signatures: void or Routine, with no argument or one of int, float, bool,
/// std::string (by value or const&), GameObject* or a pointer to a component type (resolved on
/// the argument object).
class OperationTable {
public:
    template <typename T, typename R, typename... P>
    void Add(std::string_view name, R (T::*fn)(P...));

    const Operation* Find(std::string_view name) const;
    const std::vector<Operation>& All() const { return operations_; }

private:
    void Insert(Operation op);
    std::vector<Operation> operations_;
};

/// A field read by name: a bool, an int, a float or a string.
using FieldValue = std::variant<bool, int, float, std::string>;

/// As a scenario writes it: true, 42, 0.5, "text".
std::string FieldValueText(const FieldValue& value);

/// One entry of a script class's table of fields readable by name.
struct Field {
    std::string name;
    std::function<FieldValue(const Behaviour&)> read;
};

/// The name -> member table of the fields a script class lets the outside read (scenarios
/// check a player's hit points or a gun's rounds by it). Read only, and kept to the few fields
/// a check needs: declared once in the class's static `DeclareFields(FieldTable&)`; a derived
/// class calls its base's first. Members of type bool, int, float or std::string.
class FieldTable {
public:
    template <typename T, typename V>
    void Add(std::string_view name, V T::*member);

    const Field* Find(std::string_view name) const;
    const std::vector<Field>& All() const { return fields_; }

private:
    std::vector<Field> fields_;
};

}  // namespace platform
