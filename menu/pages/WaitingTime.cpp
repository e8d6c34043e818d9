/*
 * Counts down to a configured date. Awake parses the date text, reads the clock once to get the
 * time left and starts a one-second repeating call. Each call takes a second off timer_, and
 * refresh writes the label. If the date can't be used, counting_ stays false and the label is left
 * alone.
 */
#include "menu/pages/WaitingTime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "menu/pages/MenuLinks.h"

namespace {

// The caller must make sure that from + count lies within the text; parseDate does so with its
// length check.
bool digits(const std::string& text, size_t from, size_t count, int& value) {
    value = 0;
    for (size_t i = from; i < from + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// At least two digits, with the sign of the value (-5 gives "-05").
int putPart(char* out, size_t size, long long v) {
    return std::snprintf(out, size, v < 0 ? "-%02lld" : "%02lld", v < 0 ? -v : v);
}

}  // namespace

void WaitingTime::fields(bw::Fields<WaitingTime>& f) { f("txtTimer", &WaitingTime::txtTimer); }

void WaitingTime::methods(bw::Methods<WaitingTime>& m) { m("EveryOneSecond", &WaitingTime::EveryOneSecond); }

bool WaitingTime::parseDate(const std::string& text, int& day, int& month, int& year) {
    // "STARTS " fills positions 0 to 6, so the day is at 7, the month at 10 and the year at 13,
    // ending at 17. The characters between them are not checked.
    if (text.size() < 17) return false;
    return digits(text, 7, 2, day) && digits(text, 10, 2, month) && digits(text, 13, 4, year);
}

// Division truncates toward zero and each part keeps its own sign: 90061 seconds give "25:01:01",
// while -65 seconds give "00:-01:-05".
void WaitingTime::format(Clock::duration span, char* out, size_t size) {
    using namespace std::chrono;
    const long long h = duration_cast<hours>(span).count();
    const long long m = duration_cast<minutes>(span).count() % 60;
    const long long s = duration_cast<std::chrono::seconds>(span).count() % 60;
    int n = putPart(out, size, h);
    n += std::snprintf(out + n, size - static_cast<size_t>(n), ":");
    n += putPart(out + n, size - static_cast<size_t>(n), m);
    n += std::snprintf(out + n, size - static_cast<size_t>(n), ":");
    putPart(out + n, size - static_cast<size_t>(n), s);
}

void WaitingTime::Awake() {
    Instance = this;
    firebasetime = MenuLinks::proLevelStartsDate();
    bw::Log& log = engine().log();
    if (!parseDate(firebasetime, StartDate, StartMonth, StartYear)) {
        // The label keeps its own text; there is nothing to count down to.
        log.error("pro level: the start date \"" + firebasetime + "\" is not STARTS dd/mm/yyyy");
        return;
    }
    log.info(std::to_string(StartDate) + " " + std::to_string(StartMonth) + " " + std::to_string(StartYear));
    std::tm midnight{};
    midnight.tm_mday = StartDate;
    midnight.tm_mon = StartMonth - 1;
    midnight.tm_year = StartYear - 1900;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    midnight.tm_isdst = -1;
    const std::time_t at = std::mktime(&midnight);
    if (at == static_cast<std::time_t>(-1)) {
        log.error("pro level: the start date \"" + firebasetime + "\" is not a date");
        return;
    }
    timer_ = Clock::from_time_t(at) - now();
    seconds = std::chrono::duration<double>(timer_).count();
    const double days = seconds / 86400.0;
    log.info(std::to_string(days) + " " + std::to_string(seconds / 3600.0));
    // For example, 216000 seconds are 2.5 days, which gives 2.
    DaysRemaining = static_cast<int>(std::nearbyint(days));  // halves to even
    counting_ = true;
    InvokeRepeating("EveryOneSecond", 1.0f, 1.0f);
}

void WaitingTime::EveryOneSecond() {
    timer_ -= std::chrono::seconds(1);
    refresh();
}

// Shows the first value without waiting for the first one-second call.
void WaitingTime::Update() { refresh(); }

void WaitingTime::refresh() {
    if (!counting_ || !txtTimer) return;
    const long long whole = std::chrono::duration_cast<std::chrono::seconds>(timer_).count();
    // shown_ is needed because shownSeconds_ starts at 0: without it, a countdown starting at zero
    // whole seconds would never be written.
    if (shown_ && whole == shownSeconds_) return;
    char text[64];
    format(timer_, text, sizeof text);
    txtTimer->setText(text);
    shownSeconds_ = whole;
    shown_ = true;
}
