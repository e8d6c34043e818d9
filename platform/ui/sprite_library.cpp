/*
 * Lays the sprite recipes out in one atlas texture and hands out named sprites that point into it.
 * The first call of find, add, atlas or names runs generate, which plans the places, hashes them
 * and tries the baked file. If that fails the atlas starts blank, and find paints a recipe when a
 * sprite of it is first asked for. A recipe's index links the plan's lists with recipeOf_. bake
 * goes the same way with a library of its own, paints everything and writes the file that
 * readBaked accepts.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "detail/sprite_painter.h"
#include "platform/engine/hash.h"
#include "platform/ui/ui.h"

namespace bw {

namespace {

// Other names content may use for the same pictures.
struct Alias {
    const char* alias;
    const char* name;
};
// generate adds each alias as a copy of the named recipe's sprite, after all the recipes. As find
// takes the first match, a recipe with the same name as an alias wins. An alias whose target is no
// recipe adds nothing.
constexpr Alias kAliases[] = {
    {"checkmark", "check"}, {"dropdown_arrow", "arrow_down"}, {"camera", "video"}, {"gear", "settings"},
    {"replay", "retry"},    {"background", "panel"},          {"close", "cross"},  {"pedals", "pedal_gas"},
    {"fuel_can", "fuel"},   {"steering", "steering_wheel"},   {"shop", "cart"},
};

// A recipe may be at most 1020 pixels wide: with the padding on both sides, 2 + 1020 + 2 fills the
// row.
constexpr int kAtlasWidth = 1024;
// Blank pixels between neighbours, because linear filtering at a sprite's edge also reads the
// pixels next to it.
constexpr int kPad = 2;

// The baked atlas file: this tag, the fingerprint of the layout it was painted for, the width and
// height (uint32), then the RGBA pixels, rows bottom to top.
constexpr char kBakedTag[8] = {'B', 'W', 'S', 'P', 'R', 'T', '0', '1'};

// What a baked atlas must have been made for: every recipe's name, size and place, and the atlas size.
uint64_t fingerprint(const std::vector<ui::detail::SpriteRecipe>& rs,
                     const std::vector<std::pair<int, int>>& place, int height) {
    uint64_t h = kHashStart;
    auto mix = [&h](const void* p, size_t n) { h = hashBytes(p, n, h); };
    int sizes[2] = {kAtlasWidth, height};
    mix(sizes, sizeof sizes);
    for (size_t i = 0; i < rs.size(); ++i) {
        // The extra byte takes in the name's terminator, so that names of different lengths do not
        // run together in the hash.
        mix(rs[i].name.data(), rs[i].name.size() + 1);
        int v[4] = {rs[i].w, rs[i].h, place[i].first, place[i].second};
        mix(v, sizeof v);
    }
    return h;
}

// Written and read as raw memory, so the field order and sizes are the file format: 8 + 8 + 4 + 4
// = 24 bytes, with numbers in the machine's own byte order.
struct BakedHeader {
    char tag[8];
    uint64_t fingerprint;
    uint32_t width, height;
};

// Reads the pixels of a baked atlas made for this layout (only checks that they are all there when
// pixels is false); false (image untouched) otherwise.
bool readBaked(const std::string& file, uint64_t print, Texture2D& img, bool pixels) {
    if (file.empty()) return false;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    BakedHeader h{};
    // Counted from the planned size, not from the file's header, so the caller must set the
    // image's width and height first.
    const size_t bytes = static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4;
    bool ok = std::fread(&h, sizeof h, 1, f) == 1 && std::memcmp(h.tag, kBakedTag, sizeof kBakedTag) == 0 &&
              h.fingerprint == print && h.width == static_cast<uint32_t>(img.width) &&
              h.height == static_cast<uint32_t>(img.height);
    if (ok && !pixels) {
        // The length alone decides here: a 1024 x 64 atlas must be 24 + 262144 = 262168 bytes
        // long.
        ok = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) == static_cast<long>(sizeof h + bytes);
    } else if (ok) {
        img.rgba.resize(bytes);
        // Reading one byte more must hit the end, so a file that is too long is refused like one
        // that is too short.
        ok = std::fread(img.rgba.data(), 1, bytes, f) == bytes && std::fgetc(f) == EOF;
        if (!ok) img.rgba.clear();
    }
    std::fclose(f);
    return ok;
}

}  // namespace

// The three lists run in parallel, indexed by recipe.
struct SpriteLibrary::Plan {
    std::vector<ui::detail::SpriteRecipe> recipes;
    std::vector<std::pair<int, int>> place;  // bottom-left pixel of each recipe in the atlas
    std::vector<bool> painted;
    uint64_t fingerprint = 0;
};

SpriteLibrary::SpriteLibrary() : bakedFile_(defaultBakedFile()) {}
SpriteLibrary::~SpriteLibrary() = default;

std::string SpriteLibrary::defaultBakedFile() {
    // A variable that is set but empty counts as unset, and the build's file is used.
    if (const char* env = std::getenv("BW_UI_SPRITES"); env && *env) return env;
#ifdef BW_UI_SPRITES_FILE
    return BW_UI_SPRITES_FILE;
#else
    return {};
#endif
}

void SpriteLibrary::generate() {
    generated_ = true;
    plan_ = std::make_unique<Plan>();
    Plan& plan = *plan_;
    plan.recipes = ui::detail::uiSpriteRecipes();
    const auto& rs = plan.recipes;

    // Shelf packing, tallest first.
    std::vector<size_t> order(rs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stable, so recipes of equal height keep their order and the same recipes give the same
    // places, and so the same fingerprint, when baking and when reading.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rs[a].h > rs[b].h; });
    plan.place.resize(rs.size());
    plan.painted.assign(rs.size(), false);
    int x = kPad, y = kPad, shelf = 0;
    // Recipes go left to right until one no longer fits, then a new shelf starts above the tallest
    // of the last. With 600 x 100 and 500 x 80, the first sits at (2, 2) and moves x to 604; 604 +
    // 500 + 2 is over 1024, so the second goes to (2, 104).
    for (size_t k : order) {
        if (x + rs[k].w + kPad > kAtlasWidth) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        plan.place[k] = {x, y};
        x += rs[k].w + kPad;
        shelf = std::max(shelf, rs[k].h);
    }
    // Doubles until the last shelf and its padding fit: a need of 186 pixels gives 64, 128, then
    // 256.
    int height = 64;
    while (height < y + shelf + kPad) height *= 2;
    plan.fingerprint = fingerprint(rs, plan.place, height);

    atlas_ = std::make_shared<Texture2D>();
    Texture2D& img = *atlas_;
    img.name = "ui-sprites";
    img.width = kAtlasWidth;
    img.height = height;
    img.filterLinear = true;
    fromBaked_ = readBaked(bakedFile_, plan.fingerprint, img, !pixelsWanted_ || pixelsWanted_());
    if (fromBaked_) {
        // Keeps find from calling paint, which would write into pixels that may not have been read
        // at all.
        plan.painted.assign(rs.size(), true);
        img.keepPixels = false;  // complete and never painted again
    } else {
        img.rgba.assign(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(height) * 4, 0);
    }
    float fw = static_cast<float>(kAtlasWidth), fh = static_cast<float>(height);

    // Sprite i is made from recipe i; the alias loop below relies on these equal indices.
    for (size_t i = 0; i < rs.size(); ++i) {
        const auto& r = rs[i];
        auto [px, py] = plan.place[i];
        auto sp = std::make_unique<Sprite>();
        sp->name = r.name;
        sp->texture = atlas_;
        sp->pixelSize = {static_cast<float>(r.w), static_cast<float>(r.h)};
        sp->border = r.border;
        sp->pixelsPerUnit = r.pixelsPerUnit;
        if (r.name == "white") {
            // Sample the middle only, so filtering never reaches the padding.
            sp->uv =
                Rect((static_cast<float>(px) + 3) / fw, (static_cast<float>(py) + 3) / fh, 2 / fw, 2 / fh);
        } else {
            sp->uv = Rect(static_cast<float>(px) / fw, static_cast<float>(py) / fh,
                          static_cast<float>(r.w) / fw, static_cast<float>(r.h) / fh);
        }
        sprites_.push_back(std::move(sp));
        recipeOf_.push_back(static_cast<int>(i));
    }
    for (const Alias& a : kAliases) {
        for (size_t i = 0; i < rs.size(); ++i)
            if (rs[i].name == a.name) {
                auto copy = std::make_unique<Sprite>(*sprites_[i]);
                copy->name = a.alias;
                sprites_.push_back(std::move(copy));
                // The alias shares its target's recipe, so looking up either name paints the
                // picture once for both.
                recipeOf_.push_back(static_cast<int>(i));
                break;
            }
    }
}

// Draws the recipe into a bitmap of floats, then copies it as bytes to its place in the atlas.
// Needs the atlas's pixels allocated, which holds while the recipe is not marked painted.
void SpriteLibrary::paint(size_t k) {
    Plan& plan = *plan_;
    plan.painted[k] = true;
    const auto& r = plan.recipes[k];
    ui::detail::Bitmap bm(r.w, r.h, r.fringe);
    if (r.draw) r.draw(bm);
    auto [px, py] = plan.place[k];
    Texture2D& img = *atlas_;
    for (int row = 0; row < bm.h; ++row)
        for (int c = 0; c < bm.w; ++c) {
            const float* s =
                &bm.px[(static_cast<size_t>(row) * static_cast<size_t>(bm.w) + static_cast<size_t>(c)) * 4];
            uint8_t* d =
                &img.rgba[(static_cast<size_t>(py + row) * kAtlasWidth + static_cast<size_t>(px + c)) * 4];
            // Clamping comes first, since a value outside 0..255 would wrap in the byte. 0.5
            // becomes 127.5 and rounds to 128.
            for (int ch = 0; ch < 4; ++ch) d[ch] = static_cast<uint8_t>(std::lround(clamp01(s[ch]) * 255.0f));
        }
    ++img.version;
}

bool SpriteLibrary::bake(const std::string& file) {
    SpriteLibrary lib;
    // The constructor has set the default file; clearing it makes generate start from a blank
    // atlas, so the result comes from the recipes and not from an earlier bake.
    lib.setBakedFile({});
    lib.generate();
    for (size_t k = 0; k < lib.plan_->recipes.size(); ++k) lib.paint(k);
    const Texture2D& img = *lib.atlas_;
    BakedHeader h{};
    std::memcpy(h.tag, kBakedTag, sizeof kBakedTag);
    h.fingerprint = lib.plan_->fingerprint;
    h.width = static_cast<uint32_t>(img.width);
    h.height = static_cast<uint32_t>(img.height);
    // Written beside and renamed, so that a build stopped half way leaves no half-written atlas.
    const std::string part = file + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 &&
              std::fwrite(img.rgba.data(), 1, img.rgba.size(), f) == img.rgba.size();
    // fclose comes first in the expression so that it runs even after a failed write. It also
    // flushes the buffer, so a full disk may show only here.
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(part, file, ec);
    ok = ok && !ec;
    if (!ok) std::filesystem::remove(part, ec);
    return ok;
}

// Searches by name in order and paints the sprite's recipe if that is still to be done. The
// pointer stays good as the list grows, because each sprite is allocated on its own.
const Sprite* SpriteLibrary::find(std::string_view name) {
    if (!generated_) generate();
    for (size_t i = 0; i < sprites_.size(); ++i) {
        if (sprites_[i]->name != name) continue;
        int r = recipeOf_[i];
        if (r >= 0 && !plan_->painted[static_cast<size_t>(r)]) paint(static_cast<size_t>(r));
        return sprites_[i].get();
    }
    return nullptr;
}

// Needs a sprite named "white" to exist, as the result of find is dereferenced unchecked.
const Sprite& SpriteLibrary::white() {
    // Sprites are never removed, and one added under the same name takes the old one's place.
    if (!white_) white_ = find("white");
    return *white_;
}

const Sprite& SpriteLibrary::add(std::string name, ImagePtr texture, Vec4 border, float pixelsPerUnit) {
    // The recipes' sprites must be in the list first, so that a name they use is replaced and not
    // added twice.
    if (!generated_) generate();
    auto sp = std::make_unique<Sprite>();
    sp->name = std::move(name);
    sp->texture = texture;
    sp->uv = Rect(0, 0, 1, 1);
    sp->pixelSize =
        texture ? Vec2{static_cast<float>(texture->width), static_cast<float>(texture->height)} : Vec2{};
    sp->border = border;
    // nativeSize divides by this, so zero and negative values become 1.
    sp->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    for (size_t i = 0; i < sprites_.size(); ++i)
        if (sprites_[i]->name == sp->name) {
            // Images that held the old sprite keep their pointer and see the new picture.
            *sprites_[i] = *sp;
            // Stops find from painting the old recipe for this name. An alias of the replaced
            // sprite is a separate copy and keeps the old picture.
            recipeOf_[i] = -1;
            return *sprites_[i];
        }
    sprites_.push_back(std::move(sp));
    recipeOf_.push_back(-1);
    return *sprites_.back();
}

// Paints nothing: without a baked file, sprites not yet looked up are still blank in it.
const ImagePtr& SpriteLibrary::atlas() {
    if (!generated_) generate();
    return atlas_;
}

// Recipes come first, then aliases, then added sprites; a replaced sprite keeps its position.
std::vector<std::string> SpriteLibrary::names() {
    if (!generated_) generate();
    std::vector<std::string> out;
    out.reserve(sprites_.size());
    for (auto& s : sprites_) out.push_back(s->name);
    return out;
}

}  // namespace bw
