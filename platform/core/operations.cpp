/*
 * Provides the lookup and text side of calls and reads by name. Both tables are searched linearly
 * by exact name, and a missing name gives null. Kinds and text are derived from whichever
 * alternative the variant holds.
 */
#include "platform/core/operations.h"

#include <algorithm>
#include <sstream>

#include "platform/core/game_object.h"

namespace platform {

std::string_view ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object";
    }
    return "?";
}

ArgKind KindOf(const Arg& arg) {
    // The case numbers follow the order of alternatives in Arg, with std::monostate at 0, so
    // reordering that variant means changing them here.
    switch (arg.index()) {
        case 1: return ArgKind::Int;
        case 2: return ArgKind::Float;
        case 3: return ArgKind::String;
        case 4: return ArgKind::Object;
        default: return ArgKind::None;
    }
}

std::string ArgText(const Arg& arg) {
    if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&arg)) return std::to_string(*f);
    if (auto* s = std::get_if<std::string>(&arg)) return "\"" + *s + "\"";
    if (auto* h = std::get_if<Handle<GameObject>>(&arg)) return *h ? (*h)->Path() : "(destroyed object)";
    return "";
}

bool ArgFits(ArgKind parameter, ArgKind given) {
    // The widening goes one way: an int fits a float parameter, a float does not fit an int one.
    if (parameter == ArgKind::Float && given == ArgKind::Int) return true;
    return parameter == given;
}

const Operation* OperationTable::Find(std::string_view name) const {
    for (const Operation& op : operations_) {
        if (op.name == name) return &op;
    }
    return nullptr;
}

void OperationTable::Insert(Operation op) {
    // A derived class may redeclare a base operation; the later entry wins.
    auto it = std::find_if(operations_.begin(), operations_.end(),
                           [&](const Operation& o) { return o.name == op.name; });
    // Replacing in place keeps the base entry's position, while appending may reallocate and
    // invalidate pointers returned by Find.
    if (it != operations_.end()) {
        *it = std::move(op);
    } else {
        operations_.push_back(std::move(op));
    }
}

std::string FieldValueText(const FieldValue& value) {
    if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) {
        // The stream drops trailing zeros, so 0.5 gives 0.5 where std::to_string would give
        // 0.500000.
        std::ostringstream s;
        s << *f;
        return s.str();
    }
    return "\"" + std::get<std::string>(value) + "\"";
}

const Field* FieldTable::Find(std::string_view name) const {
    for (const Field& field : fields_) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

}  // namespace platform
