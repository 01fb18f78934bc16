"""Pictures of the guided first match: Tolmek's speech bubble, the next button and the focus frame
that rims the bright window of a dimming overlay."""
from svg import Svg, OUTLINE, light, dark

PARCHMENT = "#F3E3C3"
PARCH_DARK = "#E2CC9F"
BROWN = "#5A3A1E"
GOLD = "#F2B233"


def speech_bubble(out, saved):
    # A parchment cloud with its tail at the lower left, where Tolmek stands.
    w, h = 780, 200
    s = Svg(w, h)
    body = (40, 6, w - 50, h - 40)
    x, y, bw, bh = body
    tail = "M%d %d L%d %d L%d %d Z" % (x + 36, y + bh - 4, 6, h - 6, x + 96, y + bh - 4)
    s.rect(x + 5, y + 8, bw, bh, "#000000", r=30, stroke=None, opacity=0.22)
    s.path(tail, BROWN, sw=3)
    s.rect(x, y, bw, bh, BROWN, r=30, sw=3)
    s.rect(x + 8, y + 8, bw - 16, bh - 16, PARCHMENT, r=24, sw=2)
    s.path("M%d %d L%d %d L%d %d Z" % (x + 44, y + bh - 10, 18, h - 16, x + 86, y + bh - 10), PARCHMENT, stroke=None)
    s.rect(x + 22, y + 14, bw * 0.45, 8, "#FFFFFF", r=4, stroke=None, opacity=0.5)
    s.rect(x + 26, y + bh - 22, bw - 52, 6, PARCH_DARK, r=3, stroke=None)
    saved.append(s.save(out, "Tutorial/speechBubble"))


def next_button(out, saved):
    for name, depth in (("nextButton", 7), ("nextButton_pressed", 2)):
        s = Svg(96, 96)
        s.circle(48, 54, 40, dark(GOLD, 0.45))
        s.circle(48, 54 - depth, 40, GOLD)
        s.ellipse(40, 34 - depth, 22, 10, light(GOLD, 0.55), stroke=None, opacity=0.85)
        s.path("M36 %d L64 %d L36 %d Z" % (32 - depth + 8, 54 - depth, 76 - depth - 8), "#FFFFFF", sw=3)
        saved.append(s.save(out, "Tutorial/" + name))


def focus_frame(out, saved):
    # Stretched over the bright window of a dimming overlay: a gold rim with rounded corners.
    s = Svg(200, 200)
    # The corners outside the rounded window take the veil's own colour, so the window looks round.
    s.path("M7 7 H193 V193 H7 Z M32 6 H168 Q194 6 194 32 V168 Q194 194 168 194 H32 Q6 194 6 168 V32 Q6 6 32 6 Z",
           "#1A1008", stroke=None, opacity=0.62)
    s.items[-1] = s.items[-1].replace("<path ", '<path fill-rule="evenodd" ')
    s.rect(6, 6, 188, 188, "none", r=26, stroke=OUTLINE, sw=9)
    s.rect(6, 6, 188, 188, "none", r=26, stroke=GOLD, sw=5)
    s.rect(14, 14, 172, 172, "none", r=20, stroke="#FFF3C8", sw=2, opacity=0.8)
    saved.append(s.save(out, "Tutorial/focusFrame"))


def tutorial(out, saved):
    speech_bubble(out, saved)
    next_button(out, saved)
    focus_frame(out, saved)
