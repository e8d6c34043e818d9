// The local store: the purchasing service's interface over a catalogue file and a purchase sheet, with
// receipts in their own SQLite file (one row per transaction). A receipt is written as paid before the
// game hears of the purchase and marked completed only at the start of the frame after the game
// completed it, so the game's stored settings for that frame are committed first; a paid receipt is
// delivered again at every initialisation until it is completed.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "services.h"

namespace bw {

const char* failureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

const char* failureReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "Unknown";
}

StoreConfig StoreConfig::parse(std::string_view text, std::string& error) {
    StoreConfig c;
    while (!text.empty()) {
        size_t cut = text.find(',');
        std::string item(text.substr(0, cut));
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
        if (item.empty()) continue;
        size_t eq = item.find('=');
        std::string key = item.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
        try {
            if (key == "unavailable") {
                c.unavailable = true;
            } else if (key == "signature") {
                c.failNextSignature = true;
            } else if (key == "decline") {
                c.declineNext = value.empty() ? 1 : std::stoi(value);
            } else if (key == "processing") {
                c.processingSeconds = std::stof(value);
            } else if (key == "kill") {
                if (value == "paid" || value == "granted")
                    c.killAt = value;
                else
                    error += "store: kill is paid or granted; ";
            } else {
                error += "store: unknown setting '" + key + "'; ";
            }
        } catch (const std::exception&) {
            error += "store: '" + item + "' needs a number; ";
        }
    }
    return c;
}

// --- The receipts file ---------------------------------------------------------------------------

struct LocalStore::Db {
    sqlite3* db = nullptr;
    ~Db() { sqlite3_close(db); }

    bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    bool run(const char* sql, const std::string& a, const std::string& b = {}, int n = 0) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
        sqlite3_bind_text(st, 1, a.c_str(), -1, SQLITE_TRANSIENT);
        if (!b.empty()) sqlite3_bind_text(st, 2, b.c_str(), -1, SQLITE_TRANSIENT);
        if (n) sqlite3_bind_int(st, 3, n);
        int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }
};

LocalStore::LocalStore(Engine& engine, StoreOptions options) : engine_(engine), options_(std::move(options)) {
    posted_.reserve(16);
    running_.reserve(16);
    // The catalogue.
    if (!options_.catalogueFile.empty()) {
        std::ifstream in(options_.catalogueFile);
        if (!in) {
            engine_.log().error("Store: cannot read the catalogue " + options_.catalogueFile);
        } else {
            try {
                nlohmann::json j = nlohmann::json::parse(in);
                for (const auto& p : j.at("products")) {
                    StoreProduct sp;
                    sp.id = p.at("id").get<std::string>();
                    std::string type = p.value("type", std::string("NonConsumable"));
                    sp.type = type == "Consumable" ? ProductType::Consumable : ProductType::NonConsumable;
                    sp.title = p.value("title", sp.id);
                    sp.description = p.value("description", std::string());
                    sp.price = p.value("price", 0.0);
                    sp.currency = p.value("currency", std::string("USD"));
                    sp.priceText = p.value("priceText", std::string());
                    catalogue_.push_back(std::move(sp));
                }
            } catch (const std::exception& e) {
                engine_.log().error("Store: the catalogue " + options_.catalogueFile +
                                    " is not valid: " + e.what());
                catalogue_.clear();
            }
        }
    }
    // The receipts.
    if (options_.dataDir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    dbPath_ = (std::filesystem::path(options_.dataDir) / "receipts.db").string();
    auto db = std::make_unique<Db>();
    if (sqlite3_open_v2(dbPath_.c_str(), &db->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        !db->exec("PRAGMA journal_mode=WAL") ||
        // Every commit is synced into the -wal: an exit need not fold it into the file.
        sqlite3_db_config(db->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) != SQLITE_OK ||
        !db->exec("PRAGMA busy_timeout=2000") ||
        // The empty table needs no sync of its own (three at the first launch): a power cut that loses
        // it loses no receipt, and the next launch makes it again. The first receipt's commit syncs
        // the -wal with everything before it.
        !db->exec("PRAGMA synchronous=NORMAL") ||
        !db->exec("CREATE TABLE IF NOT EXISTS receipts (transaction_id TEXT PRIMARY KEY, product_id TEXT NOT "
                  "NULL, state INTEGER NOT NULL, created INTEGER NOT NULL)") ||
        !db->exec("PRAGMA synchronous=FULL")) {
        engine_.log().error("Store: cannot open the receipts " + dbPath_ + ": " +
                            (db->db ? sqlite3_errmsg(db->db) : "out of memory") +
                            "; purchases stay off and the file is left as it is");
        return;
    }
    db_ = std::move(db);
}

LocalStore::~LocalStore() = default;

LocalStore& LocalStore::install(Engine& engine, StoreOptions options) {
    if (auto* s = of(engine)) return *s;
    return *engine.addSystem(std::make_unique<LocalStore>(engine, std::move(options)));
}

std::vector<LocalStore::Receipt> LocalStore::receipts() const {
    std::vector<Receipt> out;
    if (!db_) return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_->db,
                           "SELECT transaction_id, product_id, state FROM receipts ORDER BY created, rowid",
                           -1, &st, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Receipt r;
        r.transactionId = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        r.productId = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        r.state = sqlite3_column_int(st, 2);
        out.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    return out;
}

void LocalStore::post(std::function<void()> f) { posted_.push_back(std::move(f)); }

StoreProduct* LocalStore::findProduct(std::string_view id) {
    for (auto& p : products_)
        if (p.id == id) return &p;
    return nullptr;
}

const StoreProduct* LocalStore::product(std::string_view id) const {
    for (auto& p : products_)
        if (p.id == id) return &p;
    return nullptr;
}

void LocalStore::refreshReceipts() {
    for (auto& p : products_) {
        p.hasReceipt = false;
        p.transactionId.clear();
    }
    for (const auto& r : receipts()) {
        StoreProduct* p = findProduct(r.productId);
        if (!p) continue;
        // A non-consumable is owned for good; a consumable holds its receipt until it is completed.
        if (p->type == ProductType::NonConsumable || r.state == 1) {
            p->hasReceipt = true;
            p->transactionId = r.transactionId;
        }
    }
}

bool LocalStore::isClient(const StoreListener* l) const {
    return l && (l == listener_ || std::find(others_.begin(), others_.end(), l) != others_.end());
}

void LocalStore::removeClient(const StoreListener* l) {
    if (!l) return;
    if (l == listener_) listener_ = nullptr;
    std::erase(others_, l);
}

void LocalStore::initialize(std::vector<ProductDefinition> products, StoreListener* listener) {
    // The first client (or the one already set) is the game's own: it hears of the purchases that were
    // paid and not completed. Another client hears only of its own initialisation and purchases.
    if (!listener_ || listener_ == listener) {
        listener_ = listener;
        if (initialized_ || initializing_) return;
        initializing_ = true;
    } else {
        if (!listener || isClient(listener)) return;
        others_.push_back(listener);
    }
    bool primary = listener == listener_;
    post([this, listener, primary, products = std::move(products)] {
        if (primary) initializing_ = false;
        if (!isClient(listener)) return;
        if (options_.config.unavailable || !db_) {
            listener->onInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
            return;
        }
        // Each client's products join what the store offers; the catalogue decides what exists.
        for (const auto& d : products) {
            if (findProduct(d.id)) continue;
            for (const auto& c : catalogue_) {
                if (c.id != d.id) continue;
                StoreProduct p = c;
                p.type = d.type;
                products_.push_back(std::move(p));
            }
        }
        if (sheetOpen_) sheet_.product = findProduct(sheetProduct_);  // the list may have moved
        if (products_.empty()) {
            listener->onInitializeFailed(InitializationFailureReason::NoProductsAvailable);
            return;
        }
        refreshReceipts();
        initialized_ = true;
        listener->onInitialized();
        if (!primary || listener_ != listener) return;
        // Purchases paid but never completed (the game stopped in between) come again.
        for (const auto& r : receipts()) {
            if (r.state != 1) continue;
            if (StoreProduct* p = findProduct(r.productId)) {
                p->transactionId = r.transactionId;
                p->hasReceipt = true;
                deliver(*p, listener_);
            }
        }
    });
}

// A refusal reaches the client the frame after, as the store's answers do, if it is still a client.
void LocalStore::failLater(const std::string& id, StoreListener* client, PurchaseFailureReason reason) {
    post([this, id, client, reason] {
        if (isClient(client)) client->onPurchaseFailed(product(id), reason);
    });
}

void LocalStore::initiatePurchase(std::string_view productId, StoreListener* client) {
    if (!client) client = listener_;
    std::string id(productId);
    auto fail = [&](PurchaseFailureReason reason) { failLater(id, client, reason); };
    if (!initialized_) return fail(PurchaseFailureReason::PurchasingUnavailable);
    if (sheetOpen_) return fail(PurchaseFailureReason::ExistingPurchasePending);
    StoreProduct* p = findProduct(id);
    if (!p || !p->availableToPurchase) return fail(PurchaseFailureReason::ProductUnavailable);
    if (p->hasReceipt)
        return fail(p->type == ProductType::NonConsumable ? PurchaseFailureReason::DuplicateTransaction
                                                          : PurchaseFailureReason::ExistingPurchasePending);
    sheetOpen_ = true;
    sheet_ = {};
    sheet_.product = p;
    sheetProduct_ = id;
    sheetClient_ = client;
    // The store's sheet covers the game, which loses focus until it closes.
    engine_.sendFocus(false);
}

void LocalStore::sheetBuy() {
    if (!sheetOpen_ || sheet_.processing) return;
    sheet_.processing = true;
    sheet_.processingLeft = options_.config.processingSeconds;
}

void LocalStore::sheetCancel() {
    if (!sheetOpen_ || sheet_.processing) return;
    sheetOpen_ = false;
    engine_.sendFocus(true);
    failLater(sheetProduct_, sheetClient_, PurchaseFailureReason::UserCancelled);
}

void LocalStore::pay() {
    sheetOpen_ = false;
    engine_.sendFocus(true);
    std::string id = sheetProduct_;
    StoreListener* client = sheetClient_;
    auto fail = [&](PurchaseFailureReason reason) { failLater(id, client, reason); };
    if (options_.config.declineNext > 0) {
        --options_.config.declineNext;
        return fail(PurchaseFailureReason::PaymentDeclined);
    }
    if (options_.config.failNextSignature) {
        options_.config.failNextSignature = false;
        return fail(PurchaseFailureReason::SignatureInvalid);
    }
    StoreProduct* p = findProduct(id);
    if (!p || !db_) return fail(PurchaseFailureReason::Unknown);
    // The transaction id: time, a per-run counter and a random part, unique across launches.
    auto now = std::chrono::system_clock::now().time_since_epoch();
    long long us = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    char tx[64];
    std::snprintf(tx, sizeof tx, "BW.%lld.%llu.%08x", us, static_cast<unsigned long long>(++txCounter_),
                  engine_.random().next());
    if (!db_->run("INSERT INTO receipts (transaction_id, product_id, state, created) VALUES (?1, ?2, 1, "
                  "CAST(strftime('%s','now') AS INTEGER))",
                  tx, p->id)) {
        engine_.log().error(std::string("Store: cannot write the receipt: ") + sqlite3_errmsg(db_->db));
        return fail(PurchaseFailureReason::Unknown);
    }
    if (options_.config.killAt == "paid") std::raise(SIGKILL);
    p->hasReceipt = true;
    p->transactionId = tx;
    std::string txid = tx;
    post([this, id, txid, client] {
        StoreProduct* q = findProduct(id);
        if (!q || q->transactionId != txid) return;
        // The client that bought it; when it is gone the receipt stays paid and comes to the game's
        // own client at the next initialisation.
        deliver(*q, client);
    });
}

void LocalStore::deliver(StoreProduct& p, StoreListener* client) {
    if (!isClient(client)) return;
    std::string txid = p.transactionId;
    if (client->processPurchase(p) == ProcessingResult::Complete) toComplete_.push_back(txid);
}

void LocalStore::confirmPendingPurchase(std::string_view productId) {
    if (StoreProduct* p = findProduct(productId); p && !p->transactionId.empty())
        toComplete_.push_back(p->transactionId);
}

void LocalStore::completeNow(const std::string& transactionId) {
    if (!db_) return;
    if (!db_->run("UPDATE receipts SET state = 2 WHERE transaction_id = ?1", transactionId))
        engine_.log().error(std::string("Store: cannot complete a receipt: ") + sqlite3_errmsg(db_->db));
    for (auto& p : products_)
        if (p.transactionId == transactionId && p.type == ProductType::Consumable) {
            p.hasReceipt = false;
            p.transactionId.clear();
        }
}

void LocalStore::restoreTransactions(std::function<void(bool)> done) {
    post([this, done = std::move(done)] {
        bool ok = initialized_ && db_;
        if (ok) refreshReceipts();
        if (done) done(ok);
    });
}

void LocalStore::frameStart(Engine& engine) {
    // Completions of the last frame: its stored settings are committed by now, unless the commit
    // failed; then they wait for a commit that succeeds.
    if (!toComplete_.empty() && (!options_.settingsCommitted || options_.settingsCommitted())) {
        if (options_.config.killAt == "granted") std::raise(SIGKILL);
        std::vector<std::string> done;
        done.swap(toComplete_);
        for (const auto& t : done) completeNow(t);
    }
    // What was posted before this frame runs now; a payment taken below is delivered next frame.
    running_.swap(posted_);
    if (sheetOpen_ && sheet_.processing) {
        sheet_.processingLeft -= engine.time().unscaledDeltaTime;
        if (sheet_.processingLeft <= 0) pay();
    }
    for (auto& f : running_) f();
    running_.clear();
}

}  // namespace bw
