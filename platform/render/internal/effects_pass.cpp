/*
 * Turns the counts that particle emitters report into short-lived particles and draws them as
 * camera-facing quads from one sprite sheet. Each frame Step ages what is in particles_ and adds
 * what was newly emitted; Draw then sorts them, expands them into vertices_ through Quad and makes
 * at most two draw calls, one per blend. kLooks gives the looks their pictures, motion and
 * colours, and Load packs the pictures into the sheet. If the sheet can't be made, texture_ stays
 * 0, Draw does nothing and Specks offers the same particles instead. Setup must succeed before
 * Draw.
 */
#include "platform/render/internal/effects_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/model/art_library.h"
#include "platform/render/internal/shader_program.h"

namespace platform::render {
namespace {

// Corners arrive in world space, already turned towards the camera by Quad, so there is no model
// matrix. The three locations must match the attribute pointers set in Setup.
constexpr const char* kSpriteVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The colour is not multiplied by its alpha here, because both blend functions in Draw do that
// with GL_SRC_ALPHA.
constexpr const char* kSpriteFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uSheet;
out vec4 fragColor;
void main() {
    fragColor = texture(uSheet, vUv) * vColor;
}
)";

/// How a sprite meets what is behind it.
enum class Blend {
    Add,  // light: a flash, sparks (black adds nothing)
    Mix,  // fire, smoke, dust, chips, blood: their pictures' own alpha
};

/// How the particles of one look are drawn and move. The pictures are `pattern` with the frame
/// numbers first, first + step, ... (count of them); a pattern without a number is one picture.
struct LookRow {
    ParticleLook look;
    std::string_view pattern;
    int first, count, step;
    Blend blend;
    /// Runs through its frames over its life; otherwise each particle keeps one picked at birth.
    bool animated;
    Color tint;
    /// The colour and the size of the plain speck drawn without the pictures.
    Color plain;
    float plainSize;
    // Middle values: at birth Step varies the life by 0.6 to 1.4 times, the size by 0.8 to 1.2 and
    // the speed by 0.5 to 1.5. `grow` is added to the size each second.
    float size, life, speed, grow;
    /// Metres a second squared pulled down (negative: rises).
    float gravity;
    /// The share of the speed lost a second.
    float drag;
    /// Thrown back out of the surface the emitter faces (an impact), rather than every way.
    bool fromSurface;
};

// Rows may stand in any order, since RowOf searches by look, but the first one also serves a look
// without a row. The counts come to 36 pictures, which must fit the sheet's 64 cells. Size and
// life must stay above zero, because Specks and Quad divide by them.
constexpr std::array<LookRow, 9> kLooks{{
    {ParticleLook::Plain, "pics/sfx/smoke_%02d.png", 0, 4, 1, Blend::Mix, false,
     {0.9f, 0.9f, 0.9f, 0.5f}, {0.85f, 0.85f, 0.85f, 0.6f}, 0.12f, 0.12f, 0.8f, 1.0f, 0.0f, 0.0f, 2.0f, false},
    {ParticleLook::Flash, "pics/sfx/weapons/muzzle_rifle_front.png", 0, 1, 1, Blend::Add, false,
     {1.0f, 0.95f, 0.8f, 1.0f}, {1.0f, 0.85f, 0.35f, 0.9f}, 0.18f, 0.22f, 0.06f, 0.0f, 0.0f, 0.0f, 0.0f, false},
    {ParticleLook::Fire, "pics/sfx/explosions/explosion1_a%02d.png", 0, 14, 2, Blend::Mix, true,
     {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 0.15f, 0.8f}, 0.60f, 1.6f, 0.9f, 3.0f, 2.2f, -0.5f, 2.0f, false},
    {ParticleLook::Blood, "pics/sfx/blood/bloodsplatter_a%d.png", 0, 4, 1, Blend::Mix, true,
     {0.75f, 0.05f, 0.05f, 0.9f}, {0.6f, 0.0f, 0.0f, 0.85f}, 0.08f, 0.22f, 0.4f, 1.5f, 0.5f, 4.0f, 2.0f, true},
    {ParticleLook::Sparks, "pics/sfx/spark.png", 0, 1, 1, Blend::Add, false,
     {1.0f, 0.9f, 0.6f, 1.0f}, {1.0f, 0.9f, 0.5f, 0.9f}, 0.06f, 0.05f, 0.25f, 5.0f, 0.0f, 9.0f, 1.0f, true},
    {ParticleLook::Smoke, "pics/sfx/smoke_puff%02d.png", 1, 5, 1, Blend::Mix, false,
     {0.45f, 0.45f, 0.45f, 0.55f}, {0.45f, 0.45f, 0.45f, 0.5f}, 0.50f, 0.7f, 1.8f, 0.8f, 1.0f, -0.4f, 1.5f, false},
    {ParticleLook::Dust, "pics/sfx/smoke/smoke_%02d.png", 0, 4, 1, Blend::Mix, false,
     {0.78f, 0.68f, 0.50f, 0.55f}, {0.78f, 0.68f, 0.50f, 0.6f}, 0.10f, 0.14f, 0.7f, 0.9f, 0.35f, 0.5f, 2.5f, true},
    {ParticleLook::Chips, "pics/sfx/debris.png", 0, 1, 1, Blend::Mix, false,
     {0.62f, 0.60f, 0.56f, 1.0f}, {0.55f, 0.53f, 0.50f, 1.0f}, 0.05f, 0.06f, 0.5f, 3.5f, 0.0f, 9.0f, 0.5f, true},
    {ParticleLook::Debris, "pics/sfx/debris%d.png", 2, 2, 1, Blend::Mix, false,
     {0.35f, 0.32f, 0.28f, 1.0f}, {0.25f, 0.22f, 0.2f, 1.0f}, 0.12f, 0.3f, 1.6f, 8.0f, 0.0f, 9.0f, 0.3f, false},
}};

// The index is the look's enum value, not its row, so the values themselves must stay below 16
// too.
static_assert(kLooks.size() <= 16, "EffectsPass::firstCell_ holds a cell for every look");

const LookRow& RowOf(std::size_t look) {
    for (const LookRow& row : kLooks)
        if (static_cast<std::size_t>(row.look) == look) return row;
    return kLooks.front();
}

/// The pictures are packed into one sheet of square cells.
constexpr int kCell = 128;
// Eight cells fit across, 64 in all. PutInCell takes its cell number as given, so more frames than
// that in kLooks need a larger sheet.
constexpr int kSheet = 1024;
constexpr int kCellsAcross = kSheet / kCell;
// Step stops adding at this number, so the storage reserved in Setup is enough.
constexpr std::size_t kMaxParticles = 2048;
/// The most particles one emitter adds in a frame (a long pause then a frame).
constexpr long long kMaxFresh = 64;

/// The picture shrunk (or grown) to a cell, averaging what each cell pixel covers.
void PutInCell(const Picture& picture, int cell, std::vector<std::uint8_t>& sheet) {
    // Cells are numbered along a row, then down: cell 10 is column 2, row 1, with its corner at
    // pixel (256, 128).
    const int ox = (cell % kCellsAcross) * kCell, oy = (cell / kCellsAcross) * kCell;
    for (int y = 0; y < kCell; ++y) {
        // The source rows from y0 up to, not including, y1. A picture 256 high gives two rows per
        // cell pixel. One 64 high gives y = 4 the bounds 2 and 2, which the max widens to one row;
        // that also keeps the divisor n above zero.
        const int y0 = y * picture.height / kCell, y1 = std::max(y0 + 1, (y + 1) * picture.height / kCell);
        for (int x = 0; x < kCell; ++x) {
            const int x0 = x * picture.width / kCell, x1 = std::max(x0 + 1, (x + 1) * picture.width / kCell);
            std::array<unsigned, 4> sum{};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += picture.rgba[(static_cast<std::size_t>(sy) * picture.width + sx) * 4 + c];
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            std::uint8_t* out = &sheet[(static_cast<std::size_t>(oy + y) * kSheet + ox + x) * 4];
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>(sum[c] / n);
        }
    }
}

// Fire's index 3 gives 0 + 3 * 2 = 6, so explosion1_a06.png. For a pattern without a number
// snprintf ignores the extra argument. The pattern is copied into a std::string because a
// string_view need not end in a zero.
std::string FramePath(const LookRow& row, int index) {
    std::array<char, 128> path{};
    std::snprintf(path.data(), path.size(), std::string(row.pattern).c_str(), row.first + index * row.step);
    return path.data();
}

}  // namespace

// An id is still 0 for anything not created, as after a failed Setup or without the sheet. The
// OpenGL context has to be current here.
EffectsPass::~EffectsPass() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

bool EffectsPass::Setup(std::string& error) {
    program_ = LinkProgram(kSpriteVertex, kSpriteFragment, "the effects' shaders", error);
    if (!program_) return false;
    uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    uSheet_ = glGetUniformLocation(program_, "uSheet");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    // Each glVertexAttribPointer below records the buffer bound at that moment, so this comes
    // first. When Draw gives the buffer larger storage the vertex array still holds, as the
    // buffer's name stays the same.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Read as four floats in a row, so Color has to keep that layout.
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    particles_.reserve(kMaxParticles);
    specks_.reserve(kMaxParticles);
    vertices_.reserve(kMaxParticles * 6);
    tracked_.reserve(256);
    return true;
}

// A linear congruential step that relies on unsigned wrap-around; the fixed start value repeats
// the same sequence on every run. The low eight bits, the least random in such a generator, are
// dropped and the next 24 divided by 2^24. The result can be 0 but never 1, so Step can scale it
// by a frame count and cut it to an index.
float EffectsPass::Random01() {
    randomState_ = randomState_ * 1664525u + 1013904223u;
    return static_cast<float>((randomState_ >> 8) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void EffectsPass::Preload() {
    if (!loaded_) Load();
}

void EffectsPass::Load() {
    // Set before anything can fail, so a missing picture is reported once and not tried again at
    // the next emission.
    loaded_ = true;
    ArtLibrary& art = ArtLibrary::Shared();
    const auto say = [&](const std::string& why) {
        engine_.log.Warning("effects: " + why + "; drawing plain specks instead");
    };
    if (!art.Available()) {
        say(art.Unavailable());
        return;
    }
    std::vector<std::string> paths;
    for (const LookRow& row : kLooks)
        for (int i = 0; i < row.count; ++i) paths.push_back(FramePath(row, i));
    // Weighed against the art's budget and decoded together, as a scene's skins are.
    art.Prefetch({}, paths);
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(kSheet) * kSheet * 4, 0);
    int cell = 0;
    for (std::size_t look = 0; look < kLooks.size(); ++look) {
        const LookRow& row = kLooks[look];
        // The running total of frames: Plain starts at 0, Flash at 4, Fire at 5, Blood at 19.
        firstCell_[static_cast<std::size_t>(row.look)] = cell;
        for (int i = 0; i < row.count; ++i, ++cell) {
            std::string error;
            const auto picture = art.Skin(FramePath(row, i), error);
            // One unreadable picture gives up the whole sheet. The texture is created only after
            // this loop, so Sprites() stays false and there is nothing to release.
            if (!picture || picture->width <= 0 || picture->height <= 0) {
                say(error.empty() ? FramePath(row, i) + " could not be read" : error);
                return;
            }
            PutInCell(*picture, cell, sheet);
        }
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSheet, kSheet, 0, GL_RGBA, GL_UNSIGNED_BYTE, sheet.data());
    // OpenGL's default minifying filter expects smaller copies, which this texture lacks; without
    // this line it would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// tracked_ keeps its counts, so emissions Step has already taken in do not come back.
void EffectsPass::Clear() { particles_.clear(); }

void EffectsPass::Step(float dt) {
    // What flies ages first: what was emitted since the last drawing is new at this one, however
    // long ago that was (a screenshot now and then).
    for (Particle& particle : particles_) {
        const LookRow& row = RowOf(particle.look);
        particle.age += dt;
        particle.position = particle.position + particle.velocity * dt;
        // A long frame stops a particle instead of throwing it backwards: with drag 2.5 and dt 1
        // the factor is 1 - 2.5 * 0.5 = -0.25, raised to 0.
        particle.velocity = particle.velocity * std::max(0.0f, 1.0f - row.drag * std::min(dt, 0.5f));
        particle.velocity.y -= row.gravity * dt;
        particle.size += row.grow * dt;
    }
    // Leaves only ages below the life, so the fraction age / life in Quad and Specks stays under
    // 1.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (ParticleSimulation* simulation = engine_.Find<ParticleSimulation>()) {
        for (const Handle<ParticleSystem>& handle : simulation->Systems()) {
            const ParticleSystem* system = handle.Get();
            if (!system) continue;
            auto it = std::find_if(tracked_.begin(), tracked_.end(), [&](const Tracked& t) {
                return t.system.RawToken() == handle.RawToken();
            });
            if (it == tracked_.end()) {
                tracked_.push_back({handle, 0});
                it = tracked_.end() - 1;
            }
            const long long now = system->EmittedCount();
            // EmittedCount is a running total, so the difference is what is new. An emitter met
            // for the first time counts from 0.
            const long long fresh = std::min(now - it->seen, kMaxFresh);
            // Moves to the full count even when the cap applied: of 200 new, 64 appear and 136 are
            // dropped, not carried over.
            it->seen = now;
            if (fresh <= 0) continue;
            if (!loaded_) Load();
            const std::size_t look = static_cast<std::size_t>(system->look);
            const LookRow& row = RowOf(look);
            const Transform& at = system->GetGameObject().GetTransform();
            const Vec3 origin = at.Position();
            // An impact's emitter faces into what was struck.
            const Vec3 outward = at.Forward() * -1.0f;
            for (long long i = 0; i < fresh && particles_.size() < kMaxParticles; ++i) {
                // Leans upwards: x and z run from -1 to 1, y from -0.5 to 1.5.
                Vec3 direction{Random01() * 2 - 1, Random01() * 2 - 0.5f, Random01() * 2 - 1};
                if (row.fromSurface) direction = direction * 0.6f + outward;
                particles_.push_back({origin, direction * (row.speed * (0.5f + Random01())), 0.0f,
                                      row.life * (0.6f + 0.8f * Random01()), row.size * (0.8f + 0.4f * Random01()),
                                      Random01() * 2.0f * mathf::kPi, 0.0f, static_cast<unsigned char>(look),
                                      static_cast<unsigned char>(Random01() * static_cast<float>(row.count))});
            }
        }
    }
    // Drops emitters that are gone, so the list does not grow with each one spawned and destroyed.
    std::erase_if(tracked_, [](const Tracked& t) { return !t.system; });
}

void EffectsPass::CollectHidden(std::vector<const MeshRenderer*>& hidden) const {
    if (!Sprites()) return;
    const ParticleSimulation* simulation = engine_.Find<ParticleSimulation>();
    if (!simulation) return;
    for (const Handle<ParticleSystem>& handle : simulation->Systems())
        if (const ParticleSystem* system = handle.Get())
            if (const MeshRenderer* shape = system->standIn.Get()) hidden.push_back(shape);
}

// Refills one list on each call, so the contents behind the returned reference last only until the
// next call.
const std::vector<EffectsPass::Speck>& EffectsPass::Specks() {
    specks_.clear();
    for (const Particle& particle : particles_) {
        const LookRow& row = RowOf(particle.look);
        Color color = row.plain;
        color.a *= 1.0f - particle.age / particle.life;
        // Carries the growth over to the plain scale: a Fire particle grown to 3.2 becomes 3.2 *
        // 0.6 / 1.6 = 1.2.
        specks_.push_back({particle.position, particle.size * row.plainSize / row.size, color});
    }
    return specks_;
}

void EffectsPass::Quad(const Particle& particle, Vec3 right, Vec3 up) {
    const LookRow& row = RowOf(particle.look);
    const float t = particle.age / particle.life;
    int frame = particle.frame % std::max(row.count, 1);
    // An animated look replaces the frame picked at birth by one chosen by age: with 14 frames, t
    // = 0.5 gives frame 7.
    if (row.animated) frame = std::min(row.count - 1, static_cast<int>(t * static_cast<float>(row.count)));
    // Fire's frame 7 is cell 5 + 7 = 12, column 4, row 1, so u runs from 512.5 / 1024 to 639.5 /
    // 1024 and v from 128.5 / 1024 to 255.5 / 1024.
    const int cell = firstCell_[particle.look] + frame;
    const float s = 1.0f / kSheet;
    // Half a texel in, so a neighbour's edge never bleeds in.
    const float u0 = ((cell % kCellsAcross) * kCell + 0.5f) * s, u1 = u0 + (kCell - 1.0f) * s;
    const float v0 = ((cell / kCellsAcross) * kCell + 0.5f) * s, v1 = v0 + (kCell - 1.0f) * s;
    // The condition below covers both `==` and `||` before the `?`. At t = 0.5 a Fire sprite still
    // has its full tint alpha and at 0.9 it has 0.3 of it; Smoke has 0.5 and 0.1.
    Color color = row.tint;
    // Light and a burst running through its own frames fade out fast at the end; the rest thin
    // out over their whole life.
    color.a *= row.blend == Blend::Add || row.animated ? std::min(1.0f, 3.0f * (1.0f - t)) : 1.0f - t;
    const float half = particle.size * 0.5f;
    const float c = std::cos(particle.spin) * half, n = std::sin(particle.spin) * half;
    const Vec3 a = right * c + up * n, b = up * c - right * n;  // the quad's two half axes, turned
    const Vec3 p = particle.position;
    const Vertex corners[4] = {{(p - a + b).x, (p - a + b).y, (p - a + b).z, u0, v0, color},
                               {(p + a + b).x, (p + a + b).y, (p + a + b).z, u1, v0, color},
                               {(p + a - b).x, (p + a - b).y, (p + a - b).z, u1, v1, color},
                               {(p - a - b).x, (p - a - b).y, (p - a - b).z, u0, v1, color}};
    // Two triangles sharing the diagonal from corner 0 to corner 2. Draw counts on six vertices
    // per particle.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[i]);
}

int EffectsPass::Draw(const Matrix4& viewProjection, Vec3 camera, Quat cameraRotation) {
    if (!Sprites() || particles_.empty()) return 0;
    for (Particle& particle : particles_) particle.distance = (particle.position - camera).SqrMagnitude();
    // Reorders particles_ itself, as its order carries no meaning elsewhere. Squared distances
    // compare the same way as real ones.
    std::sort(particles_.begin(), particles_.end(),
              [](const Particle& a, const Particle& b) { return a.distance > b.distance; });
    const Vec3 right = cameraRotation * Vec3{1.0f, 0.0f, 0.0f};
    const Vec3 up = cameraRotation * Vec3{0.0f, 1.0f, 0.0f};
    vertices_.clear();
    // Matter far to near first, then light over it (added light needs no order).
    for (const Blend blend : {Blend::Mix, Blend::Add})
        for (const Particle& particle : particles_)
            if (RowOf(particle.look).blend == blend) Quad(particle, right, up);
    // The vertices of the Mix group, which the loop above put first; the Add group starts at this
    // index.
    std::size_t mixed = 0;
    for (const Particle& particle : particles_) mixed += RowOf(particle.look).blend == Blend::Mix ? 6 : 0;

    glUseProgram(program_);
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, viewProjection.m.data());
    glUniform1i(uSheet_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Capacity is counted in vertices and at least doubles, so new storage is rare. It starts at
    // 0, so the first drawing creates the storage that glBufferSubData needs.
    if (vertices_.size() > capacity_) {
        capacity_ = std::max(vertices_.size(), capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    glEnable(GL_DEPTH_TEST);
    // If depth were written, a sprite's transparent corners would hide the lights drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    int draws = 0;
    if (mixed > 0) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mixed));
        ++draws;
    }
    if (vertices_.size() > mixed) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(mixed), static_cast<GLsizei>(vertices_.size() - mixed));
        ++draws;
    }
    // Restores blending function, culling and depth writing for later passes; while the mask is
    // off even glClear leaves the depth alone. GL_BLEND itself stays enabled.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return draws;
}

// 1024 * 1024 * 4 = 4194304 bytes, with no smaller copies to add.
std::size_t EffectsPass::TextureBytes() const {
    return texture_ ? static_cast<std::size_t>(kSheet) * kSheet * 4 : 0;
}

}  // namespace platform::render
