#include "Buy.h"

#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace {

// Where each piece rests (anchored position, canvas units) and how it flies: in from a world x or y,
// out to another, ease in-cubic.
struct Flight {
    bw::Vec2 rest;
    bool vertical;
    float from;     // world units
    float inDelay;  // s
    float to;       // world units
};
constexpr Flight kFlights[Buy::kPieces] = {
    {{0, -128}, true, 1200, 1.0f, 850},
    {{0, 128}, true, -250, 1.0f, -1200},
    {{0, -73}, false, -1000, 1.2f, 2500},
    {{-144, 50}, false, 2500, 1.2f, -1000},
};
constexpr float kFlightTime = 0.5f;  // s per flight
constexpr float kOutDelay = 3.1f;    // s before the pieces fly out

}  // namespace

void Buy::OnEnable() { TweenBuy(); }

void Buy::OnDisable() {
    for (size_t i = 0; i < Objects.size() && i < kPieces; ++i) {
        bw::SceneObject* piece = Objects[i].get();
        if (!piece) continue;
        bw::Tween::stop(piece);
        if (auto* rt = piece->GetComponent<bw::RectTransform>()) rt->anchoredPosition = kFlights[i].rest;
    }
}

void Buy::TweenBuy() {
    // The pieces fly back to where the layout puts them: lay the effect out first if it was just shown.
    if (auto* ui = engine().system<bw::UISystem>()) ui->layoutNow();
    for (size_t i = 0; i < Objects.size() && i < kPieces; ++i) {
        bw::SceneObject* piece = Objects[i].get();
        if (!piece) continue;
        const Flight& f = kFlights[i];
        bw::TweenArgs in = bw::TweenArgs().time(kFlightTime).delay(f.inDelay);
        bw::TweenArgs out = bw::TweenArgs().time(kFlightTime).delay(kOutDelay).ease(bw::Ease::easeInCubic);
        if (f.vertical) {
            in.y(f.from);
            out.y(f.to);
        } else {
            in.x(f.from);
            out.x(f.to);
        }
        bw::Tween::moveFrom(piece, in);
        bw::Tween::moveTo(piece, out);
    }
}
