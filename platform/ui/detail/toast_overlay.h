// The toast: a rounded dark label near the bottom of the screen that fades in, stays and fades out,
// drawn above every canvas and never in the way of a press. Built from ordinary UI objects (a canvas
// of its own that survives scene changes) the first time a toast is shown.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/ui.h"

namespace bw::ui::detail {

class ToastOverlay {
public:
    static constexpr int kSortOrder = 32000;

    void show(Engine& engine, std::string_view text, float seconds);
    // Advances by real seconds; hides the toast when its time is over.
    void update(float dt);
    bool visible() const { return active_; }
    float alpha() const { return alpha_; }
    const std::string& text() const;

private:
    void build(Engine& engine);
    Ref<SceneObject> root_;
    Ref<CanvasGroup> group_;
    Ref<RectTransform> panel_;
    Ref<Text> label_;
    bool active_ = false;
    float elapsed_ = 0;   // s shown so far
    float duration_ = 0;  // s on screen in all
    float alpha_ = 0;
    std::string empty_;
};

}  // namespace bw::ui::detail
