#include "image_cache.h"

namespace bw::render::detail {

namespace {
constexpr uint64_t kEvictAfterFrames = 600;
}

ImageCache::~ImageCache() {
    for (auto& e : entries_)
        if (e.tex) glDeleteTextures(1, &e.tex);
}

ImageCache::Entry* ImageCache::find(const Texture2D* image) {
    for (auto& e : entries_)
        if (e.key == image) return &e;
    return nullptr;
}

void ImageCache::beginFrame(const std::vector<ImagePtr>& keepAlive, uint64_t frame) {
    for (const ImagePtr& p : keepAlive) {
        if (!p) continue;
        Entry* e = find(p.get());
        if (!e) continue;
        ImagePtr owner = e->owner.lock();
        if (owner != p) {
            // A different image now lives at this address: force an upload.
            e->owner = p;
            e->version = 0;
        }
    }
    for (size_t i = 0; i < entries_.size();) {
        Entry& e = entries_[i];
        if (e.owner.expired() && frame > e.lastUsed + kEvictAfterFrames) {
            if (e.tex) glDeleteTextures(1, &e.tex);
            e = entries_.back();
            entries_.pop_back();
            continue;
        }
        ++i;
    }
}

GLuint ImageCache::texture(const Texture2D* image, uint64_t frame) {
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
        return 0;
    Entry* e = find(image);
    if (!e) {
        entries_.push_back(Entry{});
        e = &entries_.back();
        e->key = image;
        glGenTextures(1, &e->tex);
    }
    e->lastUsed = frame;
    if (e->version == image->version && e->version != 0) return e->tex;
    glBindTexture(GL_TEXTURE_2D, e->tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (e->width != image->width || e->height != image->height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image->rgba.data());
        e->width = image->width;
        e->height = image->height;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image->width, image->height, GL_RGBA, GL_UNSIGNED_BYTE,
                        image->rgba.data());
    }
    GLint filter = image->filterLinear ? GL_LINEAR : GL_NEAREST;
    GLint wrap = image->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e->version = image->version;
    e->linear = image->filterLinear;
    e->repeat = image->repeat;
    return e->tex;
}

}  // namespace bw::render::detail
