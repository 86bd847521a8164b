#pragma once

// Only platform/render builds this: its library and its own tests define SOLDIER_MODULE_RENDER.
#if !defined(SOLDIER_MODULE_RENDER)
#error "platform/render/internal/ui_icons.h is internal to platform/render; include platform/render/renderer.h instead"
#endif

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/render/internal/atlas.h"
#include "platform/ui/ui.h"

// The pictures the interface's widgets show: the art archive's pictures an Image names by path,
// and the likenesses drawn here for the thumb controls (with the round face they sit on), kept in
// the interface atlas next to its glyphs. Internal to the renderer.

namespace platform::render {

class UiIcons {
public:
    /// Side in texels of a picture from the archive once it is in the atlas.
    static constexpr int kArtSide = 96;
    /// Side of the round face and rim, large enough to stay smooth on a fire button.
    static constexpr int kFaceSide = 128;

    UiIcons(Atlas& atlas, Log& log) : atlas_(atlas), log_(log) {}

    /// Draws the round face, its rim and the likenesses into the atlas; before the atlas is
    /// first sent to the card.
    void Prepare();

    /// What an image shows: its archive picture when it names one (or, without the archive, the
    /// likeness drawn for it, said once in the log), else its sprite's icon. Nullopt when there
    /// is neither.
    std::optional<AtlasRegion> Find(const Image& image);
    /// The archive picture at `path`, read on its first ask.
    std::optional<AtlasRegion> Picture(std::string_view path);
    /// Reads every archive picture an image of the loaded scenes names, shown or not yet, so
    /// that no frame of play waits for one.
    void Preload(const SceneManager& scenes);

    /// A filled disc and a ring round its edge, both white: a round control's face and rim.
    AtlasRegion Face() const { return face_; }
    AtlasRegion Rim() const { return rim_; }

    /// Whether a picture came into the atlas since the last ask: its card copy is then stale.
    bool TakeChanged();

private:
    std::optional<AtlasRegion> Drawn(std::string_view name) const;

    Atlas& atlas_;
    Log& log_;
    AtlasRegion face_;
    AtlasRegion rim_;
    std::map<std::string, AtlasRegion, std::less<>> drawn_;
    /// Every path asked for, found or not, so a missing one is looked for and told once.
    std::map<std::string, std::optional<AtlasRegion>, std::less<>> pictures_;
    bool changed_ = false;
    /// Whether the log has said that the archive is missing and the likenesses show instead.
    bool toldNoArchive_ = false;
};

}  // namespace platform::render
