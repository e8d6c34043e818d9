#include "DriveRecorder.h"

#include <fstream>

#include "core/drive/Autopilot.h"
#include "core/drive/LevelRoute.h"
#include "core/level/M_GameManager.h"
#include "core/level/M_PlayerController.h"
#include "platform/physics/physics.h"
#include "traffic/AiCarRecording.h"
#include "traffic/TrafficRoute.h"

DriveRecorder::DriveRecorder(std::string file, int trafficRoute)
    : file_(std::move(file)), trafficRoute_(trafficRoute) {
    poses_.reserve(kMaxSamples);
    rots_.reserve(kMaxSamples);
}

bool DriveRecorder::putOnRoute(bw::Engine& e) {
    M_GameManager* gm = M_GameManager::max.get();
    M_PlayerController* bus = M_PlayerController::max.get();
    if (!gm || !bus || !gm->currentMissionObject || !LevelRoute::current) return false;
    std::vector<TrafficRoute*> routes;
    e.FindObjectsOfType<TrafficRoute>(routes, true);
    const std::string name = "c" + std::to_string(trafficRoute_);
    TrafficRoute* route = nullptr;
    for (TrafficRoute* r : routes)
        if (r->gameObject()->name() == name) route = r;
    if (!route || route->points.size() < 2) {
        e.log().error("drive recorder: the level has no traffic route " + name);
        finished_ = true;
        return true;
    }
    // The autopilot follows the live LevelRoute, which is the one created last: this one.
    bw::SceneObject* line = e.CreateObject("RecordedRoute", route->transform().parent());
    line->transform().setLocalPosition(route->transform().localPosition());
    line->transform().setLocalRotation(route->transform().localRotation());
    auto* lr = line->AddComponent<LevelRoute>();
    lr->points = route->points;
    lr->prepare();
    LevelRoute::current = lr;
    bw::SceneObject* car = bus->gameObject();
    bw::Transform& t = car->transform();
    t.setPosition(lr->worldPoint(0));
    t.LookAt(lr->worldPoint(1));
    if (auto* body = car->GetComponent<bw::Rigidbody>()) {
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    return true;
}

void DriveRecorder::afterLate(bw::Engine& e) {
    if (finished_) return;
    M_GameManager* gm = M_GameManager::max.get();
    M_PlayerController* bus = M_PlayerController::max.get();
    if (trafficRoute_ > 0 && !placed_) {
        // Once the level manager has placed the bus at the start point.
        if (e.time().frameCount >= 3 && bus && bus->gameObject()->activeInHierarchy())
            placed_ = putOnRoute(e);
        return;
    }
    if (!gm || !bus || !gm->isGameStarted) return;
    const bw::Transform& t = bus->gameObject()->transform();
    poses_.push_back(t.position());
    rots_.push_back(t.eulerAngles());
    if (poses_.size() >= kMaxSamples) finished_ = true;
    if (trafficRoute_ > 0) {
        Autopilot* ap = bus->gameObject()->GetComponent<Autopilot>();
        LevelRoute* route = LevelRoute::current.get();
        if (!ap || !route) return;
        // The drive ends as the car comes to rest at the route's end (the AI car is taken away after
        // its last sample, so it never stands in the road), or when it has made less than 3 m of
        // headway in 5 s.
        bool atEnd = ap->progress() >= route->length() - 4.0f || ap->mode() == Autopilot::Mode::Finished;
        finishedFrames_ = atEnd ? finishedFrames_ + 1 : 0;
        if (finishedFrames_ >= 20) finished_ = true;
        // Headway is judged every 5 s once the car has had 10 s to reach its line: less than 3 m
        // along the route in that time is being stuck.
        if (++stuckFrames_ >= 5 * 60) {
            if (poses_.size() > 10 * 60 && ap->progress() < bestProgress_ + 3.0f) finished_ = true;
            bestProgress_ = ap->progress();
            stuckFrames_ = 0;
        }
    }
}

bool DriveRecorder::write(std::string& error) const {
    if (poses_.size() < 2) {
        error = "nothing was driven (" + std::to_string(poses_.size()) + " samples)";
        return false;
    }
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + file_;
        return false;
    }
    out << AiCarRecording::write(poses_, rots_);
    if (!out) {
        error = "cannot write " + file_;
        return false;
    }
    return true;
}
