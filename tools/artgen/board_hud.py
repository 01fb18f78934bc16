"""Board pieces, battle markers, particles and the in-match HUD pictures."""
import math
import random
from svg import Svg, OUTLINE, light, dark, mix, rounded_poly, star_points, circle_points, capsule, f

P1 = "#1428A5"
P1_LINE = "#4A6CF0"
P2 = "#D92626"
P2_LINE = "#FF6A5C"
GRASS = "#6DB33F"
GRASS_DARK = "#4E8F2A"
TILE = "#A8D672"
STONE = "#B9B2A5"
STONE_DARK = "#8C857A"
PARCHMENT = "#F3E3C3"
BROWN = "#5A3A1E"
GOLD = "#F2B233"
TEXT = "#2B1B0E"
HOVER = "#FFE45C"
LAST_P1 = "#8FB0FF"
LAST_P2 = "#FFB3A8"


# Player two's dashed line: the plank's pieces along its 160 pixels (the dots cover about 14 at each end).
DASHES = [(6, 46), (60, 100), (114, 154)]


def clip_to_box(points, x0, y0, x1, y1):
    """The part of a convex polygon inside an axis-aligned box (Sutherland-Hodgman)."""
    def cut(poly, inside, cross):
        out = []
        for i, p in enumerate(poly):
            q = poly[(i + 1) % len(poly)]
            if inside(p):
                out.append(p)
            if inside(p) != inside(q):
                out.append(cross(p, q))
        return out

    def at_x(x):
        return lambda p, q: (x, p[1] + (q[1] - p[1]) * (x - p[0]) / (q[0] - p[0]))

    def at_y(y):
        return lambda p, q: (p[0] + (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]), y)

    for inside, cross in [(lambda p: p[0] >= x0, at_x(x0)), (lambda p: p[0] <= x1, at_x(x1)),
                          (lambda p: p[1] >= y0, at_y(y0)), (lambda p: p[1] <= y1, at_y(y1))]:
        points = cut(points, inside, cross) if points else points
    return points


def tile_picture(col):
    s = Svg(128, 128)
    s.rect(3, 3, 122, 122, col, r=14)
    s.path("M9 40 Q9 9 40 9 L96 9 Q60 14 40 30 Q22 44 12 80 Z", light(col, 0.35), stroke=None, opacity=0.7)
    s.path("M119 88 Q119 119 88 119 L40 119 Q84 112 104 84 Q114 66 116 50 Z", dark(col, 0.18), stroke=None, opacity=0.6)
    for (x, y) in [(30, 70), (78, 40), (90, 92), (50, 100)]:
        s.path("M%d %d q2 -7 4 0 M%d %d q2 -9 5 -1" % (x, y, x + 5, y), "none", stroke=dark(col, 0.3), sw=1.6)
    return s


def ground_picture(col, col_dark):
    s = Svg(512, 512)
    s.rect(4, 4, 504, 504, col, r=36)
    s.path("M14 140 Q14 14 140 14 L380 14 Q200 30 120 110 Q50 180 24 330 Z", light(col, 0.18), stroke=None)
    s.path("M498 372 Q498 498 372 498 L140 498 Q330 480 410 400 Q480 330 490 180 Z", col_dark, stroke=None, opacity=0.7)
    rnd = random.Random(7)
    for _ in range(40):
        x, y = rnd.uniform(40, 470), rnd.uniform(40, 470)
        s.path("M%s %s q2 -8 4 0 m1 0 q3 -10 6 -1" % (f(x), f(y)), "none", stroke=col_dark, sw=1.8)
    return s


def board(out, saved):
    # A board tile: lighter grass, rounded, lit from the top left.
    saved.append(tile_picture(TILE).save(out, "Board/tile"))
    # The closed-box floor: white so the owner's colour can tint it.
    s = Svg(128, 128)
    s.rect(3, 3, 122, 122, "#FFFFFF", r=14)
    s.path("M12 40 Q12 12 40 12 L90 12 Q56 18 38 34 Q22 48 14 84 Z", "#FFFFFF", stroke=None, opacity=0.8)
    s.path("M116 90 Q116 116 90 116 L44 116 Q84 110 102 84 Q112 66 114 50 Z", "#D8D8D8", stroke=None)
    saved.append(s.save(out, "Board/box_fill"))
    # What a closed box carries besides its closer's colour, white so that it reads on every arena's
    # tile: player one's boxes an inset frame, player two's boxes diagonal stripes (like its lines, broken).
    s = Svg(128, 128)
    s.rect(16, 16, 96, 96, "none", r=10, stroke="#FFFFFF", sw=7, opacity=0.85)
    saved.append(s.save(out, "Board/box_mark_PlayerOne"))
    s = Svg(128, 128)
    for k in range(-3, 4):  # seven stripes, the middle one through the centre
        c = 26 * k - 4.5
        band = [(14 + c, 114), (23 + c, 114), (123 + c, 14), (114 + c, 14)]
        s.poly(clip_to_box(band, 14, 14, 114, 114), "#FFFFFF", stroke=None, opacity=0.5)
    saved.append(s.save(out, "Board/box_mark_PlayerTwo"))
    # Hint glow over a box: a soft white square in rings of falling alpha.
    s = Svg(160, 160)
    for i, a in enumerate([0.12, 0.18, 0.26, 0.38]):
        k = i * 9
        s.rect(4 + k, 4 + k, 152 - 2 * k, 152 - 2 * k, "#FFFFFF", r=26 - i * 3, stroke=None, opacity=a)
    saved.append(s.save(out, "Board/box_glow"))
    # The grass ground under the whole board.
    saved.append(ground_picture(GRASS, GRASS_DARK).save(out, "Board/ground"))

    # Lines: a rounded plank. The plain one is white so the material colour tints it.
    def plank(fill, name, glow=None):
        s = Svg(160, 28)
        if glow:
            s.rect(1, 1, 158, 26, glow, r=13, stroke=None, opacity=0.45)
        s.rect(6, 6, 148, 16, fill, r=8)
        s.rect(12, 8.5, 120, 4, light(fill, 0.55), r=2, stroke=None, opacity=0.9)
        s.rect(20, 16, 126, 3, dark(fill, 0.2), r=1.5, stroke=None, opacity=0.7)
        saved.append(s.save(out, "Board/" + name))
    plank("#FFFFFF", "line")
    # Player two's line: the same plank broken in three, so that it differs from player one's solid one
    # by shape as well as by colour. The gaps fall clear of the dots at both ends.
    s = Svg(160, 28)
    for x0, x1 in DASHES:
        s.rect(x0, 6, x1 - x0, 16, "#FFFFFF", r=8)
        s.rect(x0 + 5, 8.5, x1 - x0 - 12, 4, "#FFFFFF", r=2, stroke=None, opacity=0.9)
        s.rect(x0 + 8, 16, x1 - x0 - 12, 3, dark("#FFFFFF", 0.2), r=1.5, stroke=None, opacity=0.7)
    saved.append(s.save(out, "Board/line_dashed"))
    plank(P1_LINE, "line_PlayerOne")
    plank(P2_LINE, "line_PlayerTwo")
    plank(LAST_P1, "line_last_PlayerOne", glow="#FFFFFF")
    plank(LAST_P2, "line_last_PlayerTwo", glow="#FFFFFF")
    plank(HOVER, "line_hover", glow=HOVER)
    s = Svg(160, 28)
    s.rect(6, 8, 148, 16, "#000000", r=8, stroke=None, opacity=0.25)
    saved.append(s.save(out, "Board/line_shadow"))
    s = Svg(160, 28)
    for x0, x1 in DASHES:
        s.rect(x0, 8, x1 - x0, 16, "#000000", r=8, stroke=None, opacity=0.25)
    saved.append(s.save(out, "Board/line_shadow_dashed"))
    # An empty slot where a line can go: dashed hint shown on the free edges.
    s = Svg(160, 28)
    for i in range(7):
        s.rect(12 + i * 20, 11, 12, 6, "#FFFFFF", r=3, stroke=None, opacity=0.45)
    saved.append(s.save(out, "Board/line_slot"))
    # Pins (corner dots): a stone peg with a shadow.
    s = Svg(40, 44)
    s.shadow(20, 36, 14, 5)
    s.circle(20, 20, 13, STONE)
    s.circle(16, 16, 5, light(STONE, 0.5), stroke=None)
    s.path("M28 17 A10 10 0 0 1 14 31 A13 13 0 0 0 28 17 Z", STONE_DARK, stroke=None)
    saved.append(s.save(out, "Board/pin"))
    s = Svg(40, 40)
    s.ellipse(20, 24, 15, 8, "#000000", stroke=None, opacity=0.25)
    saved.append(s.save(out, "Board/pin_shadow"))


def battle(out, saved):
    # Rank badges 1..4: a shield with pips.
    cols = ["#B08D57", "#C0C6CF", "#F2B233", "#9B59B6"]
    for rank in range(1, 5):
        s = Svg(40, 46)
        c = cols[rank - 1]
        s.path("M20 3 L36 9 Q36 32 20 43 Q4 32 4 9 Z", c)
        s.path("M20 7 L32 11 Q31 20 27 26 L20 7 Z", light(c, 0.4), stroke=None, opacity=0.8)
        for i in range(rank):
            x = 20 + (i - (rank - 1) / 2.0) * 7
            s.poly(star_points(x, 22, 4.2, 1.9), "#FFFFFF", sw=1.2)
        saved.append(s.save(out, "Battle/rankBadge_%d" % rank))
    # Soldier health bar: frame and white fill (tinted by side).
    s = Svg(60, 12)
    s.rect(1.5, 1.5, 57, 9, "#3A2A1E", r=4.5)
    saved.append(s.save(out, "Battle/healthBar_back"))
    s = Svg(56, 8)
    s.rect(0, 0, 56, 8, "#FFFFFF", r=4, stroke=None)
    s.rect(3, 1.5, 50, 2, "#FFFFFF", r=1, stroke=None, opacity=0.6)
    saved.append(s.save(out, "Battle/healthBar_fill"))
    # The team disc under every soldier: white, tinted with the side's colour when drawn.
    s = Svg(84, 40)
    s.ellipse(42, 20, 39, 17, "#FFFFFF", sw=3, opacity=0.9)
    s.ellipse(42, 20, 27, 10, "#FFFFFF", stroke=None, opacity=0.55)
    saved.append(s.save(out, "Battle/teamMark"))
    # A castle's health over the battlefield: a framed bar with a heart, and its white fill.
    s = Svg(220, 40)
    s.rect(1.5, 1.5, 217, 37, "#5A3A1E", r=18)
    s.rect(34, 9, 178, 22, "#2B1B0E", r=11, stroke=None)
    s.path("M20 31 L8 19 Q3 13 8 8 Q14 4 20 11 Q26 4 32 8 Q37 13 32 19 Z", "#E84A4A", sw=2)
    s.circle(13, 12, 2.5, "#FFFFFF", stroke=None, opacity=0.7)
    saved.append(s.save(out, "Battle/castleHealth_back"))
    s = Svg(176, 20)
    s.rect(0, 0, 176, 20, "#FFFFFF", r=10, stroke=None)
    s.rect(6, 3, 164, 5, "#FFFFFF", r=2.5, stroke=None, opacity=0.6)
    saved.append(s.save(out, "Battle/castleHealth_fill"))
    # White flash over a hit castle.
    s = Svg(256, 256)
    for i, a in enumerate([0.15, 0.25, 0.4, 0.6]):
        s.circle(128, 128, 124 - i * 28, "#FFFFFF", stroke=None, opacity=a)
    saved.append(s.save(out, "Battle/castleFlash"))


def particles(out, saved):
    s = Svg(32, 32)
    s.poly(star_points(16, 16, 15, 4, 4, -90), "#FFFFFF", stroke=None)
    s.circle(16, 16, 4, "#FFFFFF", stroke=None)
    saved.append(s.save(out, "Particles/spark"))
    s = Svg(64, 64)
    for i, a in enumerate([0.2, 0.35, 0.55, 0.85]):
        s.circle(32, 32, 30 - i * 7, "#FFFFFF", stroke=None, opacity=a)
    saved.append(s.save(out, "Particles/glow"))
    s = Svg(64, 56)
    s.path("M10 44 Q2 30 16 24 Q16 8 32 10 Q44 2 52 16 Q64 20 58 34 Q62 48 46 48 L18 50 Q10 50 10 44 Z", "#EDE3D2")
    s.path("M16 26 Q18 14 30 14", "none", stroke="#FFFFFF", sw=3)
    saved.append(s.save(out, "Particles/dust"))
    s = Svg(64, 56)
    s.path("M10 44 Q2 30 16 24 Q16 8 32 10 Q44 2 52 16 Q64 20 58 34 Q62 48 46 48 L18 50 Q10 50 10 44 Z", "#6E6A66", stroke=None, opacity=0.8)
    saved.append(s.save(out, "Particles/smoke"))
    s = Svg(36, 36)
    s.poly(star_points(18, 18, 16, 7), "#FFE45C")
    s.circle(14, 14, 3, "#FFFFFF", stroke=None)
    saved.append(s.save(out, "Particles/star"))
    s = Svg(20, 12)
    s.rect(1.5, 1.5, 17, 9, "#FFFFFF", r=2)
    saved.append(s.save(out, "Particles/confetti"))
    s = Svg(28, 28)
    s.path("M4 14 L10 4 L22 6 L25 18 L14 25 Z", STONE)
    s.path("M8 13 L11 7 L18 8 Z", light(STONE, 0.4), stroke=None)
    saved.append(s.save(out, "Particles/rubble"))
    s = Svg(48, 48)
    s.path("M24 2 L29 17 L46 14 L33 25 L44 40 L26 32 L18 46 L16 30 L2 30 L14 21 L6 6 L20 15 Z", "#FFFFFF")
    saved.append(s.save(out, "Particles/hit"))
    s = Svg(32, 40)
    s.path("M16 2 Q30 18 26 28 Q22 38 16 38 Q6 38 5 28 Q4 18 16 2 Z", "#FF9A2E")
    s.path("M16 14 Q24 24 21 30 Q18 35 15 34 Q9 33 10 27 Q11 21 16 14 Z", "#FFE45C", stroke=None)
    saved.append(s.save(out, "Particles/flame"))
    s = Svg(40, 24)
    s.path("M6 18 Q14 2 26 8 Q36 2 36 14 Q30 22 20 20 Q10 24 6 18 Z", "#FFFFFF", stroke=None, opacity=0.9)
    saved.append(s.save(out, "Particles/puff"))
    s = Svg(26, 26)
    s.path("M4 6 L22 6 L4 20 L22 20", "none", stroke="#FFFFFF", sw=4)
    saved.append(s.save(out, "Particles/zzz"))


def hud(out, saved):
    # Turn indicator: a rounded glowing tab, white so the side's colour tints it.
    s = Svg(220, 64)
    s.rect(3, 3, 214, 58, "#FFFFFF", r=29)
    s.rect(14, 9, 170, 14, "#FFFFFF", r=7, stroke=None, opacity=0.8)
    s.rect(20, 44, 180, 9, "#DADADA", r=4.5, stroke=None)
    saved.append(s.save(out, "HUD/turnIndicator"))
    # Time bar: frame and fill.
    s = Svg(240, 28)
    s.rect(2, 2, 236, 24, "#3A2A1E", r=12)
    s.rect(6, 6, 228, 16, "#1E140C", r=8, stroke=None)
    saved.append(s.save(out, "HUD/timeBar_back"))
    s = Svg(228, 16)
    s.rect(0, 0, 228, 16, "#FFD23F", r=8, stroke=None)
    s.rect(6, 2.5, 200, 4, "#FFF3B0", r=2, stroke=None)
    s.rect(6, 11, 216, 3, "#E0A800", r=1.5, stroke=None)
    saved.append(s.save(out, "HUD/timeBar_fill"))
    # Player progress bars: castle health and attack balance.
    s = Svg(300, 34)
    s.rect(2, 2, 296, 30, PARCHMENT, r=15)
    s.rect(8, 8, 284, 18, "#4A3420", r=9, stroke=None)
    saved.append(s.save(out, "HUD/progressBar_back"))
    s = Svg(284, 18)
    s.rect(0, 0, 284, 18, "#FFFFFF", r=9, stroke=None)
    s.rect(8, 3, 260, 4, "#FFFFFF", r=2, stroke=None, opacity=0.5)
    saved.append(s.save(out, "HUD/progressBar_fill"))
    # Flag holder behind each side's flag on the HUD.
    s = Svg(120, 96)
    s.rect(3, 3, 114, 90, PARCHMENT, r=18)
    s.rect(10, 10, 100, 76, "#E4CFA5", r=12, stroke=None)
    saved.append(s.save(out, "HUD/flagFrame"))
    # Name plate.
    s = Svg(280, 52)
    s.path(rounded_poly([(14, 4), (266, 4), (276, 26), (266, 48), (14, 48), (4, 26)], 8), BROWN)
    s.path(rounded_poly([(20, 10), (260, 10), (268, 26), (260, 42), (20, 42), (12, 26)], 6), "#7A5230", stroke=None)
    saved.append(s.save(out, "HUD/namePlate"))
    # Pause button.
    s = Svg(72, 72)
    s.circle(36, 38, 32, dark(GOLD, 0.35))
    s.circle(36, 34, 32, GOLD)
    s.path("M14 26 Q20 10 38 8", "none", stroke=light(GOLD, 0.6), sw=5)
    s.rect(24, 20, 9, 28, "#FFFFFF", r=3)
    s.rect(39, 20, 9, 28, "#FFFFFF", r=3)
    saved.append(s.save(out, "HUD/pauseButton"))
    # Full-screen flash.
    s = Svg(64, 64)
    s.rect(0, 0, 64, 64, "#FFFFFF", stroke=None)
    saved.append(s.save(out, "HUD/screenFlash"))
    # Count-down burst behind the big digit.
    s = Svg(220, 220)
    s.poly(star_points(110, 110, 104, 78, 12, -90), GOLD)
    s.circle(110, 110, 70, "#FFE9A8")
    s.path("M62 90 Q70 58 104 50", "none", stroke="#FFFFFF", sw=6)
    saved.append(s.save(out, "HUD/countdownBurst"))
    # Roulette: the arrow that swings between the sides, and its hub.
    s = Svg(160, 60)
    s.path(rounded_poly([(10, 22), (110, 22), (110, 6), (152, 30), (110, 54), (110, 38), (10, 38)], 5), "#FFFFFF")
    s.rect(16, 25, 88, 4, "#FFFFFF", r=2, stroke=None)
    saved.append(s.save(out, "HUD/rouletteArrow"))
    s = Svg(100, 100)
    s.circle(50, 50, 46, PARCHMENT)
    for i in range(8):
        a = math.radians(i * 45)
        s.circle(50 + 34 * math.cos(a), 50 + 34 * math.sin(a), 5, P1 if i % 2 == 0 else P2, sw=1.5)
    s.circle(50, 50, 16, GOLD)
    saved.append(s.save(out, "HUD/rouletteHub"))
    # The battle-start shield's parts come with its skeleton; a whole picture for static use.
    shield_whole(out, saved)


def shield_whole(out, saved):
    s = Svg(260, 300)
    s.shadow(130, 288, 90, 10)
    s.path("M130 10 L238 42 Q238 192 130 274 Q22 192 22 42 Z", "#7A5230")
    s.path("M130 26 L222 54 Q220 182 130 254 Z", P2)
    s.path("M130 26 L38 54 Q40 182 130 254 Z", P1)
    s.poly(star_points(130, 130, 50, 22, 5), GOLD)
    saved.append(s.save(out, "HUD/battleStartShield"))


def logo(out, saved):
    """The game's emblem for the logo and splash screens: a shield with a board of dots, a castle and swords."""
    s = Svg(360, 360)
    s.shadow(180, 338, 120, 14)
    for sign in (1, -1):
        def sword(g):
            g.path(capsule(0, 110, 0, -130, 18), "#DDE3EA")
            g.rect(-30, 100, 60, 14, GOLD, r=7)
            g.rect(-8, 114, 16, 34, BROWN, r=5)
            g.circle(0, 152, 10, GOLD)
        s.group("translate(180 190) rotate(%d)" % (38 * sign), sword)
    s.path("M180 30 L300 66 Q300 230 180 316 Q60 230 60 66 Z", BROWN, sw=3)
    s.path("M180 48 L284 80 Q282 220 180 296 Q78 220 76 80 Z", TILE)
    s.path("M180 48 L180 296 Q78 220 76 80 Z", light(TILE, 0.25), stroke=None)
    # a 3 x 2 board: lines in both colours and pins
    x0, y0, step = 120, 150, 40
    for i in range(4):
        for j in range(3):
            if i < 3:
                s.rect(x0 + i * step + 6, y0 + j * step - 4, step - 12, 8, P1_LINE if (i + j) % 2 else P2_LINE, r=4, sw=1.8)
            if j < 2:
                s.rect(x0 + i * step - 4, y0 + j * step + 6, 8, step - 12, P2_LINE if (i + j) % 2 else P1_LINE, r=4, sw=1.8)
    for i in range(4):
        for j in range(3):
            s.circle(x0 + i * step, y0 + j * step, 6, STONE, sw=1.8)
    s.rect(x0 + 6, y0 + 6, step - 12, step - 12, P1, r=4, stroke=None, opacity=0.5)
    s.rect(x0 + 2 * step + 6, y0 + step + 6, step - 12, step - 12, P2, r=4, stroke=None, opacity=0.5)
    # the castle on top
    s.rect(140, 84, 80, 50, STONE, r=4)
    for i in range(4):
        s.rect(136 + i * 24, 72, 16, 16, STONE, r=3)
    s.path("M168 134 L168 112 Q180 98 192 112 L192 134 Z", "#6B4423")
    s.line([(180, 72), (180, 40)], sw=3)
    s.path("M181 40 L206 48 L181 56 Z", GOLD)
    saved.append(s.save(out, "UI/gameLogo"))
    s = Svg(1280, 720)
    s.rect(0, 0, 1280, 720, s.lingrad([(0, "#7EC8F2"), (1, "#D8F0FF")]), stroke=None)
    s.path("M0 520 Q320 430 640 500 Q960 570 1280 480 L1280 720 L0 720 Z", GRASS)
    s.path("M0 600 Q400 540 760 610 Q1040 660 1280 600 L1280 720 L0 720 Z", GRASS_DARK)
    saved.append(s.save(out, "UI/splashBackground"))
