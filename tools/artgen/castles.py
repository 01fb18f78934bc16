"""Castles: five groups of looks, four stacked layers each, five damage states per layer."""
import random
from svg import Svg, OUTLINE, light, dark, mix, rounded_poly, f, star_points

W, H = 300, 400
GROUND = 378
STATES = ["Healthy", "Damaged1", "Damaged2", "Damaged3", "Destroyed"]
LAYERS = ["Layer01", "Layer02", "Layer03", "Layer04"]

# Each group: wall stone, roof, trim (banners), door wood.
GROUPS = [
    dict(name="timber", wall="#C9A97A", wall2="#A8875A", roof="#9A4E2A", trim="#E8C547", door="#6B4423", timber=True),
    dict(name="stone", wall="#B9B2A5", wall2="#8C857A", roof="#4F6D7A", trim="#F2B233", door="#6B4423"),
    dict(name="forest", wall="#A9B39A", wall2="#7D8A6E", roof="#3E7D3A", trim="#F3E3C3", door="#5A3A1E"),
    dict(name="royal", wall="#D8D0C4", wall2="#A99F92", roof="#6E3F9E", trim="#F2B233", door="#5A3A1E"),
    dict(name="golden", wall="#F1E7D0", wall2="#CDBF9E", roof="#D9A21B", trim="#2F8F83", door="#7A4B1E"),
]


class Painter:
    def __init__(self, s, g, dmg, seed):
        self.s, self.g, self.dmg = s, g, dmg
        self.rnd = random.Random(seed * 97 + dmg)

    def stones(self, x, y, w, h):
        """Mortar marks in a wall face."""
        s, rnd = self.s, self.rnd
        rows = int(h // 22)
        for r in range(rows):
            yy = y + 14 + r * 22
            off = 0 if r % 2 == 0 else 14
            xx = x + 8 + off
            while xx + 16 < x + w:
                s.rect(xx, yy, 14, 7, self.g["wall2"], r=3, stroke=None, opacity=0.5)
                xx += 28 + rnd.uniform(-3, 3)

    def cracks(self, x, y, w, h, n):
        s, rnd = self.s, self.rnd
        for _ in range(n):
            cx, cy = rnd.uniform(x + 8, x + w - 8), rnd.uniform(y + 8, y + h * 0.8)
            p = [(cx, cy)]
            for _ in range(3):
                cx += rnd.uniform(-9, 9)
                cy += rnd.uniform(6, 14)
                p.append((cx, cy))
            s.line(p, stroke=OUTLINE, sw=2)

    def soot(self, x, y, w, h, n):
        for _ in range(n):
            self.s.ellipse(self.rnd.uniform(x + 10, x + w - 10), self.rnd.uniform(y + 10, y + h - 10),
                           self.rnd.uniform(8, 16), self.rnd.uniform(6, 12), "#3A3030", stroke=None, opacity=0.35)

    def hole(self, cx, cy, r):
        pts = []
        for i in range(9):
            import math
            a = math.radians(i * 40 + self.rnd.uniform(-10, 10))
            rr = r * self.rnd.uniform(0.7, 1.1)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.s.poly(pts, "#2E2420")

    def flame(self, cx, by, k=1.0):
        s = self.s
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(cx - 10 * k), f(by), f(cx - 14 * k), f(by - 18 * k), f(cx - 2 * k), f(by - 34 * k),
            f(cx + 2 * k), f(by - 20 * k), f(cx + 8 * k), f(by - 26 * k), f(cx + 16 * k), f(by - 10 * k), f(cx + 10 * k), f(by)),
            "#FF8A1E")
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(cx - 5 * k), f(by - 2), f(cx - 6 * k), f(by - 12 * k), f(cx), f(by - 20 * k), f(cx + 7 * k), f(by - 10 * k), f(cx + 5 * k), f(by - 2)),
            "#FFE45C", stroke=None)

    def smoke(self, cx, cy, k=1.0):
        for i in range(3):
            self.s.circle(cx + i * 6 * k, cy - i * 16 * k, (10 + i * 4) * k, "#77706A", stroke=None, opacity=0.45 - i * 0.1)

    def crenels(self, x, y, w, n, broken=()):
        step = w / (2 * n - 1)
        for i in range(n):
            if i in broken:
                continue
            self.s.rect(x + i * 2 * step, y - 14, step, 16, self.g["wall"], r=3)

    def tower(self, x, y, w, h, roof=True, dmg_local=None):
        """A tower body from (x, y) top-left to the ground, optional cone roof."""
        s, g = self.s, self.g
        d = self.dmg if dmg_local is None else dmg_local
        if d >= 3:
            h *= 0.78
            y = GROUND - h
            roof = False
        broken = ()
        if d == 2:
            broken = (1,)
        if d == 3:
            broken = (0, 2)
        if not roof:
            self.crenels(x - 4, y, w + 8, 3, broken)
        s.rect(x, y, w, GROUND - y, g["wall"], r=5)
        s.rect(x + 3, y + 3, w * 0.28, GROUND - y - 8, light(g["wall"], 0.3), r=3, stroke=None, opacity=0.8)
        s.rect(x + w * 0.75, y + 4, w * 0.2, GROUND - y - 8, dark(g["wall"], 0.15), r=3, stroke=None, opacity=0.7)
        if g.get("timber"):
            s.line([(x + 3, y + 30), (x + w - 3, y + 30)], stroke=dark(g["wall2"], 0.3), sw=3)
            s.line([(x + 3, y + 30), (x + w - 3, y + 70)], stroke=dark(g["wall2"], 0.3), sw=3)
        else:
            self.stones(x, y, w, GROUND - y)
        # arrow slit window
        s.rect(x + w / 2 - 5, y + 26, 10, 22, "#2E2420", r=5)
        if roof:
            s.path(rounded_poly([(x - 8, y + 2), (x + w / 2, y - w * 1.05), (x + w + 8, y + 2)], 4), g["roof"])
            s.path("M%s %s L%s %s L%s %s Z" % (f(x - 2), f(y), f(x + w / 2), f(y - w * 0.95), f(x + w * 0.38), f(y)),
                   light(g["roof"], 0.25), stroke=None, opacity=0.8)
        if d >= 1:
            self.cracks(x, y, w, GROUND - y, d)
        if d >= 2:
            self.soot(x, y, w, GROUND - y, d - 1)
        if d >= 3:
            self.hole(x + w * 0.5, y + (GROUND - y) * 0.55, w * 0.18)
            self.flame(x + w * 0.3, y + 2)

    def rubble(self, cx, w, h):
        s, g, rnd = self.s, self.g, self.rnd
        s.path(rounded_poly([(cx - w / 2, GROUND), (cx - w * 0.35, GROUND - h * 0.6), (cx - w * 0.1, GROUND - h),
                             (cx + w * 0.2, GROUND - h * 0.75), (cx + w * 0.45, GROUND - h * 0.3), (cx + w / 2, GROUND)], 8),
               g["wall2"])
        for _ in range(int(w / 14)):
            x = rnd.uniform(cx - w * 0.4, cx + w * 0.35)
            y = rnd.uniform(GROUND - h * 0.7, GROUND - 10)
            s.rect(x, y, rnd.uniform(12, 20), rnd.uniform(8, 12), g["wall"], r=3, sw=2)
        self.smoke(cx - w * 0.1, GROUND - h - 10, 1.0)


def layer01(p):
    s, g, d = p.s, p.g, p.dmg
    s.shadow(150, GROUND + 4, 130, 14, 0.25)
    if d == 4:
        p.rubble(150, 200, 90)
        s.rect(126, GROUND - 40, 48, 40, g["door"], r=20)  # the broken gate stays
        return
    # curtain wall
    wy = GROUND - 110
    p.crenels(66, wy, 168, 6, broken=(2,) if d >= 2 else ())
    s.rect(66, wy, 168, 110, g["wall"], r=6)
    s.rect(70, wy + 4, 50, 100, light(g["wall"], 0.25), r=4, stroke=None, opacity=0.7)
    p.stones(66, wy, 168, 110)
    # keep
    ky = GROUND - 210 + (30 if d >= 3 else 0)
    p.crenels(104, ky, 92, 4, broken=(1,) if d == 2 else ((0, 3) if d == 3 else ()))
    s.rect(104, ky, 92, GROUND - 60 - ky, g["wall"], r=6)
    s.rect(108, ky + 4, 28, GROUND - 70 - ky, light(g["wall"], 0.3), r=4, stroke=None, opacity=0.8)
    p.stones(104, ky, 92, GROUND - 60 - ky)
    s.path("M138 %s L138 %s Q150 %s 162 %s L162 %s Z" % (f(ky + 60), f(ky + 40), f(ky + 26), f(ky + 40), f(ky + 60)), "#2E2420")
    if d < 3:
        s.path("M142 %s L142 %s Q150 %s 158 %s L158 %s Z" % (f(ky + 58), f(ky + 42), f(ky + 32), f(ky + 42), f(ky + 58)), "#FFD27A", stroke=None)
        s.line([(150, ky + 33), (150, ky + 58)], stroke="#2E2420", sw=2)
    # gate
    s.path("M120 %s L120 %s Q150 %s 180 %s L180 %s Z" % (f(GROUND), f(GROUND - 44), f(GROUND - 78), f(GROUND - 44), f(GROUND)), "#3A2A1E")
    s.path("M126 %s L126 %s Q150 %s 174 %s L174 %s Z" % (f(GROUND), f(GROUND - 42), f(GROUND - 70), f(GROUND - 42), f(GROUND)), g["door"])
    for x in (138, 150, 162):
        s.line([(x, GROUND - 60 if x == 150 else GROUND - 52), (x, GROUND - 2)], stroke=dark(g["door"], 0.4), sw=2)
    # banner on the wall
    s.path("M84 %s L108 %s L108 %s L96 %s L84 %s Z" % (f(wy + 14), f(wy + 14), f(wy + 60), f(wy + 50), f(wy + 60)), g["trim"])
    s.path("M192 %s L216 %s L216 %s L204 %s L192 %s Z" % (f(wy + 14), f(wy + 14), f(wy + 60), f(wy + 50), f(wy + 60)), g["trim"])
    if d >= 1:
        p.cracks(66, wy, 168, 110, d + 1)
        p.cracks(104, ky, 92, 120, d)
    if d >= 2:
        p.soot(66, wy, 168, 110, d)
    if d >= 3:
        p.hole(90, wy + 55, 16)
        p.hole(208, wy + 40, 12)
        p.flame(118, ky + 2, 1.2)
        p.smoke(170, ky - 20)


def layer02(p):
    # two small turrets at the wall's corners
    s, d = p.s, p.dmg
    s.shadow(42, GROUND + 4, 34, 8, 0.2)
    s.shadow(258, GROUND + 4, 34, 8, 0.2)
    if d == 4:
        p.rubble(42, 64, 40)
        p.rubble(258, 64, 40)
        return
    p.tower(22, GROUND - 140, 40, 140, roof=True)
    p.tower(238, GROUND - 140, 40, 140, roof=True)


def layer03(p):
    # two tall towers with cone roofs
    s, d = p.s, p.dmg
    s.shadow(40, GROUND + 4, 40, 9, 0.22)
    s.shadow(260, GROUND + 4, 40, 9, 0.22)
    if d == 4:
        p.rubble(40, 80, 56)
        p.rubble(260, 80, 56)
        return
    p.tower(14, GROUND - 200, 52, 200, roof=True)
    p.tower(234, GROUND - 200, 52, 200, roof=True)


def layer04(p):
    # the crown: a spire on the keep with a pennant, and gilded tops
    s, g, d = p.s, p.g, p.dmg
    if d == 4:
        # the fallen spire lies in shards before the rubble
        s.path(rounded_poly([(176, GROUND - 2), (196, GROUND - 30), (214, GROUND - 4)], 3), g["roof"])
        s.path(rounded_poly([(92, GROUND), (100, GROUND - 16), (118, GROUND - 2)], 3), dark(g["roof"], 0.15))
        s.line([(212, GROUND - 6), (236, GROUND - 20)], stroke=OUTLINE, sw=3)
        s.path("M236 %s L256 %s L238 %s Z" % (f(GROUND - 20), f(GROUND - 16), f(GROUND - 8)), g["trim"])
        return
    ky = GROUND - 210 + (30 if d >= 3 else 0)
    if d <= 2:
        s.rect(110, ky - 26, 80, 14, g["wall"], r=4)
        s.path(rounded_poly([(108, ky - 24), (150, ky - 112), (192, ky - 24)], 5), g["roof"])
        s.path("M114 %s L150 %s L138 %s Z" % (f(ky - 26), f(ky - 104), f(ky - 26)), light(g["roof"], 0.3), stroke=None, opacity=0.8)
        s.line([(150, ky - 110), (150, ky - 150)], stroke=OUTLINE, sw=3)
        droop = 10 * d
        s.path("M151 %s L188 %s L151 %s Z" % (f(ky - 150), f(ky - 140 + droop), f(ky - 128 + droop / 2)), g["trim"])
        s.circle(150, ky - 152, 4, "#F2B233", sw=1.5)
        if d >= 1:
            p.cracks(110, ky - 26, 80, 14, 1)
        if d == 2:
            p.smoke(176, ky - 70, 0.7)
    else:
        # toppled spire: a broken stump with fire
        s.path(rounded_poly([(112, ky - 8), (128, ky - 50), (146, ky - 30), (160, ky - 58), (188, ky - 8)], 4), g["roof"])
        p.flame(150, ky - 20, 1.1)
        p.smoke(140, ky - 70)
    # small gilded balls on the corners of the wall
    for x in (72, 228):
        if d <= 1 or (d == 2 and x == 72):
            s.circle(x, GROUND - 128, 6, "#F2B233", sw=1.8)


LAYER_FN = [layer01, layer02, layer03, layer04]

# Which layers are drawn for a castle of a given level in the middle places (Pos2/Pos3).
MENU_LAYERS = {0: [0], 1: [0, 1], 2: [0, 2], 3: [0, 2, 3]}


def draw_layer(s, group, layer, dmg):
    p = Painter(s, GROUPS[group], dmg, group * 10 + layer)
    LAYER_FN[layer](p)


def castles(out, saved):
    for gi in range(len(GROUPS)):
        t = "%02d" % gi
        for li, lname in enumerate(LAYERS):
            for di, st in enumerate(STATES):
                s = Svg(W, H)
                draw_layer(s, gi, li, di)
                saved.append(s.save(out, "DotsAndBoxes/Themes/Castles/castle%s/Castle%s_%s_%s" % (t, t, lname, st)))


def castle_ui(out, saved):
    """Whole castle pictures for the castle screens (one per castle row) and their symbols."""
    for idx in range(20):
        gi, level = idx // 4, idx % 4
        s = Svg(W, H)
        order = MENU_LAYERS[level]
        # taller towers stand behind the keep in the menu picture
        for li in sorted(order, key=lambda l: {2: 0, 1: 1, 0: 2, 3: 3}[l]):
            draw_layer(s, gi, li, 0)
        saved.append(s.save(out, "UI/castle_%02d" % idx))
        g = GROUPS[gi]
        s = Svg(96, 104)
        s.path("M48 4 L90 16 Q90 70 48 100 Q6 70 6 16 Z", g["roof"])
        s.path("M48 12 L82 22 Q80 66 48 90 Z", dark(g["roof"], 0.2), stroke=None, opacity=0.6)
        # a little tower emblem
        s.rect(32, 40, 32, 34, g["wall"], r=3)
        for i in range(3):
            s.rect(30 + i * 12, 32, 9, 10, g["wall"], r=2)
        s.rect(42, 56, 12, 18, g["door"], r=6)
        for i in range(level + 1):
            x = 48 + (i - level / 2.0) * 14
            s.poly(star_points(x, 86 - 64, 6, 2.6), g["trim"], sw=1.2)
        saved.append(s.save(out, "UI/castleSymbol_%02d" % idx))
