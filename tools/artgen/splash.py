"""Splash pictures (one is drawn at random on the splash screen), the loading spinner and menu tabs."""
import arenas
import castles
import skeletons
from svg import Svg, OUTLINE, light, dark, rounded_poly, star_points, f

GOLD = "#F2B233"
PARCHMENT = "#F3E3C3"
BROWN = "#5A3A1E"


def castle_at(s, group, level, cx, ground_y, k, state=0):
    """Draws a whole castle with its layers so that its ground line sits at ground_y."""
    order = sorted(castles.MENU_LAYERS[level], key=lambda l: {2: 0, 1: 1, 0: 2, 3: 3}[l])
    for li in order:
        s.group("translate(%s %s) scale(%s)" % (f(cx - 150 * k), f(ground_y - castles.GROUND * k), f(k)),
                lambda g, li=li: castles.draw_layer(g, group, li, state))


def soldier_at(s, army, x, y, k, facing=1, side="teamOne"):
    parts = [p for p in skeletons.soldier_parts(skeletons.ARMIES[army])
             if p.name not in ("root", "teamOne", "teamTwo") or p.name == side]

    def body(g):
        for p in sorted(parts, key=lambda p: p.z):
            p.draw(g)
    s.group("translate(%s %s) scale(%s %s)" % (f(x), f(y), f(k * facing), f(k)), body)


def mascot_at(s, x, y, k):
    parts = skeletons.tolmek_parts()

    def body(g):
        for p in sorted(parts, key=lambda p: p.z):
            p.draw(g)
    s.group("translate(%s %s) scale(%s)" % (f(x), f(y), f(k)), body)


def splashes(out, saved):
    # 1: a meadow with the royal castle and a knight and a viking greeting it
    s = arenas.background(arenas.THEMES[0], 0)
    castle_at(s, 3, 3, 640, 600, 1.25)
    soldier_at(s, "Knights", 380, 640, 1.8, 1)
    soldier_at(s, "Vikings", 900, 640, 1.8, -1, "teamTwo")
    saved.append(s.save(out, "UI/splash_1"))
    # 2: night over the golden castle, Tolmek in front
    s = arenas.background(arenas.THEMES[8], 8)
    castle_at(s, 4, 3, 760, 590, 1.2)
    mascot_at(s, 420, 660, 1.3)
    saved.append(s.save(out, "UI/splash_2"))
    # 3: desert standoff of two armies between two castles
    s = arenas.background(arenas.THEMES[3], 3)
    castle_at(s, 0, 2, 170, 560, 0.9)
    castle_at(s, 1, 2, 1110, 560, 0.9)
    for i, army in enumerate(["Ninjas", "ParsArmy", "Wildlings"]):
        soldier_at(s, army, 380 + i * 70, 600 + (i % 2) * 40, 1.5, 1)
    for i, army in enumerate(["Knights", "Vikings", "Ninjas"]):
        soldier_at(s, army, 900 - i * 70, 600 + (i % 2) * 40, 1.5, -1, "teamTwo")
    saved.append(s.save(out, "UI/splash_3"))


def menu_pieces(out, saved):
    # Loading spinner: a cart wheel that the loading screen turns.
    s = Svg(96, 96)
    s.circle(48, 48, 42, "#8A5A2B")
    s.circle(48, 48, 32, PARCHMENT)
    for a in range(0, 360, 45):
        s.group("translate(48 48) rotate(%d)" % a, lambda g: g.rect(-3, -34, 6, 30, "#8A5A2B", r=3, sw=1.8))
    s.circle(48, 48, 10, GOLD)
    saved.append(s.save(out, "UI/loadingSpinner"))
    # Main menu tab buttons.
    for name, col in (("tab_normal", "#C9A97A"), ("tab_selected", GOLD)):
        s = Svg(180, 96)
        s.path(rounded_poly([(6, 92), (14, 10), (166, 10), (174, 92)], 14), dark(col, 0.35))
        s.path(rounded_poly([(6, 86), (14, 4), (166, 4), (174, 86)], 14), col)
        s.rect(26, 12, 128, 10, light(col, 0.5), r=5, stroke=None, opacity=0.9)
        saved.append(s.save(out, "UI/" + name))
    # A wooden board behind the player's values on the main menu (coins, energy, XP).
    s = Svg(240, 64)
    s.rect(3, 6, 234, 54, "#000000", r=27, stroke=None, opacity=0.2)
    s.rect(3, 3, 234, 52, "#7A5230", r=26)
    s.rect(10, 9, 220, 40, "#5E3E22", r=20, stroke=None)
    saved.append(s.save(out, "UI/valueBoard"))


def logo_scene(out, saved):
    """The first screen: the studio's badge on a warm parchment backdrop."""
    s = Svg(1280, 720)
    g = s.lingrad([(0, "#FBF1DA"), (1, "#E9D3A6")], 0, 0, 0, 1)
    s.rect(0, 0, 1280, 720, g, stroke=None)
    # A faint board of dots across the backdrop, the game's own pattern.
    for y in range(60, 720, 120):
        for x in range(80, 1280, 140):
            s.circle(x, y, 5, "#D9BF8C", stroke=None, opacity=0.7)
    s.rect(18, 18, 1244, 684, "none", r=28, stroke=BROWN, sw=4, opacity=0.35)
    saved.append(s.save(out, "UI/logoBackdrop"))

    # The studio's badge: a shield with a three-by-three board where a blue box has just been closed
    # and a castle tower stands in it; a golden ribbon across its foot.
    s = Svg(360, 300)
    shield = [(40, 24), (320, 24), (320, 150), (180, 282), (40, 150)]
    s.path(rounded_poly([(x + 6, y + 8) for x, y in shield], 30), "#000000", stroke=None, opacity=0.2)
    s.path(rounded_poly(shield, 30), BROWN)
    s.path(rounded_poly([(58, 40), (302, 40), (302, 144), (180, 258), (58, 144)], 24), PARCHMENT)
    s.rect(70, 48, 220, 14, light(PARCHMENT, 0.6), r=7, stroke=None, opacity=0.9)
    x0, y0, step = 110, 70, 70
    # The closed box (top left) in the blue of the player, with a small tower.
    s.rect(x0, y0, step, step, "#4A6CF0", stroke=None, opacity=0.85)
    tx, ty = x0 + step / 2, y0 + step - 8
    s.rect(tx - 14, ty - 38, 28, 38, "#B9B2A5", sw=2)
    for i in range(3):
        s.rect(tx - 16 + i * 12, ty - 46, 8, 9, "#B9B2A5", sw=1.8)
    s.path("M%s %s L%s %s L%s %s Z" % (f(tx), f(ty - 46), f(tx), f(ty - 62), f(tx + 14), f(ty - 56)), "#D92626", sw=1.8)
    s.rect(tx - 5, ty - 16, 10, 16, "#5A3A1E", r=4, sw=1.6)
    # Lines: the box's four sides in blue, two more in red, the rest still open.
    blue, red = "#1428A5", "#D92626"
    for (ax, ay, bx, by) in ((0, 0, 1, 0), (0, 0, 0, 1), (1, 0, 1, 1), (0, 1, 1, 1)):
        s.line([(x0 + ax * step, y0 + ay * step), (x0 + bx * step, y0 + by * step)], blue, sw=9)
    for (ax, ay, bx, by) in ((1, 0, 2, 0), (2, 0, 2, 1)):
        s.line([(x0 + ax * step, y0 + ay * step), (x0 + bx * step, y0 + by * step)], red, sw=9)
    for j in range(3):
        for i in range(3):
            cx, cy = x0 + i * step, y0 + j * step
            if j == 2 and i != 1:
                continue  # the shield narrows: the bottom row keeps only its middle dot
            s.circle(cx, cy, 11, "#8C857A")
            s.circle(cx - 3, cy - 3, 4, light("#B9B2A5", 0.5), stroke=None)
    # The ribbon.
    s.path(rounded_poly([(16, 206), (344, 206), (326, 232), (344, 258), (16, 258), (34, 232)], 6), dark(GOLD, 0.3))
    s.path(rounded_poly([(40, 200), (320, 200), (320, 250), (40, 250)], 10), GOLD)
    s.rect(54, 208, 252, 8, light(GOLD, 0.5), r=4, stroke=None, opacity=0.9)
    for i in range(5):
        star = star_points(110 + i * 35, 226, 11, 5)
        s.poly(star, PARCHMENT, sw=1.6)
    saved.append(s.save(out, "UI/studioLogo"))


def flow_icons(out, saved):
    """Icons of the start-up and search dialogs: no network, and a server that does not answer."""
    # No network: the three arcs of a signal with a red bar across.
    s = Svg(96, 96)
    s.circle(48, 50, 44, PARCHMENT, sw=3)
    for r in (32, 22, 12):
        s.path("M%s %s A%s %s 0 0 1 %s %s" % (f(48 - r), f(62 - r * 0.2), f(r), f(r), f(48 + r), f(62 - r * 0.2)),
               "none", stroke=BROWN, sw=7)
    s.circle(48, 64, 6, BROWN, stroke=None)
    s.line([(22, 22), (74, 76)], "#D92626", sw=9)
    saved.append(s.save(out, "UI/ic_no_internet"))
    # The server: a watchtower whose window shows a question mark drawn as a hook and a dot.
    s = Svg(96, 96)
    s.circle(48, 50, 44, PARCHMENT, sw=3)
    s.rect(32, 30, 32, 48, "#B9B2A5", sw=2.5)
    for i in range(3):
        s.rect(29 + i * 14, 20, 10, 12, "#B9B2A5", sw=2)
    s.rect(40, 40, 16, 22, "#5A3A1E", r=7, sw=2)
    s.path("M44 47 Q48 41 52 47 Q52 51 48 53", "none", stroke=GOLD, sw=3)
    s.circle(48, 58, 2.2, GOLD, stroke=None)
    s.rect(24, 76, 48, 6, "#8C857A", r=3, sw=2)
    saved.append(s.save(out, "UI/ic_server"))
