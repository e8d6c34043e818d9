/*
 * Turns the scene's settings into tweens for one UI element. Awake records the resting scale and
 * coordinates, replaces zero settings by defaults and shifts a sliding element to its start, so it
 * must run before the other calls. CallStart and Reverse first stop what is in tracks_ and then
 * add their own tweens, while Call only adds. Fades are value tweens that reach TextFade or
 * SpriteFade through the names registered in methods.
 */
#include "MoveUIBase.h"

void MoveUIBase::fields(bw::Fields<MoveUIBase>& f) {
    f("xDir", &MoveUIBase::xDir);
    f("yDir", &MoveUIBase::yDir);
    f("left", &MoveUIBase::left);
    f("up", &MoveUIBase::up);
    f("scale", &MoveUIBase::scale);
    f("scaleF", &MoveUIBase::scaleF);
    f("ScaleFromZero", &MoveUIBase::ScaleFromZero);
    f("ScaleToVal", &MoveUIBase::ScaleToVal);
    f("popup", &MoveUIBase::popup);
    f("alphaFade", &MoveUIBase::alphaFade);
    f("IsText", &MoveUIBase::IsText);
    f("moveToPos", &MoveUIBase::moveToPos);
    f("directPlay", &MoveUIBase::directPlay);
    f("time", &MoveUIBase::time);
    f("delay", &MoveUIBase::delay);
    f("revdelay", &MoveUIBase::revdelay);
    f("alphaVal", &MoveUIBase::alphaVal);
    f("_val", &MoveUIBase::_val);
    f("addValue", &MoveUIBase::addValue);
    f("effectType", &MoveUIBase::effectType, bw::easeEntries());
    f("loopType", &MoveUIBase::loopType, bw::loopTypeEntries());
    f("_pos", &MoveUIBase::_pos);
    f("_textColor", &MoveUIBase::_textColor);
}

void MoveUIBase::methods(bw::Methods<MoveUIBase>& m) {
    m("CallStart", &MoveUIBase::CallStart);
    m("Call", &MoveUIBase::Call);
    m("CallWithReverse", &MoveUIBase::CallWithReverse);
    m("Reverse", &MoveUIBase::Reverse);
    m("enableObj", &MoveUIBase::enableObj);
    m("TextFade", &MoveUIBase::TextFade);
    m("SpriteFade", &MoveUIBase::SpriteFade);
    m("OnTextFadeComplete", &MoveUIBase::OnTextFadeComplete);
    m("OnSpriteFadeComplete", &MoveUIBase::OnSpriteFadeComplete);
    m("OnTextFadeReverseComplete", &MoveUIBase::OnTextFadeReverseComplete);
    m("OnSpriteFadeReverseComplete", &MoveUIBase::OnSpriteFadeReverseComplete);
}

void MoveUIBase::Awake() {
    text_ = GetComponent<bw::Text>();
    image_ = GetComponent<bw::Image>();
    tracks_.reserve(0, 6);
    // A page is built before its first layout; the resting place is read from the laid-out element.
    if (auto* rt = GetComponent<bw::RectTransform>(); rt && !rt->laidOut())
        if (auto* ui = engine().system<bw::UISystem>()) ui->layoutNow();
    bw::Transform& t = transform();
    restScale_ = t.localScale();

    // Zero counts as unset: a resting x scale of 1 gives 0.5, so a popup starts at half size.
    if (_val == 0) _val = restScale_.x - 0.5f;
    // _val becomes a slide's resting coordinate below; popup and ScaleToVal keep the scale value.
    scaleVal_ = _val;
    if (addValue == 0) addValue = 1;
    if (alphaVal == 0) alphaVal = 1;
    if (time == 0) time = 1;

    // A slide along both axes keeps one resting coordinate per axis; _val shows the last one.
    const float shift = static_cast<float>(addValue);
    // The resting x is read before the shift: at x = 5 with addValue 2 and left set, restX_ is 5
    // and the element waits at 3.
    if (xDir) {
        bw::Vec3 p = t.position();
        restX_ = _val = p.x;
        p.x += left ? -shift : shift;
        t.setPosition(p);
    }
    // Reads the position afresh, so with both axes set the x shift made above is kept.
    if (yDir) {
        bw::Vec3 p = t.position();
        restY_ = _val = p.y;
        p.y += up ? shift : -shift;
        t.setPosition(p);
    }

    // The graphic is made ready before a direct entry reads its alpha, so a faded text starts from 0.
    if (IsText && alphaFade) {
        if (text_)
            text_->color = bw::Color(_textColor.r, _textColor.g, _textColor.b, 0.0f);
        else
            engine().log().error("MoveUIBase: " + gameObject()->path() + " fades a text but has no Text");
    } else if (image_) {
        _textColor = image_->color;
    } else {
        engine().log().error("MoveUIBase: " + gameObject()->path() + " has no Image");
    }

    // Comes last because the entry uses the resting coordinates, scaleVal_ and time prepared
    // above.
    if (directPlay) CallStart();
}

bw::TweenArgs MoveUIBase::common(float tweenDelay) const {
    return bw::TweenArgs().time(time).delay(tweenDelay).loop(loopType).ease(effectType);
}

void MoveUIBase::resetScale() { transform().setLocalScale(restScale_); }

bool MoveUIBase::hasFadeGraphic() const {
    if (IsText ? static_cast<bool>(text_) : static_cast<bool>(image_)) return true;
    engine().log().error("MoveUIBase: " + gameObject()->path() + " fades but has no " +
                         (IsText ? "Text" : "Image"));
    return false;
}

// Uses the graphic without testing it, so hasFadeGraphic must have returned true first, as it has
// in CallStart and Reverse.
float MoveUIBase::currentAlpha() const { return IsText ? text_->alpha() : image_->alpha(); }

// The tween is held twice: in tracks_, to be stopped with the rest, and in fade_, so that a new
// fade can stop the old one without touching moves and scales. No loop is passed on, whatever
// loopType says.
void MoveUIBase::fade(float from, float to, float seconds, float fadeDelay, const char* update,
                      const char* complete) {
    fade_.stop();
    fade_ = bw::Tween::value(gameObject(), bw::TweenArgs()
                                               .from(from)
                                               .to(to)
                                               .time(seconds)
                                               .delay(fadeDelay)
                                               .ease(effectType)
                                               .onUpdate(update)
                                               .onComplete(complete));
    tracks_.add(fade_);
}

// ScaleFromZero wins over ScaleToVal, and each of them ends the method. Past those two, popup,
// scale, scaleF, the fade and moveToPos are tested separately and can play together.
void MoveUIBase::CallStart() {
    tracks_.stop();
    bw::SceneObject* o = gameObject();
    if (ScaleFromZero) {
        // A scale-from ends at the scale the element has when it is made; without the reset, a
        // replay after a stopped tween would end at the size where that one was cut off.
        resetScale();
        tracks_.add(bw::Tween::scaleFrom(o, common(delay).scale(bw::Vec2{0.0f, 0.0f})));
        return;
    }
    if (ScaleToVal) {
        tracks_.add(bw::Tween::scaleTo(o, common(delay).scale(bw::Vec2{scaleVal_, scaleVal_})));
        return;
    }
    if (popup) {
        resetScale();
        tracks_.add(bw::Tween::scaleFrom(o, common(delay).scale(bw::Vec2{scaleVal_, scaleVal_})));
    }
    if (scale) {
        resetScale();
        // The change is relative: from a resting scale of 1 it ends at 0.5, and without the reset
        // a second entry would go on from 0.5 to 0.
        tracks_.add(bw::Tween::scaleAdd(o, common(delay).scale(bw::Vec2{-0.5f, -0.5f})));
    }
    if (scaleF) tracks_.add(bw::Tween::scaleTo(o, common(delay).scale(bw::Vec2{1.0f, 1.0f})));
    if (alphaFade && hasFadeGraphic()) {
        fade(currentAlpha(), alphaVal, time - 0.1f, delay, IsText ? "TextFade" : "SpriteFade",
             IsText ? "OnTextFadeComplete" : "OnSpriteFadeComplete");
    }
    if (moveToPos) tracks_.add(bw::Tween::moveTo(o, common(delay).position(_pos)));
    if (!alphaFade) Call();
}

void MoveUIBase::Call() {
    bw::SceneObject* o = gameObject();
    if (xDir) tracks_.add(bw::Tween::moveTo(o, common(delay).x(restX_)));
    if (yDir) tracks_.add(bw::Tween::moveTo(o, common(delay).y(restY_)));
}

void MoveUIBase::CallWithReverse() {
    Call();
    // Counted from this call, so delay eats into the extra second: with time 0.5 and delay 0.4 the
    // slide ends at 0.9 s and the exit is called at 1.5 s.
    Invoke("Reverse", time + 1.0f);
}

void MoveUIBase::Reverse() {
    // The exit takes over from whatever of the entry is still waiting or playing, so a late entry tween
    // cannot bring the element back after it has gone.
    tracks_.stop();
    bw::SceneObject* o = gameObject();
    // The exit goes one world unit past the resting place whatever addValue is: with restX_ 5 and
    // left set it ends at 4.
    if (xDir) tracks_.add(bw::Tween::moveTo(o, common(revdelay).x(left ? restX_ - 1.0f : restX_ + 1.0f)));
    if (yDir) tracks_.add(bw::Tween::moveTo(o, common(revdelay).y(up ? restY_ + 1.0f : restY_ - 1.0f)));
    if (alphaFade && hasFadeGraphic()) {
        fade(currentAlpha(), IsText ? 0.0f : _textColor.a, time, revdelay, IsText ? "TextFade" : "SpriteFade",
             IsText ? "OnTextFadeReverseComplete" : "OnSpriteFadeReverseComplete");
    }
    // The 0.1 is the start delay in seconds; revdelay plays no part in this scale-down.
    if (ScaleToVal) tracks_.add(bw::Tween::scaleTo(o, common(0.1f).scale(bw::Vec2{0.0f, 0.0f})));
}

void MoveUIBase::enableObj() {
    if (image_) image_->setEnabled(true);
}

void MoveUIBase::TextFade(float value) {
    if (text_) text_->setAlpha(value);
}

void MoveUIBase::SpriteFade(float value) {
    if (image_) image_->setAlpha(value);
}

// The end handlers set the final alpha outright, so it does not depend on the value of the last
// update step.
void MoveUIBase::OnTextFadeComplete() { TextFade(alphaVal); }
void MoveUIBase::OnSpriteFadeComplete() { SpriteFade(alphaVal); }
void MoveUIBase::OnTextFadeReverseComplete() { TextFade(0.0f); }
void MoveUIBase::OnSpriteFadeReverseComplete() { SpriteFade(0.0f); }
