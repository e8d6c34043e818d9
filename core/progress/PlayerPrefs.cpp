/*
 * Forwards each call to the store held in the static prefs_, testing that pointer every time. The
 * facade keeps no values of its own, so binding another store changes what the next read sees.
 */
#include "PlayerPrefs.h"

#include "platform/prefs/prefs.h"

// Without a bound store (a misconfigured test) reads give the defaults and writes go nowhere.
int PlayerPrefs::GetInt(std::string_view key, int def) { return prefs_ ? prefs_->GetInt(key, def) : def; }
float PlayerPrefs::GetFloat(std::string_view key, float def) {
    return prefs_ ? prefs_->GetFloat(key, def) : def;
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    return prefs_ ? prefs_->GetString(key, def) : std::string(def);
}
void PlayerPrefs::SetInt(std::string_view key, int v) {
    if (prefs_) prefs_->SetInt(key, v);
}
void PlayerPrefs::SetFloat(std::string_view key, float v) {
    if (prefs_) prefs_->SetFloat(key, v);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view v) {
    if (prefs_) prefs_->SetString(key, v);
}
// False also when no store is bound, so a false answer does not prove that the key was never
// written.
bool PlayerPrefs::HasKey(std::string_view key) { return prefs_ && prefs_->HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) {
    if (prefs_) prefs_->DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    if (prefs_) prefs_->DeleteAll();
}
void PlayerPrefs::Save() {
    if (prefs_) prefs_->Save();
}
