// The online-services manager's values and analytics calls that ads, purchases and the exit page use.
// Each one is looked for on Firebase_Manager_bs at compile time: while the manager has not grown a value,
// its built-in default holds; while it has no such call, nothing is sent.
#pragma once

#include <string>
#include <vector>

#include "online/firebase/Firebase_Manager_bs.h"

// All calls are static and take the manager as the template parameter M. The parameter is what
// makes the compile-time tests work: a requires-expression on a name that depends on M is simply
// false when the member is absent, while the same test on a class written out directly would be a
// compile error.
class RemoteValues {
public:
    // Interstitials wait until the player has rated the game.
    template <class M = Firebase_Manager_bs>
    static bool NeedtoWaitRate() {
        // The fallback is true, so the wait applies as long as the manager has no such value.
        if constexpr (requires { M::NeedtoWaitRate; })
            return M::NeedtoWaitRate;
        else
            return true;
    }
    // Android package ids whose install pays a rewarded video.
    template <class M = Firebase_Manager_bs>
    static std::vector<std::string> installGametoSaveLife() {
        // Copied element by element through iterators, so the manager's container need not be a
        // vector, and the caller owns the result.
        if constexpr (requires { M::installGametoSaveLife; })
            return std::vector<std::string>(M::installGametoSaveLife.begin(), M::installGametoSaveLife.end());
        else
            return {};
    }
    // This and the other string getters only name a Field; text does the lookup and gives an empty
    // string when the manager lacks the value.
    template <class M = Firebase_Manager_bs>
    static std::string needAdOnIngameExit() {
        return text<M>(Field::needAdOnIngameExit);
    }
    template <class M = Firebase_Manager_bs>
    static std::string fullyExitLink() {
        return text<M>(Field::fullyExitLink);
    }
    template <class M = Firebase_Manager_bs>
    static std::string fullyExitLink2() {
        return text<M>(Field::fullyExitLink2);
    }
    template <class M = Firebase_Manager_bs>
    static std::string exitmessage() {
        return text<M>(Field::exitmessage);
    }
    template <class M = Firebase_Manager_bs>
    static std::string ingexita() {
        return text<M>(Field::ingexita);
    }
    // The boolean getters work the same way through flag, with false as the fallback.
    template <class M = Firebase_Manager_bs>
    static bool onExitpageShownAd() {
        return flag<M>(Field::onExitpageShownAd);
    }
    template <class M = Firebase_Manager_bs>
    static bool fullyExitAd() {
        return flag<M>(Field::fullyExitAd);
    }
    template <class M = Firebase_Manager_bs>
    static bool bwkTester() {
        return flag<M>(Field::bwkTester);
    }
    template <class M = Firebase_Manager_bs>
    static bool needNoVideo() {
        return flag<M>(Field::needNoVideo);
    }

    // Analytics calls.
    template <class M = Firebase_Manager_bs>
    static void fireInMenu(int car) {
        // The test covers the whole call, arguments included. A manager function whose parameters
        // do not accept an int counts as absent, so a changed signature silently stops the event
        // instead of breaking the build.
        if constexpr (requires { M::fireInMenu(car); }) M::fireInMenu(car);
    }
    template <class M = Firebase_Manager_bs>
    static void fireLS(int car) {
        if constexpr (requires { M::fireLS(car); }) M::fireLS(car);
    }
    template <class M = Firebase_Manager_bs>
    static void fireCS(int car) {
        if constexpr (requires { M::fireCS(car); }) M::fireCS(car);
    }
    template <class M = Firebase_Manager_bs>
    static void fireShare() {
        if constexpr (requires { M::fireShare(); }) M::fireShare();
    }
    template <class M = Firebase_Manager_bs>
    static void fireTotalVideos(const std::string& kind) {
        // The ad controller passes "UNA" for interstitials and "URV" for rewarded videos.
        if constexpr (requires { M::fireTotalVideos(kind); }) M::fireTotalVideos(kind);
    }
    template <class M = Firebase_Manager_bs>
    static void fireExitVideo(bool watched) {
        if constexpr (requires { M::fireExitVideo(watched); }) M::fireExitVideo(watched);
    }
    template <class M = Firebase_Manager_bs>
    static void fireYesExitVideo(bool isNormal, bool isInGame) {
        if constexpr (requires { M::fireYesExitVideo(isNormal, isInGame); })
            M::fireYesExitVideo(isNormal, isInGame);
    }
    template <class M = Firebase_Manager_bs>
    static void fireAnyEvent(const std::string& name) {
        // The one call without a test: the manager must have a fireAnyEvent that accepts a string,
        // or code using this does not compile.
        M::fireAnyEvent(name);
    }
    template <class M = Firebase_Manager_bs>
    static void setUserProperty(const std::string& name, const std::string& value) {
        if constexpr (requires { M::setUserProperty(name, value); }) M::setUserProperty(name, value);
    }

private:
    using F = Firebase_Manager_bs;
    // Selects the value inside text or flag. The first five belong to text and the last four to
    // flag; passed to the wrong one, an enumerator lands in the default case and gives the
    // fallback. A new value needs an enumerator, a case in the matching function and a getter.
    enum class Field {
        needAdOnIngameExit,
        fullyExitLink,
        fullyExitLink2,
        exitmessage,
        ingexita,
        onExitpageShownAd,
        fullyExitAd,
        bwkTester,
        needNoVideo
    };
    // The case is chosen at run time, but whether its return exists is settled at compile time.
    // Without the member the case is just a break, which leads to the empty string at the end.
    template <class M>
    static std::string text(Field f) {
        switch (f) {
            case Field::needAdOnIngameExit:
                if constexpr (requires { M::needAdOnIngameExit; }) return M::needAdOnIngameExit;
                break;
            case Field::fullyExitLink:
                if constexpr (requires { M::fullyExitLink; }) return M::fullyExitLink;
                break;
            case Field::fullyExitLink2:
                if constexpr (requires { M::fullyExitLink2; }) return M::fullyExitLink2;
                break;
            case Field::exitmessage:
                if constexpr (requires { M::exitmessage; }) return M::exitmessage;
                break;
            case Field::ingexita:
                // The lookup by key comes first: when the manager has getRemoteText, its result is
                // returned even if it is empty, and the plain member is not read.
                if constexpr (requires { M::getRemoteText("ingexita"); }) return M::getRemoteText("ingexita");
                if constexpr (requires { M::ingexita; }) return M::ingexita;
                break;
            default:
                break;
        }
        return {};
    }
    template <class M>
    static bool flag(Field f) {
        switch (f) {
            case Field::onExitpageShownAd:
                // Read anew on each call, so a value the manager changes later is seen by the next
                // caller.
                if constexpr (requires { M::onExitpageShownAd; }) return M::onExitpageShownAd;
                break;
            case Field::fullyExitAd:
                if constexpr (requires { M::fullyExitAd; }) return M::fullyExitAd;
                break;
            case Field::bwkTester:
                if constexpr (requires { M::bwkTester; }) return M::bwkTester;
                break;
            case Field::needNoVideo:
                if constexpr (requires { M::needNoVideo; }) return M::needNoVideo;
                break;
            default:
                break;
        }
        return false;
    }
};
