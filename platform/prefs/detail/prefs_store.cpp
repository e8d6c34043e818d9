#include "prefs_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

namespace bw::prefs::detail {

namespace {

// Marks the file as this game's settings store ("BWKP"), so another program's database is told apart.
constexpr int64_t kApplicationId = 0x42574B50;
// 1: key, type, value. 2: and the row's checksum (filled in for every row when a version 1 store opens).
constexpr int64_t kSchemaVersion = 2;
constexpr int kBusyTimeoutMs = 250;        // wait for another program's lock, ms
constexpr int kJournalSizeLimit = 262144;  // the -wal file is cut back to this after a checkpoint, bytes
constexpr int kAutoCheckpointPages = 256;  // checkpoint once the -wal holds this many pages (1 MiB)

// Every value carries its type, so a float 3.0 never reads back as the int 3. A NaN float is stored
// as NULL (SQLite turns NaN into NULL on its own; the check makes that explicit). The one table
// check also limits the type names; a second, column check on type made a commit of 100 changes
// cost about 4 ms instead of 0.2 ms (measured, SQLite 3.40), so there is none. sum is the row's
// checksum (rowChecksum); it is NULL only in a damaged row.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type TEXT NOT NULL,"
    "  value,"
    "  sum INTEGER,"
    "  CHECK ((type = 'int' AND typeof(value) = 'integer')"
    "      OR (type = 'float' AND typeof(value) IN ('real', 'null'))"
    "      OR (type = 'string' AND typeof(value) = 'text'))"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1113017168;"  // kApplicationId
    "PRAGMA user_version = 2;"             // kSchemaVersion
    "COMMIT;";
static_assert(kApplicationId == 1113017168 && kSchemaVersion == 2);

constexpr const char* kTypeNames[] = {"int", "float", "string"};
constexpr const char* kSelectAll = "SELECT key, type, value, sum FROM prefs";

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

// 32 bits, stored in 4 bytes: an 8-byte sum made the rows big enough that a commit of 100 changed
// keys took about 0.30 ms instead of 0.17 ms (more pages per commit, measured); with 4 it is ~0.18 ms.
struct Fnv {
    uint32_t h = 2166136261u;
    void byte(uint8_t b) {
        h ^= b;
        h *= 16777619u;
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    void bytes(std::string_view s) {
        u32(static_cast<uint32_t>(s.size()));
        for (char c : s) byte(static_cast<uint8_t>(c));
    }
};

// A key as it can be shown in one log line: quoted, with control and non-ASCII bytes as \xNN.
std::string shown(std::string_view key) {
    std::string out = "\"";
    for (char c : key) {
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\') {
            out += c;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        }
    }
    return out + "\"";
}

}  // namespace

int64_t rowChecksum(std::string_view key, const StoredValue& v) {
    Fnv f;
    f.bytes(key);
    f.byte(static_cast<uint8_t>(v.kind));
    switch (v.kind) {
        case ValueKind::Int:
            f.u32(static_cast<uint32_t>(v.i));
            break;
        case ValueKind::Float:
            f.u32(std::isnan(v.f) ? 0x7fc00000u : std::bit_cast<uint32_t>(v.f));
            break;
        case ValueKind::String:
            f.bytes(v.s);
            break;
    }
    return static_cast<int64_t>(std::bit_cast<int32_t>(f.h));
}

std::string describeFailure(sqlite3* db, int rc) {
    // SQLite reports a full disk met while growing the -shm or -wal as a plain I/O error.
    int sys = db ? sqlite3_system_errno(db) : 0;
    int primary = rc & 0xff;
    bool io = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL;
    if (primary == SQLITE_FULL || (io && sys == ENOSPC)) return "disk full";
    if (io && sys == EDQUOT) return "disk quota exceeded";
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// One row as read from a file, before it is trusted.
struct PrefsStore::Row {
    std::string key;
    ValueKind kind = ValueKind::Int;
    int i = 0;
    float f = 0;
    std::string s;
    bool parsed = false;  // a text key, and a value that matches its type
    bool hasSum = false;
    int64_t sum = 0;
    bool sound = false;  // parsed, and the stored checksum is the row's

    StoredValue value() const { return StoredValue{kind, i, f, s}; }

    // Reads the current row of a statement over key, type, value[, sum].
    static Row read(sqlite3_stmt* st, bool withSum) {
        Row r;
        const void* k = sqlite3_column_blob(st, 0);
        r.key.assign(k ? static_cast<const char*>(k) : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        const unsigned char* t = sqlite3_column_text(st, 1);
        std::string_view type(t ? reinterpret_cast<const char*>(t) : "",
                              static_cast<size_t>(sqlite3_column_bytes(st, 1)));
        int valueType = sqlite3_column_type(st, 2);
        bool ok = sqlite3_column_type(st, 0) == SQLITE_TEXT;
        if (type == kTypeNames[0] && valueType == SQLITE_INTEGER) {
            int64_t n = sqlite3_column_int64(st, 2);
            ok = ok && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
            r.kind = ValueKind::Int;
            r.i = static_cast<int>(n);
        } else if (type == kTypeNames[1] && (valueType == SQLITE_FLOAT || valueType == SQLITE_NULL)) {
            r.kind = ValueKind::Float;
            r.f = valueType == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                           : static_cast<float>(sqlite3_column_double(st, 2));
        } else if (type == kTypeNames[2] && valueType == SQLITE_TEXT) {
            r.kind = ValueKind::String;
            const unsigned char* v = sqlite3_column_text(st, 2);
            r.s.assign(v ? reinterpret_cast<const char*>(v) : "",
                       static_cast<size_t>(sqlite3_column_bytes(st, 2)));
        } else {
            ok = false;
        }
        r.parsed = ok;
        if (withSum && sqlite3_column_type(st, 3) == SQLITE_INTEGER) {
            r.hasSum = true;
            r.sum = sqlite3_column_int64(st, 3);
        }
        r.sound = r.parsed && r.hasSum && r.sum == rowChecksum(r.key, r.value());
        return r;
    }
};

namespace {

// Flushes a closed file's contents to the disk.
bool syncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fdatasync(fd) == 0;
    int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

// The sound rows of the copy taken at the last launch; empty when there is none or it cannot be read.
std::vector<PrefsStore::Row> readCopy(const std::string& copyPath) {
    std::vector<PrefsStore::Row> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copyPath.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        return rows;
    }
    auto one = [db](const char* sql) -> std::string {
        Statement s;
        if (s.prepare(db, sql) != SQLITE_OK || sqlite3_step(s.get()) != SQLITE_ROW) return {};
        const unsigned char* t = sqlite3_column_text(s.get(), 0);
        return t ? reinterpret_cast<const char*>(t) : "";
    };
    bool usable = one("PRAGMA application_id") == std::to_string(kApplicationId) &&
                  one("PRAGMA user_version") == std::to_string(kSchemaVersion) &&
                  one("PRAGMA quick_check(1)") == "ok";
    Statement all;
    if (usable && all.prepare(db, kSelectAll) == SQLITE_OK) {
        while (sqlite3_step(all.get()) == SQLITE_ROW) {
            PrefsStore::Row r = PrefsStore::Row::read(all.get(), true);
            if (r.sound) rows.push_back(std::move(r));
        }
    }
    all = Statement();
    sqlite3_close_v2(db);
    return rows;
}

}  // namespace

OpenResult PrefsStore::open(const std::string& path, const std::string& copyPath, const RowSink& sink) {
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
    std::vector<Row> rows;
    // Nothing is written to a file until it is known to be this store, so one that is not is
    // moved aside exactly as it was found.
    r.status = store->check(r.reason);
    if (r.status == OpenResult::Status::Ok) r.status = store->prepareAll(r.reason);
    if (r.status == OpenResult::Status::Ok) r.status = store->load(rows, r.reason);
    if (r.status == OpenResult::Status::Ok) r.status = store->configure(r.reason, r.warning);
    if (r.status == OpenResult::Status::Ok) {
        r.sound = store->repair(rows, copyPath, r.repaired);
        for (const Row& row : rows) sink(row.key, row.value());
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
        // A new or empty file: make the store. WAL first, outside any transaction. The table is made
        // with the synchronous level every later commit has (configure): a power cut that loses it
        // leaves an empty file, which the next launch makes into the store again; synced, it cost
        // three more disk syncs at the first launch.
        std::string mode;
        if (!query("PRAGMA journal_mode = WAL", nullptr, &mode)) return fail(reason, "switching to WAL");
        if (!exec("PRAGMA synchronous = NORMAL") || !exec(kCreateSchema)) {
            S s = fail(reason, "creating the settings table");
            exec("ROLLBACK");
            return s;
        }
        version = kSchemaVersion;
    } else if (appId != kApplicationId) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "another program's database (application id %lld)",
                      static_cast<long long>(appId));
        reason = buf;
        return S::NotOurs;
    } else if (version < 1 || version > kSchemaVersion) {
        reason = "settings schema version " + std::to_string(version) + ", this game reads versions 1 to " +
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

    return version == kSchemaVersion ? S::Ok : migrate(version, reason);
}

OpenResult::Status PrefsStore::migrate(int64_t version, std::string& reason) {
    using S = OpenResult::Status;
    // Version 1 to 2: every row gets its checksum. One transaction: a kill leaves version 1 as it was.
    Statement old;
    if (version != 1 || old.prepare(db_, "SELECT key, type, value FROM prefs") != SQLITE_OK) {
        reason = std::string("the settings table is missing or different: ") + sqlite3_errmsg(db_);
        return S::NotOurs;
    }
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(old.get())) == SQLITE_ROW) rows.push_back(Row::read(old.get(), false));
    old = Statement();
    if (rc != SQLITE_DONE) return fail(reason, "reading the settings");
    Statement update;
    if (!exec("BEGIN IMMEDIATE") || !exec("ALTER TABLE prefs ADD COLUMN sum INTEGER") ||
        update.prepare(db_, "UPDATE prefs SET sum = ?2 WHERE key = ?1") != SQLITE_OK) {
        S s = fail(reason, "adding checksums to the settings");
        exec("ROLLBACK");
        return s;
    }
    bool ok = true;
    for (size_t n = 0; ok && n < rows.size(); ++n) {
        // A row that does not hold together keeps no checksum and is treated as damaged when loaded.
        if (!rows[n].parsed) continue;
        update.bindText(1, rows[n].key);
        sqlite3_bind_int64(update.get(), 2, rowChecksum(rows[n].key, rows[n].value()));
        ok = update.run() == SQLITE_DONE;
    }
    if (!ok || !exec("PRAGMA user_version = 2") || !exec("COMMIT")) {
        S s = fail(reason, "adding checksums to the settings");
        exec("ROLLBACK");
        return s;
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
         "INSERT INTO prefs (key, type, value, sum) VALUES (?1, ?2, ?3, ?4) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value, sum = excluded.sum"},
        {&selectAll_, kSelectAll},
        {&selectOne_, "SELECT key, type, value, sum FROM prefs WHERE key = ?1"},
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

OpenResult::Status PrefsStore::load(std::vector<Row>& rows, std::string& reason) {
    sqlite3_stmt* s = selectAll_.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) rows.push_back(Row::read(s, true));
    if (rc != SQLITE_DONE) {
        OpenResult::Status st = fail(reason, "reading the settings");
        sqlite3_reset(s);
        return st;
    }
    sqlite3_reset(s);
    return OpenResult::Status::Ok;
}

bool PrefsStore::repair(std::vector<Row>& rows, const std::string& copyPath, std::string& report) {
    std::vector<Row> damaged;
    std::set<std::string, std::less<>> keys;  // the keys of sound rows
    for (size_t n = 0; n < rows.size();) {
        if (rows[n].sound) {
            keys.insert(rows[n].key);
            ++n;
        } else {
            damaged.push_back(std::move(rows[n]));
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(n));
        }
    }
    if (damaged.empty()) return true;

    const std::vector<Row> copy = readCopy(copyPath);
    auto missing = [&keys](const Row& c) { return keys.find(c.key) == keys.end(); };
    auto restore = [&](Row row) {
        keys.insert(row.key);
        row.sum = rowChecksum(row.key, row.value());
        row.hasSum = row.sound = true;
        rows.push_back(std::move(row));
    };
    std::string what;
    bool unresolved = false;
    for (const Row& d : damaged) {
        if (!what.empty()) what += "; ";
        // Only the key damaged: its checksum names the key it was written under.
        const Row* original = nullptr;
        if (d.parsed && d.hasSum)
            for (const Row& c : copy)
                if (missing(c) && rowChecksum(c.key, d.value()) == d.sum) original = &c;
        if (original) {
            Row fixed = d;
            fixed.key = original->key;
            restore(std::move(fixed));
            what += shown(original->key) + " had a damaged key (read as " + shown(d.key) + "): value kept";
            continue;
        }
        auto same = std::find_if(copy.begin(), copy.end(),
                                 [&](const Row& c) { return c.key == d.key && missing(c); });
        if (same != copy.end()) {
            restore(*same);
            what += shown(d.key) + " restored from the copy of the last launch";
            continue;
        }
        unresolved = true;
        what += "a damaged row " + shown(d.key) + " was dropped";
    }
    // A row that cannot be told apart may be any key of the copy that is gone now.
    if (unresolved)
        for (const Row& c : copy)
            if (missing(c)) {
                restore(c);
                what += "; " + shown(c.key) + " restored from the copy of the last launch";
            }

    report = std::to_string(damaged.size()) + (damaged.size() == 1 ? " row" : " rows") +
             " failed the checksum (" + what + ")";
    if (copy.empty()) report += "; there is no usable copy of the last launch";
    // The table is written again whole: a damaged key may sit out of order in it.
    bool ok = begin() && clearAll();
    for (size_t n = 0; ok && n < rows.size(); ++n) ok = put(rows[n].key, rows[n].value());
    if (ok) ok = commit();
    if (!ok) {
        report += "; the repair could not be written (" + error_ + ") and is tried again at the next launch";
        rollback();
        return false;
    }
    return true;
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

bool PrefsStore::put(std::string_view key, const StoredValue& v) {
    put_.bindText(1, key);
    put_.bindText(2, kTypeNames[static_cast<int>(v.kind)]);
    switch (v.kind) {
        case ValueKind::Int:
            put_.bindInt(3, v.i);
            break;
        case ValueKind::Float:
            if (std::isnan(v.f))
                put_.bindNull(3);
            else
                put_.bindDouble(3, static_cast<double>(v.f));
            break;
        case ValueKind::String:
            put_.bindText(3, v.s);
            break;
    }
    sqlite3_bind_int64(put_.get(), 4, rowChecksum(key, v));
    return done(put_.run());
}

bool PrefsStore::putInt(std::string_view key, int v) {
    return put(key, StoredValue{ValueKind::Int, v, 0, {}});
}
bool PrefsStore::putFloat(std::string_view key, float v) {
    return put(key, StoredValue{ValueKind::Float, 0, v, {}});
}
bool PrefsStore::putString(std::string_view key, std::string_view v) {
    return put(key, StoredValue{ValueKind::String, 0, 0, v});
}

std::optional<int> PrefsStore::committedInt(std::string_view key) {
    sqlite3_stmt* s = selectOne_.get();
    selectOne_.bindText(1, key);
    std::optional<int> out;
    if (sqlite3_step(s) == SQLITE_ROW) {
        Row r = Row::read(s, true);
        if (r.sound && r.kind == ValueKind::Int) out = r.i;
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return out;
}

bool PrefsStore::writeCopy(const std::string& copyPath, std::string& why) {
    const std::string tmp = copyPath + ".tmp";
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((tmp + suffix).c_str());
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &dst,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The copy is written unsynced and synced once, whole, before it replaces the last one: a
    // copy cut short by a crash is only ever the .tmp, which the next launch removes.
    if (rc == SQLITE_OK) rc = sqlite3_exec(dst, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", db_, "main");
        rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(dst);
        if (b && sqlite3_backup_finish(b) != SQLITE_OK && rc == SQLITE_DONE) rc = sqlite3_errcode(dst);
        // The copy is read on its own, without a -wal or -shm next to it.
        if (rc == SQLITE_DONE)
            rc = sqlite3_exec(dst, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) == SQLITE_OK
                     ? SQLITE_DONE
                     : sqlite3_errcode(dst);
    }
    if (rc != SQLITE_DONE) why = describeFailure(dst, rc);
    sqlite3_close_v2(dst);
    if (rc == SQLITE_DONE && !syncFile(tmp)) {
        why = std::string("cannot sync ") + tmp + ": " + std::strerror(errno);
        rc = SQLITE_IOERR;
    }
    if (rc == SQLITE_DONE && std::rename(tmp.c_str(), copyPath.c_str()) != 0) {
        why = std::string("cannot rename ") + tmp + ": " + std::strerror(errno);
        rc = SQLITE_IOERR;
    }
    if (rc != SQLITE_DONE) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((tmp + suffix).c_str());
        return false;
    }
    return true;
}

}  // namespace bw::prefs::detail
