/*
 * Keeps one GL texture per image, found by the image's address. Since an address can be reused,
 * beginFrame runs first each frame and compares each entry's weak owner with the frame's images,
 * then drops entries long unused. texture() then returns the stored texture or uploads, when the
 * versions differ. It also reads the list given to beginFrame, which must therefore stay alive
 * until the frame's last call.
 */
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
    frameImages_ = &keepAlive;
    for (const ImagePtr& p : keepAlive) {
        if (!p) continue;
        Entry* e = find(p.get());
        if (!e) continue;
        ImagePtr owner = e->owner.lock();
        if (owner != p) {
            // A different image now lives at this address: force an upload.
            e->owner = p;
            // Zero means nothing valid is uploaded, so texture() cannot return early even if the
            // new image has the old one's version number.
            e->version = 0;
        }
    }
    for (size_t i = 0; i < entries_.size();) {
        Entry& e = entries_[i];
        // Both must hold: an entry last used in frame 100 goes in frame 701 at the earliest, and
        // one whose image still lives stays.
        if (e.owner.expired() && frame > e.lastUsed + kEvictAfterFrames) {
            if (e.tex) glDeleteTextures(1, &e.tex);
            // The last entry fills the gap and i stays put, so that entry is checked next.
            e = entries_.back();
            entries_.pop_back();
            continue;
        }
        ++i;
    }
}

GLuint ImageCache::texture(const Texture2D* image, uint64_t frame) {
    if (!image || image->width <= 0 || image->height <= 0) return 0;
    Entry* e = find(image);
    if (e && e->version == image->version && e->version != 0) {
        e->lastUsed = frame;
        return e->tex;  // up to date (its pixels may be gone: keepPixels)
    }
    const bool one = image->channels == 1;
    // Checked before an entry is made: a 2 x 2 image needs 16 bytes, or 4 with one channel.
    if (image->rgba.size() <
        static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * (one ? 1u : 4u))
        return 0;
    if (!e) {
        entries_.push_back(Entry{});
        e = &entries_.back();
        e->key = image;
        // Its owner from the frame's images, so that the next frame knows it is the same image (and
        // does not upload it again, which it could not once its pixels are dropped).
        if (frameImages_)
            for (const ImagePtr& p : *frameImages_)
                if (p.get() == image) {
                    e->owner = p;
                    break;
                }
        glGenTextures(1, &e->tex);
    }
    e->lastUsed = frame;
    glBindTexture(GL_TEXTURE_2D, e->tex);
    // One-channel rows are tightly packed: at alignment 4, a row 3 pixels wide would be read as 4
    // bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, one ? 1 : 4);
    const GLenum format = one ? GL_RED : GL_RGBA;
    // A new entry has width 0 and so always allocates; later uploads of the same shape reuse the
    // storage.
    if (e->width != image->width || e->height != image->height || e->channels != image->channels) {
        glTexImage2D(GL_TEXTURE_2D, 0, one ? GL_R8 : GL_RGBA8, image->width, image->height, 0, format,
                     GL_UNSIGNED_BYTE, image->rgba.data());
        e->width = image->width;
        e->height = image->height;
        e->channels = image->channels;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image->width, image->height, format, GL_UNSIGNED_BYTE,
                        image->rgba.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Swapping with an empty vector releases the memory, which clear() would keep. Another upload
    // needs the pixels filled in again.
    if (!image->keepPixels) std::vector<uint8_t>().swap(const_cast<Texture2D*>(image)->rgba);
    // Set only on upload, so a changed filter or wrap shows once the version changes too. Neither
    // filter needs mipmaps, and none are made.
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
