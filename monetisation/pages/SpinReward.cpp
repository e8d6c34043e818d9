/*
 * Locks a button for a cooldown after each click and counts the remaining time down on a label.
 * SpinClick() saves the current tick count, Start() reads it back so the wait continues across
 * restarts, and Update() refreshes the label until secondsLeft() drops below zero. Time is read
 * through ticksNow, so the clock can be replaced.
 */
#include "SpinReward.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "core/progress/PlayerPrefs.h"

uint64_t SpinReward::localTicks() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    auto sinceEpoch = std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(
        now.time_since_epoch());
    // Shifts UTC to local time: at UTC+1, tm_gmtoff is 3600 and adds 36,000,000,000 ticks.
    return static_cast<uint64_t>(sinceEpoch.count() + static_cast<long long>(local.tm_gmtoff) * 10000000LL);
}

void SpinReward::Start() {
    // Turns the scene's seconds into milliseconds in place, 5 into 5000, so it must run once per
    // component.
    MS_to_wait *= 1000;
    spin = gameObject()->GetComponent<bw::Button>();
    std::string stored = PlayerPrefs::GetString("LastSpin", "");
    lastSpin = 0;
    if (!stored.empty()) {
        char* end = nullptr;
        unsigned long long v = std::strtoull(stored.c_str(), &end, 10);
        // Accepts a number only if the whole text was read. The minus test is needed because
        // strtoull would wrap "-1" to a huge value. Rejected or missing text leaves 0, which
        // counts as a spin long ago.
        if (end && *end == '\0' && stored[0] != '-') lastSpin = v;
    }
    if (!SpinTimer)
        for (bw::Transform* c : transform().children())
            if (auto* t = c->gameObject().GetComponent<bw::Text>()) {
                SpinTimer = t;
                break;
            }
    if (!IsChestReady() && spin) spin->interactable = false;
}

double SpinReward::secondsLeft() const {
    uint64_t now = ticksNow();
    // Subtracting as doubles gives a negative elapsed time if the clock was set back, where
    // unsigned arithmetic would wrap. Example: 20,000,000 ticks are 2000 ms, so a 5000 ms wait has
    // 3 s left.
    double elapsedMs = (static_cast<double>(now) - static_cast<double>(lastSpin)) / 10000.0;
    return (MS_to_wait - elapsedMs) / 1000.0;
}

bool SpinReward::IsChestReady() {
    bool ready = secondsLeft() < 0;
    if (ready && SpinTimer) SpinTimer->setText("SPIN!");
    return ready;
}

void SpinReward::Update() {
    if (!spin || spin->interactable) return;
    if (IsChestReady()) {
        spin->interactable = true;
        return;
    }
    double r = secondsLeft();
    // Example: 3725 s gives h = 1, rest = 125, m = 2 and s = 5, shown as "1h 02m 05s ".
    long long h = static_cast<long long>(r / 3600);
    double rest = r - 3600.0 * static_cast<double>(h);
    long long m = static_cast<long long>(rest / 60);
    long long s = static_cast<long long>(rest) % 60;
    std::snprintf(label_, sizeof label_, "%lldh %02lldm %02llds ", h, m, s);
    if (SpinTimer) SpinTimer->setText(label_);
}

void SpinReward::SpinClick() {
    lastSpin = ticksNow();
    PlayerPrefs::SetString("LastSpin", std::to_string(lastSpin));
    if (spin) spin->interactable = false;
}
