#!/usr/bin/env python3
"""Writes the game's canvas of menus ("CanvasGame") into scenes/DartsGame.json.

The canvas is laid out for a 1280x720 screen whose middle 980 units hold
every menu; it scales so that those 980x720 always show, centred, on any
window shape (16:9, 4:3, 21:9, a 9:16 phone), while the play display keeps
to the screen's corners. Every screen's texts are
terms of scenes/Localization/Terms.csv. Run it after changing the layout:

    tools/ui/make_menus.py [scenes/DartsGame.json]

Only the "CanvasGame" object is replaced; the rest of the scene stays as it is.
"""
import json
import sys

ATLAS = "SpriteAtlas/ButtonAtlas#"
HUD = "SpriteAtlas/DistanceAtlas#"
# The palette of the venue and the sprites: the players' blue and orange
# (the figures' shirts, the darts' flights, the turn plates), warm cream for
# secondary texts, the cabinet's dark walnut behind menus.
WHITE = [1, 1, 1, 1]
GOLD = [0.949, 0.631, 0.133, 1]  # #f2a122, player 2's orange: titles and numbers
SOFT = [0.93, 0.88, 0.8, 1]      # cream
SHADE = [0.05, 0.035, 0.025, 0.7]
PANEL = [0.08, 0.06, 0.045, 0.82]  # plain strips (hints, gesture row)

CENTRE, LEFT, RIGHT = 4, 3, 5
UPPER_LEFT, UPPER_CENTRE = 0, 1


def place(b, pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=None):
    if stretch:
        b["anchorMin"], b["anchorMax"] = list(stretch[0]), list(stretch[1])
    else:
        b["anchorMin"] = b["anchorMax"] = list(anchor)
    b["pivot"] = list(pivot)
    b["anchoredPosition"] = list(pos)
    b["sizeDelta"] = list(size)
    return b


def obj(name, behaviours=None, children=None, active=True, scale=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if scale is not None:
        o["scale"] = scale
    if behaviours:
        o["behaviours"] = behaviours
    if children:
        o["children"] = children
    return o


def group(name, children, pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=None,
          active=True, extra=None):
    b = place({"type": "Control"}, pos, size, anchor, pivot, stretch)
    return obj(name, [b] + (extra or []), children, active)


def image(name, sprite=None, pos=(0, 0), size=(100, 100), color=None, anchor=(0.5, 0.5), pivot=(0.5, 0.5),
          stretch=None, children=None, active=True, enabled=True, hit=False, fill=None, extra=None, scale=None):
    b = place({"type": "Image"}, pos, size, anchor, pivot, stretch)
    if sprite:
        b["sprite"] = sprite
    if color:
        b["color"] = color
    if not hit:
        b["raycastTarget"] = False
    if not enabled:
        b["enabled"] = False
    if fill:
        b["fillMethod"], b["fillAmount"] = fill
    return obj(name, [b] + (extra or []), children, active, scale)


def text(name, term=None, value="", pos=(0, 0), size=(600, 60), font=32, align=CENTRE, color=WHITE,
         anchor=(0.5, 0.5), pivot=(0.5, 0.5), active=True):
    b = place({"type": "Text", "text": value, "fontSize": font, "alignment": align, "color": color,
               "raycastTarget": False}, pos, size, anchor, pivot)
    behaviours = [b]
    if term:
        behaviours.append({"type": "LocalizedText", "Term": term})
    return obj(name, behaviours, None, active)


def full(name, behaviours, children, active=False):
    """A menu: a control over the whole canvas carrying its screen behaviour."""
    b = place({"type": "Control"}, stretch=((0, 0), (1, 1)), size=(0, 0))
    return obj(name, [b] + behaviours, children, active)


def shade():
    """Darkens the 3D view behind a menu so its texts read."""
    return image("Shade", color=SHADE, stretch=((0, 0), (1, 1)), size=(0, 0))


def button(name, term, select_name, pos, option, selected, size=(330, 88), pulse=False):
    """An option: its face, its selection mark (enabled when selected) and its label.
    The face catches the pointer; MenuOption tells the menu manager which option it is."""
    flash = [{"type": "ImageFlash", "Color1": [1, 1, 1, 1], "Color2": [1, 0.75, 0.35, 0.55]}] if pulse else None
    mark = image(select_name, ATLAS + "button_select", size=(size[0] + 24, size[1] + 24), enabled=selected,
                 extra=flash)
    label = text("Label", term, size=(size[0] - 24, size[1]), font=34)
    return image(name, ATLAS + "button_bg", pos, size, hit=True, children=[mark, label],
                 extra=[{"type": "MenuOption", "option": option}])


def hint(term, pos, width=900, font=24, color=SOFT, name="Hint"):
    # Room for two lines: the longer languages wrap the gesture hints.
    return text(name, term, pos=pos, size=(width, 56), font=font, color=color)


# ---- the menus ---------------------------------------------------------------

def main_menu():
    return full("StartButton", [{"type": "UI_Start", "Main": "GameMain"}], [
        shade(),
        image("Logo", "UI/Splash/logo", pos=(0, 150), size=(250, 250)),
        text("Title", "TitleText", pos=(0, -10), size=(900, 90), font=72, color=GOLD),
        button("Start", "StartButtonText", "StartSelect", (0, -130), 0, True, size=(360, 92), pulse=True),
        hint("StartText", (0, -225)),
    ], active=True)


def mode_menu():
    single = button("ButtonSingle", "SinglePlayerText", "ButtonSingleSelect", (-210, 10), 0, True)
    two = button("ButtonTwo", "TwoPlayersText", "ButtonTwoSelect", (210, 10), 1, False)
    return full("ModeMenu", [{"type": "UI_GameMode", "Main": "GameMain",
                              "ButtonSingleSelect": "CanvasGame/ModeMenu/Panel/ButtonSingle/ButtonSingleSelect",
                              "ButtonTwoSelect": "CanvasGame/ModeMenu/Panel/ButtonTwo/ButtonTwoSelect",
                              "ButtonSingle": "CanvasGame/ModeMenu/Panel/ButtonSingle",
                              "ButtonTwo": "CanvasGame/ModeMenu/Panel/ButtonTwo"}], [
        shade(),
        image("Panel", ATLAS + "panel_bg", size=(960, 480), children=[
            text("Title", "ModeTitleText", pos=(0, 165), size=(800, 70), font=52, color=GOLD),
            single, two,
            text("SingleRule", "SinglePlayerRuleText", pos=(-210, -100), size=(360, 110), font=22, color=SOFT),
            text("TwoRule", "TwoPlayersRuleText", pos=(210, -100), size=(360, 110), font=22, color=SOFT),
            image("ArrowLeft", ATLAS + "arrow_left", pos=(-445, 10), size=(56, 56), color=SOFT),
            image("ArrowRight", ATLAS + "arrow_right", pos=(445, 10), size=(56, 56), color=SOFT),
            hint("ChooseConfirmHintText", (0, -186), width=880, font=21),
        ]),
    ])


def gesture_row(pictures, y):
    """Pictures of gestures side by side, each with its caption beneath."""
    n = len(pictures)
    width = 880 / n
    items = []
    for i, (sprite, term) in enumerate(pictures):
        x = (i - (n - 1) / 2) * width
        items.append(image("Picture%d" % i, sprite, pos=(x, y + 40), size=(140, 140)))
        items.append(text("Caption%d" % i, term, pos=(x, y - 70), size=(width - 20, 80), font=19, color=SOFT))
    return items


def tutorial(name, title, pictures, rule=None):
    body = [text("Title", title, pos=(0, 200), size=(860, 60), font=46, color=GOLD)]
    body += gesture_row(pictures, 40 if rule else 0)
    if rule:
        body.append(text("Rule", rule, pos=(0, -148), size=(860, 64), font=23))
    body.append(hint("TutorialConfirmHintText", (0, -206), width=860, font=22))
    return full(name, [{"type": "UI_Tutorial", "TutorialImage": "CanvasGame/%s/Panel" % name}], [
        shade(),
        image("Panel", ATLAS + "panel_bg", size=(960, 500), children=body),
    ])


def switch_menu():
    return full("SwitchPlayerMenu", [{"type": "UI_SwitchPlayer",
                                      "PlayerText": "CanvasGame/SwitchPlayerMenu/SwitchBg/PlayerText",
                                      "SwitchBg": "CanvasGame/SwitchPlayerMenu/SwitchBg"}], [
        image("SwitchBg", ATLAS + "panel_bg", size=(660, 270), children=[
            text("Turn", "NextTurnText", pos=(0, 80), size=(580, 50), font=30, color=SOFT),
            text("PlayerText", None, "Player 2", pos=(0, 10), size=(580, 90), font=72, color=GOLD),
            hint("SwitchHintText", (0, -82), width=620, font=22),
        ]),
    ])


def score_menu():
    return full("ScoreMenu", [{"type": "UI_CollectScore",
                               "ScoreText": "CanvasGame/ScoreMenu/ScoreBg/ScoreText",
                               "ScoreLeftText": "CanvasGame/ScoreMenu/ScoreBg/ScoreLeftText",
                               "ScoreBg": "CanvasGame/ScoreMenu/ScoreBg"}], [
        image("ScoreBg", ATLAS + "panel_bg", pos=(0, -200), size=(560, 230), children=[
            text("TurnLabel", "TurnScoreText", pos=(0, 75), size=(500, 44), font=26, color=SOFT),
            text("ScoreText", None, "0", pos=(0, 20), size=(500, 80), font=64, color=WHITE),
            text("LeftLabel", "ScoreLeftText", pos=(-60, -60), size=(300, 44), font=24, color=SOFT, align=RIGHT),
            text("ScoreLeftText", None, "301", pos=(185, -60), size=(170, 50), font=36, color=GOLD, align=LEFT),
        ]),
    ])


def pause_menu():
    cont = button("Continue", "ContinueText", "ButtonContinueSelect", (0, 30), 0, True, size=(380, 88))
    back = button("Back", "BackText", "ButtonBackSelect", (0, -80), 1, False, size=(380, 88))
    return full("PauseMenu", [{"type": "UI_Pause", "PauseBg": "CanvasGame/PauseMenu/PauseBg", "Main": "GameMain",
                               "PlayerText": "CanvasGame/PauseMenu/PauseBg/Title",
                               "ButtonContinueSelect": "CanvasGame/PauseMenu/PauseBg/Continue/ButtonContinueSelect",
                               "ButtonBackSelect": "CanvasGame/PauseMenu/PauseBg/Back/ButtonBackSelect"}], [
        shade(),
        image("PauseBg", ATLAS + "panel_bg", size=(700, 460), children=[
            text("Title", "PauseText", pos=(0, 160), size=(540, 70), font=54, color=GOLD),
            cont, back,
            hint("ChooseConfirmHintText", (0, -176), width=660, font=19),
        ]),
    ])


def result_menu():
    again = button("PlayAgain", "PlayAgainText", "ButtonContinueSelect", (-200, -160), 0, True, size=(340, 84))
    back = button("Back", "BackText", "ButtonBackSelect", (200, -160), 1, False, size=(340, 84))

    def winner(n):
        return group("PlayMode2Info_Winner%d" % n, [
            image("Avatar", "UI/Avatar/player%d" % n, pos=(0, 30), size=(150, 150)),
            text("Name", "Player%dText" % n, pos=(0, -75), size=(400, 60), font=44, color=WHITE),
        ], size=(420, 240), active=False)

    base = "CanvasGame/EndMenu/Panel/"
    return full("EndMenu", [{"type": "UI_Result", "Main": "GameMain",
                             "PlayMode1InfoText": base + "PlayMode1Info/Points",
                             "PlayMode1Info": base + "PlayMode1Info", "PlayMode2Info": base + "PlayMode2Info",
                             "PlayMode2Info_Winner1": base + "PlayMode2Info/PlayMode2Info_Winner1",
                             "PlayMode2Info_Winner2": base + "PlayMode2Info/PlayMode2Info_Winner2",
                             "HeaderWinnerWin": base + "HeaderWinnerWin", "HeaderWinnerTie": base + "HeaderWinnerTie",
                             "ButtonContinueSelect": base + "PlayAgain/ButtonContinueSelect",
                             "ButtonBackSelect": base + "Back/ButtonBackSelect"}], [
        shade(),
        image("Panel", ATLAS + "panel_bg", size=(960, 580), children=[
            text("Header", "ResultText", pos=(0, 228), size=(800, 60), font=48, color=GOLD),
            text("HeaderWinnerWin", "WinText", pos=(0, 160), size=(800, 50), font=34, color=SOFT, active=False),
            text("HeaderWinnerTie", "TieText", pos=(0, 160), size=(800, 50), font=34, color=SOFT, active=False),
            group("PlayMode1Info", [
                text("Label", "YourScoreText", pos=(0, 60), size=(600, 50), font=32, color=SOFT),
                text("Points", None, "0", pos=(0, -20), size=(600, 120), font=110, color=WHITE),
            ], pos=(0, 20), size=(700, 240), active=False),
            group("PlayMode2Info", [winner(1), winner(2)], pos=(0, 10), size=(700, 240), active=False),
            again, back,
            hint("ChooseConfirmHintText", (0, -238), width=880, font=20),
        ]),
    ])


def ready_menu():
    pics = {k: "UI/Ready/" + k for k in ("Count3", "Count2", "Count1", "Ready", "Go")}
    b = {"type": "UI_Ready", "ReadyImage": "CanvasGame/ReadyMenu/ReadyImage", "ReadyAudio": "Audio/Sfx/ReadySfx",
         "ReadyText": "CanvasGame/ReadyMenu/ReadyImage/ReadyText", "GoText": "CanvasGame/ReadyMenu/ReadyImage/GoText"}
    b.update(pics)
    # The words are translated texts on word-free plates (Ready 512x192 on a
    # walnut plate, Go 448x192 on an orange one), each shown with its plate.
    words = [text("ReadyText", "ReadyText", size=(450, 120), font=66, color=GOLD, active=False),
             text("GoText", "GoText", size=(400, 130), font=88, color=WHITE, active=False)]
    return full("ReadyMenu", [b], [image("ReadyImage", "UI/Ready/Count3", pos=(0, 40), size=(256, 256),
                                         children=words)])


def play_menu():
    """The play display: scores top left, time top right, hits or round beneath it."""
    base = "CanvasGame/PlayMenu/"
    scores = base + "Scores/"

    def score_row(n, y):
        # The plate's name is a translated text on its right part (the
        # sprite's x 88 to 256 of 272, drawn at 170 wide).
        name = text("Name", "Player%dText" % n, pos=(22, 0), size=(104, 40), font=20)
        return group("Player%d_ScorePanel" % n, [
            image("Player%d_ScoreImage" % n, HUD + ("player1" if n == 1 else "player2_meixuan"),
                  pos=(0, 0), size=(170, 60), anchor=(0, 0.5), pivot=(0, 0.5), children=[name]),
            text("Player%d_Score" % n, None, "301", pos=(182, 0), size=(130, 60), font=46, align=LEFT,
                 anchor=(0, 0.5), pivot=(0, 0.5)),
        ], pos=(0, y), size=(320, 60), anchor=(0, 1), pivot=(0, 0.5))

    popup = image("Score_Add_Image", HUD + "score_add_bg", pos=(-160, 139), size=(102, 54), anchor=(1, 0),
                  children=[text("Score_Add", None, "0", size=(100, 54), font=34, color=[0.2, 0.1, 0.0, 1])])
    time_panel = group("Time_Panel", [
        text("Label", "TimeText", pos=(-300, -4), size=(200, 40), font=24, color=SOFT, align=RIGHT,
             anchor=(1, 1), pivot=(1, 1)),
        text("Player1_TimeLeft", None, "60", pos=(-20, 0), size=(100, 60), font=50, align=RIGHT,
             anchor=(1, 1), pivot=(1, 1)),
        image("TimeBarBack", HUD + "time_bar_bg", pos=(-20, -66), size=(300, 26), anchor=(1, 1), pivot=(1, 1),
              children=[image("Player1_TimeLeftBar", HUD + "time_bar", size=(288, 14), fill=(1, 1.0))]),
    ], pos=(-24, -18), size=(420, 110), anchor=(1, 1), pivot=(1, 1))
    def counter(name, term, value_name, value, active):
        """A label and a number under the time: hits (single) or round (two players)."""
        return group(name, [
            text("Label", term, pos=(-120, 0), size=(200, 44), font=24, color=SOFT, align=RIGHT,
                 anchor=(1, 0.5), pivot=(1, 0.5)),
            text(value_name, None, value, pos=(-20, 0), size=(90, 50), font=40, color=GOLD, align=RIGHT,
                 anchor=(1, 0.5), pivot=(1, 0.5)),
        ], pos=(-24, -140), size=(360, 50), anchor=(1, 1), pivot=(1, 1), active=active)

    count_panel = counter("CountPanel", "HitsText", "Hit_Count_Text", "0", True)
    round_panel = counter("RoundPanel", "RoundText", "Round_Count", "1", False)
    # The first turn's throwing hint keeps clear of the board and of the
    # hand, which follows the aim below the board: in the bottom-left corner
    # of a wide screen (beside the board), and under the scores of a tall one
    # (above the board).
    tutorial_panel = image("Tutorial_Panel", color=PANEL, pos=(24, 24), size=(440, 120),
                           anchor=(0, 0), pivot=(0, 0), active=False, extra=[{
                               "type": "PlaceByScreenShape", "TallAnchor": [0.5, 1], "TallPosition": [0, -196]}],
                           children=[
                               image("Throw", "UI/Tutorial/throw_1", pos=(-165, 0), size=(90, 90), extra=[{
                                   "type": "TutorialNotifier", "ClipInterval": 0.45,
                                   "ClipList": ["UI/Tutorial/throw_1", "UI/Tutorial/throw_2", "UI/Tutorial/throw_3"],
                                   "ClipImage": base + "Tutorial_Panel/Throw"}]),
                               text("Text", "ThrowHintText", pos=(50, 0), size=(320, 110), font=19, color=WHITE,
                                    align=LEFT)])
    pause_panel = image("Pause_Panel", ATLAS + "pause_icon", pos=(0, -30), size=(80, 80), anchor=(0.5, 1),
                        pivot=(0.5, 1), active=False, color=[1, 1, 1, 0.85], children=[
                            image("Pause_Progress_Image", ATLAS + "CursorProgress", size=(112, 112), color=GOLD,
                                  fill=(3, 0.0))])
    return full("PlayMenu", [{"type": "UI_Play",
                              "Score_Add": scores + "Score_Add_Image/Score_Add",
                              "Score_Add_Image": scores + "Score_Add_Image",
                              "Player1_Score": scores + "Player1_ScorePanel/Player1_Score",
                              "Player2_Score": scores + "Player2_ScorePanel/Player2_Score",
                              "Player1_ScoreImage": scores + "Player1_ScorePanel/Player1_ScoreImage",
                              "Player2_ScoreImage": scores + "Player2_ScorePanel/Player2_ScoreImage",
                              "Player1_ScorePanel": scores + "Player1_ScorePanel",
                              "Player2_ScorePanel": scores + "Player2_ScorePanel",
                              "Player1_TimeLeft": base + "Time_Panel/Player1_TimeLeft",
                              "Player1_TimeLeftBar": base + "Time_Panel/TimeBarBack/Player1_TimeLeftBar",
                              "Round_Count": base + "RoundPanel/Round_Count",
                              "Hit_Count_Text": base + "CountPanel/Hit_Count_Text",
                              "RoundPanel": base + "RoundPanel", "CountPanel": base + "CountPanel",
                              "Time_Panel": base + "Time_Panel", "Tutorial_Panel": base + "Tutorial_Panel",
                              "Pause_Panel": base + "Pause_Panel",
                              "Pause_Progress_Image": base + "Pause_Panel/Pause_Progress_Image"}], [
        # The two score rows sit 46 units apart, 61 and 107 below the top of
        # this group, where the pop-up's rest places (-160, 139) and (-160, 93)
        # from its bottom-right corner put the pop-up beside each score.
        group("Scores", [score_row(1, -61), score_row(2, -107), popup], pos=(24, -4), size=(530, 200),
              anchor=(0, 1), pivot=(0, 1)),
        time_panel, count_panel, round_panel, tutorial_panel, pause_panel,
    ])


def setup_menu():
    """The set-up guide, shown at start until the player confirms once."""
    return obj("SetupMenu", [place({"type": "Control"}, stretch=((0, 0), (1, 1)), size=(0, 0)),
                             {"type": "SetupUIManager", "PhoneSetupUI": "CanvasGame/SetupMenu/PhoneSetupUI",
                              "TutorialDelayTime": 0.4}], [
        image("PhoneSetupShade", color=[0.05, 0.035, 0.025, 0.9], stretch=((0, 0), (1, 1)), size=(0, 0)),
        image("PhoneSetupUI", ATLAS + "panel_bg", pos=(0, -40), size=(820, 300), active=False, children=[
            text("Title", "SetupTitleText", pos=(0, 95), size=(760, 56), font=40, color=GOLD),
            text("Text", "SetupText", pos=(0, 10), size=(740, 100), font=26),
            hint("SetupConfirmHintText", (0, -100), width=760, font=22),
        ]),
    ])


def input_tutorial():
    """The menu gestures and keys, along the bottom of every menu."""
    items = []
    for i, (sprite, term) in enumerate([("UI/Tutorial/confirm", "KeyConfirmText"), ("UI/Tutorial/left", "KeyLeftText"),
                                        ("UI/Tutorial/right", "KeyRightText")]):
        x = (i - 1) * 300
        items.append(image("Icon%d" % i, sprite, pos=(x - 100, 0), size=(54, 54)))
        items.append(text("Text%d" % i, term, pos=(x + 30, 0), size=(210, 44), font=20, color=SOFT, align=LEFT))
    return image("InputTutorialMenu", color=PANEL, pos=(0, 12), size=(960, 64),
                 anchor=(0.5, 0), pivot=(0.5, 0), active=False, children=items)


def input_shape():
    """The gesture hint: which menu gesture is being made, and how far."""
    return image("InputShape", color=PANEL, pos=(-16, 90), size=(128, 128), anchor=(1, 0),
                 pivot=(1, 0), active=False, children=[
                     image("InputShapeProgress", ATLAS + "CursorProgress", size=(124, 124), color=GOLD, fill=(3, 0.0)),
                     image("InputShapeBody", "UI/Tutorial/confirm", size=(94, 94)),
                 ])


def distance_hints():
    """Where to stand: one panel per hint, shown by the distance notifier."""
    def panel(name, sprite, term):
        return image(name, color=PANEL, size=(560, 120), active=False, children=[
            image("Picture", HUD + sprite, pos=(-210, 0), size=(100, 100)),
            text("Text", term, pos=(60, 0), size=(400, 100), font=30, align=LEFT),
        ])
    base = "CanvasGame/DistanceHints/"
    return group("DistanceHints", [
        panel("TooClose", "too_close", "TooCloseText"), panel("TooFar", "too_far", "TooFarText"),
        panel("TooLeft", "too_left", "TooLeftText"), panel("TooRight", "too_right", "TooRightText"),
        panel("LostTracking", "lost_tracking", "LostTrackingText"),
    ], pos=(0, -150), size=(560, 120), anchor=(0.5, 1), pivot=(0.5, 0.5), extra=[{
        # On a tall screen the top row is the scores' and the timer's, and the
        # throwing hint sits under it: the step-closer hints go below both.
        "type": "PlaceByScreenShape", "TallAnchor": [0.5, 1], "TallPosition": [0, -330]}, {
        "type": "DistanceNotifier", "_tooClosePanel": base + "TooClose", "_tooFarPanel": base + "TooFar",
        "_tooLeftPanel": base + "TooLeft", "_tooRightPanel": base + "TooRight",
        "_lostTrackingPanel": base + "LostTracking"}])


def cursor_effect(cursor):
    """The hand cursor pulses while it is held still in play."""
    behaviours = [b for b in cursor["behaviours"] if b["type"] != "CursorEffect"]
    behaviours.append({"type": "CursorEffect", "FlashColor1": [1, 1, 1, 1], "FlashColor2": GOLD,
                       "DetectFlashTime": 0.6, "DetectFlashOffset": 2.0, "FlashSpeed": 8.0,
                       "FlashScale": [1.2, 1.2, 1], "NormalScale": [1, 1, 1]})
    return dict(cursor, behaviours=behaviours)


def canvas(old):
    cursor = cursor_effect(next(c for c in old.get("children", []) if c["name"] == "Cursor"))
    menus = [
        main_menu(), mode_menu(), switch_menu(), result_menu(), play_menu(),
        tutorial("TutorialMenu", "TutorialText", [("UI/Tutorial/confirm", "ConfirmHintText"),
                                                 ("UI/Tutorial/left", "ChooseLeftHintText"),
                                                 ("UI/Tutorial/right", "ChooseRightHintText"),
                                                 ("UI/Tutorial/pause", "PauseHintText")]),
        tutorial("TutorialModeOneMenu", "SinglePlayerText", [("UI/Tutorial/throw_1", "AimHintText"),
                                                            ("UI/Tutorial/throw_2", "DrawBackHintText"),
                                                            ("UI/Tutorial/throw_3", "PushHintText")],
                 rule="SinglePlayerRuleText"),
        tutorial("TutorialModeTwoMenu", "TwoPlayersText", [("UI/Tutorial/throw_1", "AimHintText"),
                                                          ("UI/Tutorial/throw_2", "DrawBackHintText"),
                                                          ("UI/Tutorial/throw_3", "PushHintText")],
                 rule="TwoPlayersRuleText"),
        pause_menu(), score_menu(), ready_menu(),
    ]
    return {
        "name": "CanvasGame",
        # The canvas also carries the game's answers to the parameters of
        # translated texts, and the frame rate: a desktop player expects
        # the display's rate, so the cap is above any common display.
        "behaviours": [{"type": "Canvas", "worldCamera": "UICamera", "sortingOrder": 10,
                        "referenceResolution": [980, 720], "expand": True},
                       {"type": "DartLocalizeParameters"}, {"type": "ShowFPS", "TargetFrame": 240}],
        "children": menus + [distance_hints(), setup_menu(), input_tutorial(), input_shape(), cursor],
    }


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "scenes/DartsGame.json"
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    objects = scene["objects"]
    at = next(i for i, o in enumerate(objects) if o["name"] == "CanvasGame")
    objects[at] = canvas(objects[at])
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=2, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
