/*
 * Draws one frame: first the camera's view of the world, then the flat interface over it.
 * DrawScene gathers shapes, models and specks, sorts the shapes into lists, packs them into one
 * instance buffer and draws runs that share a mesh and picture, with the shadow map before them
 * and the sky, see-through and on-top parts after. DrawInterface lays out the widgets, turns them
 * into textured triangles from a single atlas and sends them in one call. The state lives in Impl,
 * whose Setup must succeed before Draw does anything; the GL context has to be current from
 * construction to destruction.
 */
#include "platform/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/ads/ads.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/internal/atlas.h"
#include "platform/render/internal/effects_pass.h"
#include "platform/render/internal/model_pass.h"
#include "platform/render/internal/scene_target.h"
#include "platform/render/internal/shader_program.h"
#include "platform/render/internal/shadow_pass.h"
#include "platform/render/internal/sky_pass.h"
#include "platform/render/internal/surface_textures.h"
#include "platform/render/internal/ui_icons.h"
#include "platform/render/internal/ui_theme.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/particles.h"
#include "platform/view/render_quality.h"
#include "platform/view/render_settings.h"
#include "platform/ui/ui.h"

namespace platform {
namespace {

// Attributes 0 and 1 come from the mesh's own buffer, 2 to 6 from the shared instance buffer, one
// step per instance: four matrix columns and a colour. The locations are repeated as numbers in
// Upload and drawInstances, so a change here has to be made in those two as well.
constexpr const char* kSceneVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// SunShadow is called here but not declared: Setup passes this text through WithShadowTerm before
// linking. The tint share in uSurface.w blends from the bare picture at 0 to the picture times the
// colour and the inverse mean at 1. Fog is linear: with start 20 and end 80, a point 50 away gets
// (50 - 20) / 60 = 0.5 of the fog colour. Alpha passes through unfogged.
constexpr const char* kSceneFragment = R"(
precision mediump float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
uniform float uUnlit;
out vec4 fragColor;

// --- The world's surfaces: a tiling picture laid in world space, and its normal map.
uniform sampler2D uSurfacePicture;
uniform sampler2D uSurfaceNormals;
uniform vec4 uSurface;  // on, normal map on, metres a tile, share of the colour's tint
uniform vec3 uSurfaceInverseMean;

// The plane a face is laid in, by the axis its normal leans on most (as WorldTiling in
// platform/view/surface.cpp): 0 the ground's, 1 facing along x, 2 facing along z.
int SurfaceAxis(vec3 n) {
    vec3 a = abs(n);
    if (a.y >= a.x && a.y >= a.z) return 0;
    if (a.x >= a.z) return 1;
    return 2;
}

vec2 SurfaceUv(int axis) {
    vec2 p = axis == 0 ? vWorld.xz : (axis == 1 ? vec2(vWorld.z, -vWorld.y) : vec2(vWorld.x, -vWorld.y));
    return p / max(uSurface.z, 0.01);
}

vec3 SurfaceAlbedo(vec3 base, vec3 n) {
    if (uSurface.x < 0.5) return base;
    vec3 picture = texture(uSurfacePicture, SurfaceUv(SurfaceAxis(n))).rgb;
    return picture * mix(vec3(1.0), base * uSurfaceInverseMean, uSurface.w);
}

// The normal map's bumps turned into the face's plane: x along the picture's rows, y down them.
vec3 SurfaceNormal(vec3 n) {
    if (uSurface.x < 0.5 || uSurface.y < 0.5) return n;
    int axis = SurfaceAxis(n);
    vec3 m = texture(uSurfaceNormals, SurfaceUv(axis)).rgb * 2.0 - 1.0;
    vec3 t = axis == 1 ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0);
    vec3 b = axis == 0 ? vec3(0.0, 0.0, 1.0) : vec3(0.0, -1.0, 0.0);
    return normalize(t * m.x + b * m.y + n * max(m.z, 0.05));
}
// ---

void main() {
    vec3 face = normalize(vNormal);
    vec3 n = SurfaceNormal(face);
    vec3 albedo = SurfaceAlbedo(vColor.rgb, face);
    float diffuse = max(dot(n, uToLight), 0.0);
    if (diffuse > 0.0) diffuse *= SunShadow(vWorld, n);
    vec3 lit = mix(albedo * (uAmbient + uLightColor * diffuse), albedo, uUnlit);
    float d = distance(vWorld, uCamera);
    float f = uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, f), vColor.a);
}
)";

// Positions arrive in screen pixels with y running down from the top, and are turned into clip
// space, where y runs up. On a 1280 by 720 screen the point (640, 180) becomes x = 640 / 1280 * 2
// - 1 = 0 and y = 1 - 180 / 720 * 2 = 0.5.
constexpr const char* kUiVertex = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = texture(uAtlas, vUv) * vColor;
}
)";

// The record as the card reads it: 64 bytes of matrix, column by column, then 16 of colour.
// DrawScene copies these straight into the instance buffer, so field order and size are part of
// the contract with the scene shader; padding or an extra field would shift the instances that
// follow.
struct Instance {
    std::array<float, 16> model;
    Color color;
};
static_assert(sizeof(Instance) == 20 * sizeof(float));

struct UiVertex {
    float x, y, u, v;
    Color color;
};

// A mesh's copy on the card, with its own vertex array. The weak owner does not keep the Mesh
// alive; Upload asks it whether the address used as the map key still means the same mesh.
struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei count = 0;
};

struct DrawItem {
    const GpuMesh* mesh;
    Instance instance;
    float distance;
    /// The picture it wears (null: its colour alone).
    const render::SurfaceBinding* surface = nullptr;
    bool casts = true;
};


/// Metres each way round the camera the sun's shadows fall in: the fighting ground in front of
/// the player; past it the fog has most of the world anyway.
constexpr float kShadowReach = 40.0f;

/// Whether a shape lies wholly past `distance` from the eye: its centre farther than that by
/// more than its largest axis could reach (the ground's plane is ten units a side).
bool Beyond(const std::array<float, 16>& model, Vec3 eye, float distance) {
    const auto axis = [&](int column) {
        return Vec3{model[column * 4], model[column * 4 + 1], model[column * 4 + 2]}.Magnitude();
    };
    const float size = std::max({axis(0), axis(1), axis(2)});
    const Vec3 at{model[12], model[13], model[14]};
    // Half of a ten-unit side is 5, scaled by the largest axis. With scale 2, 30 from the eye and
    // a limit of 15: 30 - 10 = 20 is past 15, so the shape is skipped; at 24 the result is 14 and
    // it stays.
    return (at - eye).Magnitude() - size * 5.0f > distance;
}

// The usual OpenGL projection for an eye looking down negative z, with depth from -1 at the near
// plane to 1 at the far one. At 90 degrees f is 1 / tan(45) = 1. The caller must keep the angle
// between 0 and 180 and the two planes apart, as DrawScene's clamps do, or the divisions break
// down.
Matrix4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    Matrix4 p;
    const float f = 1.0f / std::tan(fovDegrees * mathf::kDeg2Rad * 0.5f);
    p(0, 0) = f / aspect;
    p(1, 1) = f;
    p(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    p(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    p(3, 2) = -1.0f;
    return p;
}

/// A button's caption when it carries no text of its own: its name with "Button"/"Btn" taken
/// off and words split where a capital starts ("NextButton" reads "Next").
std::string_view Caption(const std::string& name, std::array<char, 64>& buffer) {
    std::string_view base = name;
    // The first ending that matches is cut and the search stops. The name must be longer than the
    // ending, so an object called just "Button" keeps its whole name rather than an empty caption.
    for (std::string_view suffix : {"Button", "Btn", "_Btn", "_btn"}) {
        if (base.size() > suffix.size() && base.substr(base.size() - suffix.size()) == suffix) {
            base.remove_suffix(suffix.size());
            break;
        }
    }
    std::size_t n = 0;
    // A pass can write two characters, a space and a letter, so it starts only with room for both;
    // longer names are cut short. "PlayAgainButton" gives "Play Again", while the capitals in
    // "HUD" stay together since none follows a small letter. The result points into the caller's
    // buffer.
    for (std::size_t i = 0; i < base.size() && n + 2 < buffer.size(); ++i) {
        const char c = base[i];
        if (c == '_') {
            buffer[n++] = ' ';
            continue;
        }
        const bool capital = c >= 'A' && c <= 'Z';
        const bool afterLower = i > 0 && base[i - 1] >= 'a' && base[i - 1] <= 'z';
        if (capital && afterLower) buffer[n++] = ' ';
        buffer[n++] = c;
    }
    return {buffer.data(), n};
}

// Looks at the object and its active direct children, no deeper. DrawElement asks this before
// making a caption from the name, so a control with a label child does not get a second text.
bool HasOwnText(const GameObject& object) {
    if (object.GetComponent<Text>()) return true;
    for (const auto& child : object.Children())
        if (child->ActiveSelf() && child->GetComponent<Text>()) return true;
    return false;
}

}  // namespace

// Holds the renderer's state between frames. Members are built in the order declared: `engine`
// first, then `atlas` before `icons`, which is handed it, so moving them breaks construction.
struct Renderer::Impl {
    Engine& engine;
    std::string error;
    bool ready = false;

    GLuint sceneProgram = 0;
    GLint uViewProjection = -1, uToLight = -1, uLightColor = -1, uAmbient = -1, uCamera = -1,
          uFogColor = -1, uFog = -1, uUnlit = -1;
    GLint uSurface = -1, uSurfaceInverseMean = -1;
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    render::ShadowUniforms sceneShadow;
    render::ShadowPass shadow;
    render::SkyPass sky;
    render::SceneTarget target;

    GLuint uiProgram = 0;
    GLint uScreen = -1, uAtlasSampler = -1;
    GLuint uiVao = 0, uiBuffer = 0;
    std::size_t uiCapacity = 0;
    GLuint atlasTexture = 0;
    render::Atlas atlas;
    render::UiIcons icons{atlas, engine.log};

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::vector<DrawItem> solids;
    std::vector<DrawItem> seeThrough;
    std::vector<DrawItem> onTop;
    std::vector<Instance> upload;
    std::vector<UiVertex> ui;
    std::vector<render::FramePiece> framePieces;
    std::vector<PrintedText> printed;
    std::vector<const Light*> lights;
    render::ModelPass models;
    render::EffectsPass effects;
    render::SurfaceTextures surfaces;
    bool normalMaps = true;
    /// This frame's: the renderer's switch and the graphics level's both on.
    bool bumpsThisFrame = true;
    // Renderers left out of this frame's shapes. DrawScene looks them up by binary search, so the
    // list has to be in ascending address order once collected.
    std::vector<const MeshRenderer*> hidden;
    const std::vector<render::EffectsPass::Speck> noSpecks;
    double lastTime = -1.0;
    UiLayout layout;
    // The scroll window that Quad cuts to; empty means no cutting. DrawElement sets it for each
    // widget, and DrawInterface empties it before the advert.
    std::optional<UiRect> clip;
    bool advertShown = false;
    std::optional<UiRect> advertClose;
    RenderStats stats;

    explicit Impl(Engine& e) : engine(e), models(e), effects(e), surfaces(e) {}

    // The world's pictures sit on units of their own, clear of the interface's atlas on 0.
    static constexpr GLint kSurfacePictureUnit = 3;
    static constexpr GLint kSurfaceNormalsUnit = 4;

    // Sampler units and uSurface's first value are stored in the program itself, so it must be in
    // use while they are set, and the units need setting just once.
    void SetupSurfaces() {
        uSurface = glGetUniformLocation(sceneProgram, "uSurface");
        uSurfaceInverseMean = glGetUniformLocation(sceneProgram, "uSurfaceInverseMean");
        glUseProgram(sceneProgram);
        glUniform1i(glGetUniformLocation(sceneProgram, "uSurfacePicture"), kSurfacePictureUnit);
        glUniform1i(glGetUniformLocation(sceneProgram, "uSurfaceNormals"), kSurfaceNormalsUnit);
        glUniform4f(uSurface, 0.0f, 0.0f, 1.0f, 0.0f);
        glUseProgram(0);
    }

    /// The scene program's picture for the next draw: `surface`'s, or none.
    void BindSurface(const render::SurfaceBinding* surface) {
        // Turning uSurface.x to 0 is enough: the shader then returns the plain colour without
        // sampling, so the textures already bound can stay.
        if (!surface) {
            glUniform4f(uSurface, 0.0f, 0.0f, 1.0f, 0.0f);
            return;
        }
        glActiveTexture(GL_TEXTURE0 + kSurfacePictureUnit);
        glBindTexture(GL_TEXTURE_2D, surface->picture);
        const bool bumps = bumpsThisFrame && surface->normalMap;
        if (bumps) {
            glActiveTexture(GL_TEXTURE0 + kSurfaceNormalsUnit);
            glBindTexture(GL_TEXTURE_2D, surface->normalMap);
        }
        // Back to unit 0, so that a later bind that does not choose a unit cannot replace one of
        // the world's pictures.
        glActiveTexture(GL_TEXTURE0);
        glUniform4f(uSurface, 1.0f, bumps ? 1.0f : 0.0f, surface->tileMetres, surface->tint);
        glUniform3f(uSurfaceInverseMean, surface->inverseMean.x, surface->inverseMean.y, surface->inverseMean.z);
    }

    // Builds the shaders, passes, buffers and atlas, stopping at the first failure with the reason
    // in `error`. What was made before that point stays in the members, and the destructor
    // releases the GL names held here that are not 0.
    bool Setup() {
        sceneProgram = render::LinkProgram(kSceneVertex, render::WithShadowTerm(kSceneFragment).c_str(),
                                           "the scene's shaders", error);
        if (!sceneProgram) return false;
        sceneShadow.Find(sceneProgram);
        if (!shadow.Setup(error) || !sky.Setup(error)) return false;
        uViewProjection = glGetUniformLocation(sceneProgram, "uViewProjection");
        uToLight = glGetUniformLocation(sceneProgram, "uToLight");
        uLightColor = glGetUniformLocation(sceneProgram, "uLightColor");
        uAmbient = glGetUniformLocation(sceneProgram, "uAmbient");
        uCamera = glGetUniformLocation(sceneProgram, "uCamera");
        uFogColor = glGetUniformLocation(sceneProgram, "uFogColor");
        uFog = glGetUniformLocation(sceneProgram, "uFog");
        uUnlit = glGetUniformLocation(sceneProgram, "uUnlit");
        SetupSurfaces();
        glGenBuffers(1, &instanceBuffer);
        if (!models.Setup(error)) return false;
        if (!effects.Setup(error)) return false;
        hidden.reserve(1024);

        uiProgram = render::LinkProgram(kUiVertex, kUiFragment, "the interface's shaders", error);
        if (!uiProgram) return false;
        uScreen = glGetUniformLocation(uiProgram, "uScreen");
        uAtlasSampler = glGetUniformLocation(uiProgram, "uAtlas");
        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiBuffer);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        glEnableVertexAttribArray(0);
        // These pointers remember the buffer's name, not its storage, so DrawInterface may
        // reallocate it later without setting them again. In a 32-byte vertex, u starts at byte 8
        // and the colour at 16.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offsetof(UiVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offsetof(UiVertex, color)));
        glBindVertexArray(0);

        if (!atlas.LoadFont(InterfaceFontFile(), error)) return false;
        atlas.DrawIcons();
        icons.Prepare();
        glGenTextures(1, &atlasTexture);
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, render::Atlas::kSize, render::Atlas::kSize, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, atlas.Pixels().data());
        // No mipmaps are made, so the minifying filter must be one that does without them; GL's
        // default would leave the texture incomplete and the interface would not show.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        solids.reserve(1024);
        seeThrough.reserve(256);
        upload.reserve(1024);
        ui.reserve(8192);
        return true;
    }

    // The GL names are deleted here, so the context must still be current. A name of 0 means Setup
    // did not get that far; the passes held as members are destroyed after this body.
    ~Impl() {
        for (auto& [key, mesh] : meshes) {
            glDeleteVertexArrays(1, &mesh.vao);
            glDeleteBuffers(1, &mesh.vertices);
            glDeleteBuffers(1, &mesh.indices);
        }
        if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
        if (uiBuffer) glDeleteBuffers(1, &uiBuffer);
        if (uiVao) glDeleteVertexArrays(1, &uiVao);
        if (atlasTexture) glDeleteTextures(1, &atlasTexture);
        if (sceneProgram) glDeleteProgram(sceneProgram);
        if (uiProgram) glDeleteProgram(uiProgram);
    }

    /// The mesh on the card, uploaded on first use. A mesh freed and another made at the same
    /// address is told apart by its owner having gone.
    const GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh) {
        // The map returns the card's copy as it was at first use, so a mesh edited in place
        // afterwards is not sent again; a changed shape needs a new Mesh object.
        auto it = meshes.find(mesh.get());
        if (it != meshes.end()) {
            if (!it->second.owner.expired()) return &it->second;
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertices);
            glDeleteBuffers(1, &it->second.indices);
            meshes.erase(it);
        }
        // An invalid or empty mesh gives null and leaves no entry, so it is looked at again next
        // time; the loop over the renderers skips such a shape.
        if (!mesh->Valid() || mesh->indices.empty()) return nullptr;
        GpuMesh gpu;
        gpu.owner = mesh;
        gpu.count = static_cast<GLsizei>(mesh->indices.size());
        std::vector<float> interleaved;
        interleaved.reserve(mesh->positions.size() * 6);
        for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
            const Vec3 p = mesh->positions[i];
            const Vec3 n = mesh->normals[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        glGenVertexArrays(1, &gpu.vao);
        glBindVertexArray(gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glGenBuffers(1, &gpu.indices);
        // The index buffer's binding is recorded in the vertex array bound above, which is why it
        // must be bound while that array is, and why drawInstances need not bind it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // The divisor of 1 makes locations 2 to 6 advance once per instance rather than once per
        // corner. The pointers are left to drawInstances, since they depend on where a run starts
        // in the buffer.
        for (int column = 0; column < 5; ++column) {
            const GLuint location = static_cast<GLuint>(2 + column);
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
        }
        glBindVertexArray(0);
        return &meshes.emplace(mesh.get(), std::move(gpu)).first->second;
    }

    // Walks the tree depth first and stops at an inactive object, so lights beneath it are left
    // out too. The order matters: DrawScene takes the first light found as the sun.
    void CollectLights(const GameObject& object) {
        if (!object.ActiveSelf()) return;
        if (const Light* light = object.GetComponent<Light>();
            light && light->IsActiveAndEnabled() && light->type == Light::Type::Directional)
            lights.push_back(light);
        for (const auto& child : object.Children()) CollectLights(*child);
    }

    // Gathers, sorts, uploads and then draws the world in a fixed order: shadow map, solids,
    // models, sky, see-through things, effects, on-top parts. Without a shown camera the frame is
    // the plain sky colour and the effects are dropped.
    void DrawScene(int width, int height) {
        const RenderSettings& settings = engine.Get<RenderSettings>();
        const RenderQuality& quality = engine.Get<RenderQuality>();
        // The framebuffer the caller had bound, which need not be 0. The shadow pass and the
        // offscreen target are handed it when they end, so the picture lands where the caller
        // wanted.
        GLint window = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window);
        const auto clear = [&] {
            glClearColor(settings.skyColor.r, settings.skyColor.g, settings.skyColor.b, 1.0f);
            glClearDepth(1.0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        };
        glViewport(0, 0, width, height);
        const Camera* camera = Camera::Shown();
        const double now = engine.time.realtimeSinceStartup;
        // Specks age by the time that really passed since the last drawing, however long (a
        // screenshot now and then), so none outlives its second or so.
        const float dt = lastTime < 0.0 ? 0.0f : static_cast<float>(std::max(now - lastTime, 0.0));
        lastTime = now;
        if (!camera) {
            clear();
            effects.Clear();
            return;
        }
        const Transform& eye = camera->GetGameObject().GetTransform();
        const Vec3 cameraPosition = eye.Position();
        // The inverse of the camera's placement takes the world into its space; the scale of -1 on
        // z then turns a camera that looks along positive z into OpenGL's, which looks along
        // negative z. The object's own scale is left out, so a scaled camera object does not
        // distort the view.
        const Matrix4 view = Matrix4::Scale({1.0f, 1.0f, -1.0f}) *
                             Matrix4::TRS(cameraPosition, eye.Rotation(), {1.0f, 1.0f, 1.0f}).Inverse();
        const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
        const float nearPlane = std::max(camera->nearClipPlane, 0.01f);
        // A short draw distance brings the far plane in, and the fog closes before it.
        const float reach = quality.drawDistance > 0.0f ? quality.drawDistance : camera->farClipPlane;
        // Kept at least 0.1 past the near plane, or the projection would divide by zero.
        const float farPlane = std::max(std::min(camera->farClipPlane, reach), nearPlane + 0.1f);
        const float fieldOfView = std::clamp(camera->fieldOfView, 1.0f, 179.0f);
        const Matrix4 viewProjection = Perspective(fieldOfView, aspect, nearPlane, farPlane) * view;
        Vec3 fog{settings.fogStartDistance, settings.fogEndDistance, settings.fog ? 1.0f : 0.0f};
        // With a draw distance the fog is on whatever the settings say, so that shapes fade out
        // before they are cut. With the far plane at 100 and the settings' fog off, it ends at 95
        // and starts at 47.5; a fog of 20 to 80 in the settings stays as it is, both values being
        // nearer already.
        if (quality.drawDistance > 0.0f) {
            fog.y = std::min(settings.fog ? fog.y : farPlane, farPlane * 0.95f);
            fog.x = std::min(settings.fog ? fog.x : fog.y * 0.5f, fog.y * 0.5f);
            fog.z = 1.0f;
        }

        effects.Step(dt);

        solids.clear();
        seeThrough.clear();
        onTop.clear();
        // The art's models first: the shapes standing in for the ones that draw are left out.
        hidden.clear();
        effects.CollectHidden(hidden);
        // The first-person arms and weapon stand over the world only in the player's own eyes;
        // from a flight or a companion's view they are where they are in it.
        const bool firstPerson = camera == Camera::Main();
        models.Collect(hidden, firstPerson);
        surfaces.Update();
        if (RenderWorld* world = engine.Find<RenderWorld>()) {
            for (const Handle<MeshRenderer>& handle : world->Renderers()) {
                const MeshRenderer* renderer = handle.Get();
                if (!renderer || !renderer->IsActiveAndEnabled() || renderer->color.a <= 0.0f) continue;
                if (!hidden.empty() && std::binary_search(hidden.begin(), hidden.end(), renderer)) continue;
                const GpuMesh* gpu = Upload(renderer->mesh ? renderer->mesh : PrimitiveMesh(renderer->shape));
                if (!gpu) continue;
                DrawItem item{gpu, {renderer->LocalToWorld().m, renderer->color}, 0.0f,
                              surfaces.Of(renderer->surface), renderer->castShadows};
                if (quality.drawDistance > 0.0f && Beyond(item.instance.model, cameraPosition, farPlane)) continue;
                // Outside the player's own view a drawOnTop shape falls through to the ordinary
                // lists, so walls hide it as they do other shapes.
                if (renderer->drawOnTop && firstPerson) {
                    onTop.push_back(item);
                } else if (renderer->Transparent()) {
                    const Vec3 at{item.instance.model[12], item.instance.model[13], item.instance.model[14]};
                    item.distance = (at - cameraPosition).SqrMagnitude();
                    seeThrough.push_back(item);
                } else {
                    solids.push_back(item);
                }
            }
        }
        const GpuMesh* speckMesh = Upload(PrimitiveMesh(PrimitiveShape::Sphere));
        // When the effects pass uses sprites the empty list stands in and no spheres are queued
        // here. Otherwise specks join the see-through list and are sorted among the other shapes
        // by distance.
        for (const render::EffectsPass::Speck& speck : effects.Sprites() ? noSpecks : effects.Specks()) {
            const Color color = speck.color;
            DrawItem item{speckMesh,
                          {Matrix4::TRS(speck.position, Quat::Identity(), Vec3{1, 1, 1} * speck.size).m, color},
                          (speck.position - cameraPosition).SqrMagnitude()};
            seeThrough.push_back(item);
        }
        // By picture, then mesh, and within one the casters of shadows together (the shadow
        // map's runs).
        std::sort(solids.begin(), solids.end(), [](const DrawItem& a, const DrawItem& b) {
            // std::less gives a dependable order for unrelated pointers. Which picture comes first
            // does not matter; what counts is that equal pictures and meshes end up side by side,
            // as the run loops below merge neighbours alone.
            if (a.surface != b.surface) return std::less<>()(a.surface, b.surface);
            return a.mesh != b.mesh ? std::less<>()(a.mesh, b.mesh) : a.casts > b.casts;
        });
        // Blending needs the farthest first, so here runs form only where neighbours in distance
        // happen to share mesh and picture.
        std::sort(seeThrough.begin(), seeThrough.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
        // Solid parts first, by mesh, then the see-through ones (a muzzle flash) over them.
        std::sort(onTop.begin(), onTop.end(), [](const DrawItem& a, const DrawItem& b) {
            const bool aSolid = a.instance.color.a >= 1.0f, bSolid = b.instance.color.a >= 1.0f;
            if (aSolid != bSolid) return aSolid;
            return a.mesh < b.mesh;
        });

        // The light shines along its object's forward; the shader wants the way back to it.
        lights.clear();
        // The persistent scene is searched before the active one, so a directional light there
        // wins. Without one, the colour stays black and ambient light alone shows, while the
        // default direction still goes to the sky.
        for (const Scene* scene : {&engine.scenes.PersistentScene(), &engine.scenes.ActiveScene()})
            for (const auto& root : scene->Roots()) CollectLights(*root);
        Vec3 toLight{0.3f, 0.8f, -0.5f};
        Color lightColor{0.0f, 0.0f, 0.0f, 1.0f};
        if (!lights.empty()) {
            toLight = lights.front()->GetGameObject().GetTransform().Forward() * -1.0f;
            lightColor = lights.front()->color * lights.front()->intensity;
        }
        toLight = toLight.Normalized();

        upload.clear();
        // The three sorted lists go one after another, so item i of a list sits at its first index
        // plus i: with 5 solids and 3 see-through items, the see-through ones start at 5 and the
        // on-top ones at 8. Sorting must be finished before this copy, or the runs would point at
        // the wrong instances.
        for (const DrawItem& item : solids) upload.push_back(item.instance);
        const std::size_t firstSeeThrough = upload.size();
        for (const DrawItem& item : seeThrough) upload.push_back(item.instance);
        const std::size_t firstOnTop = upload.size();
        for (const DrawItem& item : onTop) upload.push_back(item.instance);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Grows to the need or to double, whichever is more: from 100, a need of 120 gives 200 and
        // a need of 500 gives 500. It does not shrink, which avoids reallocating when the count
        // wavers.
        if (upload.size() > instanceCapacity) {
            instanceCapacity = std::max<std::size_t>(upload.size(), instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(Instance)),
                         nullptr, GL_STREAM_DRAW);
        }
        if (!upload.empty())
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload.size() * sizeof(Instance)),
                            upload.data());

        stats.instances = static_cast<int>(upload.size()) + models.Count() + (effects.Sprites() ? effects.Count() : 0);
        stats.models = models.Count();
        stats.textureBytes = surfaces.Bytes();
        stats.sceneDraws = 0;
        stats.shadowDraws = 0;
        // Draws `count` neighbouring instances from record `first` on. The start is set by moving
        // the attribute pointers: for first 10 and column 2 the offset is 10 * 80 + 2 * 16 = 832
        // bytes. The pointers take whichever buffer is bound at the time, so the instance buffer
        // is bound anew here in case another pass has bound its own.
        const auto drawInstances = [&](const GpuMesh* mesh, std::size_t first, std::size_t count) {
            glBindVertexArray(mesh->vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            for (int column = 0; column < 5; ++column) {
                const std::size_t offset = first * sizeof(Instance) + static_cast<std::size_t>(column) * 4 * sizeof(float);
                glVertexAttribPointer(static_cast<GLuint>(2 + column), 4, GL_FLOAT, GL_FALSE,
                                      sizeof(Instance), reinterpret_cast<void*>(offset));
            }
            glDrawElementsInstanced(GL_TRIANGLES, mesh->count, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(count));
        };

        // The sun's shadow map first: the solid shapes and the models in the world cast.
        const bool sunLit = lightColor.r + lightColor.g + lightColor.b > 0.0f;
        if (!shadow.Resize(quality.shadowMapSize) || !sunLit) {
            // Nothing is cast: the term reads the map as all in the sun.
        } else {
            // The view direction flattened to the ground, so tilting the head does not move the
            // map. Looking straight down leaves no direction and the map centres on the camera;
            // otherwise the centre lies 20 metres ahead, half of the reach of 40.
            Vec3 ahead = eye.Forward();
            ahead.y = 0.0f;
            ahead = ahead.SqrMagnitude() > 1e-6f ? ahead.Normalized() : Vec3{};
            shadow.Aim(cameraPosition + ahead * (kShadowReach * 0.5f), toLight, kShadowReach);
            shadow.Begin();
            // Runs here ignore the picture, so neighbours with different pictures but one mesh are
            // drawn together. A run that casts nothing is stepped over.
            for (std::size_t i = 0; i < solids.size();) {
                std::size_t j = i + 1;
                while (j < solids.size() && solids[j].mesh == solids[i].mesh && solids[j].casts == solids[i].casts) ++j;
                if (solids[i].casts) {
                    drawInstances(solids[i].mesh, i, j - i);
                    ++stats.shadowDraws;
                }
                i = j;
            }
            stats.shadowDraws += models.DrawCasters(shadow.LightViewProjection());
            shadow.End(static_cast<GLuint>(window), width, height);
        }
        const bool shadowed = shadow.Active() && sunLit;

        // From here until target.End the world may be drawn into a separate target at the
        // quality's scale; the clear comes after Begin so that it falls on whichever target is in
        // use.
        const bool offscreen = target.Begin(width, height, quality.resolutionScale, quality.multisamples);
        clear();

        glUseProgram(sceneProgram);
        shadow.BindMap();
        if (shadowed) {
            shadow.Apply(sceneShadow);
        } else {
            // The sampler still gets its own unit, as it could otherwise stay on unit 0 with the
            // interface's atlas; zeros in the parameters switch the shadow term off.
            glUniform1i(sceneShadow.map, render::kShadowUnit);
            glUniform3f(sceneShadow.params, 0.0f, 0.0f, 0.0f);
        }
        glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, viewProjection.m.data());
        glUniform3f(uToLight, toLight.x, toLight.y, toLight.z);
        glUniform3f(uLightColor, lightColor.r, lightColor.g, lightColor.b);
        glUniform3f(uAmbient, settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
        glUniform3f(uCamera, cameraPosition.x, cameraPosition.y, cameraPosition.z);
        glUniform3f(uFogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
        glUniform3f(uFog, fog.x, fog.y, fog.z);
        glUniform1f(uUnlit, 0.0f);
        // The state is set afresh, as DrawInterface turned depth testing and culling off at the
        // end of the last frame.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Seen from outside, the engine's triangles run clockwise on the screen.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);

        const render::SceneLighting lighting{viewProjection, toLight, lightColor, settings.ambientLight,
                                             cameraPosition, settings.fogColor, fog,
                                             shadowed ? &shadow : nullptr};
        bumpsThisFrame = normalMaps && quality.normalMaps;
        // The picture the scene program has now. BindSurface(nullptr) makes the two agree at the
        // start, and drawRun then binds only on a change. It is carried across the other passes,
        // so those must leave units 3 and 4 and the scene program's uSurface alone.
        const render::SurfaceBinding* bound = nullptr;
        BindSurface(nullptr);
        const auto drawRun = [&](const GpuMesh* mesh, std::size_t first, std::size_t count,
                                 const render::SurfaceBinding* surface = nullptr) {
            if (surface != bound) BindSurface(bound = surface);
            drawInstances(mesh, first, count);
        };
        const auto sameRun = [](const DrawItem& a, const DrawItem& b) {
            return a.mesh == b.mesh && a.surface == b.surface;
        };
        for (std::size_t i = 0; i < solids.size();) {
            std::size_t j = i + 1;
            while (j < solids.size() && sameRun(solids[j], solids[i])) ++j;
            drawRun(solids[i].mesh, i, j - i, solids[i].surface);
            ++stats.sceneDraws;
            i = j;
        }
        // A pass that drew something may have switched to its own program, so the scene's is put
        // back before the next uniform or draw.
        if (const int drawn = models.Draw(lighting, false); drawn > 0) {
            stats.sceneDraws += drawn;
            glUseProgram(sceneProgram);
        }
        // The sky after the solid world, only where it left the view empty, and before what
        // is seen through.
        if (settings.sky.kind == SkyKind::Open) {
            // Half the view's height at distance 1; times the aspect it is half the width. At 60
            // degrees and 16:9, tanY is 0.577 and the right vector comes out 1.026 long.
            const float tanY = std::tan(fieldOfView * mathf::kDeg2Rad * 0.5f);
            const render::SkyView skyView{eye.Forward(), eye.Right() * (tanY * aspect), eye.Up() * tanY, toLight,
                                          sunLit, settings.skybox.GetFloat("_Rotation")};
            sky.Draw(skyView, settings.sky, settings.skyColor);
            ++stats.sceneDraws;
            glUseProgram(sceneProgram);
            glEnable(GL_CULL_FACE);
        }
        // See-through things from far to near, over the solid ones, without hiding each other.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (std::size_t i = 0; i < seeThrough.size();) {
            std::size_t j = i + 1;
            while (j < seeThrough.size() && sameRun(seeThrough[j], seeThrough[i])) ++j;
            drawRun(seeThrough[i].mesh, firstSeeThrough + i, j - i, seeThrough[i].surface);
            ++stats.sceneDraws;
            i = j;
        }
        // glClear obeys this mask: left off, the depth clear for the on-top parts below would do
        // nothing.
        glDepthMask(GL_TRUE);
        if (const int drawn = effects.Draw(viewProjection, cameraPosition, eye.Rotation()); drawn > 0) {
            stats.sceneDraws += drawn;
            glUseProgram(sceneProgram);
        }
        if (!onTop.empty() || models.AnyOnTop()) {
            // Over the world: its own depth, from nothing, and out of the world's shadows.
            glClear(GL_DEPTH_BUFFER_BIT);
            glUniform3f(sceneShadow.params, 0.0f, 0.0f, 0.0f);
            if (const int drawn = models.Draw(lighting, true); drawn > 0) {
                stats.sceneDraws += drawn;
                glUseProgram(sceneProgram);
            }
            for (std::size_t i = 0; i < onTop.size(); ++i) {
                // A run must not mix the two kinds, because blending and depth writing are set per
                // run; the sort put solid parts first, so the change from one to the other happens
                // once at most.
                const bool seeThroughPart = onTop[i].instance.color.a < 1.0f;
                if (seeThroughPart) {
                    glEnable(GL_BLEND);
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                }
                std::size_t j = i + 1;
                while (j < onTop.size() && onTop[j].mesh == onTop[i].mesh &&
                       (onTop[j].instance.color.a < 1.0f) == seeThroughPart)
                    ++j;
                drawRun(onTop[i].mesh, firstOnTop + i, j - i);
                ++stats.sceneDraws;
                i = j - 1;
            }
            // Must end on: the next frame's depth clear depends on it.
            glDepthMask(GL_TRUE);
        }
        glBindVertexArray(0);
        if (offscreen) target.End(static_cast<GLuint>(window));
    }

    // --- the interface

    void Quad(const UiRect& r, const render::AtlasRegion& region, Color color, float fillX = 1.0f) {
        // Fades may push a colour past opaque on purpose (to hold it); the screen cannot show
        // more than opaque.
        color.a = std::min(color.a, 1.0f);
        if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
        const float s = 1.0f / render::Atlas::kSize;
        // The picture's place in the atlas goes from pixels to the range 0 to 1. `fillX` shortens
        // the quad and its picture together, so a bar at 0.5 shows the left half of its picture
        // and is not squeezed.
        float u0 = region.x * s, v0 = region.y * s;
        float u1 = (region.x + region.width * fillX) * s, v1 = (region.y + region.height) * s;
        float x0 = r.x, y0 = r.y, x1 = r.x + r.width * fillX, y1 = r.y + r.height;
        if (clip) {
            // Inside a scroll view only its window shows: cut the quad and its picture alike.
            const float cx0 = std::max(x0, clip->x), cx1 = std::min(x1, clip->x + clip->width);
            const float cy0 = std::max(y0, clip->y), cy1 = std::min(y1, clip->y + clip->height);
            if (cx0 >= cx1 || cy0 >= cy1) return;
            // Finds the picture's coordinate at a cut edge by proportion: a quad from 10 to 30
            // showing 0 to 0.2, cut at 15, starts at 0 + 0.2 * 5 / 20 = 0.05. The return above has
            // already dropped quads of no width or height, so the divisor is not zero.
            const auto cut = [](float a0, float a1, float b0, float b1, float c) {
                return b0 + (b1 - b0) * (c - a0) / (a1 - a0);
            };
            const float nu0 = cut(x0, x1, u0, u1, cx0), nu1 = cut(x0, x1, u0, u1, cx1);
            const float nv0 = cut(y0, y1, v0, v1, cy0), nv1 = cut(y0, y1, v0, v1, cy1);
            u0 = nu0, u1 = nu1, v0 = nv0, v1 = nv1;
            x0 = cx0, x1 = cx1, y0 = cy0, y1 = cy1;
        }
        ui.push_back({x0, y0, u0, v0, color});
        ui.push_back({x1, y0, u1, v0, color});
        ui.push_back({x1, y1, u1, v1, color});
        ui.push_back({x0, y0, u0, v0, color});
        ui.push_back({x1, y1, u1, v1, color});
        ui.push_back({x0, y1, u0, v1, color});
    }

    void Fill(const UiRect& r, Color color) { Quad(r, atlas.White(), color); }

    /// The part `fill` of a picture round from the top, clockwise: a fan of thin slices.
    void RadialQuad(const UiRect& r, const render::AtlasRegion& region, Color color, float fill) {
        color.a = std::min(color.a, 1.0f);
        if (color.a <= 0.0f || fill <= 0.0f) return;
        constexpr int kSlices = 48;
        const float s = 1.0f / render::Atlas::kSize;
        const Vec2 centre = r.Center();
        // Angle 0 points to the top and grows clockwise, y running down. At 0, dx = 0 and dy = -1
        // give (0.5, 0), the middle of the top edge; at 45 degrees the reach is 1.414 and the
        // result (1, 0), the top right corner.
        const auto point = [&](float angle, float& x, float& y, float& u, float& v) {
            // The square's edge in that direction (so the whole picture is covered).
            const float dx = std::sin(angle), dy = -std::cos(angle);
            const float reach = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
            const float fx = 0.5f + 0.5f * dx * reach, fy = 0.5f + 0.5f * dy * reach;
            x = r.x + r.width * fx;
            y = r.y + r.height * fy;
            u = (region.x + region.width * fx) * s;
            v = (region.y + region.height * fy) * s;
        };
        const float uc = (region.x + region.width * 0.5f) * s, vc = (region.y + region.height * 0.5f) * s;
        const float end = 2.0f * mathf::kPi * std::min(fill, 1.0f);
        for (int i = 0; i < kSlices; ++i) {
            const float a0 = end * i / kSlices, a1 = end * (i + 1) / kSlices;
            float x0, y0, u0, v0, x1, y1, u1, v1;
            point(a0, x0, y0, u0, v0);
            point(a1, x1, y1, u1, v1);
            ui.push_back({centre.x, centre.y, uc, vc, color});
            ui.push_back({x0, y0, u0, v0, color});
            ui.push_back({x1, y1, u1, v1, color});
        }
    }

    void Frame(const UiRect& r, Color color, float thickness) {
        Fill({r.x, r.y, r.width, thickness}, color);
        Fill({r.x, r.y + r.height - thickness, r.width, thickness}, color);
        Fill({r.x, r.y, thickness, r.height}, color);
        Fill({r.x + r.width - thickness, r.y, thickness, r.height}, color);
    }

    // Width in the atlas's own pixels, before Print's scale. A character without a glyph adds
    // nothing, and Print skips it the same way, so the two agree.
    float Measure(std::string_view line) const {
        float width = 0.0f;
        for (char c : line)
            if (const render::Glyph* glyph = atlas.GlyphOf(c)) width += static_cast<float>(glyph->advance);
        return width;
    }

    /// Lines of text in the rectangle, as large as fits up to `pixels` high, centred or against
    /// one side. Returns the line height it came out at, 0 when nothing was printed.
    float Print(std::string_view text, const UiRect& r, Color color, float pixels,
                Text::Alignment alignment = Text::Alignment::Center) {
        // Two walks over the lines follow: the first finds their count and the widest, which
        // settle one scale for the whole text; the second places the letters.
        if (text.empty() || color.a <= 0.0f) return 0.0f;
        int lines = 1;
        float widest = 0.0f;
        std::size_t start = 0;
        while (true) {
            const std::size_t end = text.find('\n', start);
            widest = std::max(widest, Measure(text.substr(start, end - start)));
            if (end == std::string_view::npos) break;
            ++lines;
            start = end + 1;
        }
        const float line = static_cast<float>(atlas.LineHeight());
        // The smallest of three limits wins: the wanted height, the lines fitting the rectangle's
        // height, and the widest line fitting 96% of its width. With a 40-pixel line, 30 wanted,
        // two lines in a height of 40 and enough width: min(0.75, 0.5) = 0.5, printed 20 high.
        float k = std::min(pixels / line, r.height / (line * lines));
        if (widest > 0.0f) k = std::min(k, r.width * 0.96f / widest);
        if (k <= 0.0f) return 0.0f;
        float y = r.y + (r.height - line * k * lines) * 0.5f;
        start = 0;
        while (true) {
            const std::size_t end = text.find('\n', start);
            const std::string_view row = text.substr(start, end - start);
            const float spare = r.width - Measure(row) * k;
            float x = r.x + (alignment == Text::Alignment::Left    ? r.width * 0.02f
                             : alignment == Text::Alignment::Right ? spare - r.width * 0.02f
                                                                   : spare * 0.5f);
            for (char c : row) {
                const render::Glyph* glyph = atlas.GlyphOf(c);
                if (!glyph) continue;
                if (glyph->region.width > 0)
                    Quad({x, y, glyph->region.width * k, glyph->region.height * k}, glyph->region, color);
                x += glyph->advance * k;
            }
            if (end == std::string_view::npos) break;
            y += line * k;
            start = end + 1;
        }
        return line * k;
    }

    /// An image in the theme's framed look, its icon (if it has one) inside the frame.
    void DrawFramed(const UiRect& r, const Image& image, const std::optional<render::AtlasRegion>& icon,
                    bool disabled) {
        // FramePieces appends, so the shared list must be emptied first or the last widget's frame
        // would be drawn again.
        framePieces.clear();
        render::FramePieces(r, image.frame, disabled ? render::FrameState::Disabled : render::FrameState::Normal,
                            layout.Scale(), image.color.a, framePieces);
        for (const render::FramePiece& piece : framePieces) Fill(piece.rect, piece.color);
        if (!icon) return;
        const float side = std::min(r.width, r.height) * 0.7f;
        Quad({r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side}, *icon,
             image.color * Color{1, 1, 1, disabled ? 0.5f : 1.0f});
    }

    /// The window of the nearest scroll view around the object, if any.
    std::optional<UiRect> ScrollWindow(const GameObject& object) const {
        // Starts at the parent, so a scroll view's own picture is not cut by itself. A Canvas ends
        // the climb, and a scroll view the layout has no rectangle for is passed over in favour of
        // one further out.
        for (const GameObject* up = object.Parent(); up; up = up->Parent()) {
            if (up->GetComponent<Canvas>()) break;
            if (up->GetComponent<ScrollRect>())
                if (const UiRect* window = layout.RectOf(*up)) return *window;
        }
        return std::nullopt;
    }

    /// A thumb control: a translucent disc in the middle of its rectangle, a light rim, and its
    /// picture inside, all dimmed while it cannot be pressed.
    void DrawRound(const UiRect& r, const Image& image, const std::optional<render::AtlasRegion>& icon, bool live) {
        const float side = std::min(r.width, r.height);
        const UiRect disc{r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
        const float dim = live ? 1.0f : 0.45f;
        Quad(disc, icons.Face(), Color{0.06f, 0.08f, 0.10f, 0.42f * image.color.a});
        Quad(disc, icons.Rim(), Color{0.92f * dim, 0.90f * dim, 0.80f * dim, 0.75f * image.color.a});
        if (!icon) return;
        const float inner = side * 0.56f;
        Quad({disc.x + (side - inner) * 0.5f, disc.y + (side - inner) * 0.5f, inner, inner}, *icon,
             image.color * Color{dim, dim, dim, 0.92f});
    }

    // Draws one widget from the back forward: window panel, picture or raw image, slider, then
    // text or a caption made from the name. Later parts cover earlier ones, because the triangles
    // are drawn in the order they are added.
    void DrawElement(const UiElement& element) {
        const GameObject& object = *element.object;
        const UiRect& r = element.rect;
        clip = ScrollWindow(object);
        const float scale = layout.Scale();
        if (BlocksTouches(object)) {
            const Panel* window = object.GetComponent<Panel>();
            if (window->frame == UiFrame::None) {
                Fill(r, Color{0.02f, 0.03f, 0.05f, 0.55f});
            } else {
                framePieces.clear();
                render::FramePieces(r, window->frame, render::FrameState::Normal, scale, 1.0f, framePieces);
                for (const render::FramePiece& piece : framePieces) Fill(piece.rect, piece.color);
            }
        }
        const Button* button = object.GetComponent<Button>();
        // The parts of a held control take touches; the control itself is what shows.
        if (const HoldButton* owner = button ? HoldOf(*button) : nullptr;
            owner && &owner->GetGameObject() != &object)
            return;
        const bool hold = object.GetComponent<HoldButton>() != nullptr;
        const bool control = button || hold;
        const Image* image = object.GetComponent<Image>();
        // Looked up once: the picture drawn, and whether a caption would sit over it.
        const std::optional<render::AtlasRegion> icon =
            image ? icons.Find(*image) : std::nullopt;
        // The first case that fits is drawn. A theme frame goes before the rest, then the two
        // looks of a control, then plain pictures; outside a control, an unframed image with no
        // icon and no sprite name draws nothing.
        if (image && image->Enabled() && image->frame != UiFrame::None) {
            DrawFramed(r, *image, icon, button && !button->interactable);
        } else if (image && image->Enabled()) {
            if (control && image->shape == Image::Shape::Round) {
                DrawRound(r, *image, icon, !button || button->interactable);
            } else if (control) {
                const float dim = !button || button->interactable ? 1.0f : 0.45f;
                Fill(r, Color{0.10f, 0.12f, 0.16f, 0.78f} * Color{1, 1, 1, image->color.a});
                Frame(r, Color{0.85f * dim, 0.78f * dim, 0.45f * dim, 0.9f * image->color.a}, std::max(1.0f, 2.0f * scale));
                if (icon) {
                    const float side = std::min(r.width, r.height) * 0.8f;
                    Quad({r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side},
                         *icon, image->color);
                }
            } else if (icon && image->fillMethod == Image::FillMethod::Radial) {
                RadialQuad(r, *icon, image->color, image->FillAmount());
            } else if (icon) {
                Quad(r, *icon, image->color, image->FillAmount());
            } else if (!image->sprite.empty()) {
                // A picture the game names but that has no icon here: a tinted patch.
                Quad(r, atlas.White(), image->color * Color{1, 1, 1, 0.18f}, image->FillAmount());
            }
        } else if (const RawImage* raw = object.GetComponent<RawImage>(); raw && raw->Enabled()) {
            Fill(r, raw->color * Color{1, 1, 1, 0.5f});
        }
        if (const Slider* slider = object.GetComponent<Slider>(); slider && slider->Enabled()) {
            // A slider with equal ends gets t = 0 instead of a division by zero. From 0 to 10 at
            // 4, t is 0.4: in a rectangle 200 by 40, the bar is filled to 80 and the knob, 14
            // wide, starts at 73, centred on that point.
            const float range = slider->maxValue - slider->minValue;
            const float t = range > 0.0f ? (slider->Value() - slider->minValue) / range : 0.0f;
            const UiRect track{r.x, r.y + r.height * 0.4f, r.width, r.height * 0.2f};
            Fill(track, Color{0.2f, 0.2f, 0.25f, 0.85f});
            Fill({track.x, track.y, track.width * t, track.height}, Color{0.9f, 0.75f, 0.3f, 0.95f});
            const float knob = r.height * 0.7f;
            Fill({r.x + r.width * t - knob * 0.25f, r.y + (r.height - knob) * 0.5f, knob * 0.5f, knob},
                 Color{0.95f, 0.95f, 0.95f, 1.0f});
        }
        if (const Text* text = object.GetComponent<Text>(); text && text->Enabled()) {
            const float size = text->fontSize > 0.0f ? text->fontSize : 30.0f;
            const float pixels =
                Print(text->text, r, text->color * text->materialColor, size * scale, text->alignment);
            if (pixels > 0.0f) printed.push_back({&object, pixels, false});
        } else if (control && !HasOwnText(object) && !icon) {
            std::array<char, 64> buffer{};
            const bool live = !button || button->interactable;
            const float pixels =
                Print(Caption(object.Name(), buffer), {r.x + 4 * scale, r.y, r.width - 8 * scale, r.height},
                      Color{1.0f, 1.0f, 1.0f, live ? 1.0f : 0.5f}, 24.0f * scale);
            if (pixels > 0.0f) printed.push_back({&object, pixels, true});
        }
    }

    /// The simulated network's advert over everything while the player is to close it: a
    /// countdown to a video's reward, and the close control once it may be used.
    void DrawAdvert(float width, float height) {
        // Cleared at the start, so that the early return leaves no advert and no close control
        // from the last frame.
        advertShown = false;
        advertClose.reset();
        const AdNetwork* network = engine.Find<AdNetwork>();
        const std::optional<AdNetwork::Showing> showing = network ? network->OnScreen() : std::nullopt;
        if (!showing) return;
        advertShown = true;
        const float scale = layout.Scale();
        Fill({0.0f, 0.0f, width, height}, Color{0.03f, 0.04f, 0.07f, 0.97f});
        const bool video = showing->kind == AdKind::RewardedVideo;
        Print(video ? "Rewarded video" : "Advertisement", {0.0f, height * 0.3f, width, 70.0f * scale},
              Color{1.0f, 0.85f, 0.4f, 1.0f}, 56.0f * scale);
        std::array<char, 64> line{};
        if (video) {
            const AdNetworkSettings& settings = network->Settings();
            // Rounded up, and held at 1 or more when printed, so the countdown does not read 0
            // while still waiting: 15 seconds with 3.2 gone shows 12.
            const int left = static_cast<int>(std::ceil(settings.videoSeconds - showing->seconds));
            if (showing->rewardEarned)
                std::snprintf(line.data(), line.size(), "Reward earned: close to collect");
            else
                std::snprintf(line.data(), line.size(), "Reward in %d s (closing now skips it)", std::max(left, 1));
        } else if (!showing->closable) {
            const AdNetworkSettings& settings = network->Settings();
            const int left = static_cast<int>(std::ceil(settings.interstitialSeconds - showing->seconds));
            std::snprintf(line.data(), line.size(), "Close in %d", std::max(left, 1));
        } else {
            std::snprintf(line.data(), line.size(), "Thanks for watching");
        }
        Print(line.data(), {0.0f, height * 0.3f + 90.0f * scale, width, 44.0f * scale},
              Color{1.0f, 1.0f, 1.0f, 0.9f}, 34.0f * scale);
        // A bar along the bottom runs as the advert plays.
        const float share = video ? static_cast<float>(std::min(1.0, showing->seconds /
            std::max(0.1f, network->Settings().videoSeconds))) : 1.0f;
        // The track, then the played share over it. The share is capped at 1 and its divisor held
        // at 0.1 or more, so a length of 0 gives no division by zero; an advert that is not a
        // video shows a full bar.
        Fill({width * 0.2f, height * 0.75f, width * 0.6f, 10.0f * scale}, Color{0.2f, 0.2f, 0.25f, 1.0f});
        Fill({width * 0.2f, height * 0.75f, width * 0.6f * share, 10.0f * scale}, Color{1.0f, 0.85f, 0.4f, 1.0f});
        if (showing->closable) {
            const UiRect close{width - 96.0f * scale, 24.0f * scale, 72.0f * scale, 72.0f * scale};
            Fill(close, Color{0.15f, 0.16f, 0.2f, 1.0f});
            Frame(close, Color{1.0f, 1.0f, 1.0f, 0.9f}, 2.0f * scale);
            Print("X", close, Color{1.0f, 1.0f, 1.0f, 1.0f}, 44.0f * scale);
            advertClose = close;
        }
    }

    void DrawInterface(int width, int height) {
        // The layout must come first: Elements, Scale and RectOf, used while drawing, read from
        // it.
        layout.Update(engine.scenes, static_cast<float>(width), static_cast<float>(height));
        ui.clear();
        printed.clear();
        for (const UiElement& element : layout.Elements()) DrawElement(element);
        // The last widget's scroll window would otherwise cut the advert.
        clip.reset();
        DrawAdvert(static_cast<float>(width), static_cast<float>(height));
        stats.uiDraws = 0;
        if (ui.empty()) return;
        // Without depth the order of the triangles decides what covers what, so the order of the
        // elements is the stacking order.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(uiProgram);
        glUniform2f(uScreen, static_cast<float>(width), static_cast<float>(height));
        glActiveTexture(GL_TEXTURE0);
        // Bound before the upload below, which writes to whichever texture is bound. The elements
        // are drawn earlier in the method because looking up an icon may read a new picture into
        // the atlas; asked before that, the change would reach the card a frame late.
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        // A picture read from the art since the last frame is in the atlas but not on the card yet.
        if (icons.TakeChanged())
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, render::Atlas::kSize, render::Atlas::kSize, GL_RGBA,
                            GL_UNSIGNED_BYTE, atlas.Pixels().data());
        glUniform1i(uAtlasSampler, 0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        if (ui.size() > uiCapacity) {
            uiCapacity = std::max<std::size_t>(ui.size(), uiCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity * sizeof(UiVertex)), nullptr,
                         GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ui.size() * sizeof(UiVertex)), ui.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ui.size()));
        stats.uiDraws = 1;
        glBindVertexArray(0);
    }
};

// A failed Setup is not thrown: the object exists, Ready() is false, Error() has the reason and
// Draw does nothing.
Renderer::Renderer(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
    impl_->ready = impl_->Setup();
}

Renderer::~Renderer() = default;

bool Renderer::Ready() const { return impl_->ready; }
const std::string& Renderer::Error() const { return impl_->error; }
const UiLayout& Renderer::Layout() const { return impl_->layout; }
bool Renderer::AdvertShown() const { return impl_->advertShown; }
const std::optional<UiRect>& Renderer::AdvertClose() const { return impl_->advertClose; }
const RenderStats& Renderer::Stats() const { return impl_->stats; }
const std::vector<PrintedText>& Renderer::Printed() const { return impl_->printed; }

void Renderer::Draw(int width, int height) {
    if (!impl_->ready || width <= 0 || height <= 0) return;
    impl_->DrawScene(width, height);
    // Drawn after the offscreen target has ended, so the interface keeps the full resolution when
    // the world is scaled down.
    impl_->DrawInterface(width, height);
}

// Brings art in ahead of the drawing that needs it. surfaces.Update is the same call DrawScene
// makes for a frame with a camera.
void Renderer::PreloadArt() {
    impl_->models.Preload();
    impl_->icons.Preload(impl_->engine.scenes);
    impl_->surfaces.Update();
    impl_->effects.Preload();
}

void Renderer::SetNormalMaps(bool on) { impl_->normalMaps = on; }
bool Renderer::NormalMaps() const { return impl_->normalMaps; }

void Renderer::Finish() const { glFinish(); }

std::size_t Renderer::TextureBytes() const {
    const std::size_t atlas = static_cast<std::size_t>(render::Atlas::kSize) * render::Atlas::kSize * 4;
    return atlas + impl_->models.TextureBytes() + impl_->sky.TextureBytes() + impl_->shadow.TextureBytes() +
           impl_->target.Bytes() + static_cast<std::size_t>(impl_->surfaces.Bytes()) +
           impl_->effects.TextureBytes();
}

// Reads the framebuffer bound at the time, so call it after Draw and before the window's buffers
// are swapped. The result has the top row first and no padding, the form WritePng takes.
void Renderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const {
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The framebuffer's rows run from the bottom.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from both ends towards the middle; of 5 rows, 0 changes with 4 and 1 with 3, and
    // row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
}

std::filesystem::path InterfaceFontFile() {
    // A variable set to an empty string counts as not set, so the default font is used.
    if (const char* file = std::getenv("SOLDIER_FONT"); file && *file) return file;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace platform
