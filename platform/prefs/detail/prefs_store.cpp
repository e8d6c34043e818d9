#include "prefs_store.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>

namespace bw::detail {

namespace {

// Marks the file as this game's settings store ("BWKP"), so another program's database is told apart.
constexpr int64_t kApplicationId = 0x42574B50;
constexpr int64_t kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 250;        // wait for another program's lock, ms
constexpr int kJournalSizeLimit = 262144;  // the -wal file is cut back to this after a checkpoint, bytes
constexpr int kAutoCheckpointPages = 256;  // checkpoint once the -wal holds this many pages (1 MiB)

// Every value carries its type, so a float 3.0 never reads back as the int 3. A NaN float is stored
// as NULL (SQLite turns NaN into NULL on its own; the check makes that explicit). The one table
// check also limits the type names; a second, column check on type made a commit of 100 changes
// cost about 4 ms instead of 0.2 ms (measured, SQLite 3.40), so there is none.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type TEXT NOT NULL,"
    "  value,"
    "  CHECK ((type = 'int' AND typeof(value) = 'integer')"
    "      OR (type = 'float' AND typeof(value) IN ('real', 'null'))"
    "      OR (type = 'string' AND typeof(value) = 'text'))"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1113017168;"  // kApplicationId
    "PRAGMA user_version = 1;"             // kSchemaVersion
    "COMMIT;";
static_assert(kApplicationId == 1113017168);

constexpr const char* kTypeNames[] = {"int", "float", "string"};

// Failures that come from the machine (disk, permissions, locks, memory) rather than from what the
// file holds. Anything else met while reading a file not yet known to be this store (a damaged
// header, schema text SQLite cannot compile, "unsupported file format") means the file is not a
// store this game can use.
bool isMachineFault(int rc) {
    switch (rc & 0xff) {
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_FULL:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_AUTH:
        case SQLITE_PROTOCOL:
        case SQLITE_NOLFS:
        case SQLITE_INTERRUPT:
        case SQLITE_ABORT:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string describeFailure(sqlite3* db, int rc) {
    // SQLite reports a full disk met while growing the -shm or -wal as a plain I/O error.
    int sys = db ? sqlite3_system_errno(db) : 0;
    int primary = rc & 0xff;
    bool io = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL;
    if (primary == SQLITE_FULL || (io && sys == ENOSPC)) return "disk full";
    if (io && sys == EDQUOT) return "disk quota exceeded";
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

OpenResult PrefsStore::open(const std::string& path, const RowSink& sink) {
    OpenResult r;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        r.status = isMachineFault(rc) ? OpenResult::Status::Failed : OpenResult::Status::NotOurs;
        r.reason = describeFailure(db, rc);
        sqlite3_close_v2(db);
        return r;
    }
    std::unique_ptr<PrefsStore> store(new PrefsStore(db));
    // Nothing is written to a file until it is known to be this store, so one that is not is
    // moved aside exactly as it was found.
    r.status = store->check(r.reason);
    if (r.status == OpenResult::Status::Ok) r.status = store->prepareAll(r.reason);
    if (r.status == OpenResult::Status::Ok) r.status = store->load(sink, r.reason);
    if (r.status == OpenResult::Status::Ok) r.status = store->configure(r.reason, r.warning);
    if (r.status == OpenResult::Status::Ok) {
        r.store = std::move(store);
    } else {
        // Closing the last connection would otherwise fold the -wal into the file and delete it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return r;
}

PrefsStore::~PrefsStore() {
    rollback();
    // close_v2 waits for the statements, which are finalised right after this body.
    sqlite3_close_v2(db_);
}

OpenResult::Status PrefsStore::fail(std::string& reason, std::string_view what) {
    int rc = sqlite3_errcode(db_);
    reason.assign(what);
    reason += ": ";
    reason += describeFailure(db_, rc);
    return isMachineFault(rc) ? OpenResult::Status::Failed : OpenResult::Status::NotOurs;
}

bool PrefsStore::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

OpenResult::Status PrefsStore::check(std::string& reason) {
    using S = OpenResult::Status;
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Reads one value of a pragma or query; text results go to text when asked for.
    auto query = [this](const char* sql, int64_t* number, std::string* text) {
        Statement s;
        if (s.prepare(db_, sql) != SQLITE_OK) return false;
        int rc = sqlite3_step(s.get());
        if (rc == SQLITE_ROW) {
            if (number) *number = sqlite3_column_int64(s.get(), 0);
            if (text) {
                const unsigned char* t = sqlite3_column_text(s.get(), 0);
                text->assign(t ? reinterpret_cast<const char*>(t) : "");
            }
            rc = sqlite3_step(s.get());
        }
        // A pragma may return several rows (quick_check lists its findings); the first is enough.
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    };

    int64_t appId = 0, version = 0, objects = 0;
    if (!query("PRAGMA application_id", &appId, nullptr)) return fail(reason, "reading the file header");
    if (!query("PRAGMA user_version", &version, nullptr)) return fail(reason, "reading the file header");
    if (!query("SELECT count(*) FROM sqlite_schema", &objects, nullptr))
        return fail(reason, "reading the schema");

    if (appId == 0 && version == 0 && objects == 0) {
        // A new or empty file: make the store. WAL first, outside any transaction.
        std::string mode;
        if (!query("PRAGMA journal_mode = WAL", nullptr, &mode)) return fail(reason, "switching to WAL");
        if (!exec(kCreateSchema)) {
            S s = fail(reason, "creating the settings table");
            exec("ROLLBACK");
            return s;
        }
    } else if (appId != kApplicationId) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "another program's database (application id %lld)",
                      static_cast<long long>(appId));
        reason = buf;
        return S::NotOurs;
    } else if (version != kSchemaVersion) {
        reason = "settings schema version " + std::to_string(version) + ", this game reads version " +
                 std::to_string(kSchemaVersion);
        return S::NotOurs;
    }

    std::string verdict;
    if (!query("PRAGMA quick_check(1)", nullptr, &verdict)) return fail(reason, "checking the file");
    if (verdict != "ok") {
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // one log line
        reason = "damaged file: " + verdict;
        return S::NotOurs;
    }

    return S::Ok;
}

OpenResult::Status PrefsStore::configure(std::string& reason, std::string& warning) {
    std::string mode;
    Statement s;
    if (s.prepare(db_, "PRAGMA journal_mode = WAL") != SQLITE_OK || sqlite3_step(s.get()) != SQLITE_ROW)
        return fail(reason, "switching to WAL");
    if (const unsigned char* m = sqlite3_column_text(s.get(), 0)) mode = reinterpret_cast<const char*>(m);
    if (mode != "wal")
        warning = "the file system refused WAL mode (journal mode is " + mode + "); commits are slower";
    char pragmas[160];
    std::snprintf(
        pragmas, sizeof pragmas,
        "PRAGMA synchronous = NORMAL; PRAGMA journal_size_limit = %d; PRAGMA wal_autocheckpoint = %d;",
        kJournalSizeLimit, kAutoCheckpointPages);
    if (!exec(pragmas)) return fail(reason, "setting the journal options");
    return OpenResult::Status::Ok;
}

OpenResult::Status PrefsStore::prepareAll(std::string& reason) {
    struct Item {
        Statement* stmt;
        const char* sql;
    };
    const Item items[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&clearAll_, "DELETE FROM prefs"},
        {&erase_, "DELETE FROM prefs WHERE key = ?1"},
        {&put_,
         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&selectAll_, "SELECT key, type, value FROM prefs"},
    };
    for (const Item& it : items) {
        int rc = it.stmt->prepare(db_, it.sql);
        if (rc == SQLITE_OK) continue;
        // Our mark but no usable table: another layout under our name.
        if ((rc & 0xff) == SQLITE_ERROR) {
            reason = std::string("the settings table is missing or different: ") + sqlite3_errmsg(db_);
            return OpenResult::Status::NotOurs;
        }
        return fail(reason, "preparing statements");
    }
    return OpenResult::Status::Ok;
}

OpenResult::Status PrefsStore::load(const RowSink& sink, std::string& reason) {
    sqlite3_stmt* s = selectAll_.get();
    int rc;
    StoredValue v;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string_view type(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                              static_cast<size_t>(sqlite3_column_bytes(s, 1)));
        int valueType = sqlite3_column_type(s, 2);
        bool ok = sqlite3_column_type(s, 0) == SQLITE_TEXT;
        if (type == kTypeNames[0] && valueType == SQLITE_INTEGER) {
            int64_t i = sqlite3_column_int64(s, 2);
            ok = ok && i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
            v.kind = ValueKind::Int;
            v.i = static_cast<int>(i);
        } else if (type == kTypeNames[1] && (valueType == SQLITE_FLOAT || valueType == SQLITE_NULL)) {
            v.kind = ValueKind::Float;
            v.f = valueType == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                           : static_cast<float>(sqlite3_column_double(s, 2));
        } else if (type == kTypeNames[2] && valueType == SQLITE_TEXT) {
            v.kind = ValueKind::String;
            const unsigned char* t = sqlite3_column_text(s, 2);
            v.s = std::string_view(reinterpret_cast<const char*>(t),
                                   static_cast<size_t>(sqlite3_column_bytes(s, 2)));
        } else {
            ok = false;
        }
        if (!ok) {
            sqlite3_reset(s);
            reason = "damaged row: a value does not match its stored type";
            return OpenResult::Status::NotOurs;
        }
        // column_text before column_bytes: the pointer stays valid until the next step.
        const unsigned char* k = sqlite3_column_text(s, 0);
        sink(std::string_view(reinterpret_cast<const char*>(k),
                              static_cast<size_t>(sqlite3_column_bytes(s, 0))),
             v);
    }
    if (rc != SQLITE_DONE) {
        OpenResult::Status st = fail(reason, "reading the settings");
        sqlite3_reset(s);
        return st;
    }
    sqlite3_reset(s);
    return OpenResult::Status::Ok;
}

bool PrefsStore::done(int rc) {
    if (rc == SQLITE_DONE) return true;
    error_ = describeFailure(db_, sqlite3_extended_errcode(db_));
    return false;
}

bool PrefsStore::begin() { return done(begin_.run()); }
bool PrefsStore::commit() { return done(commit_.run()); }
bool PrefsStore::clearAll() { return done(clearAll_.run()); }

void PrefsStore::rollback() {
    // Some failures (disk full, I/O errors) end the transaction by themselves.
    if (rollback_ && !sqlite3_get_autocommit(db_)) rollback_.run();
}

bool PrefsStore::erase(std::string_view key) {
    erase_.bindText(1, key);
    return done(erase_.run());
}

bool PrefsStore::putInt(std::string_view key, int v) {
    put_.bindText(1, key);
    put_.bindText(2, kTypeNames[0]);
    put_.bindInt(3, v);
    return done(put_.run());
}

bool PrefsStore::putFloat(std::string_view key, float v) {
    put_.bindText(1, key);
    put_.bindText(2, kTypeNames[1]);
    if (std::isnan(v))
        put_.bindNull(3);
    else
        put_.bindDouble(3, static_cast<double>(v));
    return done(put_.run());
}

bool PrefsStore::putString(std::string_view key, std::string_view v) {
    put_.bindText(1, key);
    put_.bindText(2, kTypeNames[2]);
    put_.bindText(3, v);
    return done(put_.run());
}

}  // namespace bw::detail
