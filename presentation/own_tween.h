#pragma once

/// The id of a tween that a component started and may have to stop. A copy made by Instantiate
/// starts empty, so a copy switched off never stops its original's tween.
class OwnTween {
public:
    OwnTween() = default;
    OwnTween(const OwnTween&) {}
    OwnTween& operator=(const OwnTween&) { return *this; }

    void Set(int id) { id_ = id; }
    int Id() const { return id_; }
    bool IsRunning() const;
    /// Stops it where it is, without its completion; nothing when it has ended already.
    void Cancel();
    /// Forgets it without stopping it (it has completed).
    void Clear() { id_ = 0; }

private:
    int id_ = 0;
};
