// The embedded services backend: one cpp-httplib server on its own threads. Its handlers touch
// nothing of the game: only the backend's own SQLite files and the content folder.
#include <arpa/inet.h>
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "detail/tree_store.h"
#include "services.h"

namespace bw {

namespace fs = std::filesystem;

namespace {

// An empty result can mean an empty file or one that could not be opened; ok tells the two apart.
std::string readFile(const fs::path& p, bool* ok = nullptr) {
    std::ifstream in(p, std::ios::binary);
    if (ok) *ok = static_cast<bool>(in);
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void jsonAnswer(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json; charset=utf-8");
}

void errorAnswer(httplib::Response& res, int status, const std::string& message) {
    jsonAnswer(res, status, {{"error", message}});
}

std::string contentTypeOf(const fs::path& p) {
    std::string ext = p.extension().string();
    // Lower-casing makes "A.PNG" and "a.png" the same type. The cast is needed because tolower is
    // undefined for negative char values.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".xml") return "application/xml";
    if (ext == ".json") return "application/json";
    if (ext == ".mp4") return "video/mp4";
    if (ext == ".webm") return "video/webm";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".txt") return "text/plain";
    return "application/octet-stream";
}

// The order of the hosted database: null, false, true, numbers, text, objects; ties by key.
int typeRank(const nlohmann::json& v) {
    // False and true have ranks of their own, so compareValues needs no case for booleans. Arrays
    // share the last rank with objects.
    if (v.is_null()) return 0;
    if (v.is_boolean()) return v.get<bool>() ? 2 : 1;
    if (v.is_number()) return 3;
    if (v.is_string()) return 4;
    return 5;
}

int compareValues(const nlohmann::json& a, const nlohmann::json& b) {
    int ra = typeRank(a), rb = typeRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    // Numbers are compared as doubles, so 1 and 1.0 are equal.
    if (ra == 3) {
        double x = a.get<double>(), y = b.get<double>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ra == 4) return a.get<std::string>().compare(b.get<std::string>()) < 0 ? -1 : (a == b ? 0 : 1);
    // Values of equal rank that are neither numbers nor texts count as equal; the caller then
    // orders them by key.
    return 0;
}

// Keys that are integers sort before the others, by value, as in the hosted database.
int compareKeys(const std::string& a, const std::string& b) {
    auto asInt = [](const std::string& s, long long& out) {
        // At most 18 characters always fit a long long, so stoll below can't overflow. Longer
        // digit strings are compared as text.
        if (s.empty() || s.size() > 18) return false;
        size_t i = s[0] == '-' ? 1 : 0;
        if (i == s.size()) return false;
        for (size_t j = i; j < s.size(); ++j)
            if (s[j] < '0' || s[j] > '9') return false;
        out = std::stoll(s);
        return true;
    };
    long long x = 0, y = 0;
    bool ix = asInt(a, x), iy = asInt(b, y);
    // By value "9" comes before "10", which a text comparison would reverse.
    if (ix && iy) return x < y ? -1 : (x > y ? 1 : 0);
    if (ix != iy) return ix ? -1 : 1;
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Follows a slash-separated path and returns a pointer into v, valid only as long as v is
// unchanged, or null when a step is missing. Empty segments are skipped, so an empty path gives v
// itself. For {"a":[5,6,7]} the path "a/2" leads to 7.
const nlohmann::json* childAt(const nlohmann::json& v, const std::string& path) {
    const nlohmann::json* node = &v;
    size_t i = 0;
    while (i <= path.size()) {
        size_t slash = path.find('/', i);
        if (slash == std::string::npos) slash = path.size();
        std::string key = path.substr(i, slash - i);
        if (!key.empty()) {
            if (node->is_object()) {
                auto it = node->find(key);
                if (it == node->end()) return nullptr;
                node = &*it;
            } else if (node->is_array()) {
                size_t idx = 0;
                auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), idx);
                // The number must use up the whole key, so "1x" is no index.
                if (ec != std::errc() || p != key.data() + key.size() || idx >= node->size()) return nullptr;
                node = &(*node)[idx];
            } else {
                return nullptr;
            }
        }
        i = slash + 1;
    }
    return node;
}

// The read parameters of a database request. Once parseQuery has returned true, at most one limit
// is set, equalTo excludes startAt and endAt, and any filter or limit comes with an orderBy.
struct Query {
    std::string orderBy;  // "" none, "$key", "$value", "$priority" or a child path
    std::optional<nlohmann::json> startAt, endAt, equalTo;
    std::optional<size_t> limitFirst, limitLast;
    bool shallow = false, silent = false, pretty = false;
};

// Returns false with the reason in error at the first parameter it refuses; q may then be partly
// filled and must not be used.
bool parseQuery(const httplib::Request& req, Query& q, std::string& error) {
    auto jsonParam = [&](const char* name, std::optional<nlohmann::json>& out) {
        // A missing parameter is no error: the optional stays empty, which applyQuery takes as no
        // restriction.
        if (!req.has_param(name)) return true;
        auto v = nlohmann::json::parse(req.get_param_value(name), nullptr, false);
        if (v.is_discarded() || v.is_object() || v.is_array()) {
            error = std::string(name) + " must be a JSON value (a number, true/false, null or a quoted text)";
            return false;
        }
        out = v;
        return true;
    };
    auto limitParam = [&](const char* name, std::optional<size_t>& out) {
        if (!req.has_param(name)) return true;
        const std::string s = req.get_param_value(name);
        size_t n = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // The whole text must be a number above zero: "10x", "-1" and "0" are all refused.
        if (ec != std::errc() || p != s.data() + s.size() || n == 0) {
            error = std::string(name) + " must be a positive integer";
            return false;
        }
        out = n;
        return true;
    };
    if (req.has_param("orderBy")) {
        auto v = nlohmann::json::parse(req.get_param_value("orderBy"), nullptr, false);
        // Text that is not valid JSON parses to a discarded value, which is no string either, so
        // this one test covers both cases. The path must therefore arrive in quotes.
        if (!v.is_string()) {
            error = "orderBy must be a valid JSON encoded path";
            return false;
        }
        q.orderBy = v.get<std::string>();
        if (q.orderBy.empty()) {
            error = "orderBy must be a valid JSON encoded path";
            return false;
        }
    }
    if (!jsonParam("startAt", q.startAt) || !jsonParam("endAt", q.endAt) ||
        !jsonParam("equalTo", q.equalTo) || !limitParam("limitToFirst", q.limitFirst) ||
        !limitParam("limitToLast", q.limitLast))
        return false;
    if (q.limitFirst && q.limitLast) {
        error = "Cannot specify both limitToFirst and limitToLast";
        return false;
    }
    if (q.orderBy.empty() && (q.startAt || q.endAt || q.equalTo || q.limitFirst || q.limitLast)) {
        error = "orderBy must be defined when other query parameters are defined";
        return false;
    }
    if (q.equalTo && (q.startAt || q.endAt)) {
        error = "equalTo cannot be specified in addition to startAt or endAt";
        return false;
    }
    q.shallow = req.has_param("shallow") && req.get_param_value("shallow") == "true";
    // Filters and limits without orderBy were refused above, so testing orderBy alone keeps
    // shallow apart from all of them.
    if (q.shallow && !q.orderBy.empty()) {
        error = "Mixing shallow and other query parameters is not allowed";
        return false;
    }
    if (req.has_param("print")) {
        const std::string p = req.get_param_value("print");
        if (p == "silent")
            q.silent = true;
        else if (p == "pretty")
            q.pretty = true;
        else {
            error = "print must be either 'pretty' or 'silent'";
            return false;
        }
    }
    return true;
}

// Returns the value as it is when there is nothing to apply. Shallow replaces nested children by
// true; orderBy sorts the children, filters them by their sort value and then applies the limit.
nlohmann::json applyQuery(const nlohmann::json& value, const Query& q) {
    if (q.shallow) {
        if (!value.is_object() && !value.is_array()) return value;
        nlohmann::json out = nlohmann::json::object();
        for (auto& [k, v] : value.items())
            out[k] = (v.is_object() || v.is_array()) ? nlohmann::json(true) : v;
        return out;
    }
    if (q.orderBy.empty()) return value;
    // A single value has no children to order, so the answer is null.
    if (!value.is_object() && !value.is_array()) return nullptr;
    struct Item {
        std::string key;
        // Points into value, which spares copying whole subtrees before the filters and limits
        // have chosen what to keep.
        const nlohmann::json* child;
        nlohmann::json sortValue;
    };
    std::vector<Item> items;
    for (auto& [k, v] : value.items()) {
        // The sort value starts as null and stays so for "$priority" or when the child path leads
        // nowhere; such children sort first.
        Item it{k, &v, nullptr};
        if (q.orderBy == "$key")
            it.sortValue = k;
        else if (q.orderBy == "$value")
            it.sortValue = v;
        else if (q.orderBy != "$priority")
            if (const nlohmann::json* c = childAt(v, q.orderBy)) it.sortValue = *c;
        items.push_back(std::move(it));
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        int c = compareValues(a.sortValue, b.sortValue);
        return c != 0 ? c < 0 : compareKeys(a.key, b.key) < 0;
    });
    // Holds pointers into items, so items must not be sorted or grow from here on.
    std::vector<const Item*> kept;
    for (const auto& it : items) {
        if (q.equalTo && compareValues(it.sortValue, *q.equalTo) != 0) continue;
        // Both bounds are inclusive: a child whose sort value equals startAt or endAt stays.
        if (q.startAt && compareValues(it.sortValue, *q.startAt) < 0) continue;
        if (q.endAt && compareValues(it.sortValue, *q.endAt) > 0) continue;
        kept.push_back(&it);
    }
    size_t from = 0, to = kept.size();
    if (q.limitFirst) to = std::min(to, *q.limitFirst);
    // With five children kept and limitToLast 2, from becomes 3 and the fourth and fifth are
    // returned.
    if (q.limitLast && kept.size() > *q.limitLast) from = kept.size() - *q.limitLast;
    // The sort decides which children the limits keep, not their order in the answer, since a
    // nlohmann::json object stores its keys sorted. An array also comes back as an object, with
    // its indexes as keys.
    nlohmann::json out = nlohmann::json::object();
    for (size_t i = from; i < to; ++i) out[kept[i]->key] = *kept[i]->child;
    return out;
}

// The address as it came, before httplib decoded it, so an escaped slash stays inside its key.
std::string rawPath(const httplib::Request& req) {
    std::string t = req.target.empty() ? req.path : req.target;
    // The query string is cut off so that only the path is split into keys.
    if (size_t q = t.find('?'); q != std::string::npos) t.resize(q);
    return t;
}

}  // namespace

// The state shared by the server's request threads, the thread that opens the stores and the
// owner. Three separate locks guard it: eventsMutex the events connection, logMutex the log lines,
// and startMutex the outcome of opening the stores.
struct ServicesBackend::Impl {
    BackendOptions options;
    std::unique_ptr<services::detail::TreeStore> tree;
    sqlite3* events = nullptr;
    std::mutex eventsMutex;
    httplib::Server server;
    std::thread thread;        // serves
    std::thread storesThread;  // opens the stores
    int port = 0;
    std::mutex logMutex;
    std::vector<std::string> logLines;

    // The stores are opened on a thread of their own while the server already serves the shipped
    // files and remote values, which need no store (the program's start does not wait for the
    // stores' files, nor its first downloads for their syncs); requests for a store wait for it.
    std::mutex startMutex;
    std::condition_variable storesTried;
    bool storesDone = false;  // opened, or failed with storesError
    bool storesOk = false;
    std::string storesError;
    std::atomic<bool> listenEnded{false};
    std::atomic<bool> stopAsked{false};

    bool openStores(std::string& why);
    // Blocks until the opening of the stores has ended either way. The outcome is set under the
    // same lock after tree and events, so a caller that gets true sees both of them ready, and one
    // that gets false can read storesError, which no longer changes.
    bool waitForStores() {
        std::unique_lock lock(startMutex);
        storesTried.wait(lock, [this] { return storesDone; });
        return storesOk;
    }

    void note(std::string line) {
        std::lock_guard lock(logMutex);
        // Holds at most 1000 lines between two calls of takeLogLines; further ones are dropped, so
        // the log can't grow without limit.
        if (logLines.size() < 1000) logLines.push_back(std::move(line));
    }

    void database(const httplib::Request& req, httplib::Response& res);
    void storage(const httplib::Request& req, httplib::Response& res);
    void remoteConfigFetch(const httplib::Request& req, httplib::Response& res);
    void collect(const httplib::Request& req, httplib::Response& res);
    void listEvents(const httplib::Request& req, httplib::Response& res);
    nlohmann::json remoteTemplate();
};

// Handles the database requests: the path names a node of the tree and the method says what to do
// with it. GET and DELETE are finished before the body is parsed, since they need none; PUT, PATCH
// and POST share the checks on the body and the error answer at the end.
void ServicesBackend::Impl::database(const httplib::Request& req, httplib::Response& res) {
    std::string raw = rawPath(req);
    if (!raw.ends_with(".json")) {
        errorAnswer(res, 404, "Not found: the address must end in .json");
        return;
    }
    // Takes off the five characters of ".json". "/.json" becomes "/", which gives an empty path,
    // the root of the tree.
    raw.resize(raw.size() - 5);
    // Each segment is one key: split first, then unescape, so "%2F" stays inside its key (and is refused).
    services::detail::TreePath path;
    bool valid = true;
    for (size_t i = 0; i <= raw.size() && valid;) {
        size_t slash = raw.find('/', i);
        if (slash == std::string::npos) slash = raw.size();
        // Empty segments, such as the one before the leading slash, add no key.
        if (slash > i) {
            auto key = percentDecode(std::string_view(raw).substr(i, slash - i));
            // An escape that can't be decoded gives no key and makes the path invalid, just like a
            // key the tree refuses.
            valid = key && services::detail::validTreeKey(*key);
            if (valid) path.push_back(std::move(*key));
        }
        i = slash + 1;
    }
    if (!valid || path.size() > 32) {
        errorAnswer(res, 400,
                    "Invalid path: keys can't be empty, longer than 768 bytes or contain . $ # [ ] / or "
                    "control characters");
        return;
    }
    Query q;
    std::string why;
    if (!parseQuery(req, q, why)) {
        errorAnswer(res, 400, why);
        return;
    }
    // Shared by all successful methods, so print works for writes as well as reads. Silent sends
    // status 204 with no body; an indent of -1 writes the JSON on one line.
    auto answer = [&](const nlohmann::json& body) {
        if (q.silent) {
            res.status = 204;
            return;
        }
        res.status = 200;
        res.set_content(body.dump(q.pretty ? 2 : -1), "application/json; charset=utf-8");
    };
    const std::string& m = req.method;
    if (m == "GET") {
        answer(applyQuery(tree->get(path), q));
        return;
    }
    if (m == "DELETE") {
        if (!tree->remove(path, &why)) {
            errorAnswer(res, 500, why);
            return;
        }
        answer(nullptr);
        return;
    }
    nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
    if (body.is_discarded()) {
        errorAnswer(res, 400, "Invalid data; couldn't parse JSON object, array, or value.");
        return;
    }
    // Keys inside the body must follow the same rules as those in the address, or a write could
    // create nodes that no address can reach.
    if (const std::string* bad = services::detail::badKeyIn(body)) {
        errorAnswer(res, 400,
                    "Invalid data; key \"" + bad->substr(0, 64) +
                        "\" can't be empty, longer than 768 bytes or contain . $ # [ ] / or control "
                        "characters");
        return;
    }
    bool ok = false;
    if (m == "PUT") {
        ok = tree->put(path, body, &why);
        if (ok) answer(body);
    } else if (m == "PATCH") {
        if (!body.is_object()) {
            errorAnswer(res, 400, "Invalid data; PATCH needs a JSON object of children.");
            return;
        }
        ok = tree->patch(path, body, &why);
        if (ok) answer(body);
    } else if (m == "POST") {
        std::string id = tree->push(path, body, &why);
        // push returns the key of the new child; an empty one means the write failed.
        ok = !id.empty();
        if (ok) answer({{"name", id}});
    } else {
        errorAnswer(res, 405, "Method not allowed");
        return;
    }
    if (!ok) {
        note("services: database write failed: " + why);
        errorAnswer(res, 500, why);
    }
}

// Serves files from the content folder's services/files. With alt=media the answer is the file's
// bytes, otherwise a JSON description of it. Refused names get the same 404 as missing files.
void ServicesBackend::Impl::storage(const httplib::Request& req, httplib::Response& res) {
    // /v0/b/<bucket>/o/<name>: the name is one escaped segment, but accept it unescaped as well.
    std::string raw = rawPath(req);
    size_t o = raw.find("/o/");
    std::string encoded = o == std::string::npos ? std::string() : raw.substr(o + 3);
    auto name = percentDecode(encoded);
    auto notFound = [&] { jsonAnswer(res, 404, {{"error", {{"code", 404}, {"message", "Not Found."}}}}); };
    // The checks run on the decoded name, so escaped characters are seen as what they stand for. A
    // leading slash must be refused because joining an absolute path to a folder with fs::path
    // drops the folder.
    if (!name || name->empty() || name->front() == '/' || name->find('\\') != std::string::npos ||
        name->find('\0') != std::string::npos) {
        notFound();
        return;
    }
    fs::path rel(*name);
    // A name is refused if any part is "." or "..", even where the path as a whole would lead back
    // into the folder.
    for (const auto& part : rel)
        if (part == ".." || part == ".") {
            notFound();
            return;
        }
    fs::path file = fs::path(options.contentDir) / "services" / "files" / rel;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        notFound();
        return;
    }
    if (!req.has_param("alt") || req.get_param_value("alt") != "media") {
        // "/v0/b/" is six characters long, so the bucket runs from index 6 to the next slash: in
        // "/v0/b/media/o/x.png" that slash is at 11 and the bucket is "media".
        std::string bucket = raw.substr(6, raw.find('/', 6) - 6);
        jsonAnswer(res, 200,
                   {{"name", *name},
                    {"bucket", bucket},
                    {"size", std::to_string(fs::file_size(file, ec))},
                    {"contentType", contentTypeOf(file)}});
        return;
    }
    bool ok = false;
    std::string data = readFile(file, &ok);
    // The file was there a moment ago but may have been removed or be unreadable, which is
    // answered as not found.
    if (!ok) {
        notFound();
        return;
    }
    res.status = 200;
    res.set_content(std::move(data), contentTypeOf(file));
}

// Reads the files anew for each fetch, so an edited template takes effect without a restart. A
// damaged one is noted and the next place is tried; with neither usable the result is an empty
// object.
nlohmann::json ServicesBackend::Impl::remoteTemplate() {
    // The tester's template in the data folder wins over the one shipped in content.
    for (const fs::path& p : {fs::path(options.dataDir) / "remote_config.json",
                              fs::path(options.contentDir) / "services" / "remote_config.json"}) {
        std::error_code ec;
        if (!fs::exists(p, ec)) continue;
        auto j = nlohmann::json::parse(readFile(p), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            note("services: " + p.string() + " is not a valid remote-config template; it is ignored");
            continue;
        }
        return j;
    }
    return nlohmann::json::object();
}

// The request body is only checked for being valid JSON; its content does not affect the answer.
// Parameters without a defaultValue that holds a value are left out.
void ServicesBackend::Impl::remoteConfigFetch(const httplib::Request& req, httplib::Response& res) {
    if (!req.body.empty() && nlohmann::json::parse(req.body, nullptr, false).is_discarded()) {
        jsonAnswer(res, 400, {{"error", {{"code", 400}, {"message", "Invalid JSON payload received."}}}});
        return;
    }
    nlohmann::json tmpl = remoteTemplate();
    nlohmann::json entries = nlohmann::json::object();
    if (auto params = tmpl.find("parameters"); params != tmpl.end() && params->is_object()) {
        for (auto& [key, p] : params->items()) {
            if (!p.is_object()) continue;
            auto dv = p.find("defaultValue");
            if (dv == p.end() || !dv->is_object()) continue;
            auto v = dv->find("value");
            if (v == dv->end()) continue;
            // Each entry is sent as text: a string stays as it is, while true becomes "true" and 5
            // becomes "5".
            entries[key] = v->is_string() ? v->get<std::string>() : v->dump();
        }
    }
    nlohmann::json out = {{"entries", entries}, {"state", entries.empty() ? "EMPTY_CONFIG" : "UPDATE"}};
    if (auto version = tmpl.find("version"); version != tmpl.end() && version->is_object())
        if (auto n = version->find("versionNumber"); n != version->end()) out["templateVersion"] = *n;
    jsonAnswer(res, 200, out);
}

// Stores the events of one upload, one row each, and gives each row a copy of the request's user
// properties.
void ServicesBackend::Impl::collect(const httplib::Request& req, httplib::Response& res) {
    nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
    // Like the hosted collector, a request it cannot use is dropped without an error status.
    if (body.is_discarded() || !body.is_object() || !body.contains("events") || !body["events"].is_array()) {
        note("services: analytics request without events dropped");
        res.status = 204;
        return;
    }
    std::string clientId = body.value("client_id", std::string());
    std::string props = body.contains("user_properties") ? body["user_properties"].dump() : "{}";
    // All requests share one connection, and a transaction belongs to the connection. Without the
    // lock another request's statements would land inside this one.
    std::lock_guard lock(eventsMutex);
    // One transaction for the whole batch means one commit instead of one for each event.
    sqlite3_exec(events, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(events,
                       "INSERT INTO events (received, client_id, name, params, user_properties) VALUES "
                       "(?1, ?2, ?3, ?4, ?5)",
                       -1, &s, nullptr);
    double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    for (const auto& e : body["events"]) {
        // An event without a text name is skipped; the others in the batch are still stored.
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) continue;
        std::string name = e["name"].get<std::string>();
        std::string params = e.contains("params") ? e["params"].dump() : "{}";
        sqlite3_bind_double(s, 1, now);
        sqlite3_bind_text(s, 2, clientId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 4, params.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 5, props.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(s);
        // A statement must be reset before it can be bound and run again for the next event.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(events, "COMMIT", nullptr, nullptr, nullptr);
    res.status = 204;
}

// Returns the stored events in the order they were inserted, all of them or only those with the
// given name.
void ServicesBackend::Impl::listEvents(const httplib::Request& req, httplib::Response& res) {
    nlohmann::json out = nlohmann::json::array();
    std::string name = req.has_param("name") ? req.get_param_value("name") : "";
    std::lock_guard lock(eventsMutex);
    sqlite3_stmt* s = nullptr;
    // An empty name makes the first half of the condition true for every row, so one statement
    // serves both cases.
    sqlite3_prepare_v2(events,
                       "SELECT received, client_id, name, params, user_properties FROM events "
                       "WHERE ?1 = '' OR name = ?1 ORDER BY id",
                       -1, &s, nullptr);
    sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(s) == SQLITE_ROW) {
        // Result columns count from 0, while the parameters bound above count from 1.
        auto text = [&](int i) {
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
        };
        out.push_back({{"received", sqlite3_column_double(s, 0)},
                       {"client_id", text(1)},
                       {"name", text(2)},
                       {"params", nlohmann::json::parse(text(3), nullptr, false)},
                       {"user_properties", nlohmann::json::parse(text(4), nullptr, false)}});
    }
    sqlite3_finalize(s);
    jsonAnswer(res, 200, out);
}

// Runs once, on storesThread. It returns false with the reason in why if either database can't be
// opened; requests for the stores are then answered with that reason.
bool ServicesBackend::Impl::openStores(std::string& why) {
    tree =
        services::detail::TreeStore::open((fs::path(options.dataDir) / "services_db.sqlite").string(), &why);
    if (!tree) {
        why = "the services database cannot be opened: " + why;
        return false;
    }
    std::string eventsFile = (fs::path(options.dataDir) / "services_events.sqlite").string();
    if (sqlite3_open_v2(eventsFile.c_str(), &events, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(
            events,
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA busy_timeout=5000;"
            "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, received REAL, client_id TEXT,"
            " name TEXT, params TEXT, user_properties TEXT);",
            nullptr, nullptr, nullptr) != SQLITE_OK) {
        // SQLite normally provides a handle even when opening fails, which is where the message
        // comes from; the destructor closes it.
        why = eventsFile + ": " + sqlite3_errmsg(events);
        return false;
    }
    sqlite3_db_config(events, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // as the tree's
    // The first start puts the shipped records (the promotion links) into the database.
    std::error_code ec;
    fs::path seed = fs::path(options.contentDir) / "services" / "database_seed.json";
    // The file is looked for first, so the "seeded" mark is not asked for while there is no seed
    // to load.
    if (fs::exists(seed, ec) && tree->once("seeded")) {
        auto j = nlohmann::json::parse(readFile(seed), nullptr, false);
        std::string failed;
        // An unusable seed is only noted: the stores still count as open.
        if (j.is_object() && !services::detail::badKeyIn(j))
            tree->patch({}, j, &failed);
        else
            note("services: " + seed.string() + " is not a valid database seed; nothing was seeded");
    }
    return true;
}

// Registers the handlers and binds the port before starting any thread, so the port is known when
// this returns. Opening the stores may still fail later; that shows in the log lines and in the
// answers, not in the result here.
std::unique_ptr<ServicesBackend> ServicesBackend::start(const BackendOptions& options, std::string* error) {
    std::unique_ptr<ServicesBackend> b(new ServicesBackend());
    auto& impl = *b->impl_;
    impl.options = options;
    std::error_code ec;
    fs::create_directories(options.dataDir, ec);

    auto& s = impl.server;
    // Address reuse for a quick restart, but never a port shared with another server.
    s.set_socket_options([](int sock) {
        // SO_REUSEADDR permits binding again soon after an earlier server closed. SO_REUSEPORT is
        // left unset because it would let two servers hold the same port.
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<void*>(&yes), sizeof(yes));
    });
    s.set_tcp_nodelay(true);
    // 16 MiB, the largest request body accepted.
    s.set_payload_max_length(16u * 1024u * 1024u);
    s.set_keep_alive_timeout(2);
    // Handlers and threads keep this plain pointer. It stays valid when b is handed to the caller,
    // because the Impl lives on the heap, and the destructor joins both threads before the Impl
    // goes.
    Impl* p = &impl;
    // A request for a store waits until the stores are open; stores that could not be opened
    // answer every request for them with the reason. The shipped files and the remote values need
    // no store.
    auto stored = [p](void (Impl::*handler)(const httplib::Request&, httplib::Response&)) {
        return [p, handler](const httplib::Request& q, httplib::Response& r) {
            if (p->waitForStores())
                (p->*handler)(q, r);
            else
                errorAnswer(r, 503, p->storesError);
        };
    };
    // httplib tries the handlers of a method in the order they were added, so the fixed addresses
    // must come before the database's catch-all, which would otherwise take them.
    s.Get("/debug/events.json", stored(&Impl::listEvents));
    s.Post("/mp/collect", stored(&Impl::collect));
    s.Post(R"(/v1/projects/([^/]+)/namespaces/firebase:fetch)",
           [p](const httplib::Request& q, httplib::Response& r) { p->remoteConfigFetch(q, r); });
    s.Get(R"(/v0/b/([^/]+)/o/(.+))",
          [p](const httplib::Request& q, httplib::Response& r) { p->storage(q, r); });
    auto db = stored(&Impl::database);
    s.Get(R"(/.*)", db);
    s.Put(R"(/.*)", db);
    s.Patch(R"(/.*)", db);
    s.Post(R"(/.*)", db);
    s.Delete(R"(/.*)", db);

    // A port of 0 or less asks the system for a free one. A failed bind gives a value that is not
    // positive in both cases.
    impl.port = options.port > 0 ? (s.bind_to_port(options.host.c_str(), options.port) ? options.port : -1)
                                 : s.bind_to_any_port(options.host.c_str());
    if (impl.port <= 0) {
        if (error)
            *error = "cannot listen on " + options.host + ":" + std::to_string(options.port) +
                     " (is the port in use?)";
        // No thread has been started yet, so the destructor of b has nothing to join.
        return nullptr;
    }
    impl.storesThread = std::thread([p] {
        std::string why;
        bool ok = p->openStores(why);
        if (!ok)
            p->note("services: the embedded backend answers every request for its stores with an error: " +
                    why);
        {
            // The three fields change together under the lock, before the waiting requests are
            // woken, so none of them sees a half-set outcome.
            std::lock_guard lock(p->startMutex);
            p->storesDone = true;
            p->storesOk = ok;
            p->storesError = why;
        }
        p->storesTried.notify_all();
    });
    impl.thread = std::thread([p] {
        p->server.listen_after_bind();
        // Set also when listening fails at once; without it stopListening could wait forever for a
        // server that never runs.
        p->listenEnded = true;
    });
    return b;
}

namespace {
// True for the all-addresses form of IPv4 or IPv6 (any spelling): an address to listen on, never one
// to dial.
bool isUnspecifiedAddress(const std::string& host) {
    in_addr v4{};
    // Text that is not a numeric address, such as a host name, fails both conversions and gives
    // false.
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return v4.s_addr == htonl(INADDR_ANY);
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_UNSPECIFIED(&v6);
}
}  // namespace

ServicesBackend::ServicesBackend() : impl_(std::make_unique<Impl>()) {}

// The order matters: the server ends first so that no handler still uses the stores, then the
// opening thread is joined, and only then is the events connection closed. Requests still waiting
// for the stores are released when storesThread finishes, which it does by itself.
ServicesBackend::~ServicesBackend() {
    if (impl_->thread.joinable()) {
        stopListening();
        impl_->thread.join();
    }
    if (impl_->storesThread.joinable()) impl_->storesThread.join();
    if (impl_->events) sqlite3_close(impl_->events);
}

void ServicesBackend::stopListening() {
    // The exchange lets only the first call through, so the destructor may call this again after
    // an earlier stop.
    if (!impl_->thread.joinable() || impl_->stopAsked.exchange(true)) return;
    // stop() reaches the server (and closes its socket) only once it runs, which its thread starts
    // at once.
    while (!impl_->server.is_running() && !impl_->listenEnded) std::this_thread::yield();
    impl_->server.stop();
}

int ServicesBackend::port() const { return impl_->port; }

std::string ServicesBackend::baseUrl() const {
    // The server listens where it was told (127.0.0.1 unless --bind names another address). This is the
    // address our own clients dial: a wildcard listen, only ever asked for by the user, is reached
    // through loopback.
    std::string host = impl_->options.host;
    if (host.empty() || isUnspecifiedAddress(host)) host = "127.0.0.1";
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return "http://" + host + ":" + std::to_string(impl_->port);
}

// Waits for the stores like a request does, so it can block early in the program's run. If they
// could not be opened, the result is that error.
std::string ServicesBackend::databaseIntegrity() {
    if (!impl_->waitForStores()) return impl_->storesError;
    return impl_->tree->integrity();
}

std::vector<std::string> ServicesBackend::takeLogLines() {
    std::lock_guard lock(impl_->logMutex);
    std::vector<std::string> out;
    // The swap hands over all lines and leaves the list empty, which makes room for note again
    // while the lock is held only briefly.
    out.swap(impl_->logLines);
    return out;
}

}  // namespace bw
