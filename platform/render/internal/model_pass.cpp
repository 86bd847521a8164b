#include "platform/render/internal/model_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/model/art_library.h"
#include "platform/render/internal/shader_program.h"
#include "platform/render/internal/shadow_pass.h"
#include "platform/view/mesh_renderer.h"

namespace platform::render {
namespace {

// Two frames of one mesh come in as bytes (positions) and signed bytes (normals); each frame
// has its own scale and offset. The blend moves between them.
constexpr const char* kModelVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPositionA;
layout(location = 1) in vec3 aNormalA;
layout(location = 2) in vec3 aPositionB;
layout(location = 3) in vec3 aNormalB;
layout(location = 4) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec3 uScaleA;
uniform vec3 uOffsetA;
uniform vec3 uScaleB;
uniform vec3 uOffsetB;
uniform float uBlend;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void main() {
    vec3 a = aPositionA * uScaleA + uOffsetA;
    vec3 b = aPositionB * uScaleB + uOffsetB;
    vec4 world = uModel * vec4(mix(a, b, uBlend), 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uModel) * mix(aNormalA, aNormalB, uBlend);
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// SunShadow is not defined in this text, so Setup passes it through WithShadowTerm before linking.
// Alpha is either cut away or written as 1, so models need no blending or sorting. uFog holds
// start, end and strength: with (20, 100, 0.8) a point 60 away takes 0.8 * 40 / 80 = 0.4 of the
// fog colour. The max avoids dividing by zero when start and end are equal.
constexpr const char* kModelFragment = R"(
precision mediump float;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform sampler2D uSkin;
uniform vec4 uTint;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
    vec4 colour = texture(uSkin, vUv) * uTint;
    // Leaves and fences are cut out of their skins.
    if (colour.a < 0.5) discard;
    vec3 n = normalize(vNormal);
    // Drawn from both sides: a face seen from behind is lit as its other side.
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    if (diffuse > 0.0) diffuse *= SunShadow(vWorld, n);
    vec3 lit = colour.rgb * (uAmbient + uLightColor * diffuse);
    float d = distance(vWorld, uCamera);
    float f = uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, f), 1.0);
}
)";

// Into the sun's shadow map: only the depth, with the skins' cut-outs left out.
constexpr const char* kCasterFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uSkin;
void main() {
    if (texture(uSkin, vUv).a < 0.5) discard;
}
)";

}  // namespace

ModelPass::~ModelPass() {
    // A null model, like a zero texture below, is a remembered failure with nothing to delete. The
    // OpenGL context has to be current.
    for (auto& [path, model] : models_) {
        if (!model) continue;
        glDeleteVertexArrays(1, &model->vao);
        glDeleteBuffers(1, &model->frames);
        glDeleteBuffers(1, &model->uvs);
        glDeleteBuffers(1, &model->indices);
    }
    for (auto& [path, texture] : textures_)
        if (texture) glDeleteTextures(1, &texture);
    if (white_) glDeleteTextures(1, &white_);
    if (program_) glDeleteProgram(program_);
    if (casterProgram_) glDeleteProgram(casterProgram_);
}

// Both programs share kModelVertex, but the same name can have a different location in each, so
// each keeps its own set and Submit is told which to use. A name a program does not use gives -1,
// which the glUniform calls ignore.
void ModelPass::PoseUniforms::Find(unsigned program) {
    const auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
    viewProjection = at("uViewProjection");
    model = at("uModel");
    scaleA = at("uScaleA");
    offsetA = at("uOffsetA");
    scaleB = at("uScaleB");
    offsetB = at("uOffsetB");
    blend = at("uBlend");
    skin = at("uSkin");
}

// Stops at the first program that does not link; the destructor deletes whatever was made before
// that.
bool ModelPass::Setup(std::string& error) {
    program_ = LinkProgram(kModelVertex, WithShadowTerm(kModelFragment).c_str(), "the art's shaders", error);
    if (!program_) return false;
    casterProgram_ = LinkProgram(kModelVertex, kCasterFragment, "the art's shadow shaders", error);
    if (!casterProgram_) return false;
    pose_.Find(program_);
    casterPose_.Find(casterProgram_);
    shadow_.Find(program_);
    const auto at = [&](const char* name) { return glGetUniformLocation(program_, name); };
    uTint_ = at("uTint");
    uToLight_ = at("uToLight");
    uLightColor_ = at("uLightColor");
    uAmbient_ = at("uAmbient");
    uCamera_ = at("uCamera");
    uFogColor_ = at("uFogColor");
    uFog_ = at("uFog");
    // One opaque white pixel for models without a skin: multiplied by the tint it gives the plain
    // tint, and it passes the alpha cut-out.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    items_.reserve(256);
    return true;
}

void ModelPass::Say(const std::string& what) { engine_.log.Warning("art: " + what + "; drawing the shapes instead"); }

// availability_ is below zero until the first question, then 0 or 1, so the library is asked, and
// its absence logged, only once.
bool ModelPass::ArtAvailable() {
    if (availability_ < 0) {
        ArtLibrary& art = ArtLibrary::Shared();
        availability_ = art.Available() ? 1 : 0;
        if (!availability_) Say(art.Unavailable());
    }
    return availability_ == 1;
}

// Returns null for an empty mesh name, missing art or a mesh that failed to load. The cache goes
// by mesh path alone, so renderers sharing a mesh also share the clips and tags named by the one
// that loaded it. The map holds pointers to the models, so the addresses kept in items_ survive
// its growth.
const ModelPass::GpuModel* ModelPass::Model(const KeyframeRenderer& renderer) {
    if (renderer.mesh.empty()) return nullptr;
    if (auto it = models_.find(renderer.mesh); it != models_.end()) return it->second.get();
    if (!ArtAvailable()) return nullptr;
    // Preload calls back into this method for each renderer it finds; the flag keeps that from
    // starting another Preload without end.
    if (!preloading_) {
        // The first model of a scene not seen yet brings in the whole scene's art at once.
        Preload();
        if (auto it = models_.find(renderer.mesh); it != models_.end()) return it->second.get();
    }
    ArtLibrary& art = ArtLibrary::Shared();
    std::string error;
    auto model = std::make_unique<GpuModel>();
    model->mesh = art.Mesh(renderer.mesh, error);
    if (model->mesh && !renderer.animations.empty()) {
        model->clips = art.Animations(renderer.animations, error);
        // Missing clips or tags are only logged. The model is still drawn: without clips it holds
        // the renderer's fixed frame, and without tags nothing can be attached to it.
        if (!model->clips) Say(error);
    }
    if (model->mesh && !renderer.tags.empty()) {
        model->tags = art.Tags(renderer.tags, error);
        if (!model->tags) Say(error);
    }
    if (!model->mesh) {
        Say(error.empty() ? renderer.mesh + " could not be read" : error);
        // The null entry stops the load and its warning from being repeated every frame. No OpenGL
        // object has been made yet, so there is nothing to free.
        models_.emplace(renderer.mesh, nullptr);
        return nullptr;
    }
    const KeyframeMesh& mesh = *model->mesh;
    // Frame 0 alone gives the box that Fit uses, so the model's scale does not change as it moves.
    mesh.Bounds(0, model->min, model->max);
    glGenVertexArrays(1, &model->vao);
    glBindVertexArray(model->vao);
    glGenBuffers(1, &model->frames);
    glBindBuffer(GL_ARRAY_BUFFER, model->frames);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.packed.size()), mesh.packed.data(), GL_STATIC_DRAW);
    // The four frame attributes are only switched on here. Their pointers depend on the pose, so
    // Submit sets them for each draw.
    for (GLuint location = 0; location < 4; ++location) glEnableVertexAttribArray(location);
    glGenBuffers(1, &model->uvs);
    glBindBuffer(GL_ARRAY_BUFFER, model->uvs);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.uvs.size() * sizeof(float)), mesh.uvs.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &model->indices);
    // The index buffer's binding belongs to the vertex array, so it is made while that array is
    // bound, and Submit need not bind it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, model->indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return models_.emplace(renderer.mesh, std::move(model)).first->second.get();
}

// Returns a usable texture in every case: white_ for an empty path, silently, and for an
// unreadable picture after one warning.
unsigned ModelPass::Texture(const std::string& path) {
    if (path.empty()) return white_;
    if (auto it = textures_.find(path); it != textures_.end()) return it->second ? it->second : white_;
    std::string error;
    const auto image = ArtLibrary::Shared().Skin(path, error);
    GLuint texture = 0;
    if (image) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image->rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        // With its smaller copies, a third more than the picture.
        textureBytes_ += static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4 * 4 / 3;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    } else {
        engine_.log.Warning("art: " + error + "; the model is drawn unpainted");
    }
    // Stores 0 after a failure, which the lookup above turns into white_ without trying the file
    // again.
    textures_.emplace(path, texture);
    return texture ? texture : white_;
}

// Maps the mesh's own units into the renderer's space, from the bounds of frame 0.
Matrix4 ModelPass::Fit(const KeyframeRenderer& renderer, const GpuModel& model) const {
    return renderer.FitMatrix(model.min, model.max);
}

// Without a matching clip both frames are the renderer's own and the blend is 0, which holds the
// model still.
KeyframePose ModelPass::Pose(const KeyframeRenderer& renderer, const GpuModel& model) const {
    KeyframePose pose{renderer.frame, renderer.frame, 0.0f};
    if (model.clips && !renderer.clip.empty())
        if (const KeyframeClip* clip = model.clips->Find(renderer.clip))
            pose = PoseAt(*clip, renderer.clipTime, renderer.loop);
    // A clip or a fixed frame may name more frames than the mesh has: frame 40 of a 30-frame mesh
    // becomes 29. Submit uses the numbers as buffer offsets and indices, so they must lie inside.
    // The mesh needs at least one frame.
    const int last = model.mesh->FrameCount() - 1;
    pose.frameA = std::clamp(pose.frameA, 0, last);
    pose.frameB = std::clamp(pose.frameB, 0, last);
    return pose;
}

void ModelPass::Preload() {
    // Everything the scenes hold, switched on or not yet: the soldiers a spawner copies from
    // its templates, the mission's troops waiting for their objective.
    std::vector<const KeyframeRenderer*> found;
    // A lambda can't name itself, so it is handed itself as `self` to walk down the children.
    const auto visit = [&](const auto& self, const GameObject& object) -> void {
        for (const KeyframeRenderer* renderer : object.GetComponents<KeyframeRenderer>()) found.push_back(renderer);
        for (const auto& child : object.Children()) self(self, *child);
    };
    for (const Scene* scene : {&engine_.scenes.PersistentScene(), &engine_.scenes.ActiveScene()})
        for (const auto& root : scene->Roots()) visit(visit, *root);
    // The order matters: a scene without models returns before the art is asked for, so it logs no
    // warning about missing art.
    if (found.empty() || !ArtAvailable()) return;
    preloading_ = true;
    std::vector<std::string> meshes, skins;
    for (const KeyframeRenderer* renderer : found) {
        meshes.push_back(renderer->mesh);
        skins.push_back(renderer->skin);
    }
    // Fetches everything in one go, before the loop below asks for the models one by one.
    ArtLibrary::Shared().Prefetch(meshes, skins);
    // A skin is sent to the card only if its mesh could be loaded.
    for (const KeyframeRenderer* renderer : found)
        if (Model(*renderer)) Texture(renderer->skin);
    preloading_ = false;
}

void ModelPass::Collect(std::vector<const MeshRenderer*>& hidden, bool firstPerson) {
    items_.clear();
    RenderWorld* world = engine_.Find<RenderWorld>();
    if (!world) return;
    // Bodies first, then what they hold at their tags (a holder's pose is needed first).
    for (int attached = 0; attached < 2; ++attached) {
        for (const Handle<KeyframeRenderer>& handle : world->Models()) {
            const KeyframeRenderer* renderer = handle.Get();
            if (!renderer || !renderer->IsActiveAndEnabled()) continue;
            const KeyframeRenderer* holder = renderer->attachTo.Get();
            // Round 0 takes the renderers without a holder, round 1 those with one.
            if ((holder != nullptr) != (attached == 1)) continue;
            const GpuModel* model = Model(*renderer);
            if (!model) continue;
            Item item{renderer, model, Texture(renderer->skin), {}, Pose(*renderer, *model), renderer->tint,
                      renderer->drawOnTop && firstPerson};
            if (holder) {
                // The holder must already have an item this frame. If it is inactive or has no
                // model, what it holds is left out too.
                const auto found = std::find_if(items_.begin(), items_.end(),
                                                [&](const Item& i) { return i.source == holder; });
                if (found == items_.end() || !found->model->tags) continue;
                const int tag = found->model->tags->Find(renderer->tag);
                if (tag < 0) continue;
                // Uses the same two frames and blend as the holder's own drawing, so a held model
                // stays at its tag between frames.
                const Matrix4 at = found->model->tags->Pose(tag, found->pose.frameA, found->pose.frameB, found->pose.blend);
                // Read from right to left: the held mesh is fitted, placed at the tag in the
                // holder's mesh space, then carried into the world by the holder's matrix. The
                // held object's own transform plays no part.
                item.world = found->world * at * Fit(*renderer, *model);
                // Follows the holder, whatever its own drawOnTop says, so the two land in the same
                // Draw call.
                item.onTop = found->onTop;
            } else {
                const Transform& transform = renderer->GetGameObject().GetTransform();
                item.world = Matrix4::TRS(transform.Position(), transform.Rotation(), transform.LossyScale()) *
                             Fit(*renderer, *model);
            }
            items_.push_back(item);
            for (const Handle<MeshRenderer>& standIn : renderer->standIns)
                if (const MeshRenderer* shape = standIn.Get()) hidden.push_back(shape);
        }
    }
    // Sorts the whole list, including entries that were there before the call, so that it can be
    // searched by halving.
    std::sort(hidden.begin(), hidden.end());
}

// Expects the matching program in use and texture unit 0 active; Draw and DrawCasters see to both
// before their first item.
void ModelPass::Submit(const Item& item, const PoseUniforms& uniforms) const {
    const KeyframeMesh& mesh = *item.model->mesh;
    glBindVertexArray(item.model->vao);
    // A vertex array does not bring back the GL_ARRAY_BUFFER binding, and the pointers below
    // record whichever buffer is bound.
    glBindBuffer(GL_ARRAY_BUFFER, item.model->frames);
    const auto frameAt = [&](int frame) {
        // Frames lie one after another in the buffer: with 100 vertices, frame 2 starts 200
        // strides in.
        return static_cast<std::size_t>(frame) * static_cast<std::size_t>(mesh.vertexCount) * KeyframeMesh::kStride;
    };
    const std::size_t a = frameAt(item.pose.frameA), b = frameAt(item.pose.frameB);
    // Positions stay raw, 0 to 255, for the shader to scale: byte 200 with scale 0.5 and offset
    // -10 gives 90. Normals start four bytes into the vertex and are normalised to -1 to 1.
    // Attributes 2 and 3 read the same layout from the second frame.
    glVertexAttribPointer(0, 3, GL_UNSIGNED_BYTE, GL_FALSE, KeyframeMesh::kStride, reinterpret_cast<void*>(a));
    glVertexAttribPointer(1, 3, GL_BYTE, GL_TRUE, KeyframeMesh::kStride, reinterpret_cast<void*>(a + 4));
    glVertexAttribPointer(2, 3, GL_UNSIGNED_BYTE, GL_FALSE, KeyframeMesh::kStride, reinterpret_cast<void*>(b));
    glVertexAttribPointer(3, 3, GL_BYTE, GL_TRUE, KeyframeMesh::kStride, reinterpret_cast<void*>(b + 4));
    const KeyframeMesh::Frame& fa = mesh.frames[static_cast<std::size_t>(item.pose.frameA)];
    const KeyframeMesh::Frame& fb = mesh.frames[static_cast<std::size_t>(item.pose.frameB)];
    glUniformMatrix4fv(uniforms.model, 1, GL_FALSE, item.world.m.data());
    glUniform3f(uniforms.scaleA, fa.scale.x, fa.scale.y, fa.scale.z);
    glUniform3f(uniforms.offsetA, fa.offset.x, fa.offset.y, fa.offset.z);
    glUniform3f(uniforms.scaleB, fb.scale.x, fb.scale.y, fb.scale.z);
    glUniform3f(uniforms.offsetB, fb.offset.x, fb.offset.y, fb.offset.z);
    glUniform1f(uniforms.blend, item.pose.blend);
    glBindTexture(GL_TEXTURE_2D, item.texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
}

// Draws the items of one layer, those with a matching onTop, and returns the number of draw calls.
// The shared state is set at the first match, so an empty layer touches no OpenGL state.
int ModelPass::Draw(const SceneLighting& lighting, bool onTop) {
    int draws = 0;
    for (const Item& item : items_) {
        if (item.onTop != onTop) continue;
        if (draws == 0) {
            glUseProgram(program_);
            glUniformMatrix4fv(pose_.viewProjection, 1, GL_FALSE, lighting.viewProjection.m.data());
            glUniform3f(uToLight_, lighting.toLight.x, lighting.toLight.y, lighting.toLight.z);
            glUniform3f(uLightColor_, lighting.lightColor.r, lighting.lightColor.g, lighting.lightColor.b);
            glUniform3f(uAmbient_, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
            glUniform3f(uCamera_, lighting.camera.x, lighting.camera.y, lighting.camera.z);
            glUniform3f(uFogColor_, lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b);
            glUniform3f(uFog_, lighting.fog.x, lighting.fog.y, lighting.fog.z);
            glUniform1i(pose_.skin, 0);
            // What stands over the world is drawn in its own light, out of the world's shadows.
            if (lighting.shadow && !onTop) {
                lighting.shadow->Apply(shadow_);
            } else {
                // Zero parameters switch the shadow off. The map is still given its own unit,
                // because samplers start at unit 0, where the skin is.
                glUniform3f(shadow_.params, 0.0f, 0.0f, 0.0f);
                glUniform1i(shadow_.map, kShadowUnit);
            }
            // Selected after the shadow's set-up, so Submit binds the skins to unit 0 whichever
            // unit was active before.
            glActiveTexture(GL_TEXTURE0);
            // Faces are drawn from both sides, and the fragment shader turns the normal of those
            // seen from behind.
            glDisable(GL_CULL_FACE);
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        // Alpha is fixed at 1, so the skin alone decides what is cut out, just as in the shadow
        // map.
        glUniform4f(uTint_, item.tint.r, item.tint.g, item.tint.b, 1.0f);
        Submit(item, pose_);
        ++draws;
    }
    if (draws > 0) {
        glBindVertexArray(0);
        glEnable(GL_CULL_FACE);
    }
    return draws;
}

// Walks the list Collect built, with the light's matrix in place of the camera's. The target,
// depth and culling state stay as the caller set them.
int ModelPass::DrawCasters(const Matrix4& lightViewProjection) {
    int draws = 0;
    for (const Item& item : items_) {
        // What is drawn on top of the world casts no shadow into it.
        if (item.onTop) continue;
        if (draws == 0) {
            glUseProgram(casterProgram_);
            glUniformMatrix4fv(casterPose_.viewProjection, 1, GL_FALSE, lightViewProjection.m.data());
            glUniform1i(casterPose_.skin, 0);
            glActiveTexture(GL_TEXTURE0);
        }
        Submit(item, casterPose_);
        ++draws;
    }
    if (draws > 0) glBindVertexArray(0);
    return draws;
}

}  // namespace platform::render
