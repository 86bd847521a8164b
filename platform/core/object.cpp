/*
 * Gives a copied object its token: a fresh one normally, or during a clone the one reserved for
 * its source, so handles remapped before the copy existed reach it too.
 */
#include "platform/core/object.h"

namespace platform {

std::shared_ptr<ObjectToken> CloneContext::TokenFor(const std::shared_ptr<ObjectToken>& source) {
    auto it = map_.find(source.get());
    // Handles to objects with no reservation keep pointing at the originals.
    return it == map_.end() ? source : it->second;
}

void CloneContext::Reserve(const std::shared_ptr<ObjectToken>& source) {
    map_.emplace(source.get(), std::make_shared<ObjectToken>());
}

Object::Object(const Object& other) {
    CloneContext* context = CloneContext::Current();
    if (context) {
        auto reserved = context->TokenFor(other.token_);
        if (reserved != other.token_) {
            token_ = std::move(reserved);
            token_->object = this;
            return;
        }
    }
    token_ = std::make_shared<ObjectToken>(ObjectToken{this});
}

}  // namespace platform
