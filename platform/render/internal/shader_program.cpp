/*
 * Turns two shader bodies into a linked GL program, passing the driver's log back on failure.
 * LinkProgram runs Compile for each stage and hands the caller the program to own; 0 means
 * failure, with `error` filled.
 */
#include "platform/render/internal/shader_program.h"

#include <epoxy/gl.h>

#include <array>

namespace platform::render {
namespace {

GLuint Compile(GLenum kind, const char* body, std::string_view what, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    // GLSL wants the version line before anything else, so it goes in as the first of two strings
    // that GL joins.
    const char* sources[] = {kShaderVersion, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(what) + " did not compile: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

unsigned LinkProgram(const char* vertex, const char* fragment, std::string_view what, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what, error);
    // Skipped when the vertex shader failed, so `error` keeps that shader's log.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, what, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; they go when the program does, on a
    // failed link too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(what) + " did not link: " + log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace platform::render
