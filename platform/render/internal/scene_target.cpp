#include "platform/render/internal/scene_target.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace platform::render {

SceneTarget::~SceneTarget() { Release(); }

void SceneTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
}

bool SceneTarget::Begin(int width, int height, float scale, int samples) {
    scale = std::clamp(scale, 0.1f, 1.0f);
    if (scale < 1.0f) samples = 1;
    if (maxSamples_ < 0) {
        GLint most = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        maxSamples_ = std::max(1, static_cast<int>(most));
        // A renderer on the processor pays for every sample in its own time (four samples
        // made the frame several times slower there), where a graphics chip resolves them
        // almost for free: only a chip gets them.
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string_view renderer = name ? name : "";
        for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader"})
            if (renderer.find(software) != std::string_view::npos) maxSamples_ = 1;
    }
    samples = std::clamp(samples, 1, maxSamples_);
    if (scale >= 1.0f && samples <= 1) {
        Release();
        return false;
    }
    const int w = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(height * scale)));
    if (w != width_ || h != height_ || samples != samples_ || !framebuffer_) {
        // A size the driver refused once is not asked for again every frame.
        if (failed_ && w == width_ && h == height_ && samples == samples_) return false;
        Release();
        failed_ = false;
        width_ = w, height_ = h, samples_ = samples;
        GLint outer = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &outer);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outer));
        if (!complete) {
            Release();
            width_ = w, height_ = h, samples_ = samples;
            failed_ = true;
            return false;
        }
    }
    windowWidth_ = width;
    windowHeight_ = height;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    return true;
}

void SceneTarget::End(unsigned window) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window);
    // Samples are averaged at one size; a smaller picture is stretched with filtering.
    const bool stretch = width_ != windowWidth_ || height_ != windowHeight_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth_, windowHeight_, GL_COLOR_BUFFER_BIT,
                      stretch ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, window);
    glViewport(0, 0, windowWidth_, windowHeight_);
}

std::size_t SceneTarget::Bytes() const {
    // Four bytes of colour and four of depth a sample.
    return framebuffer_ ? static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                              static_cast<std::size_t>(std::max(samples_, 1)) * 8
                        : 0;
}

}  // namespace platform::render
