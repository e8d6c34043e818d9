/*
 * Serves settings from a map in memory and writes the changes to the store in one transaction.
 * Opening fills the map from the file, or from the last copy when the file is not a usable store.
 * Setters and deletions touch only the map and record what is pending in changed_, deleted_ and
 * clearAll_; Save replays those records and empties them once the commit has succeeded. changed_
 * holds iterators into the map, so an entry has to leave that list before it is erased.
 */
#include "prefs.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "detail/prefs_store.h"
#include "detail/store_files.h"

namespace bw {

namespace {

using prefs::detail::OpenResult;

// The copy of the store taken at each launch, next to it.
constexpr const char* kLastGoodSuffix = ".last-good";

// Equal without a write: floats by their bits, so -0 replaces 0 and a NaN does not rewrite itself.
bool same(int a, int b) { return a == b; }
bool same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool same(const std::string& a, std::string_view b) { return a == b; }

}  // namespace

std::unique_ptr<Prefs> Prefs::open(const std::string& dir, Log& log) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec))
        throw std::runtime_error("stored settings: cannot make the folder " + dir + ": " +
                                 (ec ? ec.message() : std::string("a file of that name is in the way")));
    const std::string path = (fs::path(dir) / "prefs.db").string();

    Map values;
    // Key and text arrive as views, so both are copied into strings the map owns. If a key came
    // twice, the later row would win.
    auto sink = [&values](std::string_view key, const prefs::detail::StoredValue& v) {
        Value value;
        switch (v.kind) {
            case prefs::detail::ValueKind::Int:
                value.emplace<int>(v.i);
                break;
            case prefs::detail::ValueKind::Float:
                value.emplace<float>(v.f);
                break;
            case prefs::detail::ValueKind::String:
                value.emplace<std::string>(v.s);
                break;
        }
        values.insert_or_assign(std::string(key), Entry{std::move(value)});
    };

    const std::string copy = path + kLastGoodSuffix;
    OpenResult r = prefs::detail::PrefsStore::open(path, copy, sink);
    if (r.status == OpenResult::Status::NotOurs) {
        // Kept apart because r is overwritten by the next open, before the log line that needs the
        // first reason.
        const std::string reason = r.reason;
        // Drops any rows the sink received before the file was rejected, so they cannot mix with
        // those of the copy.
        values.clear();
        std::string aside = prefs::detail::moveAside(path, std::time(nullptr), ec);
        if (ec)
            throw std::runtime_error("stored settings: " + path + " cannot be read (" + reason +
                                     ") and cannot be moved to " + aside + ": " + ec.message());
        // The copy taken at the last launch, when there is one and it is sound; else a fresh store.
        std::string started = "started a fresh store";
        // Copied rather than renamed, so the last-good file is still there afterwards. moveAside
        // has just freed path, which matters because copy_file without options fails on an
        // existing target.
        if (fs::is_regular_file(copy, ec) && fs::copy_file(copy, path, ec)) {
            r = prefs::detail::PrefsStore::open(path, copy, sink);
            if (r.status == OpenResult::Status::Ok) {
                started = "started from the copy taken at the last launch";
            } else {
                values.clear();
                prefs::detail::removeStore(path);
            }
        }
        log.error("stored settings: " + path + " cannot be read as a settings store (" + reason +
                  "); moved it to " + aside + " and " + started);
        // Still not Ok here means there was no copy to use or it did not open. Either way path has
        // been vacated, so this open creates an empty store.
        if (r.status != OpenResult::Status::Ok) r = prefs::detail::PrefsStore::open(path, copy, sink);
    }
    // A first open that ended in Failed comes straight here, with the file left where it was.
    if (r.status != OpenResult::Status::Ok)
        throw std::runtime_error("stored settings: cannot open " + path + ": " + r.reason);
    if (!r.warning.empty()) log.warning("stored settings: " + path + ": " + r.warning);
    if (!r.repaired.empty()) log.error("stored settings: " + path + ": " + r.repaired);
    // Only a store known to be sound replaces the copy.
    std::string why;
    if (r.sound && !r.store->writeCopy(copy, why))
        log.warning("stored settings: cannot keep a copy of the store at " + copy + ": " + why);

    std::unique_ptr<Prefs> p(new Prefs(path, log, std::move(r.store)));
    p->values_ = std::move(values);
    return p;
}

Prefs::Prefs(std::string path, Log& log, std::unique_ptr<prefs::detail::PrefsStore> store)
    : path_(std::move(path)), log_(log), store_(std::move(store)) {
    changed_.reserve(256);
    deleted_.reserve(16);
    // Spare map entries, each with room for a key, made now so that the first write of a new key
    // in play (a level's first coins, a page's first flag) takes one of them instead of the heap.
    Map scratch;
    spare_.reserve(kSpareKeys);
    for (size_t i = 0; i < kSpareKeys; ++i) {
        std::string key;
        key.reserve(kSpareKeyRoom);
        // Extracting at once leaves scratch empty, so the next empty key is inserted as new
        // instead of being found as a duplicate.
        spare_.push_back(scratch.extract(scratch.emplace(std::move(key), Entry{}).first));
    }
}

Prefs::~Prefs() { Save(); }

// A value of another type counts as absent and is not converted: with 2.0f stored under a key,
// GetInt(key, 7) returns 7, although HasKey is true.
int Prefs::GetInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second.value);
    return v ? *v : def;
}

float Prefs::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second.value);
    return v ? *v : def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second.value);
    return v ? *v : std::string(def);
}

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// T is the stored type and V the argument type; they differ for strings, which arrive as views.
// Setting 5 over an int 5 returns early and leaves nothing to save, but SetFloat with 5 over that
// int replaces the value, type included, and marks it.
template <class T, class V>
void Prefs::set(std::string_view key, V v) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        Entry entry{Value(std::in_place_type<T>, v)};
        if (!spare_.empty() && key.size() <= kSpareKeyRoom) {
            Map::node_type node = std::move(spare_.back());
            spare_.pop_back();
            // A key can be changed only while its node is outside a map. The insert below cannot
            // meet a duplicate, since find has just missed this key.
            node.key().assign(key.data(), key.size());  // within the room reserved for it
            node.mapped() = std::move(entry);
            it = values_.insert(std::move(node)).position;
        } else {
            it = values_.emplace(std::string(key), std::move(entry)).first;
        }
    } else if (T* cur = std::get_if<T>(&it->second.value)) {
        if (same(*cur, v)) return;
        if constexpr (std::is_same_v<T, std::string>)
            cur->assign(v);  // keeps the string's buffer
        else
            *cur = v;
    } else {
        it->second.value.template emplace<T>(v);
    }
    markDirty(it);
}

void Prefs::SetInt(std::string_view key, int v) { set<int>(key, v); }
void Prefs::SetFloat(std::string_view key, float v) { set<float>(key, v); }
void Prefs::SetString(std::string_view key, std::string_view v) { set<std::string>(key, v); }

void Prefs::markDirty(Map::iterator it) {
    // The flag is true exactly while the entry is in changed_, so an entry is listed once however
    // often it is set, and DeleteKey needs to remove only one element.
    if (it->second.dirty) return;
    it->second.dirty = true;
    changed_.push_back(it);
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    // Must come before the erase below, or Save would follow an iterator to an entry that is gone.
    if (it->second.dirty) changed_.erase(std::find(changed_.begin(), changed_.end(), it));
    // After a pending DeleteAll the key exists only in memory.
    if (!clearAll_) deleted_.emplace_back(key);
    values_.erase(it);
}

void Prefs::DeleteAll() {
    values_.clear();
    changed_.clear();
    deleted_.clear();
    // Replaces every earlier pending change. Values set from now on enter changed_ and are written
    // after the clear, so they survive it.
    clearAll_ = true;
}

// Reads the file, not the map: with 3 saved and SetInt(key, 5) pending, GetInt gives 5 and this
// gives 3 until Save succeeds.
int Prefs::committedInt(std::string_view key, int def) const {
    std::optional<int> v = store_->committedInt(key);
    return v ? *v : def;
}

bool Prefs::dirty() const { return clearAll_ || !deleted_.empty() || !changed_.empty(); }

bool Prefs::Save() {
    if (!dirty()) return true;
    prefs::detail::PrefsStore& s = *store_;
    // Deletions before writes, so a key deleted and then set again ends up set.
    bool ok = s.begin();
    // From here on the first failure clears ok, which skips all remaining steps, the commit
    // included.
    if (ok && clearAll_) ok = s.clearAll();
    for (size_t i = 0; ok && i < deleted_.size(); ++i) ok = s.erase(deleted_[i]);
    for (size_t i = 0; ok && i < changed_.size(); ++i) {
        const std::string& key = changed_[i]->first;
        const Value& v = changed_[i]->second.value;
        // Whatever is neither int nor float is taken to be a string; a further type in Value would
        // need its own branch, as std::get throws on a mismatch.
        if (const int* n = std::get_if<int>(&v))
            ok = s.putInt(key, *n);
        else if (const float* f = std::get_if<float>(&v))
            ok = s.putFloat(key, *f);
        else
            ok = s.putString(key, std::get<std::string>(v));
    }
    if (ok) ok = s.commit();
    if (!ok) {
        // Everything stays recorded in memory; the next Save writes it all again.
        saveError_ = s.error();
        s.rollback();
        // Only the first of a run of failures is logged; failing_ keeps the retries quiet until a
        // save succeeds and reports the recovery.
        if (!failing_)
            log_.error("stored settings: cannot save to " + path_ + ": " + saveError_ +
                       "; the changes are kept and saved later");
        failing_ = true;
        return false;
    }
    if (failing_) log_.info("stored settings: saving to " + path_ + " works again");
    failing_ = false;
    saveError_.clear();
    // Flags are reset through the list, so this has to happen before it is cleared. An entry left
    // dirty would be ignored by markDirty, and its later changes would never be saved.
    for (auto it : changed_) it->second.dirty = false;
    changed_.clear();
    deleted_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace bw
