"""Dialog panels, buttons, icons and the 26 flag patterns of the user interface atlas."""
import math
from svg import Svg, OUTLINE, light, dark, mix, rounded_poly, star_points, circle_points, capsule, heart_path, f

PARCHMENT = "#F3E3C3"
PARCH_DARK = "#E2CC9F"
BROWN = "#5A3A1E"
GOLD = "#F2B233"
TEXT = "#2B1B0E"
GREEN = "#5D9E3A"
RED = "#C84B3A"


def panel(s, x, y, w, h, r=24):
    s.rect(x + 4, y + 8, w - 4, h - 6, "#000000", r=r, stroke=None, opacity=0.25)
    s.rect(x, y, w - 4, h - 8, BROWN, r=r, sw=3)
    s.rect(x + 14, y + 14, w - 32, h - 36, PARCHMENT, r=r - 10, sw=2)
    s.rect(x + 18, y + 16, w * 0.5, 8, "#FFFFFF", r=4, stroke=None, opacity=0.45)
    s.rect(x + 22, y + h - 40, w - 48, 8, PARCH_DARK, r=4, stroke=None)
    for cx, cy in [(x + 10, y + 10), (x + w - 14, y + 10), (x + 10, y + h - 18), (x + w - 14, y + h - 18)]:
        s.circle(cx, cy, 7, GOLD, sw=2)


def button(s, x, y, w, h, col, pressed=False):
    depth = 3 if pressed else 8
    s.rect(x, y + 8, w, h - 8, dark(col, 0.4), r=(h - 8) / 2)
    s.rect(x, y + 8 - depth, w, h - 8, col, r=(h - 8) / 2)
    if not pressed:
        s.rect(x + 14, y + 8 - depth + 6, w - 28, (h - 8) * 0.28, light(col, 0.5), r=(h - 8) * 0.14, stroke=None, opacity=0.9)


def dialogs(out, saved):
    for name, (w, h) in {"panel_small": (480, 300), "panel_medium": (640, 420), "panel_large": (860, 560), "panel_wide": (900, 320)}.items():
        s = Svg(w, h)
        panel(s, 2, 2, w - 2, h - 2)
        saved.append(s.save(out, "Dialogs/" + name))
    s = Svg(64, 64)
    s.rect(0, 0, 64, 64, "#000000", stroke=None, opacity=0.55)
    saved.append(s.save(out, "Dialogs/dimBackground"))
    # title ribbon
    s = Svg(520, 96)
    s.path(rounded_poly([(4, 30), (70, 30), (70, 84), (40, 70), (4, 84), (24, 56)], 4), dark(RED, 0.3))
    s.path(rounded_poly([(516, 30), (450, 30), (450, 84), (480, 70), (516, 84), (496, 56)], 4), dark(RED, 0.3))
    s.path(rounded_poly([(50, 10), (470, 10), (470, 72), (50, 72)], 10), RED, sw=3)
    s.rect(62, 18, 396, 10, light(RED, 0.4), r=5, stroke=None)
    saved.append(s.save(out, "Dialogs/titleRibbon"))
    for name, col in {"gold": GOLD, "green": GREEN, "red": RED}.items():
        for look in ("normal", "pressed", "disabled"):
            c = col if look != "disabled" else "#A9A39A"
            s = Svg(260, 88)
            button(s, 3, 3, 254, 82, c, pressed=(look == "pressed"))
            saved.append(s.save(out, "Dialogs/button_%s_%s" % (name, look)))
    for look in ("normal", "pressed", "disabled"):
        c = GOLD if look != "disabled" else "#A9A39A"
        s = Svg(84, 88)
        d = 3 if look == "pressed" else 8
        s.circle(42, 46, 36, dark(c, 0.4))
        s.circle(42, 46 - d, 36, c)
        s.path("M18 %s Q24 %s 42 %s" % (f(36 - d), f(18 - d), f(14 - d)), "none", stroke=light(c, 0.6), sw=5)
        saved.append(s.save(out, "Dialogs/button_round_%s" % look))
    s = Svg(64, 64)
    s.circle(32, 34, 28, dark(RED, 0.4))
    s.circle(32, 30, 28, RED)
    s.path("M21 19 L43 41 M43 19 L21 41", "none", stroke="#FFFFFF", sw=7)
    s.path("M21 19 L43 41 M43 19 L21 41", "none", stroke=OUTLINE, sw=1)
    saved.append(s.save(out, "Dialogs/closeButton"))
    # sound/music toggle
    s = Svg(120, 56)
    s.rect(3, 3, 114, 50, "#6B5A48", r=25)
    saved.append(s.save(out, "Dialogs/toggle_back"))
    s = Svg(106, 40)
    s.rect(0, 0, 106, 40, "#FFFFFF", r=20, stroke=None)
    saved.append(s.save(out, "Dialogs/toggle_fill"))
    s = Svg(52, 52)
    s.shadow(26, 44, 18, 5)
    s.circle(26, 24, 21, "#FFFFFF")
    s.circle(20, 18, 6, "#FFFFFF", stroke=None)
    s.path("M40 24 A14 14 0 0 1 20 38 A21 21 0 0 0 40 24 Z", "#D8D8D8", stroke=None)
    saved.append(s.save(out, "Dialogs/toggle_knob"))
    # result banners (no text: the labels go on top)
    for name, col, emblem in (("banner_win", GOLD, "crown"), ("banner_lose", "#8C857A", "broken")):
        s = Svg(560, 220)
        s.path(rounded_poly([(10, 120), (90, 120), (90, 196), (50, 176), (10, 196), (34, 158)], 5), dark(col, 0.35))
        s.path(rounded_poly([(550, 120), (470, 120), (470, 196), (510, 176), (550, 196), (526, 158)], 5), dark(col, 0.35))
        s.path(rounded_poly([(60, 96), (500, 96), (500, 176), (60, 176)], 14), col, sw=3)
        s.rect(74, 104, 412, 12, light(col, 0.45), r=6, stroke=None)
        if emblem == "crown":
            s.path(rounded_poly([(210, 92), (200, 30), (245, 62), (280, 14), (315, 62), (360, 30), (350, 92)], 5), GOLD, sw=3)
            for x in (200, 280, 360):
                s.circle(x, 24 if x == 280 else 28, 8, "#E84A5F", sw=2)
        else:
            s.path("M230 90 L240 30 L270 26 L262 50 L290 46 L300 90 Z", "#B9B2A5", sw=3)
            s.line([(262, 50), (268, 70)], sw=2.5)
        saved.append(s.save(out, "Dialogs/" + name))
    # bullets and small pieces
    s = Svg(24, 24)
    s.circle(12, 12, 9, "#FFFFFF")
    saved.append(s.save(out, "UI/pageBullet"))
    s = Svg(200, 200)
    s.rect(4, 4, 192, 192, PARCHMENT, r=22, sw=3)
    s.rect(14, 14, 172, 172, PARCH_DARK, r=14, stroke=None)
    saved.append(s.save(out, "UI/slotFrame"))
    s = Svg(200, 200)
    s.rect(4, 4, 192, 192, "none", r=22, stroke=GOLD, sw=8)
    s.rect(4, 4, 192, 192, "none", r=22, stroke=OUTLINE, sw=2)
    saved.append(s.save(out, "UI/slotSelected"))
    # army card overlays: the lock and the not-bought frost
    s = Svg(220, 300)
    s.rect(4, 4, 212, 292, "#2B1B0E", r=20, stroke=None, opacity=0.55)
    saved.append(s.save(out, "UI/cardLockShade"))
    s = Svg(220, 300)
    s.rect(4, 4, 212, 292, "#CFE8FF", r=20, stroke=None, opacity=0.45)
    for (x, y, r) in [(40, 40, 18), (180, 70, 12), (60, 250, 14), (170, 240, 20)]:
        snow(s, x, y, r, "#FFFFFF")
    saved.append(s.save(out, "UI/cardFreeze"))
    s = Svg(220, 300)
    s.rect(4, 10, 212, 286, "#000000", r=20, stroke=None, opacity=0.2)
    s.rect(4, 4, 212, 286, PARCHMENT, r=20, sw=3)
    s.rect(16, 16, 188, 200, "#CDE7F7", r=12, sw=2)
    s.rect(16, 226, 188, 50, PARCH_DARK, r=10, stroke=None)
    saved.append(s.save(out, "UI/cardFrame"))


def snow(s, x, y, r, col):
    for a in range(0, 180, 60):
        ra = math.radians(a)
        s.line([(x - r * math.cos(ra), y - r * math.sin(ra)), (x + r * math.cos(ra), y + r * math.sin(ra))], stroke=col, sw=3)


def icon_bg(s, col):
    pass


def icons(out, saved):
    def save(s, name):
        saved.append(s.save(out, "UI/" + name))

    def coin(s, cx, cy, r):
        s.circle(cx, cy + 3, r, dark(GOLD, 0.35))
        s.circle(cx, cy, r, GOLD)
        s.circle(cx, cy, r * 0.68, light(GOLD, 0.2), sw=2)
        s.path("M%s %s L%s %s" % (f(cx - r * 0.12), f(cy - r * 0.38), f(cx - r * 0.12), f(cy + r * 0.38)), "none", stroke=dark(GOLD, 0.5), sw=4)
        s.path("M%s %s A%s %s 0 0 1 %s %s" % (f(cx - r * 0.55), f(cy - r * 0.3), f(r * 0.6), f(r * 0.6), f(cx - r * 0.1), f(cy - r * 0.75)), "none", stroke="#FFF3C4", sw=3)

    s = Svg(64, 64); coin(s, 32, 30, 26); save(s, "ic_coin")
    s = Svg(96, 80)
    for i, (x, y) in enumerate([(30, 50), (60, 52), (46, 34)]):
        coin(s, x, y, 22)
    save(s, "ic_coins_pile")
    s = Svg(64, 64)
    s.path(heart_path(32, 30, 26), "#E84A5F")
    s.path("M34 14 L24 34 L32 34 L28 48 L42 26 L34 26 L38 14 Z", "#FFE45C", sw=1.8)
    s.path("M14 20 Q16 12 24 11", "none", stroke="#FFFFFF", sw=3)
    save(s, "ic_energy_full")
    s = Svg(64, 64)
    s.path(heart_path(32, 30, 26), "#8C857A", opacity=0.85)
    s.path("M34 14 L24 34 L32 34 L28 48 L42 26 L34 26 L38 14 Z", "#B9B2A5", sw=1.5)
    save(s, "ic_energy_empty")
    s = Svg(64, 64)
    s.poly(star_points(32, 32, 29, 13), "#58B7E8")
    s.poly(star_points(32, 32, 16, 7), "#BFE7FF", stroke=None)
    save(s, "ic_xp")
    s = Svg(64, 64)  # store: a market stall
    s.rect(10, 30, 44, 26, "#C9A97A")
    s.path(rounded_poly([(6, 30), (12, 10), (52, 10), (58, 30)], 3), RED)
    for i in range(3):
        s.path("M%s 10 L%s 30" % (f(20 + i * 12), f(18 + i * 14)), "none", stroke="#FFFFFF", sw=4)
    s.rect(24, 38, 16, 18, "#7A5230")
    save(s, "ic_store")
    s = Svg(64, 64)  # settings gear
    s.poly([p for i, p in enumerate(star_points(32, 32, 28, 20, 8, -90))], "#B9B2A5")
    s.circle(32, 32, 9, PARCHMENT)
    save(s, "ic_settings")
    s = Svg(64, 64)  # music note
    s.path("M26 12 L50 6 L50 40", "none", sw=5, stroke=OUTLINE)
    s.ellipse(20, 46, 10, 8, TEXT)
    s.ellipse(44, 40, 10, 8, TEXT)
    s.path("M28 46 L28 14 L50 8", "none", stroke=TEXT, sw=5)
    save(s, "ic_music")
    for name, on in (("ic_sound_on", True), ("ic_sound_off", False)):
        s = Svg(64, 64)
        s.path(rounded_poly([(8, 24), (20, 24), (34, 10), (34, 54), (20, 40), (8, 40)], 3), PARCHMENT)
        if on:
            s.path("M42 22 Q48 32 42 42 M48 16 Q58 32 48 48", "none", sw=4)
        else:
            s.path("M42 22 L56 42 M56 22 L42 42", "none", stroke=RED, sw=5)
        save(s, name)
    s = Svg(64, 64)  # resign: white flag
    s.line([(16, 58), (16, 8)], sw=4)
    s.path("M17 10 Q32 4 40 12 Q50 18 58 12 L58 36 Q50 42 40 36 Q30 30 17 36 Z", "#FFFFFF")
    save(s, "ic_resign")
    s = Svg(64, 64)  # profile
    s.circle(32, 22, 13, "#F2C29B")
    s.path("M10 58 Q12 36 32 36 Q52 36 54 58 Z", "#4A6CF0")
    save(s, "ic_profile")
    s = Svg(64, 64)  # trophy / leaderboard
    s.path("M18 8 L46 8 L44 30 Q40 42 32 42 Q24 42 20 30 Z", GOLD)
    s.path("M18 12 Q6 12 10 24 Q14 30 20 28 M46 12 Q58 12 54 24 Q50 30 44 28", "none", sw=3.5)
    s.rect(26, 42, 12, 8, dark(GOLD, 0.3))
    s.rect(18, 50, 28, 8, BROWN, r=2)
    save(s, "ic_leaderboard")
    s = Svg(64, 64)  # podium
    s.rect(4, 30, 18, 28, "#C0C6CF"); s.rect(22, 18, 20, 40, GOLD); s.rect(42, 38, 18, 20, "#C08A5A")
    save(s, "ic_podium")
    s = Svg(64, 64)  # lock
    s.path("M20 30 L20 20 A12 12 0 0 1 44 20 L44 30", "none", stroke=OUTLINE, sw=6)
    s.path("M20 30 L20 20 A12 12 0 0 1 44 20 L44 30", "none", stroke="#C0C6CF", sw=3)
    s.rect(12, 28, 40, 30, GOLD, r=6)
    s.circle(32, 40, 5, TEXT, stroke=None); s.rect(30, 42, 4, 9, TEXT, stroke=None)
    save(s, "ic_lock")
    s = Svg(64, 64); s.circle(32, 32, 27, "#CFE8FF"); snow(s, 32, 32, 18, "#3A7CB8"); save(s, "ic_freeze")
    s = Svg(64, 64); s.circle(32, 32, 27, GREEN); s.path("M18 33 L28 43 L47 22", "none", stroke="#FFFFFF", sw=7); save(s, "ic_check")
    s = Svg(64, 64); s.circle(32, 32, 27, RED); s.path("M21 21 L43 43 M43 21 L21 43", "none", stroke="#FFFFFF", sw=7); save(s, "ic_cross")
    s = Svg(64, 64); s.circle(32, 32, 27, GREEN); s.path(rounded_poly([(25, 18), (47, 32), (25, 46)], 4), "#FFFFFF"); save(s, "ic_play")
    # The play sign pointing back, a picture of its own: no mirrored sprite, which the software renderer
    # misplaces in a letterboxed window.
    s = Svg(64, 64); s.circle(32, 32, 27, GREEN); s.path(rounded_poly([(39, 18), (17, 32), (39, 46)], 4), "#FFFFFF"); save(s, "ic_previous")
    s = Svg(64, 64); s.path(rounded_poly([(8, 32), (30, 10), (30, 22), (56, 22), (56, 42), (30, 42), (30, 54)], 4), GOLD); save(s, "ic_back")
    s = Svg(64, 64); s.circle(32, 32, 27, GREEN); s.path("M32 18 L32 46 M18 32 L46 32", "none", stroke="#FFFFFF", sw=7); save(s, "ic_plus")
    s = Svg(64, 64)
    s.path(rounded_poly([(6, 32), (32, 8), (58, 32), (50, 32), (50, 56), (14, 56), (14, 32)], 3), PARCHMENT)
    s.rect(26, 38, 12, 18, "#7A5230", r=3)
    save(s, "ic_home")
    s = Svg(64, 64)
    s.group("translate(32 32) rotate(45)", lambda g: (g.rect(-7, -26, 14, 40, GOLD, r=3), g.path("M-7 14 L7 14 L0 28 Z", "#F2C29B")))
    save(s, "ic_edit")
    s = Svg(64, 64)
    s.rect(6, 14, 52, 36, "#4A6CF0", r=8); s.path(rounded_poly([(26, 22), (42, 32), (26, 42)], 3), "#FFFFFF")
    save(s, "ic_advert")
    s = Svg(64, 64)
    s.circle(32, 34, 25, PARCHMENT); s.path("M32 34 L32 18 M32 34 L44 40", "none", sw=4)
    s.rect(26, 4, 12, 7, GOLD, r=2)
    save(s, "ic_timer")
    s = Svg(64, 64); s.circle(32, 32, 27, "#58B7E8"); s.rect(28, 28, 8, 20, "#FFFFFF", r=3); s.circle(32, 19, 5, "#FFFFFF"); save(s, "ic_info")
    s = Svg(64, 64)  # army: a helmet
    s.path("M10 40 Q10 10 32 10 Q54 10 54 40 L46 40 L46 52 L18 52 L18 40 Z", "#C0C6CF")
    s.rect(22, 30, 20, 6, TEXT, r=3, stroke=None)
    save(s, "ic_army")
    s = Svg(64, 64)  # castle
    s.rect(12, 24, 40, 34, "#B9B2A5")
    for i in range(4):
        s.rect(10 + i * 12, 16, 8, 10, "#B9B2A5", r=1.5)
    s.rect(26, 40, 12, 18, "#6B4423", r=6)
    save(s, "ic_castle")
    s = Svg(64, 64)  # sword attack
    s.group("translate(32 32) rotate(45)", lambda g: (g.path(capsule(0, 18, 0, -22, 9), "#DDE3EA"), g.rect(-12, 14, 24, 6, GOLD, r=3), g.rect(-3, 20, 6, 10, BROWN, r=2)))
    save(s, "ic_attack")
    s = Svg(64, 64)
    s.path("M32 4 L56 12 Q56 42 32 60 Q8 42 8 12 Z", "#B9B2A5"); s.path(heart_path(32, 30, 11), "#E84A5F", sw=2)
    save(s, "ic_health")
    # daily reward chest, whole picture
    s = Svg(200, 180)
    chest(s, 100, 150, opened=False)
    save(s, "dailyRewardChest")


def chest(s, cx, by, opened=False):
    s.shadow(cx, by + 4, 80, 10)
    s.rect(cx - 76, by - 70, 152, 70, "#9A5A2A", r=10)
    s.rect(cx - 76, by - 70, 152, 12, "#7A4420", r=6, stroke=None)
    s.rect(cx - 80, by - 126, 160, 60, "#B06A32", r=28)
    for x in (cx - 50, cx + 50):
        s.rect(x - 8, by - 126, 16, 126, GOLD, r=4)
    s.rect(cx - 14, by - 80, 28, 30, GOLD, r=6)
    s.circle(cx, by - 66, 5, TEXT, stroke=None)


def flags(out, saved):
    """26 flag patterns: white and light grey so the flag's colour tints them; dark marks stay dark."""
    W, H = 96, 68
    M = "#9A9A9A"  # the second tone of each pattern
    D = "#3A3A3A"

    def cloth(s):
        return "M10 8 Q30 2 52 8 Q72 14 90 8 L90 56 Q72 62 52 56 Q30 50 10 56 Z"

    def flag(i):
        s = Svg(W, H)
        s.rect(4, 4, 6, 62, "#7A5230", r=3)
        s.circle(7, 5, 4, "#F2B233", sw=1.5)
        d = cloth(s)
        s.path(d, "#FFFFFF")
        k = (i - 1) % 26
        c = M
        if k == 0:
            pass
        elif k == 1:
            s.path("M10 32 Q30 26 52 32 Q72 38 90 32 L90 56 Q72 62 52 56 Q30 50 10 56 Z", c, stroke=None)
        elif k == 2:
            s.path("M10 24 Q30 18 52 24 Q72 30 90 24 L90 40 Q72 46 52 40 Q30 34 10 40 Z", c, stroke=None)
        elif k == 3:
            s.rect(37, 6, 26, 52, c, stroke=None)
        elif k == 4:
            s.rect(11, 6, 26, 50, c, stroke=None)
        elif k == 5:
            s.rect(44, 5, 12, 55, c, stroke=None); s.rect(11, 26, 78, 12, c, stroke=None)
        elif k == 6:
            s.path("M12 10 L88 54 M88 10 L12 54", "none", stroke=c, sw=9)
        elif k == 7:
            s.path("M11 8 L50 32 L11 56 Z", c, stroke=None)
        elif k == 8:
            s.circle(50, 32, 14, c, stroke=None)
        elif k == 9:
            s.poly(star_points(50, 32, 16, 7), c, stroke=D, sw=1.5)
        elif k == 10:
            s.circle(48, 32, 14, c, stroke=None); s.circle(54, 29, 12, "#FFFFFF", stroke=None)
        elif k == 11:
            s.rect(11, 7, 39, 25, c, stroke=None); s.rect(50, 32, 39, 24, c, stroke=None)
        elif k == 12:
            s.path("M16 14 Q30 9 52 14 Q72 20 84 14 L84 50 Q72 56 52 50 Q30 44 16 50 Z", "none", stroke=c, sw=5)
        elif k == 13:
            for r in range(3):
                for q in range(4):
                    if (r + q) % 2 == 0:
                        s.rect(12 + q * 19.5, 9 + r * 15.5, 19, 15, c, stroke=None)
        elif k == 14:
            s.poly([(50, 12), (74, 32), (50, 52), (26, 32)], c, stroke=None)
        elif k == 15:
            s.poly(star_points(50, 32, 18, 10, 10), c, stroke=None); s.circle(50, 32, 8, "#FFFFFF", stroke=D, sw=1.5)
        elif k == 16:
            for x in (34, 66):
                s.poly(star_points(x, 32, 10, 4.5), c, stroke=D, sw=1.2)
        elif k == 17:
            s.path("M10 20 Q30 12 50 22 Q70 32 90 20 L90 30 Q70 42 50 32 Q30 22 10 30 Z", c, stroke=None)
            s.path("M10 38 Q30 30 50 40 Q70 50 90 38 L90 48 Q70 60 50 50 Q30 40 10 48 Z", c, stroke=None)
        elif k == 18:
            s.rect(38, 24, 24, 22, c, stroke=D, sw=1.5)
            for q in range(3):
                s.rect(38 + q * 9, 18, 6, 7, c, stroke=D, sw=1.2)
        elif k == 19:
            s.path(rounded_poly([(32, 44), (30, 20), (41, 32), (50, 16), (59, 32), (70, 20), (68, 44)], 2), c, stroke=D, sw=1.5)
        elif k == 20:
            s.group("translate(50 32) rotate(35)", lambda g: (g.rect(-3, -22, 6, 36, c, stroke=D, sw=1.2), g.rect(-10, 12, 20, 5, c, stroke=D, sw=1.2)))
        elif k == 21:
            s.path("M11 8 L89 8 L89 18 L11 18 Z M11 46 L89 46 L89 56 L11 56 Z", c, stroke=None)
        elif k == 22:
            s.path("M11 7 L89 56 L89 7 Z", c, stroke=None)
        elif k == 23:
            s.poly([(30, 44), (50, 14), (70, 44)], c, stroke=D, sw=1.5)
        elif k == 24:
            s.path(heart_path_small(50, 31, 13), c, stroke=D, sw=1.5)
        elif k == 25:
            for q in range(3):
                s.poly([(16 + q * 24, 14), (30 + q * 24, 32), (16 + q * 24, 50)], c, stroke=None)
        # shading band for the wave, light from the top left
        s.path("M52 8 Q72 14 90 8 L90 56 Q72 62 52 56 Q62 32 52 8 Z", "#000000", stroke=None, opacity=0.08)
        s.path(d, "none")
        return s

    for i in range(1, 27):
        saved.append(flag(i).save(out, "UI/Flag_%02d" % i))


def heart_path_small(cx, cy, s):
    from svg import heart_path
    return heart_path(cx, cy, s)


def online(out, saved):
    """The nickname field, and the weekly leaderboard's row strips, medals and default avatar."""
    def save(s, name):
        saved.append(s.save(out, "UI/" + name))

    s = Svg(500, 88)  # a parchment field sunk into a wooden frame, lit from the top left
    s.rect(2, 4, 494, 80, BROWN, r=26, sw=3)
    s.rect(10, 12, 478, 64, "#FFF8E8", r=20, sw=2)
    s.rect(16, 16, 466, 10, PARCH_DARK, r=5, stroke=None, opacity=0.7)
    save(s, "textField")
    for name, fill in (("leaderRow", "#FBF1DC"), ("leaderRowSelf", "#FFE7A3")):
        s = Svg(440, 60)
        s.rect(3, 6, 434, 50, "#000000", r=14, stroke=None, opacity=0.18)
        s.rect(2, 2, 434, 50, fill, r=14, sw=2.5)
        s.rect(14, 7, 200, 6, "#FFFFFF", r=3, stroke=None, opacity=0.55)
        save(s, name)
    for rank, (metal, ribbon) in enumerate((("#F2B233", "#D94A3A"), ("#C9CED6", "#3F6FD1"),
                                            ("#C8814A", "#3E9E4E")), start=1):
        s = Svg(64, 64)
        s.path("M20 4 L30 4 L34 26 L24 30 Z", ribbon)
        s.path("M44 4 L34 4 L30 26 L40 30 Z", dark(ribbon, 0.2))
        s.circle(32, 40, 19, dark(metal, 0.35))
        s.circle(32, 38, 19, metal)
        s.circle(32, 38, 13, light(metal, 0.25), sw=2)
        s.poly(star_points(32, 38, 9, 4), dark(metal, 0.25), stroke=None)
        s.path("M20 32 A14 14 0 0 1 30 24", "none", stroke="#FFFFFF", sw=3, opacity=0.8)
        save(s, "ic_medal_%d" % rank)
    s = Svg(64, 64)
    s.circle(32, 32, 28, "#D9C7A2")
    s.circle(32, 26, 10, "#F2C29B", sw=2)
    s.path("M14 52 Q16 38 32 38 Q48 38 50 52 Q42 58 32 58 Q22 58 14 52 Z", "#8FA8F5", sw=2)
    save(s, "avatarDefault")
