// A fresh game drawn in an offscreen window, played by scenario lines and read back as pixels:
// the fixture of the tests that look at the shipped screens.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "app/session.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"

class OffscreenScreen : public ::testing::Test {
protected:
    void SetUp() override {
        app::SessionOptions options;
        options.manualClock = true;
        session_ = std::make_unique<app::Session>(options);
        platform::WindowOptions settings;
        settings.offscreen = true;
        settings.vsync = false;
        window_ = std::make_unique<platform::GameWindow>(session_->Engine(), settings);
        if (!window_->Ready()) GTEST_SKIP() << "no offscreen window here: " << window_->Error();
        runner_ = std::make_unique<app::ScenarioRunner>(*session_, out_, err_);
    }

    /// Plays scenario lines; they must all pass.
    void Play(const std::string& lines) { ASSERT_TRUE(runner_->RunText(lines, "screen")) << err_.str(); }

    platform::GameObject* Find(const std::string& path) {
        platform::GameObject* object = session_->Engine().scenes.ActiveScene().FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        return object;
    }

    /// Draws the frame as it stands and reads it back, RGBA from the top row down.
    std::vector<std::uint8_t> Capture() {
        std::vector<std::uint8_t> rgba;
        window_->Capture(rgba);
        return rgba;
    }

    const platform::UiRect* RectOf(platform::GameObject& object) {
        return window_->GetRenderer()->Layout().RectOf(object);
    }

    /// Summed colour difference between two captures inside a rectangle, per pixel.
    double Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                      const platform::UiRect& r) const {
        const int width = window_->Width();
        const int height = window_->Height();
        const int x0 = std::clamp(static_cast<int>(r.x), 0, width);
        const int x1 = std::clamp(static_cast<int>(r.x + r.width), 0, width);
        const int y0 = std::clamp(static_cast<int>(r.y), 0, height);
        const int y1 = std::clamp(static_cast<int>(r.y + r.height), 0, height);
        double sum = 0.0;
        long pixels = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
                for (int c = 0; c < 3; ++c) sum += std::abs(int(a[i + c]) - int(b[i + c]));
                ++pixels;
            }
        }
        return pixels == 0 ? 0.0 : sum / static_cast<double>(pixels);
    }

    /// How many lines of the game's log hold `part`.
    int LogLines(const std::string& part) const {
        int lines = 0;
        for (const auto& line : session_->Engine().log.Lines())
            if (line.text.find(part) != std::string::npos) ++lines;
        return lines;
    }

    std::unique_ptr<app::Session> session_;
    std::unique_ptr<platform::GameWindow> window_;
    std::unique_ptr<app::ScenarioRunner> runner_;
    std::ostringstream out_;
    std::ostringstream err_;
};
