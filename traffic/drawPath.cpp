/*
 * Flies the plane from waypoint to waypoint and turns the list itself around at the end, so the
 * index only ever counts up.
 */
#include "traffic/drawPath.h"

#include <algorithm>

void drawPath::OnEnable() {
    if (JetPlane && !movePath.empty() && movePath[0])
        JetPlane->transform().setPosition(movePath[0]->transform().position());
}

void drawPath::LateUpdate() {
    bw::SceneObject* plane = JetPlane.get();
    if (!(speedToMove > 0) || !plane || movePath.empty()) return;
    if (currentPathID < 0 || currentPathID >= static_cast<int>(movePath.size())) currentPathID = 0;
    bw::SceneObject* point = movePath[static_cast<size_t>(currentPathID)].get();
    // An empty waypoint counts as reached and is passed over.
    if (point) {
        bw::Transform& t = plane->transform();
        const bw::Vec3 to = point->transform().position();
        t.setPosition(bw::moveTowards(t.position(), to, speedToMove * engine().time().deltaTime));
        if (bw::distance(t.position(), to) > 0) t.LookAt(to);
        if (bw::distance(t.position(), to) > reachDistance) return;
    }
    // With A, B, C the list becomes C, B, A after C, so C is met again before B.
    if (++currentPathID >= static_cast<int>(movePath.size())) {
        currentPathID = 0;
        std::reverse(movePath.begin(), movePath.end());
    }
}
