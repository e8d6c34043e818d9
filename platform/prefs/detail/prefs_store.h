// The SQLite side of the stored settings: opening and checking the file, reading every row once,
// repairing rows that fail their checksum from the copy taken at the last launch, and writing one
// commit's changes through statements prepared at open.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "statement.h"

namespace bw::prefs::detail {

enum class ValueKind : uint8_t { Int, Float, String };

// One stored row as the loader hands it over; only the member of its kind is meaningful.
struct StoredValue {
    ValueKind kind = ValueKind::Int;
    int i = 0;
    float f = 0;
    std::string_view s;
};

// The checksum kept with every row: FNV-1a (32 bit) over the key, the kind and the value, so any
// one changed byte of a row gives another sum. NaN floats all count as the one NaN they read back as.
int64_t rowChecksum(std::string_view key, const StoredValue& v);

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
    std::string repaired;               // rows that failed their checksum and what became of them
    bool sound = false;                 // Ok and every row passed its checksum (or was repaired)
    std::unique_ptr<PrefsStore> store;  // set when Ok
};

class PrefsStore {
public:
    using RowSink = std::function<void(std::string_view key, const StoredValue& value)>;

    // Opens path (creating an empty store when the file is new or empty), checks that it is this
    // store and undamaged, brings an older layout up to date, switches it to WAL, repairs rows that
    // fail their checksum from the copy at copyPath and hands every row to sink.
    static OpenResult open(const std::string& path, const std::string& copyPath, const RowSink& sink);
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

    // The int value committed to the file under key (not what is pending in memory); nullopt when
    // the key is missing, holds another type, or the file cannot be read.
    std::optional<int> committedInt(std::string_view key);

    // Writes a copy of the whole store to copyPath (through a temporary file and a rename, so a
    // kill leaves the previous copy whole). False, with why, when it cannot.
    bool writeCopy(const std::string& copyPath, std::string& why);

    struct Row;  // one row as read from a file, before it is trusted

private:
    explicit PrefsStore(sqlite3* db) : db_(db) {}
    OpenResult::Status check(std::string& reason);
    OpenResult::Status migrate(int64_t version, std::string& reason);
    OpenResult::Status configure(std::string& reason, std::string& warning);
    OpenResult::Status prepareAll(std::string& reason);
    OpenResult::Status load(std::vector<Row>& rows, std::string& reason);
    bool repair(std::vector<Row>& rows, const std::string& copyPath, std::string& report);
    bool put(std::string_view key, const StoredValue& v);
    OpenResult::Status fail(std::string& reason, std::string_view what);
    bool exec(const char* sql);
    bool done(int rc);

    sqlite3* db_ = nullptr;
    Statement begin_, commit_, rollback_, clearAll_, erase_, put_, selectAll_, selectOne_;
    std::string error_;
};

}  // namespace bw::prefs::detail
