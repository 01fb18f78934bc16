"""Small SVG writer for the game's flat storybook art: shapes, colours and the shared look."""
import math
import os

OUTLINE = "#2B1B0E"  # the one dark outline colour of every picture
OUTLINE_W = 2.5      # outline width in pixels at 720p
SHADOW = "#000000"


def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(r, g, b):
    return "#%02X%02X%02X" % (int(clamp(r, 0, 255)), int(clamp(g, 0, 255)), int(clamp(b, 0, 255)))


def mix(a, b, t):
    ra, rb = rgb(a), rgb(b)
    return hexc(*[ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def light(c, t=0.25):
    """Lighter tone for the lit (top-left) side."""
    return mix(c, "#FFFFFF", t)


def dark(c, t=0.25):
    """Darker tone for the side away from the light (bottom-right)."""
    return mix(c, "#1A1008", t)


def f(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join(f(x) + "," + f(y) for x, y in points)


class Svg:
    """A picture of fixed pixel size; elements are appended as plain SVG strings."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.items = []
        self._grad = 0

    # style helpers -------------------------------------------------------
    @staticmethod
    def style(fill, stroke=OUTLINE, sw=OUTLINE_W, opacity=None, extra=""):
        s = 'fill="%s"' % fill
        if stroke:
            s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(sw))
        else:
            s += ""
        if opacity is not None:
            s += ' fill-opacity="%s"' % f(opacity)
            if stroke:
                s += ' stroke-opacity="%s"' % f(opacity)
        return s + extra

    def add(self, s):
        self.items.append(s)
        return self

    def lingrad(self, stops, x1=0, y1=0, x2=0, y2=1):
        """A plain vertical (default) linear gradient; returns url(#id)."""
        self._grad += 1
        gid = "g%d" % self._grad
        # Coordinates as percentages: the built-in loader reads bare numbers as pixels even in
        # bounding-box units.
        st = "".join('<stop offset="%s" stop-color="%s"/>' % (f(o), c) for o, c in stops)
        self.defs.append('<linearGradient id="%s" x1="%s%%" y1="%s%%" x2="%s%%" y2="%s%%">%s</linearGradient>'
                         % (gid, f(x1 * 100), f(y1 * 100), f(x2 * 100), f(y2 * 100), st))
        return "url(#%s)" % gid

    # shapes ---------------------------------------------------------------
    def rect(self, x, y, w, h, fill, r=0, stroke=OUTLINE, sw=OUTLINE_W, opacity=None):
        return self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s" %s/>'
                        % (f(x), f(y), f(w), f(h), f(r), f(r), self.style(fill, stroke, sw, opacity)))

    def circle(self, cx, cy, r, fill, stroke=OUTLINE, sw=OUTLINE_W, opacity=None):
        return self.add('<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), self.style(fill, stroke, sw, opacity)))

    def ellipse(self, cx, cy, rx, ry, fill, stroke=OUTLINE, sw=OUTLINE_W, opacity=None):
        return self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>'
                        % (f(cx), f(cy), f(rx), f(ry), self.style(fill, stroke, sw, opacity)))

    def poly(self, points, fill, stroke=OUTLINE, sw=OUTLINE_W, opacity=None):
        return self.add('<polygon points="%s" %s/>' % (pts(points), self.style(fill, stroke, sw, opacity)))

    def path(self, d, fill, stroke=OUTLINE, sw=OUTLINE_W, opacity=None):
        return self.add('<path d="%s" %s/>' % (d, self.style(fill, stroke, sw, opacity)))

    def line(self, points, stroke=OUTLINE, sw=OUTLINE_W, opacity=None):
        d = "M" + " L".join(f(x) + " " + f(y) for x, y in points)
        return self.path(d, "none", stroke, sw, opacity)

    def shadow(self, cx, cy, rx, ry, alpha=0.22):
        """The soft contact shadow under every object standing on the ground."""
        return self.ellipse(cx, cy, rx, ry, SHADOW, stroke=None, opacity=alpha)

    def group(self, transform, build):
        """Wraps whatever build(self) adds into <g transform=...>."""
        start = len(self.items)
        build(self)
        inner = self.items[start:]
        del self.items[start:]
        self.items.append('<g transform="%s">%s</g>' % (transform, "".join(inner)))
        return self

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
                % (f(self.w), f(self.h), f(self.w), f(self.h))
                + ("<defs>" + "".join(self.defs) + "</defs>" if self.defs else "")
                + "".join(self.items) + "</svg>\n")

    def save(self, root, rel):
        path = os.path.join(root, rel + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            fh.write(self.text())
        return rel


# shape paths -------------------------------------------------------------------

def rounded_poly(points, r):
    """Path of a polygon whose corners are rounded with radius r (quadratic corners)."""
    n = len(points)
    d = []
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1 = math.hypot(*v1) or 1
        l2 = math.hypot(*v2) or 1
        rr = min(r, l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] / l1 * rr, p1[1] + v1[1] / l1 * rr)
        b = (p1[0] + v2[0] / l2 * rr, p1[1] + v2[1] / l2 * rr)
        d.append(("M" if i == 0 else "L") + f(a[0]) + " " + f(a[1]))
        d.append("Q" + f(p1[0]) + " " + f(p1[1]) + " " + f(b[0]) + " " + f(b[1]))
    return " ".join(d) + " Z"


def capsule(x0, y0, x1, y1, w):
    """Path of a stadium shape from (x0,y0) to (x1,y1) with width w."""
    dx, dy = x1 - x0, y1 - y0
    l = math.hypot(dx, dy) or 1
    nx, ny = -dy / l * w / 2, dx / l * w / 2
    r = w / 2
    return ("M%s %s L%s %s A%s %s 0 0 0 %s %s L%s %s A%s %s 0 0 0 %s %s Z" % (
        f(x0 + nx), f(y0 + ny), f(x1 + nx), f(y1 + ny), f(r), f(r), f(x1 - nx), f(y1 - ny),
        f(x0 - nx), f(y0 - ny), f(r), f(r), f(x0 + nx), f(y0 + ny)))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    p = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return p


def circle_points(cx, cy, r, n, rot=0):
    return [(cx + r * math.cos(math.radians(rot + i * 360.0 / n)), cy + r * math.sin(math.radians(rot + i * 360.0 / n)))
            for i in range(n)]


def heart_path(cx, cy, s):
    return ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(cx), f(cy + s * 0.9),
        f(cx - s * 0.2), f(cy + s * 0.7), f(cx - s), f(cy + s * 0.25), f(cx - s), f(cy - s * 0.25),
        f(cx - s), f(cy - s * 0.8), f(cx - s * 0.25), f(cy - s * 0.95), f(cx), f(cy - s * 0.45),
        f(cx + s * 0.25), f(cy - s * 0.95), f(cx + s), f(cy - s * 0.8), f(cx + s), f(cy - s * 0.25),
        f(cx + s), f(cy + s * 0.25), f(cx + s * 0.2), f(cy + s * 0.7), f(cx), f(cy + s * 0.9)))
