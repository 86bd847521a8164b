/*
 * Finds a clip's samples, asking the library first and falling back to a sound made once per name
 * and length.
 */
#include "platform/mixer/bank.h"

namespace platform {

const std::vector<float>& SoundBank::Samples(std::string_view name, float seconds) {
    if (library_) {
        if (const int variants = library_->Variants(name); variants > 0) {
            // A lone variant draws nothing from the random source.
            const int pick = variants > 1 ? static_cast<int>(pick_() % static_cast<unsigned>(variants)) : 0;
            if (const std::vector<float>* recorded = library_->Sound(name, pick, seconds)) return *recorded;
        }
    }
    auto named = sounds_.find(name);
    if (named == sounds_.end()) named = sounds_.emplace(std::string(name), std::map<float, std::vector<float>>{}).first;
    auto found = named->second.find(seconds);
    if (found != named->second.end()) return found->second;
    ++made_;
    // Map nodes never move, so references handed out earlier survive this insertion.
    return named->second.emplace(seconds, SynthesizeClip(name, seconds)).first->second;
}

}  // namespace platform
