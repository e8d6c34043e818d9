/*
 * Reads the settings that decide, for four services, whether each one is embedded or reached at an
 * address of its own. Loading turns the file into JSON and hands it to the parser, which refuses
 * unknown service names and then reads the services one after another through a shared helper. The
 * first problem stops the work and leaves the caller with a message in place of settings.
 * Addresses of embedded services are filled in by a separate, later call, once the backend's base
 * address is known.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "services.h"

namespace bw {

namespace {

std::string trimSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

bool httpAddress(const std::string& s) { return s.starts_with("http://") || s.starts_with("https://"); }

// One service: the text "embedded", or an object whose text members are copied by name.
bool readService(const nlohmann::json& all, const char* name, bool& embedded,
                 std::initializer_list<std::pair<const char*, std::string*>> members,
                 const char* addressMember, std::string* error) {
    auto it = all.find(name);
    // A service that is left out counts as embedded, so a file holding just {} is valid.
    if (it == all.end() || (it->is_string() && it->get<std::string>() == "embedded")) {
        embedded = true;
        return true;
    }
    if (it->is_string()) {  // a bare address
        if (!httpAddress(it->get<std::string>())) {
            if (error)
                *error =
                    std::string("\"") + name + "\" must be \"embedded\", an http(s) address or an object";
            return false;
        }
        embedded = false;
        // The short form sets the address alone; the other members keep the values they had.
        for (auto& [member, target] : members)
            if (std::string_view(member) == addressMember) *target = trimSlash(it->get<std::string>());
        return true;
    }
    if (!it->is_object()) {
        if (error)
            *error = std::string("\"") + name + "\" must be \"embedded\", an http(s) address or an object";
        return false;
    }
    // A key that matches no listed member is an error, so a misspelt setting is reported and not
    // ignored.
    for (const auto& [key, value] : it->items()) {
        bool known = false;
        for (auto& [member, target] : members) {
            if (key != member) continue;
            known = true;
            if (!value.is_string()) {
                if (error) *error = std::string("\"") + name + "." + key + "\" must be text";
                return false;
            }
            *target = value.get<std::string>();
        }
        if (!known) {
            if (error) *error = std::string("\"") + name + "\" has no setting \"" + key + "\"";
            return false;
        }
    }
    // Runs after the copying, so an object that names no address is checked too: the target then
    // still has its earlier value, and an empty one is refused.
    for (auto& [member, target] : members) {
        if (std::string_view(member) != addressMember) continue;
        *target = trimSlash(*target);
        if (!httpAddress(*target)) {
            if (error) *error = std::string("\"") + name + "." + member + "\" must be an http(s) address";
            return false;
        }
    }
    embedded = false;
    return true;
}

}  // namespace

void ServicesConfig::useEmbedded(const std::string& base) {
    if (database.embedded) database.url = base;
    if (storage.embedded) storage.base = base;
    if (remoteConfig.embedded) remoteConfig.base = base;
    if (analytics.embedded) analytics.endpoint = base + "/mp/collect";
}

std::optional<ServicesConfig> ServicesConfig::parse(const nlohmann::json& j, std::string* error) {
    if (!j.is_object()) {
        if (error) *error = "the file must hold a JSON object";
        return std::nullopt;
    }
    for (const auto& [key, value] : j.items()) {
        (void)value;
        if (key != "database" && key != "storage" && key != "remoteConfig" && key != "analytics") {
            if (error) *error = "unknown service \"" + key + "\"";
            return std::nullopt;
        }
    }
    // Filled step by step; a failing service returns nullopt, so half-read settings do not reach
    // the caller.
    ServicesConfig c;
    if (!readService(j, "database", c.database.embedded, {{"url", &c.database.url}}, "url", error))
        return std::nullopt;
    if (!readService(j, "storage", c.storage.embedded,
                     {{"base", &c.storage.base}, {"bucket", &c.storage.bucket}}, "base", error))
        return std::nullopt;
    if (!readService(j, "remoteConfig", c.remoteConfig.embedded,
                     {{"base", &c.remoteConfig.base},
                      {"project", &c.remoteConfig.project},
                      {"apiKey", &c.remoteConfig.apiKey},
                      {"appId", &c.remoteConfig.appId}},
                     "base", error))
        return std::nullopt;
    if (!readService(j, "analytics", c.analytics.embedded,
                     {{"endpoint", &c.analytics.endpoint},
                      {"measurementId", &c.analytics.measurementId},
                      {"apiSecret", &c.analytics.apiSecret}},
                     "endpoint", error))
        return std::nullopt;
    return c;
}

std::optional<ServicesConfig> ServicesConfig::load(const std::string& path, std::string* error) {
    std::error_code ec;
    // No file is a normal case and gives the default settings.
    if (!std::filesystem::exists(path, ec)) return ServicesConfig{};
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return std::nullopt;
    }
    // With exceptions switched off, bad text comes back as a discarded value. An empty file ends
    // here as well.
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = path + ": not valid JSON";
        return std::nullopt;
    }
    // A local message lets the path be put in front and keeps error optional.
    std::string why;
    auto c = parse(j, &why);
    if (!c && error) *error = path + ": " + why;
    return c;
}

}  // namespace bw
