#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class GameObject;
class Scene;

/// Makes the objects of a scene (content/ has one per scene).
using SceneBuilder = std::function<void(Scene&)>;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

/// A scene being loaded in the background; done a few frames after it was asked for, at the
/// moment the new scene becomes active.
class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    /// 0 ... 1; 1 once done.
    float Progress() const { return progress_; }

private:
    friend class SceneManager;
    bool done_ = false;
    float progress_ = 0.0f;
    int framesLeft_ = 0;
};

/// The objects of one loaded scene. Builders add objects with GameObject::Create or the
/// helpers here; nothing wakes up until the builder has finished.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    bool IsLive() const { return live_; }

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    /// The object at a path from this scene's root ("/Canvas/Panels/Play"), active or not.
    GameObject* FindPath(std::string_view path) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneManager;
    friend class Transform;
    friend GameObject* Instantiate(const GameObject&, GameObject*);
    friend void DontDestroyOnLoad(GameObject*);
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

/// The build list (index <-> name <-> builder), loads at once or in the background, the active
/// scene and the objects kept across loads.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void SetBuildList(std::vector<SceneEntry> scenes);
    int SceneCount() const { return static_cast<int>(buildList_.size()); }
    /// -1 when the name is not in the build list.
    int BuildIndexOf(std::string_view name) const;
    /// Empty when the index is not in the build list.
    std::string NameOf(int buildIndex) const;

    /// Switches scene at the end of this frame. An unknown name or index is logged as an error
    /// and the current scene stays; the result tells whether the request was taken.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    /// Loads in the background; the returned operation reports done when the new scene is
    /// active. Null (with an error line) for an unknown scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    /// Frames between an asynchronous request and the switch.
    static constexpr int kAsyncLoadFrames = 3;

    Scene& ActiveScene() const { return *active_; }
    int ActiveBuildIndex() const { return active_->BuildIndex(); }
    /// Where objects kept across loads live.
    Scene& PersistentScene() const { return *persistent_; }
    /// The scene a builder is filling right now, or null.
    Scene* BuildingScene() const { return building_; }

    /// Replaces the active scene with a new empty one (tests build their fixtures in it).
    Scene& CreateEmptyScene(std::string_view name);
    /// Applies a pending switch now (the frame loop does this at the end of each frame; tools
    /// call it to load before the first frame).
    void ApplyPendingSwitch();
    bool HasPendingSwitch() const { return pending_.has_value(); }

    /// Called once per frame by the engine: advances background loads and applies a due switch.
    void EndOfFrame();

    /// Runs after a scene's builder has finished and before anything in it wakes, on every load
    /// (systems that prepare a scene as a whole, such as the navigation bake).
    void AddSceneBuiltHook(std::function<void(Scene&)> hook) { builtHooks_.push_back(std::move(hook)); }

private:
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<AsyncOperation> operation;  // null for an immediate load
    };

    std::optional<int> Resolve(std::string_view name) const;
    bool ValidIndex(int buildIndex) const;
    void Enqueue(int buildIndex, std::shared_ptr<AsyncOperation> operation);
    void SwitchTo(int buildIndex, const std::shared_ptr<AsyncOperation>& operation);

    Engine& engine_;
    std::vector<SceneEntry> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    Scene* building_ = nullptr;
    std::optional<PendingLoad> pending_;
    std::vector<std::function<void(Scene&)>> builtHooks_;
};

}  // namespace platform
