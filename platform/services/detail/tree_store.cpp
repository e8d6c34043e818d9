/*
 * Keeps a JSON tree in SQLite as one row per leaf, with the slash-joined path as key and the value
 * as JSON text. Writes flatten a value into leaves inside a transaction, after clearing whatever
 * the new value replaces; reads scan a path range and rebuild the nested value. Empty objects,
 * empty arrays and nulls have no row, so storing one amounts to deleting. The public operations on
 * an open store take the same mutex, because they share one connection, its prepared statements
 * and the push id state; the private helpers expect it to be held already.
 */
#include "tree_store.h"

#include <sqlite3.h>

#include <chrono>
#include <random>

namespace bw::services::detail {

// Length counts bytes, not characters. '/' has to stay out of keys because stored paths are joined
// and split on it.
bool validTreeKey(std::string_view key) {
    if (key.empty() || key.size() > 768) return false;
    for (char ch : key) {
        // Through unsigned char, UTF-8 bytes from 128 up pass; as a signed char they would be
        // negative and fail the c < 32 test.
        auto c = static_cast<unsigned char>(ch);
        if (c < 32 || c == 127 || ch == '.' || ch == '$' || ch == '#' || ch == '[' || ch == ']' || ch == '/')
            return false;
    }
    return true;
}

// Repeated, leading and trailing slashes are skipped, so "/a//b/" gives {a, b}, while "" and "/"
// give an empty path, which is the root. On false, out may still hold the keys read before the
// failure.
bool splitTreePath(std::string_view path, TreePath& out) {
    out.clear();
    size_t i = 0;
    while (i < path.size()) {
        if (path[i] == '/') {
            ++i;
            continue;
        }
        size_t end = path.find('/', i);
        if (end == std::string_view::npos) end = path.size();
        std::string_view key = path.substr(i, end - i);
        if (!validTreeKey(key)) return false;
        out.emplace_back(key);
        i = end;
    }
    return out.size() <= 32;
}

// Depth-first search for the first key that validTreeKey refuses, or nullptr if there is none. The
// pointer refers to a string inside value, so use it only while value is alive and unchanged.
const std::string* badKeyIn(const nlohmann::json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!validTreeKey(it.key())) return &it.key();
            if (const std::string* bad = badKeyIn(it.value())) return bad;
        }
    } else if (value.is_array()) {
        for (const auto& v : value)
            if (const std::string* bad = badKeyIn(v)) return bad;
    }
    return nullptr;
}

namespace {

// {a, b} becomes "/a/b" and the root becomes "". Stored paths below the root therefore start with
// a slash and never end with one.
std::string joinPath(const TreePath& path) {
    std::string s;
    for (const auto& k : path) {
        s += '/';
        s += k;
    }
    return s;
}

// Objects whose keys are 0..n-1 (more than half present) come back as arrays, as the hosted
// database does with arrays it was given.
void restoreArrays(nlohmann::json& v) {
    if (!v.is_object()) return;
    // Children go first: the checks below return early, and an object that stays an object can
    // still hold arrays further down.
    for (auto& [k, child] : v.items()) restoreArrays(child);
    size_t maxIndex = 0;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& k = it.key();
        // Only the plain decimal form counts as an index, so "01" keeps the object as it is. At
        // most nine digits keeps n far from overflow.
        if (k.empty() || k.size() > 9 || (k.size() > 1 && k[0] == '0')) return;
        size_t n = 0;
        for (char c : k) {
            if (c < '0' || c > '9') return;
            n = n * 10 + static_cast<size_t>(c - '0');
        }
        maxIndex = std::max(maxIndex, n);
    }
    // Keys 0, 1 and 3 give 3 * 2 > 4, so they become an array with null at index 2. Keys 0 and 5
    // give 4 <= 6 and stay an object.
    if (v.empty() || v.size() * 2 <= maxIndex + 1) return;
    nlohmann::json arr = nlohmann::json::array();
    for (size_t i = 0; i <= maxIndex; ++i) {
        auto it = v.find(std::to_string(i));
        arr.push_back(it == v.end() ? nlohmann::json() : *it);
    }
    v = std::move(arr);
}

// Readies a shared prepared statement for its next use on every way out of a scope. Declared after
// the lock, it runs before the mutex is released.
struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

void bindText(sqlite3_stmt* s, int i, const std::string& t) {
    // SQLITE_TRANSIENT makes SQLite copy the text, which callers rely on when they pass
    // temporaries such as prefix + "/".
    sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::unique_ptr<TreeStore> TreeStore::open(const std::string& file, std::string* error) {
    std::unique_ptr<TreeStore> s(new TreeStore());
    if (sqlite3_open_v2(file.c_str(), &s->db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; the message is read from it
        // before the destructor closes it.
        if (error) *error = file + ": " + (s->db_ ? sqlite3_errmsg(s->db_) : "cannot open");
        return nullptr;
    }
    sqlite3_busy_timeout(s->db_, 5000);
    // WAL commits survive a kill of the process; journal_size_limit keeps the -wal file small. As
    // after a kill, an exit leaves the -wal for the next open to fold in, without waiting for it.
    sqlite3_db_config(s->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // WITHOUT ROWID stores leaves in path order, so a subtree is one contiguous run for the range
    // queries below.
    if (!s->exec(
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=4194304;"
            "CREATE TABLE IF NOT EXISTS leaves (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
            "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID;",
            error)) {
        if (error) *error = file + ": " + *error;
        return nullptr;
    }
    auto prep = [&](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(s->db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    if (!prep("SELECT path, value FROM leaves WHERE path = ?1 OR (path >= ?2 AND path < ?3) ORDER BY path",
              &s->select_) ||
        !prep("INSERT OR REPLACE INTO leaves (path, value) VALUES (?1, ?2)", &s->insert_) ||
        !prep("DELETE FROM leaves WHERE path = ?1 OR (path >= ?2 AND path < ?3)", &s->deleteRange_) ||
        !prep("DELETE FROM leaves WHERE path = ?1", &s->deleteOne_)) {
        if (error) *error = file + ": " + sqlite3_errmsg(s->db_);
        return nullptr;
    }
    std::random_device rd;
    s->randomState_ = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    return s;
}

TreeStore::~TreeStore() {
    // Statements are finalized first, since sqlite3_close refuses a connection that still has
    // some.
    for (auto* st : {select_, insert_, deleteRange_, deleteOne_}) sqlite3_finalize(st);
    if (db_) sqlite3_close(db_);
}

// Runs one or more statements without returning rows. The message is copied into error before
// SQLite's own buffer is freed.
bool TreeStore::exec(const char* sql, std::string* error) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        if (error) *error = msg ? msg : "SQLite error";
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Returns the leaf at path, or the object or array built from the leaves below it, or null if
// there are none.
nlohmann::json TreeStore::get(const TreePath& path) {
    std::lock_guard lock(mutex_);
    std::string prefix = joinPath(path);
    Reset r{select_};
    bindText(select_, 1, prefix);
    bindText(select_, 2, prefix + "/");
    // For "/a/b" the range from "/a/b/" up to "/a/b0" takes in "/a/b/c" but not its sibling
    // "/a/bc".
    bindText(select_, 3, prefix + "0");  // '0' follows '/'
    nlohmann::json out;
    bool any = false;
    while (sqlite3_step(select_) == SQLITE_ROW) {
        std::string_view p(reinterpret_cast<const char*>(sqlite3_column_text(select_, 0)),
                           static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
        std::string_view v(reinterpret_cast<const char*>(sqlite3_column_text(select_, 1)),
                           static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
        // With exceptions turned off, text that doesn't parse comes back as discarded, and that
        // row is skipped.
        nlohmann::json value = nlohmann::json::parse(v, nullptr, false);
        if (value.is_discarded()) continue;
        any = true;
        if (p.size() == prefix.size()) return value;  // the path itself is a leaf
        nlohmann::json* node = &out;
        std::string_view rest = p.substr(prefix.size() + 1);
        // Walks down one key at a time, creating objects as needed. Reading "/a" with a row
        // "/a/x/y" sets out["x"]["y"].
        for (;;) {
            size_t slash = rest.find('/');
            std::string key(rest.substr(0, slash));
            if (!node->is_object()) *node = nlohmann::json::object();
            node = &(*node)[key];
            if (slash == std::string_view::npos) break;
            rest.remove_prefix(slash + 1);
        }
        *node = std::move(value);
    }
    if (!any) return nullptr;
    restoreArrays(out);
    return out;
}

// Recurses to the scalars and inserts a row for each; array elements use their index as key, so
// [5, 6] at "/a" gives "/a/0" and "/a/1". It only adds rows, so putLocked clears the old subtree
// first.
bool TreeStore::writeLeaves(const std::string& prefix, const nlohmann::json& value, std::string* error) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            if (!writeLeaves(prefix + "/" + it.key(), it.value(), error)) return false;
        return true;
    }
    if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
            if (!writeLeaves(prefix + "/" + std::to_string(i), value[i], error)) return false;
        return true;
    }
    // Null has no row: with the old subtree already gone, this is how a put of null deletes.
    if (value.is_null()) return true;
    Reset r{insert_};
    bindText(insert_, 1, prefix);
    bindText(insert_, 2, value.dump());
    if (sqlite3_step(insert_) != SQLITE_DONE) {
        if (error) *error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

// Replaces the whole subtree at prefix. It takes several statements, so the caller must hold the
// mutex and an open transaction, and roll back on false.
bool TreeStore::putLocked(const std::string& prefix, const nlohmann::json& value, std::string* error) {
    {
        Reset r{deleteRange_};
        bindText(deleteRange_, 1, prefix);
        bindText(deleteRange_, 2, prefix + "/");
        bindText(deleteRange_, 3, prefix + "0");
        if (sqlite3_step(deleteRange_) != SQLITE_DONE) {
            if (error) *error = sqlite3_errmsg(db_);
            return false;
        }
    }
    // A leaf on the way down turns into an object.
    for (size_t slash = prefix.find('/', 1); slash != std::string::npos;
         slash = prefix.find('/', slash + 1)) {
        Reset r{deleteOne_};
        bindText(deleteOne_, 1, prefix.substr(0, slash));
        sqlite3_step(deleteOne_);
    }
    // The root's own path is "", which the loop above never reaches.
    if (!prefix.empty()) {
        Reset r{deleteOne_};
        bindText(deleteOne_, 1, "");
        sqlite3_step(deleteOne_);
    }
    return writeLeaves(prefix, value, error);
}

bool TreeStore::put(const TreePath& path, const nlohmann::json& value, std::string* error) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock up front, so waiting for another writer happens here and not
    // halfway through the changes.
    if (!exec("BEGIN IMMEDIATE", error)) return false;
    if (!putLocked(joinPath(path), value, error)) {
        exec("ROLLBACK", nullptr);
        return false;
    }
    return exec("COMMIT", error);
}

// Replaces only the children named and leaves their siblings alone, where put replaces everything
// under path. One transaction covers them all, so a failed child undoes the earlier ones.
bool TreeStore::patch(const TreePath& path, const nlohmann::json& children, std::string* error) {
    std::lock_guard lock(mutex_);
    if (!exec("BEGIN IMMEDIATE", error)) return false;
    std::string prefix = joinPath(path);
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (!putLocked(prefix + "/" + it.key(), it.value(), error)) {
            exec("ROLLBACK", nullptr);
            return false;
        }
    }
    return exec("COMMIT", error);
}

// Builds a 20-character id: 8 characters of millisecond time, then 12 random ones. It updates the
// shared push state, so the mutex must be held.
std::string TreeStore::nextPushId() {
    // The characters stand in ascending ASCII order, so comparing ids as text compares the numbers
    // behind them.
    static const char chars[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // Also true when the clock has stepped back; the last time is then reused so that new ids
    // don't sort before older ones.
    bool same = now <= lastPushTime_;
    if (same) now = lastPushTime_;
    lastPushTime_ = now;
    char id[21] = {};
    long long t = now;
    // Fills from the right in base 64, most significant digit first: a time of 65 would give
    // "------00".
    for (int i = 7; i >= 0; --i) {
        id[i] = chars[t % 64];
        t /= 64;
    }
    if (!same) {
        for (auto& r : lastRandom_) {
            randomState_ = randomState_ * 6364136223846793005ULL + 1442695040888963407ULL;
            // Uses the upper bits, because the low bits of this kind of generator repeat after
            // short cycles.
            r = static_cast<unsigned char>((randomState_ >> 33) % 64);
        }
    } else {  // the same millisecond: count up, so ids still sort in the order they were made
        // Adds one with carry from the last digit: an ending of 5, 63 becomes 6, 0.
        int i = 11;
        while (i >= 0 && lastRandom_[i] == 63) lastRandom_[i--] = 0;
        if (i >= 0) ++lastRandom_[i];
    }
    for (int i = 0; i < 12; ++i) id[8 + i] = chars[lastRandom_[i]];
    return std::string(id, 20);
}

// Stores value under a fresh id and returns that id, or an empty string on failure.
std::string TreeStore::push(const TreePath& path, const nlohmann::json& value, std::string* error) {
    std::lock_guard lock(mutex_);
    std::string id = nextPushId();
    if (!exec("BEGIN IMMEDIATE", error)) return {};
    if (!putLocked(joinPath(path) + "/" + id, value, error)) {
        exec("ROLLBACK", nullptr);
        return {};
    }
    if (!exec("COMMIT", error)) return {};
    return id;
}

// Returns SQLite's report with its rows joined by "; ", which is just "ok" for a sound database.
std::string TreeStore::integrity() {
    std::lock_guard lock(mutex_);
    std::string result;
    sqlite3_exec(
        db_, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            auto* s = static_cast<std::string*>(out);
            if (!s->empty()) *s += "; ";
            *s += values[0] ? values[0] : "";
            // A nonzero return would stop the query before the remaining rows.
            return 0;
        },
        &result, nullptr);
    return result;
}

// The primary key on meta lets the first insert for a given text succeed and turns later ones into
// no-ops. The row stays in the file, so the answer carries over to later runs.
bool TreeStore::once(const std::string& what) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO meta (key, value) VALUES (?1, 'done')", -1, &s, nullptr);
    bindText(s, 1, what);
    sqlite3_step(s);
    sqlite3_finalize(s);
    // An ignored insert counts as zero changes, which tells a repeat from a first call.
    return sqlite3_changes(db_) > 0;
}

}  // namespace bw::services::detail
