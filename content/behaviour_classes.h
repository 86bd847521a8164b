#pragma once

#include <string_view>
#include <vector>

/// Every behaviour class there is, whether or not a shipped scene places it.
namespace content {

/// A class by the name scenes, bindings and GetComponent(name) use, and the header declaring it.
struct BehaviourClass {
    std::string_view name;
    std::string_view header;
};

/// The game's classes folder by folder in layer order, then the kits', then the engine's.
/// scripts/classes-in-use fails when a class deriving from Script<...> is missing here.
const std::vector<BehaviourClass>& BehaviourClasses();

}  // namespace content
