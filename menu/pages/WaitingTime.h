// The pro-level countdown: the time left until the start date that the remote configuration gives
// ("STARTS dd/mm/yyyy", Firebase_Manager_bs::ProLevelStartsDate), shown as hours:minutes:seconds
// and counted down once a second. The date is midnight local time of that day.
#pragma once

#include <chrono>
#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class WaitingTime : public bw::Component {
public:
    using Clock = std::chrono::system_clock;

    static inline bw::Ref<WaitingTime> Instance;  // the countdown registered last
    // The wall clock; tests set their own.
    static inline Clock::time_point (*now)() = &Clock::now;

    std::string firebasetime;  // the date text, taken from the remote configuration when created
    int StartDate = 0, StartMonth = 0, StartYear = 0;
    double seconds = 0;          // from now to the date, at creation
    int DaysRemaining = 0;       // days from now to the date, to the nearest whole day
    Clock::duration timer_{};    // time left; negative once the date has passed
    bw::Ref<bw::Text> txtTimer;  // the countdown label

    void Awake() override;
    void Update() override;
    void EveryOneSecond();

    // "hh:mm:ss" of a time span: whole hours (days included), minutes and seconds parts, each at
    // least two digits and each negative for a span in the past. Writes into out (at least 32 bytes).
    static void format(Clock::duration span, char* out, size_t size);
    // Reads "STARTS dd/mm/yyyy"; false when the text is shorter or has no digits where they belong.
    static bool parseDate(const std::string& text, int& day, int& month, int& year);

    static void fields(bw::Fields<WaitingTime>& f);
    static void methods(bw::Methods<WaitingTime>& m);
    static void resetStatics() {
        Instance = nullptr;
        now = &Clock::now;
    }

private:
    void refresh();  // the label, when the whole seconds left have changed
    bool counting_ = false;
    long long shownSeconds_ = 0;  // the whole seconds last written into the label
    bool shown_ = false;
};
