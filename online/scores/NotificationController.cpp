/*
 * Turns the stored notification time into an elapsed duration, using one local-time text form.
 * formatTime writes the form that parseLocal accepts, so the two have to change together.
 * GetFromLastTimer reads the saved text and falls back to zero seconds when it is absent or
 * unreadable.
 */
#include "NotificationController.h"

#include <cstdio>
#include <ctime>

#include "core/level/EngineSlot.h"
#include "core/progress/PlayerPrefs.h"

namespace {

// "YYYY-MM-DD HH:MM[:SS]" (or with a "T") as local time; false when the text is anything else.
bool parseLocal(const std::string& s, std::time_t& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
    char sep = 0;
    int n = std::sscanf(s.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &used);
    // The count stored by %n is not part of n, so six matches mean the minutes were read and used
    // is set: "2024-05-01 09:30" gives 16.
    if (n < 6 || (sep != ' ' && sep != 'T')) return false;
    size_t at = static_cast<size_t>(used);
    if (at < s.size() && s[at] == ':') {
        int more = 0;
        if (std::sscanf(s.c_str() + at, ":%2d%n", &sec, &more) != 1) return false;
        at += static_cast<size_t>(more);
    }
    // Anything left over refuses the text: "2024-05-01 09:30:15Z" stops at 19 of 20 characters.
    if (at != s.size()) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60 || h < 0 || mi < 0 || sec < 0)
        return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = sec;
    // -1 lets mktime work out daylight saving for that date; a fixed 0 would shift summer times.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != d) return false;  // 31 April rolls over
    out = t;
    return true;
}

}  // namespace

void NotificationController::Awake() { instance = this; }

void NotificationController::Start() {
    EngineSlot::trace("-------------- DateNow=" + formatTime(std::time(nullptr)));
}

std::string NotificationController::formatTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    // A four-digit year gives 19 characters, well within buf.
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::chrono::seconds NotificationController::GetFromLastTimer() {
    bool has = PlayerPrefs::HasKey(keyy);
    EngineSlot::trace(std::string("--Has keyy ") + (has ? "True" : "False"));
    if (!has) {
        EngineSlot::trace("Not saved time..");
        return std::chrono::seconds(0);
    }
    std::string text = PlayerPrefs::GetString(keyy, "");
    std::time_t then = 0;
    if (!parseLocal(text, then)) {
        EngineSlot::trace("NotificationTime \"" + text +
                          "\" is not a date and time; counting no time since it");
        return std::chrono::seconds(0);
    }
    // Not clamped: a stored time ahead of the clock gives a negative duration.
    return std::chrono::seconds(static_cast<long long>(std::difftime(std::time(nullptr), then)));
}

void NotificationController::fields(bw::Fields<NotificationController>& f) {
    f("LocalNotifications", &NotificationController::LocalNotifications);
    f("RewardCoins", &NotificationController::RewardCoins);
    f("duration", &NotificationController::duration);
    f("OneSignalAppID", &NotificationController::OneSignalAppID);
    f("GoogleProjectID", &NotificationController::GoogleProjectID);
}
