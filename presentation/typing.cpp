#include "presentation/typing.h"

#include <cstddef>
#include <utility>

#include "platform/audio/audio.h"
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

void Typing::Typer(std::string msg, float startTime) {
    startdelay = startTime;
    message = std::move(msg);
    StartCoroutine("TypeIn");
}

void Typing::clear() {
    LightPanel(false);
    StartCoroutine("clearText");
}

platform::Routine Typing::TypeIn() {
    co_await platform::WaitForSeconds{startdelay};
    // Sound and panel go together; a label without a typing sound leaves its panel dark.
    if (auto* sound = GetComponent<platform::AudioSource>()) {
        sound->SetEnabled(true);
        LightPanel(true);
    }
    // Bounds are taken afresh each step because a later Typer may swap the message meanwhile.
    for (std::size_t n = 0; n <= CharacterCount(message); ++n) {
        if (textComp) textComp->text = FirstCharacters(message, n);
        co_await platform::WaitForSeconds{typingDelay};
    }
    if (auto* sound = GetComponent<platform::AudioSource>()) sound->SetEnabled(false);
    Invoke("clear", kShowSeconds);
}

platform::Routine Typing::clearText() {
    StopCoroutine("TypeIn");
    co_await platform::NextFrame{};
    if (textComp) textComp->text.clear();
    // Also ends a clear that started alongside this one: the label is already empty.
    StopCoroutine("clearText");
}

void Typing::LightPanel(bool lit) const {
    platform::GameObject* parent = GetGameObject().Parent();
    if (!parent) return;
    if (auto* panel = parent->GetComponent<platform::Image>()) panel->SetEnabled(lit);
}
