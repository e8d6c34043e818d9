// The drive recorder (--record-drive FILE): once per rendered frame while the level is being driven,
// the bus's world position and rotation go into a recording that AI cars replay, written as the
// recordings' XML when the run ends. With --traffic-route N the bus is first put on the level's
// traffic route "cN" and the autopilot drives that line instead of the level's route; the run then
// ends when the car has come to rest at the route's end, has made less than 3 m of headway
// in 5 s, or after 75 s.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"

class DriveRecorder : public bw::System {
public:
    static constexpr size_t kMaxSamples = 60 * 75;  // 75 s at 60 frames a second

    DriveRecorder(std::string file, int trafficRoute);

    void afterLate(bw::Engine& e) override;

    // The recording is complete (the route was driven to its end, or the limit reached).
    bool finished() const { return finished_; }
    size_t samples() const { return poses_.size(); }
    // Writes the recording; false with a reason when there is nothing to write or the file cannot be.
    bool write(std::string& error) const;

private:
    bool putOnRoute(bw::Engine& e);

    std::string file_;
    int trafficRoute_ = 0;  // 1..4, 0: record the drive as it comes
    bool placed_ = false;
    bool finished_ = false;
    int finishedFrames_ = 0;  // frames spent at the route's end
    int stuckFrames_ = 0;     // frames without headway
    float bestProgress_ = 0;  // m along the route reached so far
    std::vector<bw::Vec3> poses_, rots_;
};
