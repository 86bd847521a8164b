// The pictures on the thumb controls of a career level, drawn offscreen: the art archive's where
// it is there, the drawn likenesses where it is not (said once in the log), and the controls that
// have no fitting picture in the archive always drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/offscreen_screen.h"
#include "platform/base/log.h"
#include "platform/model/art_library.h"
#include "platform/ui/ui.h"

namespace {

using platform::ArtLibrary;
using platform::GameObject;
using platform::UiRect;

constexpr const char* kControls[] = {
    "/UiCanvas/Gameplay/TouchControls/FireBtn",   "/UiCanvas/Gameplay/TouchControls/ZoomBtn",
    "/UiCanvas/Gameplay/TouchControls/CrouchBtn", "/UiCanvas/Gameplay/TouchControls/ReloadBtn",
    "/UiCanvas/Gameplay/TouchControls/RunBtn",    "/UiCanvas/Gameplay/TouchControls/SwitchWeaponBtn",
    "/UiCanvas/Gameplay/GrenadeBtn",              "/UiCanvas/PauseButton",
    "/UiCanvas/Gameplay/GunsButton",              "/UiCanvas/Gameplay/BriefingButton",
};

class HudIcons : public OffscreenScreen {
protected:
    void TearDown() override { ArtLibrary::Shared().SetFolder(folder_); }

    /// How much the middle of a control changes when its picture goes: drawn as it is, then with
    /// a picture and a sprite that name nothing (its caption shows in both, so only the picture
    /// tells them apart).
    double PictureShows(const std::string& path) {
        GameObject* object = Find(path);
        auto* image = object ? object->GetComponent<platform::Image>() : nullptr;
        if (!image) return 0.0;
        const std::vector<std::uint8_t> with = Capture();
        const UiRect* rect = RectOf(*object);
        if (!rect) return 0.0;
        const UiRect middle{rect->x + rect->width * 0.3f, rect->y + rect->height * 0.3f, rect->width * 0.4f,
                            rect->height * 0.4f};
        const std::string icon = image->icon, sprite = image->sprite;
        image->icon = "pics/nothing/here.png";
        image->sprite = "NothingHere";
        const std::vector<std::uint8_t> without = Capture();
        image->icon = icon;
        image->sprite = sprite;
        return Difference(with, without, middle);
    }

    int InterfaceLines() {
        int lines = 0;
        for (const auto& line : session_->Engine().log.Lines())
            if (line.text.find("interface: ") != std::string::npos && line.text.find("nothing/here") == std::string::npos)
                ++lines;
        return lines;
    }

    const std::string folder_ = ArtLibrary::Shared().Folder();
};

TEST_F(HudIcons, TheControlsShowTheArchivesPictures) {
    if (!ArtLibrary::Shared().Available()) GTEST_SKIP() << ArtLibrary::Shared().Unavailable();
    Play("mode career 0\nload DesertOutpost\nwait 3\n");
    for (const char* path : kControls) EXPECT_GT(PictureShows(path), 6.0) << path << " shows no picture";
    EXPECT_EQ(InterfaceLines(), 0);
}

TEST_F(HudIcons, WithoutTheArchiveTheLikenessesShowAndOneLineSaysWhy) {
    ArtLibrary::Shared().SetFolder("/nonexistent/art");
    Play("mode career 0\nload DesertOutpost\nwait 3\n");
    for (const char* path : kControls) EXPECT_GT(PictureShows(path), 6.0) << path << " shows no picture";
    EXPECT_EQ(InterfaceLines(), 1);
}

}  // namespace
