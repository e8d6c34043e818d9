/*
 * Turns the command line into an Options value in one pass, without acting on any of it. A bad
 * value adds a message to the errors list and parsing goes on, so one run can report several
 * mistakes. Options that take a value fetch it through one helper, which also moves the loop past
 * it. Rules that involve two options wait until the whole line has been read.
 */
#include "Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "FrameRecorder.h"

namespace {

// True only when the whole string is a number that fits T: "12" passes, while "12a", " 12", "+12"
// and an empty string fail. A failed call may still have changed the output ("12a" stores 12), so
// most callers parse into a local and copy it once it has passed.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

}  // namespace

// The ranges and defaults in this text are plain words, not built from kLevelCount, kBusCount or
// the checks in parseOptions, so a changed limit has to be changed here as well.
const char* usageText() {
    return "Usage: brindlewick [options]\n"
           "  --headless            no window and no audio device; fixed frame delta, never sleeps\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --scene NAME|INDEX    start in this scene instead of build index 0\n"
           "  --level N             level index for the play scene, 0 to 11\n"
           "  --bus B               bus index for the play scene, 0 to 9\n"
           "  --autopilot           the autopilot drives the bus\n"
           "  --demo                the whole flow from launch into level 1, driven by the autopilot\n"
           "  --script FILE         run a script of player actions against the UI\n"
           "  --record-drive FILE   record the bus's drive (one sample a frame) as an AI-car recording\n"
           "  --traffic-route N     with --record-drive: the autopilot drives the level's traffic route cN\n"
           "  --data DIR            folder of the stored settings\n"
           "  --ads SETTINGS        house ads: "
           "fill=0..1,fail=0..1,ready=S,interstitial=S,close=S,rewarded=S\n"
           "  --store SETTINGS      local store: unavailable,decline=N,signature,processing=S,\n"
           "                        kill=paid|granted\n"
           "  --content DIR         read scenes and templates from DIR\n"
           "  --seed N              seed of the random numbers\n"
           "  --summary             print one JSON line with the run's facts at exit\n"
           "  --screenshot FILE     write the last frame as PNG at the end of the run\n"
           "  --record FILE         write every frame as raw RGBA (top row first) at fixed steps\n"
           "  --record-size WxH     size of a recorded frame (320x180)\n"
           "  --record-fps N        recorded frames per second of game time (30)\n"
           "  --record-from S       seconds of game time before recording starts (0)\n"
           "  --log-level LEVEL     debug, info, warning, error or off\n"
           "  --editor              answer as the development editor (editor-only shortcuts)\n"
           "  --system-memory MB    pretend the device has this much memory\n"
           "  --graphics-memory MB  pretend the device has this much graphics memory\n"
           "  --services FILE       services.json to use instead of DATA/services.json\n"
           "  --deep-link URL       a received deep link, delivered once the game is up\n"
           "  --serve-services      run only the embedded services backend (database, file store,\n"
           "                        remote config, analytics) until interrupted\n"
           "  --port N              port for --serve-services (default: a free one, printed)\n"
           "  --bind ADDR           address for --serve-services (default 127.0.0.1)\n"
           "  --help                this text\n";
}

// Options may come in any order. Giving one twice keeps the later value, except for --deep-link,
// which collects them all.
Options parseOptions(int argc, char** argv) {
    Options o;
    // The option's value; an empty one ('') is refused like a missing one.
    auto need = [&](int& i, const std::string& name) -> std::string {
        // The next argument is taken as it stands, even with a leading dash, so "--frames -5"
        // reaches the range check of --frames and is refused there with a fitting message.
        if (i + 1 >= argc || argv[i + 1][0] == 0) {
            o.errors.push_back(name + " needs a value");
            // Steps over the empty argument, which the loop would otherwise report a second time
            // as an unknown option.
            if (i + 1 < argc) ++i;
            return {};
        }
        // The index is the loop's own, taken by reference, so moving it here keeps the value from
        // being read as an option.
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Only sets the flag; the rest of the line is still parsed and checked.
            o.help = true;
        } else if (a == "--summary") {
            o.summary = true;
        } else if (a == "--editor") {
            o.editor = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--frames") {
            long v = 0;
            std::string s = need(i, "--frames");
            // An empty string means the helper has already reported the missing value, so neither
            // branch runs and there is no second message. Zero is a valid count: the frame loop
            // tests the limit before it steps, so the run ends without a step.
            if (!s.empty() && parseNumber(s, v) && v >= 0)
                o.frames = v;
            else if (!s.empty())
                o.errors.push_back("--frames expects a whole number >= 0, got \"" + s + "\"");
        } else if (a == "--seconds") {
            std::string s = need(i, "--seconds");
            char* end = nullptr;
            // strtod stops at the first character it cannot use, so the end pointer must have
            // reached the terminator: "5s" stops at the 's' and is refused, "2.5" and "1e3" pass.
            double v = s.empty() ? 0 : std::strtod(s.c_str(), &end);
            // inf, nan and what overflows a double (1e309) would never end the run.
            if (!s.empty() && end && *end == 0 && std::isfinite(v) && v >= 0)
                o.seconds = v;
            else if (!s.empty())
                o.errors.push_back("--seconds expects a finite number >= 0, got \"" + s + "\"");
        } else if (a == "--scene") {
            o.scene = need(i, "--scene");
        } else if (a == "--services") {
            o.servicesFile = need(i, "--services");
        } else if (a == "--serve-services") {
            o.serveServices = true;
        } else if (a == "--bind") {
            o.bindAddress = need(i, "--bind");
        } else if (a == "--deep-link") {
            std::string s = need(i, "--deep-link");
            // Kept in command-line order, which is also the order in which GameApp hands them to
            // the services.
            if (!s.empty()) o.deepLinks.push_back(s);
        } else if (a == "--port") {
            std::string s = need(i, "--port");
            int v = 0;
            // Already reported as missing, so the range message is skipped.
            if (s.empty()) continue;
            if (!parseNumber(s, v) || v < 1 || v > 65535)
                o.errors.push_back("--port expects a port number 1-65535, got \"" + s + "\"");
            else
                o.port = v;
        } else if (a == "--data") {
            o.dataDir = need(i, "--data");
        } else if (a == "--ads") {
            o.ads = need(i, "--ads");
        } else if (a == "--store") {
            o.store = need(i, "--store");
        } else if (a == "--content") {
            o.contentDir = need(i, "--content");
        } else if (a == "--screenshot") {
            o.screenshot = need(i, "--screenshot");
        } else if (a == "--record") {
            o.record = need(i, "--record");
        } else if (a == "--record-size") {
            std::string s = need(i, "--record-size");
            // The size is parsed straight into the options, so a refused one may leave its numbers
            // there; the error entry is what marks them as unusable.
            if (!s.empty() && !parseFrameSize(s, o.recordWidth, o.recordHeight))
                o.errors.push_back("--record-size expects WxH from 16x16 to 4096x4096, got \"" + s + "\"");
        } else if (a == "--record-fps") {
            std::string s = need(i, "--record-fps");
            // The lower bound matters beyond this check: the frame loop divides by this number to
            // get its time step, 1/30 s at 30.
            if (!s.empty() && (!parseNumber(s, o.recordFps) || o.recordFps < 1 || o.recordFps > 120))
                o.errors.push_back("--record-fps expects a whole number from 1 to 120, got \"" + s + "\"");
        } else if (a == "--record-from") {
            std::string s = need(i, "--record-from");
            char* end = nullptr;
            double v = s.empty() ? 0 : std::strtod(s.c_str(), &end);
            // The same test as for --seconds: the whole text must be one finite number that is not
            // negative.
            if (!s.empty() && end && *end == 0 && std::isfinite(v) && v >= 0)
                o.recordFrom = v;
            else if (!s.empty())
                o.errors.push_back("--record-from expects a finite number >= 0, got \"" + s + "\"");
        } else if (a == "--record-drive") {
            o.recordDrive = need(i, "--record-drive");
        } else if (a == "--traffic-route") {
            std::string s = need(i, "--traffic-route");
            int v = 0;
            // The number becomes part of a name: the drive recorder looks for the route object
            // "c3" when given 3. A refused value leaves the field alone, and the recorder takes 0
            // as recording the drive without a traffic route.
            if (!s.empty() && parseNumber(s, v) && v >= 1 && v <= 4)
                o.trafficRoute = v;
            else if (!s.empty())
                o.errors.push_back("--traffic-route expects 1, 2, 3 or 4, got \"" + s + "\"");
        } else if (a == "--script") {
            o.script = need(i, "--script");
        } else if (a == "--log-level") {
            o.logLevel = need(i, "--log-level");
            // Kept apart from the level because naming one has effects of its own: it turns the
            // game's trace messages on, and it stops --demo from setting the level to "off".
            o.logLevelGiven = true;
            if (!o.logLevel.empty() && o.logLevel != "debug" && o.logLevel != "info" &&
                o.logLevel != "warning" && o.logLevel != "error" && o.logLevel != "off")
                o.errors.push_back("--log-level expects debug, info, warning, error or off");
        } else if (a == "--seed") {
            std::string s = need(i, "--seed");
            if (!s.empty() && !parseNumber(s, o.seed)) o.errors.push_back("--seed expects a whole number");
        } else if (a == "--level" || a == "--bus" || a == "--system-memory" || a == "--graphics-memory") {
            std::string s = need(i, a.c_str());
            int v = 0;
            if (s.empty()) continue;
            if (!parseNumber(s, v) || v < 0) {
                o.errors.push_back(a + " expects a whole number >= 0, got \"" + s + "\"");
                continue;
            }
            // Zero stands for no upper limit, which is the case for the two memory sizes. For a
            // level or bus the count itself is already out of range: with a count of 5, 4 is the
            // last index accepted.
            int count = a == "--level" ? kLevelCount : a == "--bus" ? kBusCount : 0;
            if (count > 0 && v >= count) {
                o.errors.push_back(a + " expects " + (a == "--level" ? "a level" : "a bus") + " from 0 to " +
                                   std::to_string(count - 1) + ", got " + s);
                continue;
            }
            // Reached only by a value that passed the checks. An index of 0 still counts as given,
            // so GameApp refuses "--level 0" without the play scene just as it does "--level 3".
            if (a == "--level") o.level = v;
            if (a == "--bus") o.bus = v;
            if (a == "--system-memory") o.systemMemoryMb = v;
            if (a == "--graphics-memory") o.graphicsMemoryMb = v;
        } else {
            // Names are compared whole, so "--seconds=5" ends up here, as does a stray word
            // without dashes.
            o.errors.push_back("unknown option \"" + a + "\" (see --help)");
        }
    }
    // Checked after the loop because --serve-services may come later on the line than the options
    // that depend on it.
    if ((o.port || !o.bindAddress.empty()) && !o.serveServices)
        o.errors.push_back("--port and --bind go with --serve-services");
    if (o.headless && !o.screenshot.empty())
        o.errors.push_back(
            "--screenshot needs a window to draw the frame: leave out --headless (without a display, run "
            "under scripts/with-xvfb)");
    return o;
}
