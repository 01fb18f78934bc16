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
