/*
 * Holds the clip table and evaluates its tracks. A caller turns a controller and state name into
 * an index with findClip(), reads the clip through clipAt(), and calls evaluate() for each track
 * at a given time. partOfName() maps the names of a model's children to the parts those tracks
 * refer to. All data is constant and nothing is remembered between calls, so the pose depends on
 * the time alone.
 */
#include "pose_clips.h"

#include <array>
#include <cctype>
#include <cmath>

namespace bw::render::detail {

namespace {

using P = PosePart;
using C = PoseChannel;

// Both arms have the same amplitude sign, so they sway to the same side: the left between 1.5 and
// 4.5 degrees, the right between -4.5 and -1.5.
constexpr PoseTrack kIdle[] = {
    {P::Body, C::ScaleY, 0.0f, 0.015f, 0.3f, 0.0f, false},  // breathing
    {P::Head, C::RotX, 0.0f, 1.5f, 0.3f, 0.25f, false},
    {P::LeftArm, C::RotZ, 3.0f, 1.5f, 0.3f, 0.0f, false},
    {P::RightArm, C::RotZ, -3.0f, 1.5f, 0.3f, 0.0f, false},
};
// Phase 0.5 puts a limb half a cycle behind, so the left arm swings with the right leg and against
// the left one. The body's |sin| peaks twice per cycle, giving 3.2 bobs a second, one per step,
// which is also the head's frequency. Change these frequencies together or the gait drifts apart.
constexpr PoseTrack kWalk[] = {
    {P::LeftArm, C::RotX, 0.0f, 32.0f, 1.6f, 0.0f, false},
    {P::RightArm, C::RotX, 0.0f, 32.0f, 1.6f, 0.5f, false},
    {P::LeftLeg, C::RotX, 0.0f, 28.0f, 1.6f, 0.5f, false},
    {P::RightLeg, C::RotX, 0.0f, 28.0f, 1.6f, 0.0f, false},
    {P::Body, C::PosY, 0.0f, 0.035f, 1.6f, 0.0f, true},
    {P::Body, C::RotY, 0.0f, 4.0f, 1.6f, 0.0f, false},
    {P::Head, C::RotX, 2.0f, 2.0f, 3.2f, 0.0f, false},
};
// A track with zero amplitude holds its offset: the body stays pitched by 8 degrees throughout.
constexpr PoseTrack kRun[] = {
    {P::LeftArm, C::RotX, -10.0f, 55.0f, 2.6f, 0.0f, false},
    {P::RightArm, C::RotX, -10.0f, 55.0f, 2.6f, 0.5f, false},
    {P::LeftLeg, C::RotX, 0.0f, 45.0f, 2.6f, 0.5f, false},
    {P::RightLeg, C::RotX, 0.0f, 45.0f, 2.6f, 0.0f, false},
    {P::Body, C::PosY, 0.0f, 0.07f, 2.6f, 0.0f, true},
    {P::Body, C::RotX, 8.0f, 0.0f, 0.0f, 0.0f, false},
};
// Idle variants of pedestrians.
constexpr PoseTrack kWave[] = {
    // waves the right hand
    {P::RightArm, C::RotZ, 150.0f, 20.0f, 1.8f, 0.0f, false},
    {P::Body, C::ScaleY, 0.0f, 0.015f, 0.3f, 0.0f, false},
};
constexpr PoseTrack kLookAround[] = {
    {P::Head, C::RotY, 0.0f, 45.0f, 0.25f, 0.0f, false},
    {P::Body, C::RotY, 0.0f, 10.0f, 0.25f, 0.0f, false},
};
// |sin| keeps the body at or above its rest height and gives 2.8 hops a second. The arms spread
// with it, the right one mirrored by its negative offset and amplitude.
constexpr PoseTrack kHop[] = {
    {P::Body, C::PosY, 0.0f, 0.12f, 1.4f, 0.0f, true},
    {P::LeftArm, C::RotZ, 20.0f, 15.0f, 1.4f, 0.0f, true},
    {P::RightArm, C::RotZ, -20.0f, -15.0f, 1.4f, 0.0f, true},
};
// Two tracks may drive one part on different channels. RotX holds the arms at -70 while RotY
// swings the left one through 0..30 degrees and the right one through 0..-30.
constexpr PoseTrack kClap[] = {
    {P::LeftArm, C::RotX, -70.0f, 0.0f, 0.0f, 0.0f, false},
    {P::RightArm, C::RotX, -70.0f, 0.0f, 0.0f, 0.0f, false},
    {P::LeftArm, C::RotY, 15.0f, 15.0f, 2.5f, 0.0f, false},
    {P::RightArm, C::RotY, -15.0f, -15.0f, 2.5f, 0.0f, false},
};
constexpr PoseTrack kShakeHead[] = {
    {P::Head, C::RotY, 0.0f, 18.0f, 2.0f, 0.0f, false},
    {P::Body, C::ScaleY, 0.0f, 0.015f, 0.3f, 0.0f, false},
};
constexpr PoseTrack kStretch[] = {
    {P::LeftArm, C::RotZ, -160.0f, 10.0f, 0.4f, 0.0f, false},
    {P::RightArm, C::RotZ, 160.0f, -10.0f, 0.4f, 0.0f, false},
    {P::Body, C::ScaleY, 0.02f, 0.02f, 0.4f, 0.0f, false},
};
constexpr PoseTrack kLean[] = {
    {P::Body, C::RotZ, 0.0f, 7.0f, 0.5f, 0.0f, false},
    {P::Head, C::RotZ, 0.0f, -5.0f, 0.5f, 0.0f, false},
};
// Equal offset and amplitude keep the value in 0..0.12, so the scale runs from 1 to 1.12 and never
// drops below the original size.
constexpr PoseTrack kPulse[] = {
    {P::Self, C::ScaleAll, 0.06f, 0.06f, 2.0f, 0.0f, false},
};

// Deduces the track count from the array, so it cannot disagree with the table.
template <size_t N>
constexpr PoseClip clip(const char* controller, const char* state, const PoseTrack (&t)[N]) {
    return {controller, state, t, static_cast<int>(N)};
}

// A row's position is the clip index findClip() returns. Change kClipCount along with the rows:
// too many do not compile, and too few leave entries with null names, which the lookup would read.
// The last row has no tracks, so go by trackCount before using the pointer.
constexpr std::array<PoseClip, kClipCount> kClips = {{
    clip("person", "Idle", kIdle),
    clip("person", "walk", kWalk),
    clip("person", "run", kRun),
    clip("person", "isheat1", kWave),
    clip("person", "isheat2", kLookAround),
    clip("person", "isheat3", kHop),
    clip("person", "isheat4", kClap),
    clip("person", "isheat5", kShakeHead),
    clip("person", "isheat6", kStretch),
    clip("person", "isheat7", kLean),
    clip("pulse", "Pulse", kPulse),
    {"pulse", "Idle", nullptr, 0},
}};

struct PartName {
    const char* name;
    PosePart part;
};
// Whole names are matched, ignoring case, so "arm_l" is found but "Arm_L_2" is not. Self has no
// entry and is never returned by partOfName().
constexpr PartName kPartNames[] = {
    {"Head", P::Head},      {"Body", P::Body},         {"Torso", P::Body},    {"Spine", P::Body},
    {"Chest", P::Body},     {"LeftArm", P::LeftArm},   {"ArmL", P::LeftArm},  {"Arm_L", P::LeftArm},
    {"L_Arm", P::LeftArm},  {"RightArm", P::RightArm}, {"ArmR", P::RightArm}, {"Arm_R", P::RightArm},
    {"R_Arm", P::RightArm}, {"LeftLeg", P::LeftLeg},   {"LegL", P::LeftLeg},  {"Leg_L", P::LeftLeg},
    {"L_Leg", P::LeftLeg},  {"RightLeg", P::RightLeg}, {"LegR", P::RightLeg}, {"Leg_R", P::RightLeg},
    {"R_Leg", P::RightLeg},
};

}  // namespace

// Compares byte by byte. The casts are needed because std::tolower is undefined for negative char
// values.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int findClip(std::string_view controller, std::string_view state) {
    for (size_t i = 0; i < kClips.size(); ++i)
        if (equalsIgnoreCase(kClips[i].controller, controller) && equalsIgnoreCase(kClips[i].state, state))
            return static_cast<int>(i);
    return -1;
}

// The index is not checked: sort out the -1 of findClip() before calling.
const PoseClip& clipAt(int index) { return kClips[static_cast<size_t>(index)]; }

// The states named here must also be rows of kClips, or findClip() fails on them.
const char* defaultStateOf(std::string_view controller) {
    if (equalsIgnoreCase(controller, "person")) return "Idle";
    if (equalsIgnoreCase(controller, "pulse")) return "Pulse";
    return nullptr;
}

PosePart partOfName(std::string_view name) {
    for (const auto& p : kPartNames)
        if (equalsIgnoreCase(p.name, name)) return p.part;
    return P::Count;
}

// In kWalk at 0.15625 s, 1.6 Hz has run a quarter cycle: the left arm is at sin = 1, so 32
// degrees, and the right arm, half a cycle off, at -32.
float evaluate(const PoseTrack& t, float time) {
    float s = std::sin(2.0f * 3.14159265f * (t.frequency * time + t.phase));
    return t.offset + t.amplitude * (t.absSine ? std::fabs(s) : s);
}

}  // namespace bw::render::detail
