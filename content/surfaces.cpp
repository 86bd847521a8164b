/*
 * Builds a table at compile time that pairs a scene and a kind of surface with a picture, a normal
 * map, a tile size in metres and a tint. Row makes a single entry without a scene, Dressed stamps
 * the scene on four of them and adds the two that are alike everywhere, and kRows flattens the
 * places into one list. SurfaceRows hands that list out for reading, while PaveTheScene copies one
 * scene's part of it into the current engine's surface table.
 */
#include "content/surfaces.h"

#include <array>
#include <string>

#include "content/scenes.h"
#include "platform/core/engine.h"

namespace content {
namespace {

using platform::Surface;

// Written out in full: the table is what the tests check against the archive.
constexpr std::string_view kDesertSand = "textures/tex_nature/desert003.png";
constexpr std::string_view kDesertSandBumps = "textures/tex_nature/desert003_nm.png";
constexpr std::string_view kDirt = "textures/tex_nature/dirt001.png";
constexpr std::string_view kDirtBumps = "textures/tex_nature/dirt001_nm.png";
constexpr std::string_view kGrass = "textures/tex_nature/grass_lush.png";
constexpr std::string_view kGrassBumps = "textures/tex_nature/grass_lush_nm.png";
constexpr std::string_view kMud = "textures/tex_nature/drymud.jpg";
constexpr std::string_view kMudBumps = "textures/tex_nature/drymud_nm.png";
constexpr std::string_view kConcrete = "textures/tex_buildings/concrete001.jpg";
constexpr std::string_view kConcreteBumps = "textures/tex_buildings/concrete001_nm.png";
constexpr std::string_view kSlabs = "textures/tex_buildings/concrete_slabs01.png";
constexpr std::string_view kSlabsBumps = "textures/tex_buildings/concrete_slabs01_nm.png";
constexpr std::string_view kBrick = "textures/tex_buildings/wall_brick01.png";
constexpr std::string_view kBrickBumps = "textures/tex_buildings/wall_brick01_nm.png";
constexpr std::string_view kMetal = "textures/tex_buildings/metal01.png";
constexpr std::string_view kMetalBumps = "textures/tex_buildings/metal01_nm.png";
// Has no normal map beside it, so the road rows that use it pass {} and carry an empty name.
constexpr std::string_view kAsphalt = "textures/tex_ctp1/asphalt_b_1.jpg";
constexpr std::string_view kPlanks = "textures/tex_buildings/floor_wood01.png";
constexpr std::string_view kPlanksBumps = "textures/tex_buildings/floor_wood01_nm.png";
constexpr std::string_view kStripes = "textures/tex_buildings/stripes.jpg";
constexpr std::string_view kStripesBumps = "textures/tex_buildings/stripes_nm.png";

/// The surfaces of a place: its ground, road, walls, towers, crates and zones.
struct Place {
    std::string_view scene;
    // In the order Dressed lays them: ground, road, wall, tower, crate, zone. The flattening of
    // kRows counts on six to a place.
    std::array<SurfaceRow, 6> rows;
};

// Takes the rows by value, so stamping the scene changes only its own copies. Crates and zones are
// added here, so a change to their look reaches all places at once.
constexpr Place Dressed(std::string_view scene, SurfaceRow ground, SurfaceRow road, SurfaceRow wall,
                        SurfaceRow tower) {
    ground.scene = road.scene = wall.scene = tower.scene = scene;
    return {scene,
            {ground, road, wall, tower,
             SurfaceRow{scene, Surface::Crate, kPlanks, kPlanksBumps, 1.2f, 0.7f},
             SurfaceRow{scene, Surface::Zone, kStripes, kStripesBumps, 2.0f, 1.0f}}};
}

// The scene stays empty until Dressed fills it in; a row that skipped that step would not be found
// under its place's name.
constexpr SurfaceRow Row(Surface kind, std::string_view picture, std::string_view normalMap, float tile,
                         float tint) {
    return {{}, kind, picture, normalMap, tile, tint};
}

// The count must follow the list: an eighth place without raising it fails to compile, while a
// count too high leaves blank places at the end.
constexpr std::array<Place, 7> kPlaces{{
    Dressed(kDesertOutpost, Row(Surface::Ground, kDesertSand, kDesertSandBumps, 6.0f, 0.85f),
            Row(Surface::Road, kDirt, kDirtBumps, 4.0f, 0.6f), Row(Surface::Wall, kConcrete, kConcreteBumps, 3.0f, 0.8f),
            Row(Surface::Tower, kSlabs, kSlabsBumps, 3.0f, 0.8f)),
    Dressed(kMountainVillage, Row(Surface::Ground, kGrass, kGrassBumps, 5.0f, 0.7f),
            Row(Surface::Road, kMud, kMudBumps, 4.0f, 0.5f), Row(Surface::Wall, kBrick, kBrickBumps, 3.0f, 0.4f),
            Row(Surface::Tower, kConcrete, kConcreteBumps, 3.0f, 0.8f)),
    Dressed(kRiverBase, Row(Surface::Ground, kGrass, kGrassBumps, 5.0f, 0.7f),
            Row(Surface::Road, kMud, kMudBumps, 4.0f, 0.5f), Row(Surface::Wall, kSlabs, kSlabsBumps, 3.0f, 0.8f),
            Row(Surface::Tower, kMetal, kMetalBumps, 2.0f, 0.6f)),
    Dressed(kForestCamp, Row(Surface::Ground, kGrass, kGrassBumps, 5.0f, 0.7f),
            Row(Surface::Road, kMud, kMudBumps, 4.0f, 0.5f), Row(Surface::Wall, kPlanks, kPlanksBumps, 2.0f, 0.5f),
            Row(Surface::Tower, kPlanks, kPlanksBumps, 2.0f, 0.5f)),
    Dressed(kCityRuins, Row(Surface::Ground, kSlabs, kSlabsBumps, 4.0f, 0.8f),
            Row(Surface::Road, kAsphalt, {}, 4.0f, 0.5f), Row(Surface::Wall, kBrick, kBrickBumps, 3.0f, 0.5f),
            Row(Surface::Tower, kConcrete, kConcreteBumps, 3.0f, 0.8f)),
    Dressed(kHarbour, Row(Surface::Ground, kConcrete, kConcreteBumps, 5.0f, 0.8f),
            Row(Surface::Road, kAsphalt, {}, 4.0f, 0.5f), Row(Surface::Wall, kMetal, kMetalBumps, 2.0f, 0.6f),
            Row(Surface::Tower, kMetal, kMetalBumps, 2.0f, 0.6f)),
    Dressed(kLobby, Row(Surface::Ground, kSlabs, kSlabsBumps, 4.0f, 0.5f),
            Row(Surface::Road, kAsphalt, {}, 4.0f, 0.5f), Row(Surface::Wall, kMetal, kMetalBumps, 2.0f, 0.6f),
            Row(Surface::Tower, kMetal, kMetalBumps, 2.0f, 0.6f)),
}};

// Seven places of six rows give 42, in place order: the river base is place 2 and its tower row 3,
// so it lands at 2 * 6 + 3 = 15. Being constexpr, a write past the end would stop the build.
constexpr auto kRows = [] {
    std::array<SurfaceRow, kPlaces.size() * 6> rows{};
    std::size_t n = 0;
    for (const Place& place : kPlaces)
        for (const SurfaceRow& row : place.rows) rows[n++] = row;
    return rows;
}();

}  // namespace

// The span views static storage, so it stays valid for the whole run and callers need not copy it.
std::span<const SurfaceRow> SurfaceRows() { return kRows; }

void PaveTheScene(std::string_view scene) {
    platform::SurfaceTable& table = platform::Engine::Current().Get<platform::SurfaceTable>();
    // Must come before the loop: a scene with no rows sets nothing, and would otherwise keep the
    // surfaces of the scene before it.
    table.Clear();
    for (const SurfaceRow& row : kRows)
        if (row.scene == scene)
            table.Set(row.kind, {std::string(row.picture), std::string(row.normalMap), row.tileMetres, row.tint});
}

}  // namespace content
