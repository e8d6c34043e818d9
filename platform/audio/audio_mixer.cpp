// Mixer groups, their volumes in decibels and the exposed parameters.
#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"

namespace bw {

AudioMixer::AudioMixer() {
    groups_.reserve(8);
    // Added directly, since addGroup needs an existing parent; the -1 ends the walk in groupGain.
    groups_.push_back(Group{"Master", -1, 0.0f, 1.0f});
    addGroup("Music", "Master");
    addGroup("SFX", "Master");
    exposeVolume("MusicVol", "Master");
}

float AudioMixer::decibelsToGain(float decibels) {
    // Written as a negation so that NaN also gives silence. 0 dB gives 1, -20 dB gives 0.1, and
    // anything above 20 dB gives 10.
    if (!(decibels > kMinDecibels)) return 0.0f;
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float AudioMixer::gainToDecibels(float gain) {
    if (!(gain > 0.0f)) return kMinDecibels;
    return std::clamp(20.0f * std::log10(gain), kMinDecibels, kMaxDecibels);
}

// An existing group keeps its parent, whatever parent is passed. A new one comes after its parent
// in groups_, so the chain of parents cannot form a loop.
int AudioMixer::addGroup(std::string name, std::string_view parent) {
    if (int existing = findGroup(name); existing >= 0) return existing;
    int p = findGroup(parent);
    if (p < 0) return -1;
    groups_.push_back(Group{std::move(name), p, 0.0f, 1.0f});
    return static_cast<int>(groups_.size()) - 1;
}

int AudioMixer::findGroup(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool AudioMixer::setGroupVolume(std::string_view group, float decibels) {
    int g = findGroup(group);
    // NaN is refused here because clamp would let it through.
    if (g < 0 || std::isnan(decibels)) return false;
    groups_[g].decibels = std::clamp(decibels, kMinDecibels, kMaxDecibels);
    groups_[g].gain = decibelsToGain(groups_[g].decibels);
    return true;
}

float AudioMixer::groupVolume(std::string_view group) const {
    int g = findGroup(group);
    return g < 0 ? 0.0f : groups_[g].decibels;
}

float AudioMixer::groupGain(int group) const {
    float gain = 1.0f;
    for (int g = group; g >= 0 && g < static_cast<int>(groups_.size()); g = groups_[g].parent)
        gain *= groups_[g].gain;
    return gain;
}

bool AudioMixer::exposeVolume(std::string parameter, std::string_view group) {
    int g = findGroup(group);
    if (g < 0) return false;
    // A parameter name that exists already is pointed at the new group.
    for (auto& p : parameters_)
        if (p.name == parameter) {
            p.group = g;
            return true;
        }
    parameters_.push_back(Parameter{std::move(parameter), g});
    return true;
}

bool AudioMixer::setFloat(std::string_view parameter, float decibels) {
    // Goes through setGroupVolume, so the clamp and the NaN check apply here too.
    for (auto& p : parameters_)
        if (p.name == parameter) return setGroupVolume(groups_[p.group].name, decibels);
    return false;
}

bool AudioMixer::getFloat(std::string_view parameter, float& decibels) const {
    for (auto& p : parameters_)
        if (p.name == parameter) {
            decibels = groups_[p.group].decibels;
            return true;
        }
    return false;
}

}  // namespace bw
