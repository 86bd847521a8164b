/*
 * Turns the scene's surface table into GL textures and the bindings that go with them. Update
 * walks the surface kinds and calls Bind only for a kind whose entry differs from the one last
 * seen; Bind calls Upload for the pictures. Bindings are cached by all their settings and textures
 * by path alone, so surfaces that differ only in tile size or tint share one texture. Both caches
 * remember failures and keep their entries until destruction. Uploading and destroying both need
 * the GL context to be current.
 */
#include "platform/render/internal/surface_textures.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/model/texture_library.h"

namespace platform::render {
namespace {

// Alpha is ignored. Two pixels with reds of 255 and 0 give 255 / (2 * 255) = 0.5; an empty picture
// divides by 255 and gives black.
Vec3 MeanColour(const Picture& picture) {
    double sum[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c) sum[c] += picture.rgba[i + c];
    const double n = std::max<double>(1.0, static_cast<double>(picture.rgba.size() / 4)) * 255.0;
    return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n)};
}

}  // namespace

SurfaceTextures::~SurfaceTextures() {
    // A texture of 0 marks a path that could not be loaded, so there is nothing to delete.
    for (auto& [path, uploaded] : textures_)
        if (uploaded.texture) glDeleteTextures(1, &uploaded.texture);
}

void SurfaceTextures::Update() {
    const SurfaceTable* table = engine_.Find<SurfaceTable>();
    // Looked up again only when the table changed (a scene loaded): a frame allocates nothing.
    for (std::size_t i = 0; i < kSurfaceKinds; ++i) {
        const SurfaceTexture* texture = table ? table->Of(static_cast<Surface>(i)) : nullptr;
        if (!texture) {
            frame_[i] = nullptr;
            // Forgetting the entry makes the same one bind again if it returns; otherwise it would
            // match below and leave the pointer null.
            seen_[i].reset();
            continue;
        }
        if (seen_[i] && seen_[i]->picture == texture->picture && seen_[i]->normalMap == texture->normalMap &&
            seen_[i]->tileMetres == texture->tileMetres && seen_[i]->tint == texture->tint)
            continue;
        // Remembered even when Bind returns null, so a failed surface is not tried again until its
        // entry changes.
        seen_[i] = *texture;
        frame_[i] = Bind(*texture);
    }
}

const SurfaceBinding* SurfaceTextures::Bind(const SurfaceTexture& texture) {
    const std::string key = texture.picture + "|" + texture.normalMap + "|" + std::to_string(texture.tileMetres) +
                            "|" + std::to_string(texture.tint);
    if (auto it = bindings_.find(key); it != bindings_.end()) return it->second.picture ? &it->second : nullptr;
    SurfaceBinding binding;
    Vec3 mean{1.0f, 1.0f, 1.0f};
    binding.picture = Upload(texture.picture, &mean);
    // Without a picture the normal map is not read at all; without a normal map the picture still
    // shows.
    if (binding.picture && !texture.normalMap.empty()) binding.normalMap = Upload(texture.normalMap, nullptr);
    binding.tileMetres = texture.tileMetres;
    binding.tint = std::clamp(texture.tint, 0.0f, 1.0f);
    // A black picture would ask for an endless tint; a very dark one keeps its darkness.
    binding.inverseMean = {1.0f / std::max(mean.x, 0.05f), 1.0f / std::max(mean.y, 0.05f),
                           1.0f / std::max(mean.z, 0.05f)};
    // Map nodes do not move when others are added, so the pointers held in frame_ stay valid.
    const SurfaceBinding& kept = bindings_.emplace(key, binding).first->second;
    return kept.picture ? &kept : nullptr;
}

unsigned SurfaceTextures::Upload(const std::string& path, Vec3* mean) {
    if (auto it = textures_.find(path); it != textures_.end()) {
        if (mean) *mean = it->second.mean;
        return it->second.texture;
    }
    std::string error;
    const auto picture = TextureLibrary::Shared().Load(path, error);
    Uploaded uploaded;
    GLuint texture = 0;
    if (picture && picture->width > 0 && picture->height > 0) {
        uploaded.mean = MeanColour(*picture);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Rows of four-byte pixels always meet GL's default unpack alignment of 4.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture->rgba.data());
        // Seen from far and at a slant the ground is its smaller levels, not a shimmer.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // The levels below add a third to the picture.
        bytes_ += static_cast<std::int64_t>(picture->width) * picture->height * 4 * 4 / 3;
    } else if (!error.empty()) {
        engine_.log.Warning("textures: " + error + "; the world keeps its plain colours");
    }
    uploaded.texture = texture;
    // A failed path is stored too, with texture 0 and a white mean, so it is read and logged once.
    textures_.emplace(path, uploaded);
    if (mean) *mean = uploaded.mean;
    return texture;
}

}  // namespace platform::render
