#include "content/lobby_layout.h"

#include <string>

#include "content/pieces.h"

namespace content {

using platform::GameObject;
using platform::Vec2;

void LayOutLobby(GameObject* canvas) {
    GameObject* top = Pin(canvas, "TopBar", {1.0f, 1.0f}, {-140, -36}, {240, 52});
    Cover(top, "EarningText");

    // The main menu leaves the middle to the show pieces: play large at the bottom right, the
    // stores and screens down the left, the small links along the bottom.
    if (GameObject* menu = canvas ? canvas->FindChild("Panels/MainMenuPanel") : nullptr) {
        Pin(menu, "PlayButton", {1.0f, 0.0f}, {-180, 90}, {280, 96});
        const char* left[] = {"ShopButton", "RewardButton", "VehicleButton", "SettingsButton"};
        for (int i = 0; i < 4; ++i) Pin(menu, left[i], {0.0f, 1.0f}, {150, -130.0f - 76.0f * i}, {240, 64});
        const char* right[] = {"CoinVideoButton", "MultiplayerButton"};
        for (int i = 0; i < 2; ++i) Pin(menu, right[i], {1.0f, 1.0f}, {-150, -130.0f - 76.0f * i}, {240, 64});
        const char* links[] = {"RateUsButton", "MoreAppsButton", "PrivacyPolicyButton", "ExitButton"};
        for (int i = 0; i < 4; ++i) Pin(menu, links[i], {0.0f, 0.0f}, {110.0f + 190.0f * i, 44}, {176, 52});
        Pin(menu, "WarningObj", {0.5f, 0.5f}, {0, 0}, {600, 260});
    }

    // The credits over the settings: the art's authors a line each, read across the screen.
    if (GameObject* credits = canvas ? canvas->FindChild("Panels/CreditsPanel") : nullptr) {
        Cover(canvas->FindChild("Panels"), "CreditsPanel");
        Pin(credits, "Title", {0.5f, 1.0f}, {0, -50}, {400, 60});
        for (int line = 1; credits->FindChild("Line" + std::to_string(line)); ++line)
            Pin(credits, "Line" + std::to_string(line), {0.5f, 1.0f}, {0, -80.0f - 52.0f * line}, {1220, 44});
        Pin(credits, "CloseButton", {0.5f, 0.0f}, {0, 50}, {200, 64});
    }

    GameObject* screen = canvas ? canvas->FindChild("Panels/LevelSelectionPanel") : nullptr;
    if (!screen) return;
    // The chapters stand in the left column; each shows its name and its lock (the video that
    // opens it) along the top, the countdown to its free opening across the bottom, wide enough
    // for days, hours, minutes and seconds.
    constexpr Vec2 kChapter{300.0f, 72.0f};
    Pin(screen, "Chapters", {0.0f, 0.5f}, {180, 30}, {kChapter.x, 560});
    Cover(screen, "Glows");
    for (int chapter = 0; chapter < 7; ++chapter) {
        GameObject* button = Pin(screen, "Chapters/Chapter" + std::to_string(chapter), {0.5f, 1.0f},
                                 {0, -kChapter.y * 0.5f - 80.0f * chapter}, kChapter);
        if (!button) continue;
        Pin(button, "ChapterText", {0.0f, 1.0f}, {84, -20}, {150, 34});
        constexpr Vec2 kLock{96.0f, 36.0f};
        constexpr Vec2 kLockAt{kChapter.x - kLock.x * 0.5f - 6.0f, kChapter.y - 20.0f};
        GameObject* lock = Pin(button, "LLock", {1.0f, 1.0f}, {kLockAt.x - kChapter.x, -20}, kLock);
        Pin(lock, "Countdown", {0.5f, 0.5f}, {kChapter.x * 0.5f - kLockAt.x, 18.0f - kLockAt.y},
            {kChapter.x - 20.0f, 28});
    }
    // The levels of a chapter in rows of six, first level top left.
    constexpr Vec2 kGrid{780.0f, 520.0f};
    constexpr int kColumns = 6;
    constexpr int kRows = 4;
    constexpr Vec2 kCell{kGrid.x / kColumns, kGrid.y / kRows};
    Pin(screen, "Grids", {0.5f, 0.5f}, {160, 30}, kGrid);
    for (int chapter = 0; chapter < 7; ++chapter) {
        GameObject* grid = Cover(screen, "Grids/Grid" + std::to_string(chapter));
        for (int position = 0; position < kColumns * kRows; ++position) {
            const int column = position % kColumns;
            const int row = position / kColumns;
            GameObject* level = Pin(grid, "Level" + std::to_string(position), {0.0f, 1.0f},
                                    {kCell.x * (column + 0.5f), -kCell.y * (row + 0.5f)},
                                    {kCell.x - 14.0f, kCell.y - 14.0f});
            Pin(level, "LevelKaText", {0.5f, 1.0f}, {0, -26}, {kCell.x - 20.0f, 40});
            Pin(level, "StarImage", {0.5f, 0.0f}, {0, 36}, {52, 52});
            Cover(level, "hover");
        }
    }
    Pin(screen, "Warning", {0.5f, 0.5f}, {0, 0}, {640, 300});
    // Along the bottom: back on the left, the ways to play on the right.
    Pin(screen, "BackButton", {0.0f, 0.0f}, {110, 50}, {180, 64});
    Pin(screen, "FreeCashButton", {0.5f, 0.0f}, {-120, 50}, {200, 64});
    Pin(screen, "ChapterPlayButton", {1.0f, 0.0f}, {-330, 50}, {200, 64});
    Pin(screen, "PlayButton", {1.0f, 0.0f}, {-110, 50}, {180, 64});
}

}  // namespace content
