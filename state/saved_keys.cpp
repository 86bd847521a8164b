#include "state/saved_keys.h"

#include "platform/store/prefs_store.h"

namespace keys {

std::string Numbered(std::string_view name, int number) {
    return platform::PrefsStore::Key(name, number);
}

}  // namespace keys

std::optional<ChapterProgress> ChapterProgressOf(int chapter) {
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    if (chapter < 0 || chapter >= static_cast<int>(kChapterProgress.size())) return std::nullopt;
    return kChapterProgress[static_cast<std::size_t>(chapter)];
}
