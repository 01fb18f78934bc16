"""Arena backdrops (sky, far hills, ground) and arena symbols for the ten arena themes."""
import math
import random
from svg import Svg, OUTLINE, light, dark, mix, rounded_poly, star_points, circle_points, f

# name, sky top, sky bottom, far hills, near hills, ground, ground dark, decoration, symbol colour, sun kind
THEMES = [
    ("meadow", "#7EC8F2", "#D8F0FF", "#9CCB7A", "#7DB856", "#6DB33F", "#4E8F2A", "tree", "#6DB33F", "sun"),
    ("forest", "#6FB7D9", "#CDEBD6", "#5E9A5C", "#3F7D3F", "#5A9E36", "#3D7524", "pine", "#3F7D3F", "sun"),
    ("autumn", "#F2B06B", "#FCE3B8", "#D98E4A", "#B8683A", "#9DB043", "#76882B", "autumn", "#D9772B", "sun"),
    ("desert", "#F7C873", "#FFF1C9", "#E8B872", "#D49A55", "#D9B36C", "#B88F4A", "cactus", "#D49A55", "sun"),
    ("snow", "#9CC9E8", "#EEF7FF", "#D5E6F2", "#B8D1E3", "#E9F1F6", "#BFD2DF", "snowpine", "#6FA8D6", "sun"),
    ("swamp", "#8EAE9A", "#D7E3C6", "#6F8F65", "#5B7A4E", "#6E8F44", "#4F6B2E", "willow", "#5B7A4E", "sun"),
    ("volcano", "#5C3A4A", "#E07A4A", "#6B4A4A", "#4E3636", "#7A6A4A", "#5A4A34", "rock", "#C8452B", "volcano"),
    ("coast", "#74C6EE", "#E3F6FF", "#5FB6D9", "#E9D7A3", "#86C25A", "#5E9A38", "palm", "#2F9FD0", "sun"),
    ("night", "#1E2A5A", "#5A5A9A", "#34406E", "#2A335A", "#3E6B3A", "#2C4E29", "pine", "#3E4C8A", "moon"),
    ("highland", "#B9A6E0", "#F3E3F5", "#9C8CC4", "#7E9A6A", "#6FA848", "#527F33", "rock", "#8E6BC0", "sun"),
]

W, H = 1280, 720
HORIZON = 330


def hills(s, base_y, amp, color, seed, n=6):
    rnd = random.Random(seed)
    d = "M0 %s " % f(H)
    d += "L0 %s " % f(base_y)
    step = W / n
    for i in range(n):
        x0 = i * step
        peak = base_y - amp * rnd.uniform(0.5, 1.0)
        d += "Q%s %s %s %s " % (f(x0 + step / 2), f(peak), f(x0 + step), f(base_y + rnd.uniform(-10, 10)))
    d += "L%s %s Z" % (f(W), f(H))
    s.path(d, color, stroke=None)
    s.path(d, "none", stroke=dark(color, 0.3), sw=2.5)


def cloud(s, x, y, k, col="#FFFFFF", alpha=0.95):
    s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(x), f(y), f(x - 10 * k), f(y - 26 * k), f(x + 20 * k), f(y - 28 * k), f(x + 34 * k), f(y - 52 * k), f(x + 66 * k), f(y - 34 * k),
        f(x + 96 * k), f(y - 44 * k), f(x + 104 * k), f(y - 14 * k), f(x + 118 * k), f(y + 4 * k), f(x + 96 * k), f(y + 6 * k)),
        col, stroke=None, opacity=alpha)


def deco(s, kind, x, y, k, rnd, th):
    """One decoration standing on the ground at (x, y) with size factor k."""
    s.shadow(x, y + 2, 26 * k, 6 * k, 0.2)
    trunk = "#7A5230"
    if kind in ("tree", "autumn", "willow"):
        s.rect(x - 5 * k, y - 40 * k, 10 * k, 42 * k, trunk, r=4 * k)
        c = {"tree": "#4E9A34", "autumn": rnd.choice(["#E07A2E", "#D9A21B", "#C0502A"]), "willow": "#6F8F3A"}[kind]
        s.circle(x, y - 58 * k, 28 * k, c)
        s.circle(x - 9 * k, y - 66 * k, 10 * k, light(c, 0.3), stroke=None)
        if kind == "willow":
            for i in range(5):
                s.line([(x - 20 * k + i * 10 * k, y - 40 * k), (x - 22 * k + i * 10 * k, y - 18 * k)], stroke=dark(c, 0.2), sw=3)
    elif kind in ("pine", "snowpine"):
        s.rect(x - 4 * k, y - 18 * k, 8 * k, 20 * k, trunk, r=3 * k)
        c = "#2F6B3A" if kind == "pine" else "#3F7A55"
        for i in range(3):
            yy = y - 14 * k - i * 22 * k
            w = (30 - i * 7) * k
            s.path(rounded_poly([(x - w, yy), (x, yy - 34 * k), (x + w, yy)], 4), c)
            if kind == "snowpine":
                s.path("M%s %s L%s %s L%s %s Z" % (f(x - w * 0.4), f(yy - 20 * k), f(x), f(yy - 33 * k), f(x + w * 0.4), f(yy - 20 * k)), "#FFFFFF", stroke=None)
    elif kind == "cactus":
        c = "#5E9E4A"
        s.rect(x - 8 * k, y - 70 * k, 16 * k, 72 * k, c, r=8 * k)
        s.path("M%s %s L%s %s Q%s %s %s %s" % (f(x - 8 * k), f(y - 34 * k), f(x - 20 * k), f(y - 34 * k), f(x - 22 * k), f(y - 34 * k), f(x - 22 * k), f(y - 52 * k)), "none", stroke=OUTLINE, sw=2.5)
        s.rect(x - 27 * k, y - 60 * k, 10 * k, 28 * k, c, r=5 * k)
        s.rect(x + 16 * k, y - 52 * k, 10 * k, 24 * k, c, r=5 * k)
        s.rect(x + 6 * k, y - 34 * k, 14 * k, 8 * k, c, r=4 * k, stroke=None)
    elif kind == "palm":
        s.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (f(x - 5 * k), f(y), f(x - 2 * k), f(y - 50 * k), f(x + 10 * k), f(y - 82 * k),
                                                            f(x + 16 * k), f(y - 80 * k), f(x + 6 * k), f(y - 48 * k), f(x + 5 * k), f(y)), trunk)
        for a in (-150, -110, -60, -20, 20):
            r = math.radians(a)
            ex, ey = x + 13 * k + 40 * k * math.cos(r), y - 82 * k + 30 * k * math.sin(r) + 12 * k
            s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x + 13 * k), f(y - 82 * k), f((x + 13 * k + ex) / 2), f(y - 100 * k),
                                                         f(ex), f(ey), f((x + 13 * k + ex) / 2), f(y - 84 * k), f(x + 13 * k), f(y - 82 * k)), "#3E8F3A")
    else:  # rock
        c = "#8C857A" if th[0] != "volcano" else "#4A3A3A"
        s.path(rounded_poly([(x - 30 * k, y), (x - 22 * k, y - 26 * k), (x - 2 * k, y - 38 * k), (x + 24 * k, y - 24 * k), (x + 32 * k, y)], 8 * k), c)
        s.path("M%s %s L%s %s L%s %s Z" % (f(x - 18 * k), f(y - 24 * k), f(x - 2 * k), f(y - 34 * k), f(x - 6 * k), f(y - 16 * k)), light(c, 0.3), stroke=None)


def background(th, idx):
    s = Svg(W, H)
    name, sky1, sky2, far, near, ground, ground_dark, kind, symc, sun = th
    s.rect(0, 0, W, H, s.lingrad([(0, sky1), (1, sky2)]), stroke=None)
    rnd = random.Random(100 + idx)
    if sun == "sun":
        s.circle(1060, 110, 70, "#FFF6C8", stroke=None, opacity=0.5)
        s.circle(1060, 110, 48, "#FFE45C", stroke=OUTLINE)
        s.circle(1046, 96, 14, "#FFF6C8", stroke=None)
    elif sun == "moon":
        for _ in range(40):
            s.circle(rnd.uniform(0, W), rnd.uniform(0, HORIZON - 60), rnd.uniform(1.2, 2.6), "#FFFFFF", stroke=None, opacity=0.8)
        s.circle(1060, 110, 44, "#F3E9C8", stroke=OUTLINE)
        s.circle(1080, 96, 40, sky1, stroke=None)
    else:  # volcano smoke glow
        s.path("M860 %s L960 150 L1010 150 L1110 %s Z" % (HORIZON + 10, HORIZON + 10), "#5A3A3A")
        s.path("M960 150 L1010 150 L1000 170 Q985 160 970 172 Z", "#FF7A2E", stroke=None)
        for i in range(4):
            s.circle(985 + i * 18, 120 - i * 26, 22 + i * 8, "#6E5A5A", stroke=None, opacity=0.5)
    for i in range(4 if sun != "moon" else 2):
        cloud(s, rnd.uniform(40, W - 180), rnd.uniform(60, 220), rnd.uniform(0.7, 1.2), alpha=0.9 if sun != "moon" else 0.25)
    hills(s, HORIZON, 110, far, 10 + idx, 5)
    hills(s, HORIZON + 50, 70, near, 20 + idx, 7)
    # the ground plane: the battlefield
    s.rect(-4, HORIZON + 80, W + 8, H - HORIZON - 76, s.lingrad([(0, light(ground, 0.08)), (1, ground_dark)]), stroke=OUTLINE)
    for _ in range(7):
        x, y = rnd.uniform(60, W - 60), rnd.uniform(HORIZON + 130, H - 60)
        s.ellipse(x, y, rnd.uniform(90, 180), rnd.uniform(18, 34), light(ground, 0.12), stroke=None, opacity=0.7)
    for _ in range(60):
        x, y = rnd.uniform(0, W), rnd.uniform(HORIZON + 96, H - 10)
        s.path("M%s %s q3 -10 6 0 m2 0 q3 -12 7 -1" % (f(x), f(y)), "none", stroke=ground_dark, sw=2)
    # decorations along the horizon, far ones smaller
    for i in range(9):
        x = 40 + i * 150 + rnd.uniform(-30, 30)
        deco(s, kind, x, HORIZON + 82 + rnd.uniform(-2, 6), rnd.uniform(1.3, 1.9), rnd, th)
    return s


def symbol(th, idx):
    name, sky1, sky2, far, near, ground, ground_dark, kind, symc, sun = th
    s = Svg(200, 200)
    s.shadow(100, 188, 70, 9)
    s.circle(100, 96, 88, "#5A3A1E")
    s.circle(100, 96, 76, s.lingrad([(0, sky1), (1, sky2)]))
    s.path("M30 120 Q60 84 100 104 Q140 80 172 118 A76 76 0 0 1 28 118 Z", ground, stroke=OUTLINE)
    rnd = random.Random(idx)
    deco(s, kind, 100, 128, 1.0, rnd, th)
    # gold rim studs
    for (x, y) in circle_points(100, 96, 82, 12, -90):
        s.circle(x, y, 4, "#F2B233", sw=1.5)
    # ribbon at the bottom
    s.path(rounded_poly([(40, 160), (160, 160), (170, 182), (30, 182)], 5), symc)
    # arenas 0..4 carry one to five gold stars, arenas 5..9 one to five ruby stars
    n = idx % 5 + 1
    for i in range(n):
        s.poly(star_points(100 + (i - (n - 1) / 2.0) * 18, 171, 7, 3), "#F2B233" if idx < 5 else "#E84A5F", sw=1.2)
    return s


def arenas(out, saved):
    import board_hud
    for i, th in enumerate(THEMES):
        # the board in the arena's own ground tint
        ground, ground_dark = th[5], th[6]
        tile = light(ground, 0.35) if th[0] != "snow" else "#F4F8FB"
        saved.append(board_hud.tile_picture(tile).save(out, "DotsAndBoxes/Themes/Arenas/Arena%d/boardTile" % i))
        saved.append(board_hud.ground_picture(ground, ground_dark).save(out, "DotsAndBoxes/Themes/Arenas/Arena%d/boardGround" % i))
        saved.append(background(th, i).save(out, "DotsAndBoxes/Themes/Arenas/Arena%d/arenaBackground" % i))
        saved.append(symbol(th, i).save(out, "DotsAndBoxes/Themes/Arenas/Arena%d/ArenaSymbol" % i))
