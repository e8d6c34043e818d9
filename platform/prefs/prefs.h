// The stored settings: the game's persistent key-value store of int, float and string values
// (coins, unlocked levels, owned buses, page flags), kept in a SQLite file in the player's data folder.
// Reads are served from memory; writes are recorded and committed together by Save(), which
// PrefsSystem calls at the end of every frame in which something changed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/engine.h"

namespace bw {

namespace prefs::detail {
class PrefsStore;
}

class Prefs {
public:
    // Opens (creating the folder and the file) DIR/prefs.db. A file that cannot be read as this store
    // (not SQLite, another schema, damaged) is moved aside as DIR/prefs.db.corrupt-YYYYMMDD-HHMMSS
    // (with its -wal, -shm and -journal files), an error naming both paths is logged and the store
    // starts again from DIR/prefs.db.last-good, the copy taken at the last launch, or fresh when
    // there is no sound copy. Rows that fail their checksum are restored from that copy (logged).
    // Once the store is known to be sound, the copy is taken anew. Throws std::runtime_error when no store
    // can be made at all (folder not writable, file not readable, disk failure): the player's data is never
    // moved aside for those.
    static std::unique_ptr<Prefs> open(const std::string& dir, Log& log);

    // Commits what is still pending.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // A missing key, or a key that holds another type, gives def.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;

    // A key holds one type at a time: setting it with another type replaces value and type.
    void SetInt(std::string_view key, int v);
    void SetFloat(std::string_view key, float v);
    void SetString(std::string_view key, std::string_view v);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every change since the last Save in one transaction; with nothing changed it runs no
    // SQL. When the commit fails (disk full, file locked by another program) the error is logged,
    // nothing is lost from memory and the next Save tries again. Returns false on such a failure.
    bool Save();
    // Why the last Save failed ("disk full", "database is locked", ...); empty after a success.
    const std::string& saveError() const { return saveError_; }
    // The int value committed to the file under key: what a restart would read, which differs from
    // GetInt while changes are pending or a Save is failing. def when the file has no int there.
    int committedInt(std::string_view key, int def = 0) const;
    bool dirty() const;
    const std::string& filePath() const { return path_; }
    size_t size() const { return values_.size(); }  // number of keys

private:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        Value value;
        bool dirty = false;  // changed since the last successful Save
    };
    using Map = std::map<std::string, Entry, std::less<>>;

    Prefs(std::string path, Log& log, std::unique_ptr<prefs::detail::PrefsStore> store);
    template <class T, class V>
    void set(std::string_view key, V v);
    void markDirty(Map::iterator it);

    static constexpr size_t kSpareKeys = 32;     // new keys written without touching the heap
    static constexpr size_t kSpareKeyRoom = 47;  // characters a spare entry's key holds

    std::string path_;
    Log& log_;
    std::unique_ptr<prefs::detail::PrefsStore> store_;
    Map values_;
    std::vector<Map::iterator> changed_;  // entries with dirty set, in the order they changed
    std::vector<std::string> deleted_;    // keys deleted since the last Save
    bool clearAll_ = false;               // DeleteAll since the last Save
    bool failing_ = false;                // the last Save failed (logged once per run of failures)
    std::string saveError_;               // why it failed
    std::vector<Map::node_type> spare_;   // unused entries for new keys (see the constructor)
};

// Commits the stored settings at the end of every frame in which something changed, and once more
// when the engine shuts down. After a failed commit the next try comes kRetryFrames frames later.
// Game code reaches the store through engine.system<PrefsSystem>().
class PrefsSystem : public System {
public:
    explicit PrefsSystem(std::unique_ptr<Prefs> prefs);
    ~PrefsSystem() override;
    // Opens DIR/prefs.db with the engine's log and adds the system to the engine.
    static PrefsSystem& install(Engine& engine, const std::string& dir);

    Prefs& prefs() { return *prefs_; }
    void endOfFrame(Engine&) override;
    // True when ENGINE has no stored settings or none are waiting to be written.
    static bool committed(Engine& engine);

    static constexpr uint64_t kRetryFrames = 60;  // about a second of play

private:
    std::unique_ptr<Prefs> prefs_;
    uint64_t retryFrame_ = 0;  // no commit before this frame (after a failure)
};

// The player's data folder: $XDG_DATA_HOME/brindlewick, else $HOME/.local/share/brindlewick.
std::string defaultDataDir();

}  // namespace bw
