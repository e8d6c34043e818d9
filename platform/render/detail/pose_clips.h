// The procedural clips the Animator plays: a few sine tracks per state, on named body parts.
#pragma once

#include <cstdint>
#include <string_view>

namespace bw::render::detail {

enum class PosePart : uint8_t { Head, Body, LeftArm, RightArm, LeftLeg, RightLeg, Self, Count };
enum class PoseChannel : uint8_t { RotX, RotY, RotZ, PosY, ScaleY, ScaleAll };

// value(t) = offset + amplitude * wave(2 pi (frequency t + phase)); wave is sin or |sin|.
// Rotations in degrees, positions in m, scales as a fraction added to 1.
struct PoseTrack {
    PosePart part;
    PoseChannel channel;
    float offset;
    float amplitude;
    float frequency;  // Hz
    float phase;      // cycles
    bool absSine;
};

struct PoseClip {
    const char* controller;
    const char* state;
    const PoseTrack* tracks;
    int trackCount;
};

constexpr int kClipCount = 12;  // clip indices run 0 .. kClipCount - 1

// Case-insensitive lookup; -1 when the controller has no such state.
int findClip(std::string_view controller, std::string_view state);
const PoseClip& clipAt(int index);
// The state a controller starts in ("Idle" for a person, "Pulse" for a pulse); null when unknown.
const char* defaultStateOf(std::string_view controller);
// Which part a child's name stands for (Count when none).
PosePart partOfName(std::string_view name);
float evaluate(const PoseTrack& t, float time);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace bw::render::detail
