// GL textures of the user interface's images, uploaded again when an image's version changes.
#pragma once

#include <memory>
#include <vector>

#include "gl.h"
#include "platform/engine/engine.h"

namespace bw::render::detail {

class ImageCache {
public:
    ImageCache() { entries_.reserve(128); }
    ~ImageCache();
    // Matches the frame's images to their entries, so that an image freed and another made at the
    // same address is uploaded afresh; textures of images gone for a while are deleted.
    void beginFrame(const std::vector<ImagePtr>& keepAlive, uint64_t frame);
    // The texture of an image (uploading it when new or changed); 0 for an empty image. An image
    // that does not keep its pixels has them freed once uploaded.
    GLuint texture(const Texture2D* image, uint64_t frame);
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        const Texture2D* key = nullptr;
        std::weak_ptr<Texture2D> owner;
        GLuint tex = 0;
        uint64_t version = 0;
        int width = 0, height = 0, channels = 4;
        bool linear = true, repeat = false;
        uint64_t lastUsed = 0;  // frame
    };
    Entry* find(const Texture2D* image);
    std::vector<Entry> entries_;
    const std::vector<ImagePtr>* frameImages_ = nullptr;  // this frame's, from beginFrame
};

}  // namespace bw::render::detail
