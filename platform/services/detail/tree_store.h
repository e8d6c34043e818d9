// The embedded database's JSON tree, kept in SQLite (WAL) as one row per leaf value keyed by its
// path ("/scores/Ann/userScore"), so a subtree is one range of the primary key.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;
struct sqlite3_stmt;

namespace bw::services::detail {

using TreePath = std::vector<std::string>;

// A key the hosted database accepts: 1 to 768 bytes, none of . $ # [ ] / nor control characters.
bool validTreeKey(std::string_view key);
// Splits "/a/b" (already percent-decoded) into its keys; false for an empty or forbidden key.
bool splitTreePath(std::string_view path, TreePath& out);
// First key of the value (at any depth) that validTreeKey refuses, or nullptr when all are fine.
const std::string* badKeyIn(const nlohmann::json& value);

class TreeStore {
public:
    // Opens or creates the file; nullptr and *error on failure.
    static std::unique_ptr<TreeStore> open(const std::string& file, std::string* error);
    ~TreeStore();
    TreeStore(const TreeStore&) = delete;
    TreeStore& operator=(const TreeStore&) = delete;

    // The subtree at the path; null when nothing is there.
    nlohmann::json get(const TreePath& path);
    // Replaces the subtree (null or an empty object deletes it). One transaction, durable on return.
    bool put(const TreePath& path, const nlohmann::json& value, std::string* error);
    // Replaces each named child of the path; one transaction.
    bool patch(const TreePath& path, const nlohmann::json& children, std::string* error);
    bool remove(const TreePath& path, std::string* error) { return put(path, nullptr, error); }
    // A new child under the path with a fresh push id (time-ordered); returns the id, "" on failure.
    std::string push(const TreePath& path, const nlohmann::json& value, std::string* error);

    // "ok" when PRAGMA integrity_check passes.
    std::string integrity();
    // Marks a one-time job done (the seed of the first start); false when it was already done.
    bool once(const std::string& what);

private:
    TreeStore() = default;
    bool exec(const char* sql, std::string* error);
    bool putLocked(const std::string& prefix, const nlohmann::json& value, std::string* error);
    bool writeLeaves(const std::string& prefix, const nlohmann::json& value, std::string* error);
    std::string nextPushId();

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* deleteRange_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    long long lastPushTime_ = 0;
    unsigned char lastRandom_[12] = {};
    uint64_t randomState_ = 0;
};

}  // namespace bw::services::detail
