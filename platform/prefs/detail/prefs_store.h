// The SQLite side of the stored settings: opening and checking the file, reading every row once,
// and writing one commit's changes through statements prepared at open.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "statement.h"

namespace bw::detail {

enum class ValueKind : uint8_t { Int, Float, String };

// One stored row as the loader hands it over; only the member of its kind is meaningful.
struct StoredValue {
    ValueKind kind = ValueKind::Int;
    int i = 0;
    float f = 0;
    std::string_view s;
};

class PrefsStore;

// What went wrong, in the player's words where SQLite's are misleading: "disk full" also when the
// disk filled up while SQLite grew its -shm or -wal file (which it reports as "disk I/O error").
std::string describeFailure(sqlite3* db, int rc);

struct OpenResult {
    enum class Status {
        Ok,       // store is ready
        NotOurs,  // the file is not this store (not SQLite, another schema, damaged): move it aside
        Failed,   // the file could not be opened at all (permissions, disk): leave it alone
    };
    Status status = Status::Failed;
    std::string reason;                 // why, when not Ok
    std::string warning;                // something to log even though the store works
    std::unique_ptr<PrefsStore> store;  // set when Ok
};

class PrefsStore {
public:
    using RowSink = std::function<void(std::string_view key, const StoredValue& value)>;

    // Opens path (creating an empty store when the file is new or empty), checks that it is this
    // store and undamaged, switches it to WAL and hands every row to sink.
    static OpenResult open(const std::string& path, const RowSink& sink);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // One commit: begin(), then any of clearAll/erase/put*, then commit(). Each returns false on
    // failure, with error() telling why; the caller then calls rollback().
    bool begin();
    bool clearAll();
    bool erase(std::string_view key);
    bool putInt(std::string_view key, int v);
    bool putFloat(std::string_view key, float v);
    bool putString(std::string_view key, std::string_view v);
    bool commit();
    void rollback();
    const std::string& error() const { return error_; }

private:
    explicit PrefsStore(sqlite3* db) : db_(db) {}
    OpenResult::Status check(std::string& reason);
    OpenResult::Status configure(std::string& reason, std::string& warning);
    OpenResult::Status prepareAll(std::string& reason);
    OpenResult::Status load(const RowSink& sink, std::string& reason);
    OpenResult::Status fail(std::string& reason, std::string_view what);
    bool exec(const char* sql);
    bool done(int rc);

    sqlite3* db_ = nullptr;
    Statement begin_, commit_, rollback_, clearAll_, erase_, put_, selectAll_;
    std::string error_;
};

}  // namespace bw::detail
