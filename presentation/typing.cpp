#include "presentation/typing.h"

#include <cstddef>
#include <utility>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace {

/// How long a typed message stays on screen after its last character.
constexpr float kShowSeconds = 4.0f;

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Messages are UTF-8: counting and cutting by character, not by byte, keeps a half-typed
// accented letter from showing up as a broken glyph.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) {
        if (!IsContinuationByte(c)) ++count;
    }
    return count;
}

std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    std::size_t seen = 0;
    for (; end < text.size(); ++end) {
        if (IsContinuationByte(text[end])) continue;
        if (seen == count) break;
        ++seen;
    }
    return text.substr(0, end);
}

}  // namespace

void Typing::DeclareOperations(platform::OperationTable& table) {
    table.Add("clear", &Typing::clear);
    table.Add("TypeIn", &Typing::TypeIn);
    table.Add("clearText", &Typing::clearText);
}

void Typing::Awake() {
    textComp = GetComponent<platform::Text>();
}

void Typing::OnEnable() {
    switch (phase_) {
        case Phase::Waiting:
        case Phase::Typing:
            // Hiding the label ended the routine; the message goes on from where it stood.
            resuming_ = true;
            StartCoroutine("TypeIn");
            break;
        case Phase::Clearing:
            // The clear's frame went by while the label was hidden.
            ClearOwnText();
            phase_ = Phase::Idle;
            break;
        case Phase::Idle:
        case Phase::Shown:
            break;
    }
}

void Typing::Typer(std::string msg, float startTime) {
    // The message this one replaces is done with: its clear must not cut the new one short.
    CancelInvoke("clear");
    StopCoroutine("TypeIn");
    StopCoroutine("clearText");
    if (phase_ == Phase::Typing) Silence();
    if (phase_ == Phase::Clearing) ClearOwnText();
    startdelay = startTime;
    message = std::move(msg);
    phase_ = Phase::Waiting;
    typed_ = 0;
    typeAt_ = platform::GameTime().time + startTime;
    // A hidden label starts the message once it is shown.
    if (IsActiveAndEnabled()) StartCoroutine("TypeIn");
}

void Typing::clear() {
    LightPanel(false);
    if (!IsActiveAndEnabled()) {
        // No frame will come for a hidden label; nobody sees the text go now.
        ClearOwnText();
        phase_ = Phase::Idle;
        return;
    }
    StartCoroutine("clearText");
}

platform::Routine Typing::TypeIn() {
    const bool resume = std::exchange(resuming_, false);
    if (!resume) {
        phase_ = Phase::Waiting;
        typed_ = 0;
        typeAt_ = platform::GameTime().time + startdelay;
    }
    if (phase_ == Phase::Waiting) {
        const float wait = resume ? typeAt_ - platform::GameTime().time : startdelay;
        if (wait > 0.0f) co_await platform::WaitForSeconds{wait};
        phase_ = Phase::Typing;
    }
    // Sound and panel go together; a label without a typing sound leaves its panel dark.
    if (auto* sound = GetComponent<platform::AudioSource>()) {
        sound->SetEnabled(true);
        LightPanel(true);
    }
    for (std::size_t n = typed_; n <= CharacterCount(message); ++n) {
        if (textComp) {
            // Another script wrote over the half-typed message: the label is its now.
            if (n > 0 && textComp->text != written_) break;
            written_ = FirstCharacters(message, n);
            textComp->text = written_;
        }
        typed_ = n;
        co_await platform::WaitForSeconds{typingDelay};
    }
    Silence();
    phase_ = Phase::Shown;
    Invoke("clear", kShowSeconds);
}

platform::Routine Typing::clearText() {
    StopCoroutine("TypeIn");
    Silence();
    phase_ = Phase::Clearing;
    co_await platform::NextFrame{};
    ClearOwnText();
    phase_ = Phase::Idle;
    // Also ends a clear that started alongside this one: the label is already empty.
    StopCoroutine("clearText");
}

void Typing::Silence() const {
    if (auto* sound = GetComponent<platform::AudioSource>()) sound->SetEnabled(false);
}

void Typing::ClearOwnText() {
    if (textComp && textComp->text == written_) textComp->text.clear();
    written_.clear();
}

void Typing::LightPanel(bool lit) const {
    platform::GameObject* parent = GetGameObject().Parent();
    if (!parent) return;
    if (auto* panel = parent->GetComponent<platform::Image>()) panel->SetEnabled(lit);
}
