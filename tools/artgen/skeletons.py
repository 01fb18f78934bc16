"""Soldiers of the five armies, the mascot, the battle-start shield and the reward chest as 2D skeletons.

Every character is designed in one drawing space (x right, y down, origin at the feet); each part is cut
out as its own picture with a pivot at its joint, and the skeleton file places the pivots in the parent's
space with y up, as the animation runtime reads them.
"""
import json
import math
import os
from svg import Svg, OUTLINE, light, dark, mix, rounded_poly, capsule, star_points, circle_points, heart_path, f

P1 = "#1428A5"
P1_LINE = "#4A6CF0"
P2 = "#D92626"
P2_LINE = "#FF6A5C"
SKIN = "#F2C29B"
GOLD = "#F2B233"
STEEL = "#C9CED6"

ARMIES = {
    "Vikings": dict(card="vikings", tw=42, hr=17, main="#8A5A3A", second="#6B8FA3", trim="#2A8C9C", pants="#5B4636",
                    boots="#4A3426", skin=SKIN, hair="#D9772B", weapon="axe", shield="round", helmet="horned", arm=11, leg=12),
    "Ninjas": dict(card="ninjas", tw=28, hr=16, main="#2E3340", second="#3E4556", trim="#E84A8A", pants="#2E3340",
                   boots="#1E222B", skin=SKIN, hair="#1E222B", weapon="katana", shield="shuriken", helmet="hood", arm=9, leg=10),
    "Knights": dict(card="knights", tw=36, hr=16, main=STEEL, second="#2F9E6E", trim="#2F9E6E", pants="#A9B0BA",
                    boots="#7E8794", skin=SKIN, hair="#8A5A3A", weapon="sword", shield="kite", helmet="greathelm", arm=11, leg=12),
    "Wildlings": dict(card="vildings", tw=38, hr=17, main="#8B5E3C", second="#E8E2D6", trim="#B5651D", pants="#6B4A2E",
                      boots="#4A3426", skin="#E8B48A", hair="#5A3A1E", weapon="club", shield="hide", helmet="wolf", arm=11, leg=12),
    "ParsArmy": dict(card="persian", tw=32, hr=16, main="#6B3FA0", second="#E8B923", trim="#E8B923", pants="#4A2C70",
                     boots="#5A3A1E", skin="#E8B48A", hair="#1E1A1A", weapon="scimitar", shield="wicker", helmet="tiara", arm=10, leg=11),
}

# Joints of the soldier drawing space (y down, feet at 0).
HIP = (0, -38)
NECK = (2, -70)
SH_L, SH_R = (-5, -66), (6, -66)
EL = 15   # shoulder to elbow
WR = 14   # elbow to wrist
HIP_L, HIP_R = (-6, -38), (6, -38)


class Part:
    def __init__(self, name, parent, joint, box, z, draw, picture=None):
        self.name, self.parent, self.joint, self.box, self.z, self.draw = name, parent, joint, box, z, draw
        self.picture = picture


def cut(parts, folder, out, saved, scale=1.0):
    """Writes one picture per part and returns the skeleton's part list."""
    by_name = {p.name: p for p in parts}
    # parents before children, so a reader can pose the parts in file order
    ordered, placed = [], set()
    while len(ordered) < len(parts):
        for p in parts:
            if p.name not in placed and (p.parent not in by_name or p.parent in placed):
                ordered.append(p)
                placed.add(p.name)
    result = []
    for p in ordered:
        x0, y0, x1, y1 = p.box
        w, h = x1 - x0, y1 - y0
        s = Svg(w, h)
        s.group("translate(%s %s)" % (f(-x0), f(-y0)), p.draw)
        pic = p.picture or (folder + "/" + p.name)
        saved.append(s.save(out, pic))
        if p.parent:
            pj = by_name[p.parent].joint if p.parent in by_name else (0, 0)
            pos = [p.joint[0] - pj[0], -(p.joint[1] - pj[1])]
        else:
            pos = [p.joint[0], -p.joint[1]]
        result.append({"name": p.name, "parent": p.parent, "picture": pic,
                       "pivot": [round(p.joint[0] - x0, 2), round(p.joint[1] - y0, 2)],
                       "position": [round(pos[0], 2), round(pos[1], 2)], "rotation": 0, "scale": [1, 1],
                       "z": p.z, "size": [w, h]})
    return result


def whole(parts, w, h, ox, oy, extra=None, k=1.0):
    """The assembled rest pose as one picture (cards, contact sheet)."""
    s = Svg(w, h)
    if extra:
        extra(s)

    def body(g):
        for p in sorted(parts, key=lambda p: p.z):
            p.draw(g)
    s.group("translate(%s %s) scale(%s)" % (f(ox), f(oy), f(k)), body)
    return s


# ---------------------------------------------------------------- soldier parts

def weapon(g, A, hx, hy):
    """The weapon held in the front hand at (hx, hy), pointing up and forward."""
    kind = A["weapon"]
    ang = -62  # degrees from +x, y down: up-forward

    def along(t, side=0.0):
        a = math.radians(ang)
        return (hx + math.cos(a) * t - math.sin(a) * side, hy + math.sin(a) * t + math.cos(a) * side)

    def handle(t0, t1, w, col):
        (x0, y0), (x1, y1) = along(t0), along(t1)
        g.path(capsule(x0, y0, x1, y1, w), col)

    if kind == "axe":
        handle(-10, 44, 6, "#8A5A2B")
        c = along(40)
        g.group("translate(%s %s) rotate(%s)" % (f(c[0]), f(c[1]), f(ang + 90)), lambda q: (
            q.path("M-2 -4 Q14 -16 20 -2 Q22 10 14 18 Q8 8 -2 6 Z", STEEL),
            q.path("M4 -6 Q12 -10 16 -4", "none", stroke="#FFFFFF", sw=2)))
    elif kind == "katana":
        handle(-8, 8, 5, A["trim"])
        (x0, y0), (x1, y1) = along(8), along(56)
        g.path("M%s %s Q%s %s %s %s" % (f(x0), f(y0), f((x0 + x1) / 2 - 4), f((y0 + y1) / 2 - 2), f(x1), f(y1)), "none", stroke=OUTLINE, sw=6)
        g.path("M%s %s Q%s %s %s %s" % (f(x0), f(y0), f((x0 + x1) / 2 - 4), f((y0 + y1) / 2 - 2), f(x1), f(y1)), "none", stroke="#E6ECF2", sw=3)
        a, b = along(8, -6), along(8, 6)
        g.line([a, b], sw=4)
    elif kind == "sword":
        handle(-8, 8, 5, "#6B4423")
        (x0, y0), (x1, y1) = along(8), along(52)
        g.path(capsule(x0, y0, x1, y1, 7), "#E6ECF2")
        a, b = along(8, -9), along(8, 9)
        g.path(capsule(a[0], a[1], b[0], b[1], 5), GOLD)
        p = along(-10)
        g.circle(p[0], p[1], 3.5, GOLD, sw=1.5)
    elif kind == "club":
        handle(-8, 22, 7, "#A8784A")
        (x0, y0), (x1, y1) = along(18), along(44)
        g.path(capsule(x0, y0, x1, y1, 16), "#A8784A")
        for t in (24, 32, 40):
            for sd in (-9, 9):
                p = along(t, sd)
                q = along(t, sd * 1.5)
                g.poly([(p[0] - 2, p[1]), (q[0], q[1]), (p[0] + 2, p[1] + 1)], "#E8E2D6", sw=1.2)
    elif kind == "scimitar":
        handle(-8, 8, 5, "#5A3A1E")
        (x0, y0) = along(8)
        (x1, y1) = along(50, 10)
        (xm, ym) = along(30, -6)
        g.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x0 - 3), f(y0), f(xm), f(ym), f(x1), f(y1),
                                                     f(xm + 8), f(ym + 6), f(x0 + 3), f(y0 + 2)), "#E6ECF2")
        a, b = along(8, -7), along(8, 7)
        g.path(capsule(a[0], a[1], b[0], b[1], 4), A["trim"])


def shield_shape(g, A, cx, cy):
    kind = A["shield"]
    if kind == "round":
        g.circle(cx, cy, 15, "#9A6A3A")
        g.circle(cx, cy, 15, "none", stroke=A["trim"], sw=4)
        g.circle(cx, cy, 15, "none")
        g.path("M%s %s L%s %s M%s %s L%s %s" % (f(cx - 10), f(cy - 10), f(cx + 10), f(cy + 10), f(cx + 10), f(cy - 10), f(cx - 10), f(cy + 10)),
               "none", stroke=dark("#9A6A3A", 0.3), sw=2)
        g.circle(cx, cy, 5, STEEL, sw=1.8)
    elif kind == "kite":
        g.path("M%s %s L%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(cx - 13), f(cy - 16), f(cx + 13), f(cy - 16), f(cx + 14), f(cy + 6),
                                                             f(cx), f(cy + 22), f(cx - 14), f(cy + 6), f(cx - 13), f(cy - 16)), A["trim"])
        g.path("M%s %s L%s %s M%s %s L%s %s" % (f(cx), f(cy - 14), f(cx), f(cy + 16), f(cx - 11), f(cy - 4), f(cx + 11), f(cy - 4)),
               "none", stroke="#F3E3C3", sw=4)
    elif kind == "hide":
        g.path(rounded_poly([(cx - 13, cy - 16), (cx + 13, cy - 14), (cx + 14, cy + 14), (cx - 12, cy + 16)], 5), "#C9A27A")
        for yy in (-8, 0, 8):
            g.line([(cx - 10, cy + yy), (cx + 10, cy + yy + 1)], stroke=dark("#C9A27A", 0.35), sw=2)
        g.circle(cx, cy - 1, 4, "#E8E2D6", sw=1.5)
    elif kind == "wicker":
        g.rect(cx - 12, cy - 20, 24, 40, "#C9A25A", r=6)
        for yy in range(-14, 18, 7):
            g.line([(cx - 9, cy + yy), (cx + 9, cy + yy)], stroke=dark("#C9A25A", 0.3), sw=1.6)
        g.rect(cx - 12, cy - 20, 24, 40, "none", r=6, stroke=A["trim"], sw=2.5)
    else:  # shuriken
        g.poly(star_points(cx, cy, 9, 3, 4, 45), STEEL, sw=1.8)
        g.circle(cx, cy, 2, OUTLINE, stroke=None)


def head_shape(g, A, cx, cy):
    r = A["hr"]
    kind = A["helmet"]
    skin = A["skin"]
    if kind == "hood":
        g.circle(cx, cy, r, A["main"])
        g.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (f(cx - 4), f(cy - 6), f(cx + 6), f(cy - 9), f(cx + r - 1), f(cy - 6),
                                                             f(cx + r - 1), f(cy + 2), f(cx + 6), f(cy + 4), f(cx - 4), f(cy + 1)), skin)
        g.circle(cx + 9, cy - 2, 2.2, OUTLINE, stroke=None)
        g.rect(cx - r + 1, cy - 12, r * 1.6, 5, A["trim"], r=2.5, sw=1.8)
        return
    g.circle(cx, cy, r, skin)
    g.circle(cx - 5, cy - 6, 5, light(skin, 0.4), stroke=None, opacity=0.6)
    # eye, brow, nose, cheek
    g.circle(cx + 8, cy - 1, 2.3, OUTLINE, stroke=None)
    g.circle(cx + 8.7, cy - 1.8, 0.8, "#FFFFFF", stroke=None)
    g.path("M%s %s Q%s %s %s %s" % (f(cx + 4), f(cy - 6), f(cx + 8), f(cy - 8), f(cx + 12), f(cy - 6)), "none", sw=2)
    g.path("M%s %s Q%s %s %s %s" % (f(cx + r - 2), f(cy - 1), f(cx + r + 3), f(cy + 3), f(cx + r - 2), f(cy + 5)), skin, sw=2)
    g.circle(cx + 4, cy + 6, 3, "#E88A7A", stroke=None, opacity=0.6)
    if kind == "horned":
        g.path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(cx - r + 3), f(cy + 4), f(cx - r - 2), f(cy + 22), f(cx + 4), f(cy + 24), f(cx + 14), f(cy + 20), f(cx + 12), f(cy + 8),
            f(cx), f(cy + 10), f(cx - r + 3), f(cy + 4)), A["hair"])
        g.path("M%s %s A%s %s 0 0 1 %s %s Z" % (f(cx - r - 1), f(cy - 2), f(r + 1), f(r + 1), f(cx + r + 1), f(cy - 2)), STEEL)
        g.rect(cx - r - 2, cy - 5, 2 * r + 4, 6, "#A9B0BA", r=3)
        for sgn in (-1, 1):
            bx = cx + sgn * (r - 2)
            g.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(bx), f(cy - 8), f(bx + sgn * 12), f(cy - 10), f(bx + sgn * 12), f(cy - 26),
                                                         f(bx + sgn * 5), f(cy - 14), f(bx - sgn * 2), f(cy - 14)), "#F3E3C3")
    elif kind == "greathelm":
        g.path(rounded_poly([(cx - r - 1, cy + r - 2), (cx - r - 1, cy - r + 4), (cx - 4, cy - r - 2), (cx + r + 1, cy - r + 2), (cx + r + 2, cy + r - 2)], 7), STEEL)
        g.rect(cx - r + 3, cy - r + 3, 6, 2 * r - 8, light(STEEL, 0.5), r=3, stroke=None)
        g.rect(cx - 2, cy - 4, r + 3, 4, OUTLINE, r=2, stroke=None)
        for i in range(3):
            g.circle(cx + 5 + i * 4, cy + 6, 1.2, OUTLINE, stroke=None)
    elif kind == "wolf":
        g.path("M%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
            f(cx - r - 3), f(cy + r), f(cx - r - 6), f(cy - r), f(cx + 2), f(cy - r - 4), f(cx + r + 8), f(cy - r + 2), f(cx + r + 10), f(cy - 6),
            f(cx + 6), f(cy - 8), f(cx - 8), f(cy - 8), f(cx - 8), f(cy + r)), A["second"])
        g.poly([(cx - 6, cy - r - 1), (cx - 2, cy - r - 12), (cx + 4, cy - r - 1)], A["second"])
        g.circle(cx + 10, cy - 9, 1.5, OUTLINE, stroke=None)
        g.path("M%s %s L%s %s M%s %s L%s %s" % (f(cx + 2), f(cy + 2), f(cx + 10), f(cy + 2), f(cx + 3), f(cy + 6), f(cx + 10), f(cy + 6)),
               "none", stroke=A["trim"], sw=2.2)
        g.path("M%s %s Q%s %s %s %s" % (f(cx - 2), f(cy + 10), f(cx + 6), f(cy + 18), f(cx + 12), f(cy + 12)), A["hair"], sw=2)
    elif kind == "tiara":
        g.path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(cx - 2), f(cy + 6), f(cx - 2), f(cy + 22), f(cx + 8), f(cy + 22), f(cx + 16), f(cy + 18), f(cx + 13), f(cy + 8),
            f(cx + 6), f(cy + 10), f(cx - 2), f(cy + 6)), A["hair"])
        g.path(rounded_poly([(cx - r, cy - 6), (cx - r + 2, cy - r - 14), (cx + r - 2, cy - r - 14), (cx + r, cy - 6)], 4), A["second"])
        for i in range(4):
            x = cx - r + 6 + i * 7
            g.line([(x, cy - r - 10), (x, cy - 9)], stroke=dark(A["second"], 0.35), sw=1.8)
        g.rect(cx - r - 1, cy - 9, 2 * r + 2, 5, A["main"], r=2.5, sw=1.8)


def soldier_parts(A):
    tw = A["tw"]
    aw, lw = A["arm"], A["leg"]
    parts = []
    # root: an empty anchor at the feet; PlayerTwo's clips mirror it
    parts.append(Part("root", "", (0, 0), (-1, -1, 1, 1), 0, lambda g: None, picture="Soldiers/common/root"))
    parts.append(Part("shadow", "root", (0, 0), (-32, -8, 32, 8), 1, lambda g: g.shadow(0, 0, 28, 6, 0.24), picture="Soldiers/common/shadow"))

    def team(col, lite):
        def d(g):
            g.line([(-tw / 2 + 6, -62), (-tw / 2 - 2, -112)], stroke=OUTLINE, sw=4)
            g.line([(-tw / 2 + 6, -62), (-tw / 2 - 2, -112)], stroke="#8A5A2B", sw=2)
            g.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(-tw / 2 - 2), f(-112), f(-tw / 2 - 16), f(-108), f(-tw / 2 - 28), f(-104),
                                                         f(-tw / 2 - 16), f(-98), f(-tw / 2 - 1), f(-94)), col)
            g.path("M%s %s Q%s %s %s %s" % (f(-tw / 2 - 4), f(-108), f(-tw / 2 - 12), f(-106), f(-tw / 2 - 18), f(-104)), "none", stroke=lite, sw=2)
        return d

    def leg(x, far):
        def d(g):
            c = dark(A["pants"], 0.15) if far else A["pants"]
            g.path(capsule(x, -40, x, -8, lw), c)
            b = dark(A["boots"], 0.15) if far else A["boots"]
            g.path(rounded_poly([(x - lw / 2 - 1, -14), (x + lw / 2 + 1, -14), (x + lw / 2 + 6, -5), (x + lw / 2 + 6, 0), (x - lw / 2 - 1, 0)], 3), b)
        return d

    def upper(sh, far):
        def d(g):
            c = dark(A["second"] if A["helmet"] != "hood" else A["main"], 0.15 if far else 0)
            if A["helmet"] in ("greathelm",):
                c = dark(STEEL, 0.15 if far else 0)
            g.path(capsule(sh[0], sh[1], sh[0], sh[1] + EL, aw), c)
        return d

    def lower(sh, far):
        def d(g):
            c = A["skin"] if A["helmet"] in ("horned", "wolf") else (STEEL if A["helmet"] == "greathelm" else A["main"])
            c = dark(c, 0.15) if far else c
            g.path(capsule(sh[0], sh[1] + EL, sh[0], sh[1] + EL + WR, aw - 1), c)
            g.rect(sh[0] - aw / 2, sh[1] + EL + WR - 6, aw, 5, A["trim"], r=2, sw=1.6)
        return d

    def hand(sh, with_weapon):
        def d(g):
            hx, hy = sh[0], sh[1] + EL + WR + 2
            if with_weapon:
                weapon(g, A, hx, hy)
            g.circle(hx, hy, aw / 2 + 0.5, A["skin"] if A["helmet"] not in ("greathelm", "hood") else dark(A["pants"], 0.1))
        return d

    def torso(g):
        top, bot = -72, -34
        if A["helmet"] == "tiara":
            bot = -26
        g.path(rounded_poly([(-tw / 2, top), (tw / 2, top), (tw / 2 - 2, bot), (-tw / 2 + 2, bot)], 9), A["main"])
        g.path(rounded_poly([(-tw / 2 + 3, top + 3), (-tw / 2 + 12, top + 3), (-tw / 2 + 10, bot - 4), (-tw / 2 + 5, bot - 4)], 3),
               light(A["main"], 0.3), stroke=None, opacity=0.7)
        k = A["helmet"]
        if k == "horned":   # fur collar and trimmed tunic
            g.path(rounded_poly([(-tw / 2 - 2, top + 2), (tw / 2 + 2, top + 2), (tw / 2 - 2, top + 12), (-tw / 2 + 2, top + 12)], 5), "#C9A27A")
            g.rect(-tw / 2 + 1, bot - 10, tw - 2, 6, A["trim"], r=3, sw=1.8)
        elif k == "hood":   # the sash
            g.path("M%s %s L%s %s L%s %s L%s %s Z" % (f(-tw / 2 + 2), f(top + 6), f(-tw / 2 + 8), f(top + 2), f(tw / 2 - 2), f(bot - 6), f(tw / 2 - 8), f(bot - 2)), A["trim"], sw=1.8)
        elif k == "greathelm":  # tabard over the mail
            g.path(rounded_poly([(-tw / 2 + 6, top + 4), (tw / 2 - 6, top + 4), (tw / 2 - 5, bot + 6), (-tw / 2 + 5, bot + 6)], 5), A["trim"])
            g.path("M0 %s L0 %s M%s %s L%s %s" % (f(top + 10), f(top + 30), f(-7), f(top + 17), f(7), f(top + 17)), "none", stroke="#F3E3C3", sw=4)
        elif k == "wolf":   # fur over the shoulders, war paint belt
            g.path(rounded_poly([(-tw / 2 - 3, top), (tw / 2 + 3, top), (tw / 2 - 4, top + 16), (0, top + 10), (-tw / 2 + 4, top + 16)], 5), A["second"])
            g.rect(-tw / 2 + 1, bot - 10, tw - 2, 6, A["trim"], r=3, sw=1.8)
        elif k == "tiara":  # robe with a gold hem and sash
            g.rect(-tw / 2 + 1, bot - 6, tw - 2, 5, A["trim"], r=2.5, sw=1.6)
            g.rect(-tw / 2 + 1, top + 18, tw - 2, 5, A["trim"], r=2.5, sw=1.6)
        g.rect(-tw / 2 + 1, -44 if bot == -34 else -46, tw - 2, 5, "#4A3426", r=2.5, sw=1.6)
        g.rect(-3, -45 if bot == -34 else -47, 7, 7, GOLD, r=2, sw=1.5)

    hr = A["hr"]
    hc = (NECK[0] + 3, NECK[1] - hr + 3)
    parts += [
        Part("teamOne", "torso", (-tw / 2 + 6, -62), (-tw / 2 - 32, -116, -tw / 2 + 10, -58), 3, team(P1, P1_LINE)),
        Part("teamTwo", "torso", (-tw / 2 + 6, -62), (-tw / 2 - 32, -116, -tw / 2 + 10, -58), 2, team(P2, P2_LINE)),
        Part("legL", "torso", HIP_L, (HIP_L[0] - 10, -48, HIP_L[0] + 16, 3), 4, leg(HIP_L[0], True)),
        Part("armUpperL", "torso", SH_L, (SH_L[0] - 9, SH_L[1] - 9, SH_L[0] + 9, SH_L[1] + EL + 9), 5, upper(SH_L, True)),
        Part("armLowerL", "armUpperL", (SH_L[0], SH_L[1] + EL), (SH_L[0] - 9, SH_L[1] + EL - 8, SH_L[0] + 9, SH_L[1] + EL + WR + 8), 6, lower(SH_L, True)),
        Part("handL", "armLowerL", (SH_L[0], SH_L[1] + EL + WR + 2), (SH_L[0] - 9, SH_L[1] + EL + WR - 7, SH_L[0] + 9, SH_L[1] + EL + WR + 11), 7, hand(SH_L, False)),
        Part("legR", "torso", HIP_R, (HIP_R[0] - 10, -48, HIP_R[0] + 16, 3), 8, leg(HIP_R[0], False)),
        Part("torso", "root", HIP, (-tw / 2 - 4, -76, tw / 2 + 4, -22), 9, torso),
        Part("head", "torso", NECK, (hc[0] - hr - 14, hc[1] - hr - 30, hc[0] + hr + 14, hc[1] + hr + 12), 10, lambda g: head_shape(g, A, hc[0], hc[1])),
        Part("shield", "handL", (SH_L[0], SH_L[1] + EL + WR + 2), (SH_L[0] - 4, SH_L[1] + EL + WR - 24, SH_L[0] + 36, SH_L[1] + EL + WR + 28), 11,
             lambda g: shield_shape(g, A, SH_L[0] + 16, SH_L[1] + EL + WR + 2)),
        Part("armUpperR", "torso", SH_R, (SH_R[0] - 9, SH_R[1] - 9, SH_R[0] + 9, SH_R[1] + EL + 9), 12, upper(SH_R, False)),
        Part("armLowerR", "armUpperR", (SH_R[0], SH_R[1] + EL), (SH_R[0] - 9, SH_R[1] + EL - 8, SH_R[0] + 9, SH_R[1] + EL + WR + 8), 13, lower(SH_R, False)),
        Part("handR", "armLowerR", (SH_R[0], SH_R[1] + EL + WR + 2), (SH_R[0] - 16, SH_R[1] + EL + WR - 64, SH_R[0] + 44, SH_R[1] + EL + WR + 16), 14, hand(SH_R, True)),
    ]
    return parts


# ---------------------------------------------------------------- animation helpers

def wave(duration, keys, fn):
    """Samples fn(phase 0..1) at `keys` evenly spaced times including both ends."""
    out = []
    for i in range(keys + 1):
        t = duration * i / keys
        v = fn(i / keys)
        out.append((round(t, 3), v))
    return out


def track(samples, key):
    return [{"t": t, key: round(v, 2)} for t, v in samples]


def merge(*tracks):
    """Merges tracks of the same times into one list of keyframes."""
    by_t = {}
    for tr in tracks:
        for k in tr:
            by_t.setdefault(k["t"], {"t": k["t"]}).update(k)
    return [by_t[t] for t in sorted(by_t)]


def keys(*pairs):
    """keys((t, {...}), ...) -> list of keyframes."""
    return [dict({"t": t}, **v) for t, v in pairs]


def sin_track(duration, amp, key="rot", phase=0.0, offset=0.0, n=8, cycles=1):
    return track(wave(duration, n, lambda p: offset + amp * math.sin(2 * math.pi * (cycles * p + phase))), key)


def soldier_anims(army):
    """Clips for PlayerOne; PlayerTwo is derived by mirroring the root."""
    A = {}
    heavy = army in ("Knights", "Vikings")
    sp = 1.1 if heavy else 1.0
    # run
    d = round(0.6 * sp, 2)
    A["run"] = (d, True, {
        "legL": sin_track(d, 28), "legR": sin_track(d, 28, phase=0.5),
        "armUpperL": sin_track(d, 24, phase=0.5), "armUpperR": sin_track(d, 20),
        "armLowerL": sin_track(d, 10, phase=0.5, offset=20), "armLowerR": sin_track(d, 10, offset=25),
        "torso": merge(sin_track(d, 2.5, "y", cycles=2), track(wave(d, 8, lambda p: -6), "rot")),
        "head": sin_track(d, 3, cycles=2, offset=4),
        "shadow": sin_track(d, 0.06, "sx", cycles=2, offset=1.0),
    })
    d = round(0.4 * sp, 2)
    A["fastrun"] = (d, True, {
        "legL": sin_track(d, 40), "legR": sin_track(d, 40, phase=0.5),
        "armUpperL": sin_track(d, 35, phase=0.5, offset=10), "armUpperR": sin_track(d, 14, offset=-30),
        "armLowerL": sin_track(d, 12, phase=0.5, offset=40), "armLowerR": sin_track(d, 8, offset=60),
        "torso": merge(sin_track(d, 3.5, "y", cycles=2), track(wave(d, 8, lambda p: -14), "rot")),
        "head": sin_track(d, 3, cycles=2, offset=10),
        "teamOne": sin_track(d, 6, cycles=2, offset=-8), "teamTwo": sin_track(d, 6, cycles=2, offset=-8),
    })
    d = 1.2
    A["idle"] = (d, True, {
        "torso": merge(sin_track(d, 1.2, "y", n=6), sin_track(d, 0.02, "sy", n=6, offset=1.0)),
        "head": sin_track(d, 2, n=6, phase=0.2),
        "armUpperL": sin_track(d, 3, n=6, offset=14), "armUpperR": sin_track(d, 3, n=6, phase=0.3, offset=8),
        "armLowerR": sin_track(d, 2, n=6, offset=30), "armLowerL": sin_track(d, 2, n=6, offset=30),
        "legL": keys((0, {"rot": -4})), "legR": keys((0, {"rot": 5})),
    })
    d = 0.5
    A["Attack01"] = (d, False, {  # overhead chop
        "armUpperR": keys((0, {"rot": 10}), (0.18, {"rot": 160}), (0.3, {"rot": 40}), (0.5, {"rot": 10})),
        "armLowerR": keys((0, {"rot": 30}), (0.18, {"rot": 20}), (0.3, {"rot": -10}), (0.5, {"rot": 30})),
        "torso": keys((0, {"rot": 0}), (0.18, {"rot": 8}), (0.3, {"rot": -12, "x": 4}), (0.5, {"rot": 0, "x": 0})),
        "head": keys((0, {"rot": 0}), (0.3, {"rot": -6}), (0.5, {"rot": 0})),
        "legL": keys((0, {"rot": -10}), (0.3, {"rot": -18}), (0.5, {"rot": -10})),
        "legR": keys((0, {"rot": 12}), (0.3, {"rot": 22}), (0.5, {"rot": 12})),
        "armUpperL": keys((0, {"rot": 30}), (0.3, {"rot": 45}), (0.5, {"rot": 30})),
        "armLowerL": keys((0, {"rot": 40})),
    })
    A["Attack02"] = (d, False, {  # forward thrust with the shield up
        "armUpperR": keys((0, {"rot": 30}), (0.15, {"rot": -10}), (0.28, {"rot": 85}), (0.5, {"rot": 30})),
        "armLowerR": keys((0, {"rot": 40}), (0.15, {"rot": 70}), (0.28, {"rot": 5}), (0.5, {"rot": 40})),
        "torso": keys((0, {"rot": 0, "x": 0}), (0.15, {"rot": 6, "x": -3}), (0.28, {"rot": -10, "x": 6}), (0.5, {"rot": 0, "x": 0})),
        "armUpperL": keys((0, {"rot": 50}), (0.28, {"rot": 70}), (0.5, {"rot": 50})),
        "armLowerL": keys((0, {"rot": 30})),
        "legL": keys((0, {"rot": -14}), (0.28, {"rot": -24}), (0.5, {"rot": -14})),
        "legR": keys((0, {"rot": 14}), (0.28, {"rot": 26}), (0.5, {"rot": 14})),
    })
    d = 0.4
    A["damage"] = (d, False, {
        "torso": keys((0, {"rot": 0, "x": 0}), (0.08, {"rot": 14, "x": -5}), (0.4, {"rot": 0, "x": 0})),
        "head": keys((0, {"rot": 0}), (0.08, {"rot": 14}), (0.4, {"rot": 0})),
        "armUpperR": keys((0, {"rot": 10}), (0.08, {"rot": -30}), (0.4, {"rot": 10})),
        "armUpperL": keys((0, {"rot": 20}), (0.08, {"rot": 60}), (0.4, {"rot": 20})),
        "legL": keys((0, {"rot": 0}), (0.08, {"rot": -10}), (0.4, {"rot": 0})),
        "legR": keys((0, {"rot": 0}), (0.08, {"rot": 10}), (0.4, {"rot": 0})),
    })
    d = 0.9
    A["death"] = (d, False, {
        "torso": keys((0, {"rot": 0, "y": 0, "a": 1}), (0.15, {"rot": 20, "y": 4}), (0.5, {"rot": 88, "y": -22}), (0.6, {"rot": 82, "y": -20}),
                      (0.9, {"rot": 86, "y": -22, "a": 1})),
        "head": keys((0, {"rot": 0}), (0.5, {"rot": 20}), (0.9, {"rot": 10})),
        "armUpperR": keys((0, {"rot": 0}), (0.5, {"rot": 120}), (0.9, {"rot": 100})),
        "armUpperL": keys((0, {"rot": 0}), (0.5, {"rot": 140}), (0.9, {"rot": 130})),
        "legL": keys((0, {"rot": 0}), (0.5, {"rot": -20})), "legR": keys((0, {"rot": 0}), (0.5, {"rot": 25})),
        "shadow": keys((0, {"sx": 1}), (0.5, {"sx": 1.4})),
    })
    d = 1.6
    A["sleep"] = (d, True, {  # leaning on the weapon, dozing
        "torso": merge(sin_track(d, 1.0, "y", n=4, offset=-3), track(wave(d, 4, lambda p: 6), "rot")),
        "head": sin_track(d, 5, n=4, offset=-18),
        "armUpperR": keys((0, {"rot": 35})), "armLowerR": keys((0, {"rot": 50})),
        "armUpperL": keys((0, {"rot": -8})), "armLowerL": keys((0, {"rot": 10})),
        "legL": keys((0, {"rot": -8})), "legR": keys((0, {"rot": 8})),
    })
    d = 0.8
    A["victory"] = (d, True, {
        "torso": keys((0, {"y": 0, "sy": 1}), (0.12, {"y": -3, "sy": 0.92}), (0.35, {"y": 16, "sy": 1.05}), (0.6, {"y": 0, "sy": 1}), (0.8, {"y": 0, "sy": 1})),
        "armUpperR": keys((0, {"rot": 150}), (0.35, {"rot": 175}), (0.8, {"rot": 150})),
        "armLowerR": keys((0, {"rot": 10}), (0.35, {"rot": -10}), (0.8, {"rot": 10})),
        "handR": keys((0, {"rot": -150}), (0.35, {"rot": -140}), (0.8, {"rot": -150})),
        "armUpperL": keys((0, {"rot": -40}), (0.35, {"rot": -60}), (0.8, {"rot": -40})),
        "legL": keys((0, {"rot": 0}), (0.35, {"rot": -18}), (0.6, {"rot": 0})),
        "legR": keys((0, {"rot": 0}), (0.35, {"rot": 18}), (0.6, {"rot": 0})),
        "head": keys((0, {"rot": 8}), (0.35, {"rot": 14}), (0.8, {"rot": 8})),
        "shadow": keys((0, {"sx": 1}), (0.35, {"sx": 0.75}), (0.6, {"sx": 1})),
    })
    d = 1.2
    A["lose"] = (d, False, {  # slumps down to sit on the ground, head hanging
        "torso": keys((0, {"rot": 0, "y": 0}), (0.35, {"rot": 6, "y": -10}), (0.6, {"rot": -16, "y": -27}), (1.2, {"rot": -20, "y": -28})),
        "head": keys((0, {"rot": 0}), (0.6, {"rot": -22}), (1.2, {"rot": -30})),
        "legR": keys((0, {"rot": 0}), (0.35, {"rot": 30}), (0.6, {"rot": 78}), (1.2, {"rot": 80})),
        "legL": keys((0, {"rot": 0}), (0.35, {"rot": 20}), (0.6, {"rot": 66}), (1.2, {"rot": 68})),
        "armUpperR": keys((0, {"rot": 0}), (0.6, {"rot": 40}), (1.2, {"rot": 36})),
        "armLowerR": keys((0, {"rot": 0}), (0.6, {"rot": 20})),
        "armUpperL": keys((0, {"rot": 0}), (0.6, {"rot": 30}), (1.2, {"rot": 28})),
        "armLowerL": keys((0, {"rot": 0}), (0.6, {"rot": 20})),
    })
    d = 2.5
    A["spownfall"] = (d, False, {  # falls in tucked, lands at 0.45 s with a squash, salutes, settles
        "torso": keys((0, {"y": 0, "sy": 1.1, "sx": 0.92}), (0.42, {"y": 0, "sy": 1.1, "sx": 0.92}), (0.5, {"y": -8, "sy": 0.78, "sx": 1.18}),
                      (0.7, {"y": 2, "sy": 1.06, "sx": 0.96}), (0.85, {"y": 0, "sy": 1, "sx": 1}), (2.5, {"y": 0, "sy": 1, "sx": 1})),
        "legL": keys((0, {"rot": -30}), (0.42, {"rot": -30}), (0.5, {"rot": -12}), (0.85, {"rot": -4}), (2.5, {"rot": -4})),
        "legR": keys((0, {"rot": 35}), (0.42, {"rot": 35}), (0.5, {"rot": 14}), (0.85, {"rot": 5}), (2.5, {"rot": 5})),
        "armUpperR": keys((0, {"rot": 150}), (0.45, {"rot": 150}), (0.6, {"rot": 40}), (1.0, {"rot": 140}), (1.5, {"rot": 150}), (2.1, {"rot": 8}), (2.5, {"rot": 8})),
        "armLowerR": keys((0, {"rot": 0}), (0.6, {"rot": 30}), (1.5, {"rot": 0}), (2.5, {"rot": 30})),
        "armUpperL": keys((0, {"rot": -140}), (0.45, {"rot": -140}), (0.6, {"rot": 30}), (2.5, {"rot": 14})),
        "armLowerL": keys((0, {"rot": 0}), (0.6, {"rot": 30}), (2.5, {"rot": 30})),
        "head": keys((0, {"rot": 10}), (0.5, {"rot": -15}), (0.8, {"rot": 5}), (1.5, {"rot": 10}), (2.5, {"rot": 0})),
        "shadow": keys((0, {"sx": 0.5, "a": 0.5}), (0.45, {"sx": 1.0, "a": 1}), (0.5, {"sx": 1.3}), (0.85, {"sx": 1.0}), (2.5, {"sx": 1.0, "a": 1})),
    })
    return A


# The soldier's node is flipped by its side's direction (X scale -1 for PlayerTwo, as the soldier's
# initialisation does), which turns every PlayerTwo clip to face left. Mirroring the clips as well would
# turn them back, so the clips of both sides face right and differ by their banner. Set this to True
# only for a player that does not flip the node.
MIRROR_PLAYER_TWO = False


def sided(base, side):
    """Adds the side's banner (and, when asked, its mirroring) to one clip."""
    d, loop, tracks = base
    tr = {k: [dict(x) for x in v] for k, v in tracks.items()}
    show, hide = ("teamOne", "teamTwo") if side == "PlayerOne" else ("teamTwo", "teamOne")
    tr[hide] = [dict(x, a=0) for x in tr.get(hide, [{"t": 0}])]
    tr[show] = [dict(x, a=1) for x in tr.get(show, [{"t": 0}])]
    tr["root"] = [{"t": 0, "sx": -1 if side == "PlayerTwo" and MIRROR_PLAYER_TWO else 1}]
    return {"duration": d, "loop": loop, "tracks": tr}


def write_skel(path, name, parts, anims):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        json.dump({"name": name, "parts": parts, "animations": anims}, fh, indent=1)
        fh.write("\n")


def soldiers(out, anim_out, saved):
    s = Svg(2, 2)
    saved.append(s.save(out, "Soldiers/common/root"))
    cards = []
    for army, A in ARMIES.items():
        parts = soldier_parts(A)
        skel = cut(parts[1:], "Soldiers/" + army, out, saved)
        skel.insert(0, {"name": "root", "parent": "", "picture": "Soldiers/common/root", "pivot": [1, 1], "position": [0, 0],
                        "rotation": 0, "scale": [1, 1], "z": 0, "size": [2, 2]})
        base = soldier_anims(army)
        anims = {}
        for nm, clip in base.items():
            for side in ("PlayerOne", "PlayerTwo"):
                anims[nm + "_" + side] = sided(clip, side)
        write_skel(os.path.join(anim_out, army + ".skel.json"), army, skel, anims)
        # card picture (army page and the opponent search's cycling portrait)
        visible = [p for p in parts if p.name not in ("root", "teamTwo", "teamOne")]

        def bg(sv, A=A):
            sv.rect(4, 4, 212, 292, "#F3E3C3", r=20, sw=3)
            sv.rect(16, 16, 188, 268, sv.lingrad([(0, light(A["trim"], 0.55)), (1, light(A["trim"], 0.2))]), r=14, sw=2)
            sv.circle(110, 130, 80, "#FFFFFF", stroke=None, opacity=0.35)
        card = whole(visible, 220, 300, 100, 270, extra=bg, k=2.25)
        saved.append(card.save(out, "UI/" + A["card"]))
        cards.append(A["card"])
        full = whole([p for p in parts if p.name not in ("root", "teamTwo")], 140, 130, 70, 122)
        saved.append(full.save(out, "Soldiers/%s/preview" % army))


# ---------------------------------------------------------------- the mascot and two props

def tolmek_parts():
    """Parts of Tolmek in his drawing space (feet at the origin)."""
    robe, robe2, hat = "#3E6FB0", "#2C5287", "#3E6FB0"
    beard = "#F3EFE6"
    return [
        Part("shadow", "root", (0, 0), (-60, -12, 60, 12), 1, lambda g: g.shadow(0, 0, 54, 10, 0.24)),
        Part("armBack", "body", (-22, -120), (-40, -130, -8, -64), 2, lambda g: (
            g.path(capsule(-22, -120, -30, -80, 18), robe2), g.circle(-30, -74, 9, SKIN))),
        Part("body", "root", (0, -40), (-52, -150, 52, 4), 3, lambda g: (
            g.path(rounded_poly([(-26, -146), (26, -146), (48, 0), (-48, 0)], 14), robe),
            g.path(rounded_poly([(-22, -140), (-8, -140), (-24, -8), (-40, -8)], 6), light(robe, 0.25), stroke=None, opacity=0.8),
            g.rect(-44, -14, 88, 12, GOLD, r=6, sw=2),
            g.rect(-28, -96, 56, 9, "#7A5230", r=4.5, sw=2),
            g.poly(star_points(12, -60, 9, 4), GOLD, sw=1.5), g.poly(star_points(-18, -36, 6, 2.6), GOLD, sw=1.2))),
        Part("head", "body", (2, -146), (-40, -230, 50, -136), 4, lambda g: (
            g.circle(4, -170, 28, SKIN),
            g.circle(-6, -180, 8, light(SKIN, 0.4), stroke=None, opacity=0.6),
            g.path("M24 -168 Q36 -160 26 -152", SKIN, sw=2.2),
            g.circle(-24, -166, 7, SKIN, sw=2))),
        Part("eyes", "head", (12, -174), (-2, -186, 28, -164), 5, lambda g: (
            g.ellipse(6, -175, 4, 5, "#FFFFFF", sw=1.8), g.ellipse(20, -175, 4, 5, "#FFFFFF", sw=1.8),
            g.circle(7.5, -174, 2, OUTLINE, stroke=None), g.circle(21.5, -174, 2, OUTLINE, stroke=None),
            g.path("M1 -184 Q6 -188 11 -184 M15 -184 Q20 -188 26 -184", "none", stroke=beard, sw=3.5))),
        Part("jaw", "head", (8, -156), (-26, -162, 42, -96), 6, lambda g: (
            g.path("M-22 -158 Q8 -150 38 -158 Q40 -120 10 -100 Q-20 -118 -22 -158 Z", beard),
            g.path("M-4 -150 Q10 -144 26 -150", "none", stroke="#B9B2A5", sw=2),
            g.ellipse(12, -152, 7, 4, "#8A3A2E", sw=1.8))),
        Part("hat", "head", (4, -192), (-50, -300, 60, -182), 7, lambda g: (
            g.path("M-46 -188 Q4 -204 56 -188 Q50 -180 4 -184 Q-40 -180 -46 -188 Z", hat),
            g.path("M-28 -192 Q-10 -250 30 -290 Q22 -250 34 -194 Z", hat),
            g.path("M-22 -194 Q-8 -240 24 -280 Q4 -236 -6 -194 Z", light(hat, 0.25), stroke=None, opacity=0.8),
            g.poly(star_points(8, -226, 8, 3.5), GOLD, sw=1.5), g.poly(star_points(20, -250, 5, 2.2), GOLD, sw=1.2))),
        Part("staff", "armFront", (40, -76), (22, -224, 76, 0), 8, lambda g: (
            g.path(capsule(54, -194, 38, -4, 8), "#8A5A2B"),
            g.circle(55, -204, 13, "#7EE0F0"), g.circle(51, -208, 4, "#FFFFFF", stroke=None))),
        Part("armFront", "body", (22, -120), (8, -130, 54, -62), 9, lambda g: (
            g.path(capsule(22, -120, 38, -82, 18), robe), g.circle(40, -76, 9, SKIN))),
    ]


def tolmek(out, anim_out, saved):
    """Tolmek, the tutorial's old castle wizard: robe, big hat, beard that moves when he talks, staff."""
    parts = tolmek_parts()
    s = Svg(2, 2)
    saved.append(s.save(out, "Mascot/Tolmek/root"))
    skel = cut(parts, "Mascot/Tolmek", out, saved)
    skel.insert(0, {"name": "root", "parent": "", "picture": "Mascot/Tolmek/root", "pivot": [1, 1], "position": [0, 0],
                    "rotation": 0, "scale": [1, 1], "z": 0, "size": [2, 2]})
    anims = {
        "idle_PlayerOne": {"duration": 2.4, "loop": True, "tracks": {
            "body": merge(sin_track(2.4, 0.015, "sy", offset=1.0), sin_track(2.4, 1.5, "y")),
            "head": sin_track(2.4, 3, phase=0.25),
            "eyes": keys((0, {"sy": 1}), (1.9, {"sy": 1}), (1.96, {"sy": 0.1}), (2.04, {"sy": 1}), (2.4, {"sy": 1})),
            "armFront": sin_track(2.4, 4), "armBack": sin_track(2.4, 3, phase=0.5),
            "hat": sin_track(2.4, 2, phase=0.4)}},
        "talking": {"duration": 0.8, "loop": True, "tracks": {
            "jaw": keys((0, {"y": 0, "rot": 0}), (0.1, {"y": -6, "rot": -4}), (0.22, {"y": 0, "rot": 0}), (0.34, {"y": -4, "rot": -2}),
                        (0.46, {"y": 0, "rot": 0}), (0.6, {"y": -7, "rot": -5}), (0.8, {"y": 0, "rot": 0})),
            "head": keys((0, {"rot": 0}), (0.2, {"rot": 4}), (0.5, {"rot": -3}), (0.8, {"rot": 0})),
            "armFront": keys((0, {"rot": 10}), (0.3, {"rot": 40}), (0.6, {"rot": 20}), (0.8, {"rot": 10})),
            "armBack": keys((0, {"rot": -10}), (0.4, {"rot": -45}), (0.8, {"rot": -10})),
            "hat": keys((0, {"rot": 0}), (0.25, {"rot": -3}), (0.55, {"rot": 3}), (0.8, {"rot": 0})),
            "body": keys((0, {"sy": 1}), (0.2, {"sy": 1.02}), (0.5, {"sy": 0.99}), (0.8, {"sy": 1}))}},
    }
    write_skel(os.path.join(anim_out, "tolmek.skel.json"), "tolmek", skel, anims)
    saved.append(whole(parts, 180, 330, 80, 320).save(out, "Mascot/Tolmek/preview"))


def shield(out, anim_out, saved):
    """The shield that pops up when the battle begins (clip "animtion0")."""
    parts = [
        Part("base", "root", (0, 0), (-120, -140, 120, 140), 1, lambda g: (
            g.path("M0 -132 L108 -100 Q108 50 0 132 Q-108 50 -108 -100 Z", "#7A5230"),
            g.path("M0 -116 L92 -88 Q90 40 0 112 Q-90 40 -92 -88 Z", "#B9B2A5"),
            g.path("M0 -116 L0 112 Q-90 40 -92 -88 Z", light("#B9B2A5", 0.2), stroke=None))),
        Part("halves", "base", (0, 0), (-120, -140, 120, 140), 2, lambda g: (
            g.path("M0 -116 L92 -88 Q90 40 0 112 Z", P2), g.path("M0 -116 L-92 -88 Q-90 40 0 112 Z", P1),
            g.path("M-80 -80 Q-60 -96 -10 -108", "none", stroke="#FFFFFF", sw=6, opacity=0.6))),
        Part("swordA", "base", (0, 0), (-100, -100, 100, 100), 3, lambda g: g.group("rotate(40)", lambda q: (
            q.path(capsule(0, 60, 0, -80, 14), "#DDE3EA"), q.rect(-22, 56, 44, 10, GOLD, r=5), q.rect(-6, 66, 12, 20, "#5A3A1E", r=4)))),
        Part("swordB", "base", (0, 0), (-100, -100, 100, 100), 4, lambda g: g.group("rotate(-40)", lambda q: (
            q.path(capsule(0, 60, 0, -80, 14), "#DDE3EA"), q.rect(-22, 56, 44, 10, GOLD, r=5), q.rect(-6, 66, 12, 20, "#5A3A1E", r=4)))),
        Part("star", "base", (0, 0), (-50, -50, 50, 50), 5, lambda g: (
            g.poly(star_points(0, 0, 44, 20), GOLD), g.poly(star_points(0, 0, 22, 10), "#FFE9A8", stroke=None))),
    ]
    saved.append(Svg(2, 2).save(out, "HUD/Shield/root"))
    skel = cut(parts, "HUD/Shield", out, saved)
    skel.insert(0, {"name": "root", "parent": "", "picture": "HUD/Shield/root", "pivot": [1, 1], "position": [0, 0],
                    "rotation": 0, "scale": [1, 1], "z": 0, "size": [2, 2]})
    anims = {"animtion0": {"duration": 1.2, "loop": False, "tracks": {
        "base": keys((0, {"sx": 0.2, "sy": 0.2, "rot": -20, "a": 0}), (0.25, {"sx": 1.15, "sy": 1.15, "rot": 6, "a": 1}),
                     (0.4, {"sx": 0.95, "sy": 0.95, "rot": -2}), (0.55, {"sx": 1, "sy": 1, "rot": 0}), (1.2, {"sx": 1, "sy": 1, "rot": 0})),
        "swordA": keys((0, {"rot": 60, "a": 0}), (0.35, {"rot": 60, "a": 0}), (0.6, {"rot": -6, "a": 1}), (0.75, {"rot": 0})),
        "swordB": keys((0, {"rot": -60, "a": 0}), (0.35, {"rot": -60, "a": 0}), (0.6, {"rot": 6, "a": 1}), (0.75, {"rot": 0})),
        "star": keys((0, {"sx": 0, "sy": 0, "rot": 0}), (0.6, {"sx": 0, "sy": 0, "rot": 0}), (0.85, {"sx": 1.3, "sy": 1.3, "rot": 72}),
                     (1.0, {"sx": 1, "sy": 1, "rot": 72}), (1.2, {"sx": 1.05, "sy": 1.05, "rot": 72}))}}}
    write_skel(os.path.join(anim_out, "battleShield.skel.json"), "battleShield", skel, anims)


def reward_box(out, anim_out, saved):
    """The daily reward chest with its clip "open"."""
    parts = [
        Part("shadow", "root", (0, 0), (-90, -12, 90, 12), 1, lambda g: g.shadow(0, 0, 80, 10)),
        Part("glow", "base", (0, -70), (-100, -170, 100, 30), 2, lambda g: (
            [g.circle(0, -70, 96 - i * 20, "#FFE9A8", stroke=None, opacity=0.25 + i * 0.1) for i in range(4)])),
        Part("coins", "base", (0, -70), (-50, -110, 50, -50), 3, lambda g: (
            [(g.circle(x, y + 3, 14, dark(GOLD, 0.35)), g.circle(x, y, 14, GOLD)) for x, y in ((-22, -70), (22, -72), (0, -86))])),
        Part("base", "root", (0, 0), (-82, -80, 82, 4), 4, lambda g: (
            g.rect(-76, -70, 152, 70, "#9A5A2A", r=10), g.rect(-76, -70, 152, 12, "#7A4420", r=6, stroke=None),
            g.rect(-58, -70, 16, 70, GOLD, r=4), g.rect(42, -70, 16, 70, GOLD, r=4))),
        Part("lid", "base", (-78, -68), (-84, -132, 84, -62), 5, lambda g: (
            g.rect(-80, -126, 160, 60, "#B06A32", r=28), g.rect(-58, -126, 16, 60, GOLD, r=4), g.rect(42, -126, 16, 60, GOLD, r=4),
            g.rect(-14, -86, 28, 22, GOLD, r=6), g.circle(0, -76, 5, "#2B1B0E", stroke=None))),
    ]
    saved.append(Svg(2, 2).save(out, "DailyReward/root"))
    skel = cut(parts, "DailyReward", out, saved)
    skel.insert(0, {"name": "root", "parent": "", "picture": "DailyReward/root", "pivot": [1, 1], "position": [0, 0],
                    "rotation": 0, "scale": [1, 1], "z": 0, "size": [2, 2]})
    anims = {
        "idle": {"duration": 1.6, "loop": True, "tracks": {
            "base": keys((0, {"rot": 0, "sy": 1}), (0.2, {"rot": 3, "sy": 0.96}), (0.4, {"rot": -3, "sy": 1.02}), (0.6, {"rot": 0, "sy": 1}), (1.6, {"rot": 0, "sy": 1})),
            "lid": keys((0, {"rot": 0}), (0.3, {"rot": 6}), (0.5, {"rot": 0})),
            "glow": keys((0, {"a": 0})), "coins": keys((0, {"a": 0}))}},
        "open": {"duration": 1.2, "loop": False, "tracks": {
            "base": keys((0, {"sy": 1, "sx": 1}), (0.15, {"sy": 0.85, "sx": 1.1}), (0.35, {"sy": 1.05, "sx": 0.97}), (0.5, {"sy": 1, "sx": 1})),
            "lid": keys((0, {"rot": 0}), (0.25, {"rot": 0}), (0.45, {"rot": 115}), (0.6, {"rot": 100}), (1.2, {"rot": 105})),
            "glow": keys((0, {"a": 0, "sx": 0.5, "sy": 0.5}), (0.4, {"a": 0}), (0.7, {"a": 1, "sx": 1.2, "sy": 1.2}), (1.2, {"a": 0.8, "sx": 1, "sy": 1})),
            "coins": keys((0, {"a": 0, "y": 0}), (0.4, {"a": 0, "y": 0}), (0.7, {"a": 1, "y": 60}), (1.2, {"a": 1, "y": 50}))}},
    }
    write_skel(os.path.join(anim_out, "rewardBox.skel.json"), "rewardBox", skel, anims)
