#!/usr/bin/env python3
"""Writes the play scene content/scenes/Brindlewick.json and lists it in content/scenes/index.json
(build index 2), keeping the other entries.

The scene holds the level manager, the sound manager, the cameras (chase, level complete), the sun
and the sky, and one canvas with the level screen (clock, stars, health, horn, pause, steering mode,
fog, fuel popup, distance bar, tutorial), the on-screen driving controls in both control types, and
the pages: pause, level complete, level failed, the revive offer, the resume popup and the loading
picture. The level itself comes from "Levels/L" + (index + 1) and the bus from the menu.

Run from the repository root:  python3 tools/levels/gen_play_scene.py [--out CONTENT_DIR]
(by default into content/; the folder's scenes/index.json must exist: only the play scene's entry in it
is rewritten. scripts/check-generated writes into a temporary folder and compares).
"""
import argparse
import json
import os
import sys

REWARDS = [100, 150, 200, 250, 300, 350, 400, 450, 500, 600, 800, 1000]
NAMES = ["Maple Hollow", "Fernbrook", "Pinecrest Ridge", "Mossy Glen", "Willow Lake", "Brindle Street",
         "Harbour Row", "Market Square", "Station Hill", "Old Town Loop", "Sunny Dunes", "Thunder Pass"]

DIM = "#0B1220B8"
PANEL = "#F7F3EA"
INK = "#1F2A3A"
HUD_BG = "#0E1626A6"
GREEN = "#2FB35A"
ORANGE = "#F08A24"
BLUE = "#2F7FD8"
RED = "#D8412F"
GOLD = "#FFCC2E"
GM = "GameManager"


def rt(amin, amax, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def ui(name, amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), comps=None, children=None, active=True,
       pivot=(0.5, 0.5)):
    n = {"name": name, "components": [rt(amin, amax or amin, pos, size, pivot)] + (comps or [])}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def stretch(name, comps=None, children=None, active=True):
    return ui(name, (0, 0), (1, 1), (0, 0), (0, 0), comps, children, active)


def img(sprite="", color="#FFFFFF", raycast=False, sliced=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    c.update(extra)
    return c


def text(s, size=28, color="#FFFFFF", align="MiddleCenter", bold=True, **extra):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    c.update(extra)
    return c


def label(name, s, pos=(0, 0), size=(300, 50), fsize=28, color="#FFFFFF", align="MiddleCenter", amin=(0.5, 0.5),
          **extra):
    return ui(name, amin, amin, pos, size, [text(s, fsize, color, align, **extra)])


def button(name, pos, size, on_click, color=GREEN, sprite="button", icon=None, caption=None, amin=(0.5, 0.5),
           pivot=(0.5, 0.5), active=True, fsize=26, extra=None, icon_color="#FFFFFF", sound=True, ink="#FFFFFF"):
    kids = []
    w, h = size
    if icon and caption:
        kids.append(ui("Icon", (0, 0.5), (0, 0.5), (h * 0.55, 0), (h * 0.6, h * 0.6), [img(icon, icon_color)]))
        kids.append(ui("Label", (0, 0), (1, 1), (h * 0.3, 0), (-h * 0.7, 0), [text(caption, fsize, ink)]))
    elif icon:
        kids.append(ui("Icon", (0.5, 0.5), (0.5, 0.5), (0, 0), (h * 0.62, h * 0.62), [img(icon, icon_color)]))
    elif caption:
        kids.append(ui("Label", (0, 0), (1, 1), (0, 0), (0, 0), [text(caption, fsize, ink)]))
    clicks = list(on_click)
    if sound:
        clicks.append(GM + ":ButtonClickSound")
    comps = [img(sprite, color, raycast=True, sliced=sprite in ("button", "pill", "panel", "rounded")),
             {"type": "Button", "transition": "Scale", "onClick": clicks}]
    if extra:
        comps += extra
    return ui(name, amin, amin, pos, size, comps, kids, active, pivot)


def panel(name, size, children, pos=(0, 0), color=PANEL):
    return ui(name, (0.5, 0.5), (0.5, 0.5), pos, size, [img("panel", color, raycast=True, sliced=True)], children)


def page(name, children, active=False, comps=None):
    return stretch(name, [img("", DIM, raycast=True)] + (comps or []), children, active)


def star_row(prefix, y, size, gap, path, with_stars=True):
    kids = []
    for i in range(3):
        x = (i - 1) * gap
        kids.append(ui("%sSlot%d" % (prefix, i), (0.5, 0.5), None, (x, y), (size, size),
                       [img("star_outline", "#FFFFFF99" if prefix == "Hud" else "#C9BFA5")]))
    for i in range(3):
        x = (i - 1) * gap
        kids.append(ui("%sStar%d" % (prefix, i), (0.5, 0.5), None, (x, y + (8 if (i == 1 and prefix != "Hud") else 0)),
                       (size, size), [img("star", GOLD)], active=False))
    return kids, ["%s/%sStar%d" % (path, prefix, i) for i in range(3)]


# ---------------------------------------------------------------------------------------------
# The level screen


def hud():
    stars, star_paths = star_row("Hud", 0, 46, 58, "Canvas/HUD/StarsPanel")
    kids = [
        # Gives the level up (the device's back key does the same).
        button("BackButton", (24, -20), (66, 66), [GM + ":EscapeToLevelFailOrCarSelection"], "#FFFFFF30", "circle",
               "arrow_left", amin=(0, 1), pivot=(0, 1)),
        ui("TimePanel", (0, 1), None, (104, -20), (200, 66), [img("pill", HUD_BG, sliced=True)], [
            ui("Clock", (0, 0.5), None, (40, 0), (44, 44), [img("clock", "#FFFFFF")]),
            ui("Time", (0, 0.5), None, (125, 0), (120, 60),
               [text("", 40, "#FFEB04", "MiddleLeft"), {"type": "PingPong", "enabled": False, "X": 1.15, "Y": 1.15,
                                                        "time": 0.25, "startAfter": 0.0}], active=False),
        ], pivot=(0, 1)),
        ui("StarsPanel", (0.5, 1), None, (0, -20), (210, 66), [img("pill", HUD_BG, sliced=True)], stars,
           pivot=(0.5, 1)),
        ui("HealthPanel", (1, 1), None, (-106, -20), (250, 66), [img("pill", HUD_BG, sliced=True)], [
            ui("Heart", (0, 0.5), None, (36, 0), (38, 38), [img("heart", "#FF5A5A")]),
            ui("BarBack", (0, 0.5), None, (64, 0), (164, 22), [img("rounded", "#00000080", sliced=True)],
               pivot=(0, 0.5)),
            ui("Bar", (0, 0.5), None, (66, 0), (160, 18),
               [img("", "#00FF00", imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=1.0),
                {"type": "Animator", "controller": "pulse", "enabled": False}], pivot=(0, 0.5)),
        ], pivot=(1, 1)),
        button("PauseButton", (-24, -20), (66, 66), [GM + ":OnPauseButton"], "#FFFFFF30", "circle", "pause",
               amin=(1, 1), pivot=(1, 1), sound=False),
        button("HornButton", (-24, -104), (80, 80), [GM + ":HornButtonClick"], "#FFFFFF30", "circle", "horn",
               amin=(1, 1), pivot=(1, 1), sound=False),
        button("ControlModeButton", (-24, -196), (80, 80), [GM + ":controls"], "#FFFFFF30", "circle",
               "steering_wheel", amin=(1, 1), pivot=(1, 1)),
        ui("FogButton", (1, 1), None, (-24, -288), (80, 80), [
            img("circle", "#FFFFFF30", raycast=True),
            {"type": "Button", "transition": "Scale",
             "onClick": [{"call": GM + ":enableFog", "arg": "Canvas/HUD/FogButton/Label"}, GM + ":ButtonClickSound"]}],
           [ui("Label", (0, 0), (1, 1), (0, 0), (0, 0), [text("FOG", 24, "#00FF00")])], pivot=(1, 1)),
        # Shown only for a while after the game was shared (its image is switched off when the level begins).
        # Beside the horn: below the fog button it would meet the pedals on a wide (19.5:9) phone.
        ui("BoostButton", (1, 1), None, (-120, -104), (80, 80),
           [img("next", "#FFB02E", raycast=True), {"type": "Button", "transition": "Scale", "onClick": []}],
           pivot=(1, 1)),
        ui("InfoBar", (0.5, 1), None, (0, -104), (620, 54), [img("pill", "#F08A24E6", sliced=True)], [
            ui("InfoText", (0, 0), (1, 1), (0, 0), (-30, 0), [text("", 24)])], active=False, pivot=(0.5, 1)),
        ui("StarPop", (0.5, 0.5), None, (0, 205), (10, 10), [
            {"type": "MegaJumpTween", "Objects": ["Canvas/HUD/StarPop/BigStar"]}], [
            ui("BigStar", (0.5, 0.5), None, (0, 0), (120, 120), [img("star", GOLD)])], active=False),
    ]
    return stretch("HUD", children=kids), star_paths


def driving_controls():
    rcc = "Canvas/RccCanvas"

    def pedal(name, pos, size, sprite, press, release, amin, color="#FFFFFF"):
        return ui(name, amin, None, pos, size, [
            img(sprite, color, raycast=True),
            {"type": "OnScreenPedal", "onPress": press, "onRelease": release}])

    def steer_button(name, pos, sprite, method):
        return ui(name, (0, 0), None, pos, (132, 132), [
            img("circle", "#0E1626A0", raycast=True),
            {"type": "OnScreenPedal", "onPress": [{"call": rcc + ":" + method, "arg": True}],
             "onRelease": [{"call": rcc + ":" + method, "arg": False}]}],
            [ui("Arrow", (0.5, 0.5), None, (0, 0), (86, 86), [img(sprite, "#FFFFFF")])])

    kids = [
        stretch("Buttons", children=[
            steer_button("Left", (110, 110), "arrow_left", "steerLeft"),
            steer_button("Right", (262, 110), "arrow_right", "steerRight"),
        ]),
        stretch("Wheel", children=[
            ui("SteeringWheel", (0, 0), None, (175, 160), (250, 250), [
                img("steering_wheel", "#FFFFFFE8", raycast=True),
                {"type": "OnScreenSteeringWheel", "maxAngle": 200}])], active=False),
        pedal("Gas", (-100, 120), (124, 188), "pedal_gas",
              [{"call": rcc + ":setGas", "arg": 1.0}], [{"call": rcc + ":setGas", "arg": 0.0}], (1, 0)),
        pedal("Brake", (-245, 100), (118, 150), "pedal_brake",
              [{"call": rcc + ":setBrake", "arg": 1.0}], [{"call": rcc + ":setBrake", "arg": 0.0}], (1, 0)),
    ]
    return stretch("RccCanvas", [{"type": "RCC_MobileInputs"},
                                 {"type": "OnScreenControls", "buttonControls": rcc + "/Buttons",
                                  "wheelControls": rcc + "/Wheel"}], kids)


def fuel_popup():
    return ui("FuelPopup", (0.5, 0.5), None, (0, 40), (560, 300), [img("panel", PANEL, raycast=True, sliced=True)], [
        ui("Icon", (0.5, 1), None, (0, -58), (76, 76), [img("fuel", ORANGE)]),
        label("Title", "LOW ON FUEL?", (0, 20), (520, 50), 34, INK),
        label("Text", "Watch a video to fill up at the station.", (0, -30), (500, 60), 22, "#4A5566",
              bold=False),
        button("Yes", (110, -100), (200, 64), [GM + ":YesButtonClickInFuelPopup"], GREEN, "button", "video",
               "FILL UP", fsize=24),
        button("No", (-110, -100), (200, 64), [GM + ":NoButtonClickInFuelPopup"], "#8C96A3", "button", None,
               "NO THANKS", fsize=22),
    ], active=False)


def tutorial():
    return ui("Tutorial", (0.5, 1), None, (0, -180), (700, 190), [
        img("panel", "#0E1626D8", raycast=True, sliced=True), {"type": "ButtonAnims"}], [
        label("Title", "HOW TO DRIVE", (0, 58), (640, 40), 28, GOLD),
        label("Text", "Hold the tall pedal to drive and the wide one to brake.\nSteer with the arrows, or switch to "
              "the wheel on the right.\nPick up the stars and reach the bus stop in time!", (0, -2), (660, 86), 20,
              "#FFFFFF", bold=False, lineSpacing=1.1),
        button("GotIt", (0, -64), (170, 46), ["Canvas/Tutorial:DisableIt"], GREEN, "pill", None, "GOT IT", fsize=22),
    ], pivot=(0.5, 1))


# ---------------------------------------------------------------------------------------------
# Pages


def quality_dropdown(path, pos, size=(200, 56)):
    """The graphics-quality dropdown (low, medium, high); its changes go to the quality checker."""
    return ui("Quality", (0.5, 0.5), None, pos, size, [
        img("pill", "#E6E0D2", raycast=True, sliced=True),
        {"type": "Dropdown", "options": ["LOW", "MEDIUM", "HIGH"], "value": 2, "captionText": path + "/Caption",
         "itemHeight": 52, "onValueChanged": ["Quality:OnChangeDropDownMenu"]}], [
        ui("Caption", (0, 0), (1, 1), (0, 0), (0, 0), [text("HIGH", 24, INK)])])


def pause_page():
    panel_path = "Canvas/PausePage/Panel"
    return page("PausePage", [panel("Panel", (520, 520), [
        label("Title", "PAUSED", (0, 200), (460, 70), 52, INK),
        button("Resume", (0, 100), (320, 76), [GM + ":OnResumeButton"], GREEN, "button", "play", "RESUME",
               sound=False),
        button("Restart", (0, 10), (320, 76), [GM + ":RestartButtonInPause"], ORANGE, "button", "retry", "RESTART",
               sound=False),
        button("Menu", (0, -80), (320, 76), [GM + ":MainMenuButtonInPause"], BLUE, "button", "home", "MENU",
               sound=False),
        label("QualityLabel", "GRAPHICS", (-90, -175), (150, 50), 24, INK),
        quality_dropdown(panel_path + "/Quality", (80, -175)),
    ])])


def quality_warning():
    """The red border that blinks when the frame rate is too low."""
    edge = "#FF2A2AD0"
    return stretch("QualityWarning", children=[
        ui("Top", (0, 1), (1, 1), (0, 0), (0, 14), [img("", edge)], pivot=(0.5, 1)),
        ui("Bottom", (0, 0), (1, 0), (0, 0), (0, 14), [img("", edge)], pivot=(0.5, 0)),
        ui("Left", (0, 0), (0, 1), (0, 0), (14, 0), [img("", edge)], pivot=(0, 0.5)),
        ui("Right", (1, 0), (1, 1), (0, 0), (14, 0), [img("", edge)], pivot=(1, 0.5)),
    ], active=False)


def complete_page():
    path = "Canvas/GameOverPage/LevelCompletePage/Panel"
    stars, star_paths = star_row("Page", 95, 92, 110, path)
    kids = [
        ui("Ribbon", (0.5, 1), None, (0, 10), (560, 96), [img("pill", GREEN, sliced=True)], [
            ui("Headline", (0, 0), (1, 1), (0, 2), (0, 0), [text("LEVEL COMPLETE!", 44)])], pivot=(0.5, 0.5)),
        *stars,
        ui("Coins", (0.5, 0.5), None, (0, -5), (360, 70), [img("pill", "#00000018", sliced=True)], [
            ui("Coin", (0, 0.5), None, (44, 0), (56, 56), [img("coin")]),
            ui("Reward", (0, 0.5), None, (190, 0), (200, 60), [text("0", 44, INK)]),
        ]),
        button("Menu", (-190, -110), (150, 76), ["Canvas/GameOverPage:MenuMainCLicked"], BLUE, "button", "home"),
        button("Replay", (-20, -110), (150, 76), ["Canvas/GameOverPage:gotoZolbrin"], ORANGE, "button", "retry"),
        button("Next", (170, -110), (190, 76), ["Canvas/GameOverPage:NextButtonClick"], GREEN, "button", "next",
               "NEXT", fsize=28),
        button("DoubleCoins", (-110, -200), (250, 64), ["Canvas/GameOverPage:getDoubleCoins"], "#8A4FD8", "button",
               "video", "x2 COINS", fsize=24),
        button("UnlockAll", (150, -200), (250, 64), ["Canvas/GameOverPage:UnlockAllCars_BtnClick"], "#E0A024",
               "button", "cart", "ALL BUSES", fsize=24),
    ]
    # The contact box beside the panel, in the levels the remote configuration lists ("tinlevels"): a
    # thank-you and a button that opens the support chat with the player's progress in the message.
    contact = path + "/Contact"
    kids.append(ui("Contact", (0, 0.5), None, (-150, 0), (250, 200), [
        img("panel", PANEL, raycast=True, sliced=True),
        {"type": "BWKContactUS", "onlyInSomeLevels": True, "writeReview": contact + "/Write",
         "giveReward": contact + "/Reward"}], [
        label("Thanks", "THANK YOU FOR PLAYING!", (0, 62), (230, 60), 20, INK),
        label("Ask", "Tell us how you like it", (0, 18), (230, 30), 17, "#4A5566", bold=False),
        button("Write", (0, -50), (200, 60), [contact + ":openContactUs"], GREEN, "button", "heart", "WRITE",
               fsize=22),
        ui("Reward", (0.5, 0.5), None, (0, -50), (56, 56), [img("gift", GOLD)], active=False),
    ]))
    btn = lambda n: path + "/" + n
    page_node = stretch("LevelCompletePage", [
        {"type": "LevelCompleteUI", "MoveButtons": [btn("Next"), btn("Replay"), btn("DoubleCoins"), btn("Menu")],
         "Scalebuttons": [btn("PageStar0"), btn("PageStar1"), btn("PageStar2"), btn("UnlockAll")]}],
        [panel("Panel", (700, 520), kids)], active=False)
    return page_node, star_paths, path + "/Ribbon/Headline", path + "/Coins/Reward"


def game_over_page():
    complete, star_paths, headline, reward = complete_page()
    controller = {
        "type": "GameOverController",
        "LevelCompletedPage": "Canvas/GameOverPage/LevelCompletePage",
        "LevelFailPage": "Canvas/LevelFailPage",
        "LevelCompleteCamera": "LevelCompleteCamera",
        "RewardsText": reward,
        "rccCanvas": "Canvas/RccCanvas",
        "stars": star_paths,
        "gameOverStatusText": headline,
        "levelcompleteText": ["LEVEL COMPLETE!", "WELL DRIVEN!", "ON TIME, EVERY TIME!"],
        "levelFailText": ["LEVEL FAILED"],
        "BwkVForLF": "Canvas/LevelFailPage/Panel/PromoSlot",
    }
    return page("GameOverPage", [complete], comps=[controller])


def fail_page():
    c = "Canvas/GameOverPage"
    return page("LevelFailPage", [panel("Panel", (660, 480), [
        ui("Ribbon", (0.5, 1), None, (0, 10), (520, 92), [img("pill", RED, sliced=True)], [
            ui("Headline", (0, 0), (1, 1), (0, 2), (0, 0), [text("LEVEL FAILED", 44)])]),
        ui("Icon", (0.5, 0.5), None, (0, 90), (110, 110), [img("circle", "#F2D6D2")], [
            ui("Cross", (0.5, 0.5), None, (0, 0), (60, 60), [img("cross", RED)])]),
        label("Text", "Don't give up - the passengers are still waiting!", (0, 5), (600, 50), 24, "#4A5566", bold=False),
        button("Menu", (-200, -90), (170, 76), [c + ":MenuMainCLicked"], BLUE, "button", "home", "MENU", fsize=22),
        button("Retry", (0, -90), (190, 76), [c + ":RetryButtonClick"], ORANGE, "button", "retry", "RETRY",
               fsize=22),
        button("Replay", (200, -90), (170, 76), [c + ":gotoZolbrin"], GREEN, "button", "play", "REPLAY", fsize=22),
        button("UnlockAll", (0, -180), (300, 60), [c + ":UnlockAllCars_BtnClick"], "#E0A024", "button", "cart",
               "UNLOCK ALL BUSES", fsize=22),
        promo_slot("Canvas/LevelFailPage/Panel/PromoSlot"),
    ])])


def promo_slot(path):
    """The cross-promotion video tile beside a page's panel: the player's picture, a tap to the store page and
    a small advert marker."""
    return ui("PromoSlot", (1, 0.5), None, (128, 0), (224, 126), [
        {"type": "RawImage", "color": "#FFFFFF"},
        {"type": "Button", "onClick": [path + ":MDclickOnVideoad"], "transition": "Scale"},
        {"type": "BWKVideoAdButton", "adSymbol": path + "/AdSymbol"},
    ], [ui("AdSymbol", (0, 1), None, (4, -4), (34, 20), [img("pill", "#F2B233", sliced=True)], [
        ui("Label", (0, 0), (1, 1), (0, 0), (0, 0), [text("AD", 13, "#1A2233")])], pivot=(0, 1))])


def revive_page():
    p = "Canvas/PreLevelFail"
    panel_kids = [
        ui("Ribbon", (0.5, 1), None, (0, 10), (480, 88), [img("pill", ORANGE, sliced=True)], [
            ui("Headline", (0, 0), (1, 1), (0, 2), (0, 0), [text("OH NO!", 44)])]),
        ui("RingBack", (0.5, 0.5), None, (0, 95), (150, 150), [img("ring", "#00000022")]),
        ui("Ring", (0.5, 0.5), None, (0, 95), (150, 150),
           [img("ring", GREEN, imageType="Filled", fillMethod="Radial360", fillOrigin=2, fillAmount=0.0)]),
        ui("Heart", (0.5, 0.5), None, (0, 95), (70, 70), [img("heart", RED)]),
        label("Text", "Watch a video and carry on from here.", (0, -5), (560, 44), 24, "#4A5566", bold=False),
        button("Revive", (0, -75), (300, 76), [p + ":saveButton"], GREEN, "button", "video", "REVIVE", fsize=28),
        button("NoThanks", (0, -150), (220, 50), [p + ":NothanksButton"], "#00000000", "pill", None, "No thanks",
               fsize=22, ink="#4A5566"),
        promo_slot(p + "/Panel/PromoSlot"),
    ]
    offers = [
        ui("WatchVideoToLC", (0.5, 0), None, (0, 56), (620, 64), [img("pill", "#0E1626D8", raycast=True, sliced=True)], [
            ui("Message", (0, 0.5), None, (250, 0), (440, 50),
               [text("Watch 5 Video's to Unlock Next Level", 20, "#FFFFFF", "MiddleLeft", bold=False)]),
            ui("Count", (1, 0.5), None, (-150, 0), (48, 48), [img("circle", GOLD)], [
                ui("Number", (0, 0), (1, 1), (0, 0), (0, 0), [text("5", 24, INK)])]),
            button("Watch", (-60, 0), (100, 48), [p + ":watch5VideosButtonClick"], "#8A4FD8", "pill", "video",
                   amin=(1, 0.5)),
        ]),
        button("UnLAllLevels", (-160, -195), (280, 60), [p + ":UnlockAllLevels_BtnClick"], "#E0A024", "button",
               "lock", "ALL LEVELS", amin=(0.5, 0.5), fsize=22),
        button("UnLAllcars", (160, -195), (280, 60), [p + ":UnlockAllCars_BtnClick"], "#E0A024", "button", "cart",
               "ALL BUSES", amin=(0.5, 0.5), fsize=22),
    ]
    comp = {"type": "PreLevelFail", "img": p + "/Panel/Ring", "videoCounter": p + "/WatchVideoToLC/Count/Number",
            "watchVideoMessage": p + "/WatchVideoToLC/Message", "WatchVideoToLC": p + "/WatchVideoToLC",
            "UnLAllLevels": p + "/UnLAllLevels", "UnLAllcars": p + "/UnLAllcars",
            "BwkVforPrelevelF": p + "/Panel/PromoSlot"}
    return page("PreLevelFail", [panel("Panel", (620, 420), panel_kids, pos=(0, 75))] + offers, comps=[comp])


def resume_popup():
    p = "Canvas/PopUp"
    return ui("PopUp", (0.5, 0.5), None, (0, 0), (580, 300), [
        img("panel", PANEL, raycast=True, sliced=True),
        {"type": "PopUp", "descriptionTxt": p + "/Description", "YesClick": p + "/Yes", "NoClick": p + "/No"}], [
        ui("Icon", (0.5, 1), None, (0, -50), (70, 70), [img("video", "#8A4FD8")]),
        ui("Description", (0.5, 0.5), None, (0, 10), (520, 90),
           [text("", 26, INK, lineSpacing=1.1)]),
        button("Yes", (110, -100), (200, 64), [p + ":yesClick"], GREEN, "button", "video", "YES", fsize=24),
        button("No", (-110, -100), (200, 64), [p + ":noClick"], "#8C96A3", "button", None, "NO", fsize=24),
    ])


def loading():
    return stretch("FakeLoading", [img("gradient", "#123A66", raycast=True)], [
        stretch("Back", [img("", "#0B1F3A")]),
        ui("Spinner", (0.5, 0.5), None, (0, 40), (120, 120), [img("ring", "#FFCC2E")]),
        label("Text", "LOADING...", (0, -60), (600, 70), 44),
    ], active=False)


# ---------------------------------------------------------------------------------------------


def scene():
    hud_node, hud_stars = hud()
    manager = {
        "type": "M_GameManager",
        "boostButton": "Canvas/HUD/BoostButton",
        "controlButtons": ["Canvas/RccCanvas/Buttons/Left", "Canvas/RccCanvas/Buttons/Right", "Canvas/RccCanvas/Gas",
                           "Canvas/RccCanvas/Brake", "Canvas/RccCanvas/Wheel/SteeringWheel"],
        "levelInfo": {"levelMultiplier": 1, "LevelName": NAMES, "carPrice": [0, 300, 600, 900, 1200, 1500, 2000,
                                                                           2500, 3000, 4000],
                      "rewards": REWARDS, "playerStatus": ["Rookie", "Driver", "Pro", "Legend"]},
        "burstParticles": "Templates/Burst",
        "RccCanvas": "Canvas/RccCanvas",
        "PausePage": "Canvas/PausePage",
        "GameOverPage": "Canvas/GameOverPage",
        "timeText": "Canvas/HUD/TimePanel/Time",
        "LevelCompletedObj": "Canvas/GameOverPage",
        "LevelFailObj": "Canvas/GameOverPage",
        "fakeLoadingObj": "Canvas/FakeLoading",
        "inGameStars": hud_stars,
        "starAnimObject": "Canvas/HUD/StarPop",
        "horn": "Canvas/HUD/HornButton",
        "FuelPopup": "Canvas/FuelPopup",
        "InfoBar": "Canvas/HUD/InfoBar",
        "InfoText": "Canvas/HUD/InfoBar/InfoText",
        "BusDamage": "Canvas/HUD/HealthPanel/Bar",
        "TutorialObject": "Canvas/Tutorial",
        "EndParticle": "MainCamera/Confetti",
        "controlImage": "Canvas/HUD/ControlModeButton/Icon",
        "steering": "steering_wheel",
        "leftRight": "arrow_left",
        "preLevel": "Canvas/PreLevelFail",
    }
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
                                                "matchWidthOrHeight": 0.5}],
              "children": [hud_node, driving_controls(), tutorial(), fuel_popup(), pause_page(), revive_page(),
                           resume_popup(), game_over_page(), fail_page(), loading(), quality_warning()]}
    confetti = {"name": "Confetti", "position": [0, 1.5, 9], "active": False, "components": [
        {"type": "ParticleSystem", "emissionCount": 60, "color": [1.0, 0.85, 0.25, 1.0],
         "endColor": [0.3, 0.7, 1.0, 0.0], "startSpeed": 8.0, "spreadAngle": 50.0, "lifetime": 2.0, "gravity": 0.4,
         "size": 0.28, "endSize": 0.12, "looping": True, "duration": 0.7, "worldSpace": True, "renderMode": "Cube"}]}
    objects = [
        {"name": GM, "components": [manager]},
        {"name": "Sounds", "components": [{"type": "SoundManager"}]},
        {"name": "Lighting", "components": [{"type": "SceneLighting", "fog": True, "fogColor": "#CFDDEA",
                                             "fogStartDistance": 90, "fogEndDistance": 480,
                                             "ambientLight": "#8FA3BF", "ambientGroundColor": "#6B6354",
                                             "skyTopColor": "#3D7BD6", "skyHorizonColor": "#CFE2F2"}]},
        {"name": "Sun", "rotation": [48, -38, 0], "components": [{"type": "Light", "intensity": 1.05,
                                                                  "shadows": "Soft", "color": "#FFF4E0"}]},
        {"name": "MainCamera", "position": [0, 6, -14], "components": [
            {"type": "Camera", "fieldOfView": 58, "nearClip": 0.3, "farClip": 1200},
            {"type": "RCC_Camera", "distance": 13, "height": 5.0, "lookAtHeight": 1.8}],
         "children": [confetti]},
        {"name": "LevelCompleteCamera", "active": False, "position": [0, 4, -10], "components": [
            {"type": "Camera", "fieldOfView": 50, "nearClip": 0.3, "farClip": 1200, "depth": 1},
            {"type": "RCC_Camera", "distance": 9, "height": 2.2, "lookAtHeight": 1.4, "rotationDamping": 1.2}]},
        canvas,
        {"name": "Quality", "components": [
            {"type": "inGameQualityChecker", "WarningBorder": "Canvas/QualityWarning", "directionalLight": "Sun",
             "QualityDropDown": "Canvas/PausePage/Panel/Quality"},
            {"type": "HUDFPS", "changeQualtiyWarning": "Quality"}]},
    ] + traffic()
    return {"comment": "The play scene: the level manager, the level screen and its pages; the level comes from "
                       "Levels/L<index + 1>, the bus from the menu. Written by tools/levels/gen_play_scene.py; edit "
                       "it there.",
            "objects": objects}


def traffic():
    """The AI-car manager: replays the level's two recordings with the car templates. Started on its
    own (no start scene) it fetches the recordings of the level the program chose (TestingSelectedLevel -1)."""
    return [{"name": "AiCars", "components": [{"type": "AiCars_Manager_bs", "TestingSelectedLevel": -1,
                                               "AICarsRefs": ["Templates/AiCar1", "Templates/AiCar2",
                                                              "Templates/AiCar3"]}]}]


def main():
    ap = argparse.ArgumentParser(description="Writes the play scene and its entry in the scene index.")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"),
                    help="the content folder to write into (default: the repository's content/)")
    root = os.path.join(ap.parse_args().out, "scenes")
    index_path = os.path.join(root, "index.json")
    if not os.path.isfile(index_path):
        print("gen_play_scene: %s not found: the play scene is added to an existing scene index" % index_path,
              file=sys.stderr)
        return 1
    with open(index_path) as f:
        index = json.load(f)
    with open(os.path.join(root, "Brindlewick.json"), "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
    entry = {"name": "Brindlewick", "buildIndex": 2, "file": "scenes/Brindlewick.json"}
    scenes = [s for s in index["scenes"] if s.get("name") != "Brindlewick"]
    scenes.append(entry)
    scenes.sort(key=lambda s: (s.get("buildIndex", 99), s["name"]))
    index["scenes"] = scenes
    with open(index_path, "w") as f:
        f.write("{\n  \"scenes\": [\n")
        f.write(",\n".join("    " + json.dumps(s) for s in scenes))
        f.write("\n  ]\n}\n")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
