#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace platform {

/// `dynamic_cast<T*>(component)`, answered from memory after the first time for each class of
/// component. Whether a class is a T, and where its T part sits in it, never changes, and a
/// frame asks the same few questions thousands of times (every GetComponent on an object
/// tries each of its components), so the class hierarchy is searched once per pair of types.
template <typename T, typename From>
T* ComponentCast(From* component) {
    if (!component) return nullptr;
    // Offsets in bytes from the component to its T part; kNot for a class that is none.
    static constexpr std::ptrdiff_t kNot = static_cast<std::ptrdiff_t>(1) << 62;
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> known;
    const std::type_info* type = &typeid(*component);
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    Byte* base = reinterpret_cast<Byte*>(component);
    if (const auto at = known.find(type); at != known.end()) {
        return at->second == kNot ? nullptr : reinterpret_cast<T*>(base + at->second);
    }
    T* cast = dynamic_cast<T*>(component);
    using CastByte = std::conditional_t<std::is_const_v<T>, const char, char>;
    known.emplace(type, cast ? reinterpret_cast<CastByte*>(cast) - base : kNot);
    return cast;
}

}  // namespace platform
