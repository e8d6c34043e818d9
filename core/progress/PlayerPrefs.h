// The game's door to the stored settings: a static facade over the engine's store, bound at start-up
// (and by each test) to one open store.
#pragma once

#include <string>
#include <string_view>

namespace bw {
class Prefs;
}

class PlayerPrefs {
public:
    static void bind(bw::Prefs* prefs) { prefs_ = prefs; }
    static bw::Prefs* bound() { return prefs_; }

    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetInt(std::string_view key, int v);
    static void SetFloat(std::string_view key, float v);
    static void SetString(std::string_view key, std::string_view v);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

private:
    static inline bw::Prefs* prefs_ = nullptr;
};
