#pragma once

// Only platform/render builds this: its library and its own tests define SOLDIER_MODULE_RENDER.
#if !defined(SOLDIER_MODULE_RENDER)
#error "platform/render/internal/shader_program.h is internal to platform/render; include platform/render/renderer.h instead"
#endif

#include <string>
#include <string_view>

namespace platform::render {

/// One source for the desktop and the phone: only the version line differs ("#version 300 es"
/// there), so every shader body keeps to what both versions accept.
inline constexpr const char* kShaderVersion = "#version 330 core\n";

/// Compiles the two shader bodies (each after `kShaderVersion`) and links them into a program.
/// Returns the program, or 0 with the driver's words in `error`, `what` naming the program ("the
/// art's shaders"); nothing is left allocated on failure.
unsigned LinkProgram(const char* vertex, const char* fragment, std::string_view what, std::string& error);

}  // namespace platform::render
