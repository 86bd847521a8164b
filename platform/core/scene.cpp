/*
 * Switches scenes in two steps: a load request only checks its target against the build list and
 * fills a single pending slot, and the switch itself waits for EndOfFrame or ApplyPendingSwitch.
 * The switch unloads the active scene, runs the builder and the built hooks on its replacement,
 * and only then hands it to the engine to go live. Background loads take the same route, with a
 * frame countdown kept in their operation.
 */
#include "platform/core/scene.h"

#include <charconv>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

// Matches the first path segment against the roots and leaves the rest to FindChild:
// "/Canvas/Panels/Play" looks for a root "Canvas", then for "Panels/Play" beneath it. Roots may
// share a name, so a miss under one goes on to the next.
GameObject* Scene::FindPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Starts with an empty active scene of index -1, so ActiveScene() has something to return before
// the first load.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      active_(std::make_unique<Scene>("", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    active_->live_ = true;
    persistent_->live_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<SceneEntry> scenes) { buildList_ = std::move(scenes); }

// With duplicate names the first entry wins; a later one can be reached only by index.
int SceneManager::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::string SceneManager::NameOf(int buildIndex) const {
    return ValidIndex(buildIndex) ? buildList_[static_cast<std::size_t>(buildIndex)].name : "";
}

bool SceneManager::ValidIndex(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < SceneCount();
}

std::optional<int> SceneManager::Resolve(std::string_view name) const {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        engine_.log.Error("Scene \"" + std::string(name) +
                          "\" couldn't be loaded because it is not in the build list");
        return std::nullopt;
    }
    return index;
}

bool SceneManager::LoadScene(std::string_view name) {
    const auto index = Resolve(name);
    if (!index) return false;
    Enqueue(*index, nullptr);
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!ValidIndex(buildIndex)) {
        engine_.log.Error("Scene with build index " + std::to_string(buildIndex) +
                          " couldn't be loaded: the build list has " +
                          std::to_string(SceneCount()) + " scenes");
        return false;
    }
    Enqueue(buildIndex, nullptr);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const auto index = Resolve(name);
    if (!index) return nullptr;
    return LoadSceneAsync(*index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!ValidIndex(buildIndex)) {
        LoadScene(buildIndex);  // logs the same error
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    operation->framesLeft_ = kAsyncLoadFrames;
    Enqueue(buildIndex, operation);
    return operation;
}

// There is one slot, so the last request before the switch wins, immediate or in the background.
void SceneManager::Enqueue(int buildIndex, std::shared_ptr<AsyncOperation> operation) {
    if (pending_) {
        engine_.log.Warning("Load of scene \"" + NameOf(pending_->buildIndex) +
                            "\" replaced by a load of \"" + NameOf(buildIndex) + "\"");
    }
    pending_ = PendingLoad{buildIndex, std::move(operation)};
}

Scene& SceneManager::CreateEmptyScene(std::string_view name) {
    engine_.UnloadScene(*active_);
    active_ = std::make_unique<Scene>(std::string(name), -1);
    active_->live_ = true;
    return *active_;
}

void SceneManager::EndOfFrame() {
    if (!pending_) return;
    if (pending_->operation) {
        AsyncOperation& op = *pending_->operation;
        // With kAsyncLoadFrames at 3, the first two calls leave 2 and 1 frames and report progress
        // 0.3 and 0.6; the third reaches 0 and goes on to the switch. A load without an operation
        // switches on the first call.
        if (--op.framesLeft_ > 0) {
            op.progress_ = 0.9f * static_cast<float>(kAsyncLoadFrames - op.framesLeft_) /
                           static_cast<float>(kAsyncLoadFrames);
            return;
        }
    }
    ApplyPendingSwitch();
}

void SceneManager::ApplyPendingSwitch() {
    if (!pending_) return;
    // The slot is emptied before the switch, so a load requested by a builder or a hook during it
    // stays queued for a later call and is not wiped.
    PendingLoad load = std::move(*pending_);
    pending_.reset();
    SwitchTo(load.buildIndex, load.operation);
}

void SceneManager::SwitchTo(int buildIndex, const std::shared_ptr<AsyncOperation>& operation) {
    const SceneEntry& entry = buildList_[static_cast<std::size_t>(buildIndex)];
    engine_.UnloadScene(*active_);
    active_ = std::make_unique<Scene>(entry.name, buildIndex);
    building_ = active_.get();
    if (entry.build) entry.build(*active_);
    building_ = nullptr;
    for (std::size_t i = 0; i < builtHooks_.size(); ++i) builtHooks_[i](*active_);
    engine_.log.Info("Loaded scene \"" + entry.name + "\" (build index " +
                     std::to_string(buildIndex) + ")");
    engine_.GoLive(*active_);
    // Marked last, so that an operation reading done means the engine has already taken the new
    // scene live.
    if (operation) {
        operation->done_ = true;
        operation->progress_ = 1.0f;
    }
}

}  // namespace platform
