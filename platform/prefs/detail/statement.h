// A prepared SQLite statement, prepared once and reused for every commit.
#pragma once

#include <sqlite3.h>

#include <string_view>
#include <utility>

namespace bw::prefs::detail {

class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& o) noexcept : stmt_(std::exchange(o.stmt_, nullptr)) {}
    Statement& operator=(Statement&& o) noexcept {
        std::swap(stmt_, o.stmt_);
        return *this;
    }

    // Returns SQLite's result code (SQLITE_OK on success).
    int prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

    // Text is bound without a copy: it must stay alive until run() returns.
    void bindText(int index, std::string_view text) {
        sqlite3_bind_text64(stmt_, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                            SQLITE_UTF8);
    }
    void bindInt(int index, int v) { sqlite3_bind_int(stmt_, index, v); }
    void bindDouble(int index, double v) { sqlite3_bind_double(stmt_, index, v); }
    void bindNull(int index) { sqlite3_bind_null(stmt_, index); }

    // Runs a statement that returns no rows, then resets it and drops its bindings, so no pointer
    // to the caller's text outlives the call. Returns SQLITE_DONE on success.
    int run() {
        int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        return rc;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace bw::prefs::detail
