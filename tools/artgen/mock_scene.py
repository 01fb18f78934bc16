#!/usr/bin/env python3
"""Writes the layout of a mock match screen (for artcheck --compose): arena, board, castles, soldiers, HUD."""
import random
import sys

L = []


def put(pic, cx, cy, w=0, h=0, angle=0, flip=0, alpha=1):
    L.append("%s %.1f %.1f %.1f %.1f %.1f %d %.2f" % (pic, cx, cy, w, h, angle, flip, alpha))


arena = int(sys.argv[1]) if len(sys.argv) > 1 else 0
put("DotsAndBoxes/Themes/Arenas/Arena%d/arenaBackground" % arena, 640, 360)
# castles at both ends of the field (PlayerOne left, PlayerTwo right, facing the board)
for side, cx in ((0, 130), (1, 1150)):
    group = 1 if side == 0 else 3
    for layer in ("Layer03", "Layer01", "Layer04"):
        state = "Healthy" if side == 0 else "Damaged2"
        put("DotsAndBoxes/Themes/Castles/castle%02d/Castle%02d_%s_%s" % (group, group, layer, state), cx, 400, 225, 300, 0, side)
# board: 5 x 3 boxes between the castles
W, H, bw, bh = 5, 3, 112, 84
x0, y0 = 640 - W * bw / 2, 380
put("DotsAndBoxes/Themes/Arenas/Arena%d/boardGround" % arena, 640, y0 + H * bh / 2, W * bw + 60, H * bh + 50)
rnd = random.Random(3)
owner = {}
for x in range(W):
    for y in range(H):
        cx, cy = x0 + (x + 0.5) * bw, y0 + (y + 0.5) * bh
        put("DotsAndBoxes/Themes/Arenas/Arena%d/boardTile" % arena, cx, cy, bw - 6, bh - 6)
        if rnd.random() < 0.45:
            owner[(x, y)] = rnd.choice((0, 1))
            put("Board/box_fill", cx, cy, bw - 6, bh - 6, alpha=0.5)
for x in range(W + 1):
    for y in range(H + 1):
        px, py = x0 + x * bw, y0 + y * bh
        if x < W:
            pic = rnd.choice(["Board/line_PlayerOne", "Board/line_PlayerTwo", "Board/line_slot", "Board/line_slot"])
            put(pic, px + bw / 2, py, bw - 14, 24)
        if y < H:
            pic = rnd.choice(["Board/line_PlayerOne", "Board/line_PlayerTwo", "Board/line_slot"])
            put(pic, px, py + bh / 2, bh - 14, 24, 90)
put("Board/line_hover", x0 + 2.5 * bw, y0 + 2 * bh, bw - 8, 30)
for x in range(W + 1):
    for y in range(H + 1):
        put("Board/pin", x0 + x * bw, y0 + y * bh + 2, 30, 33)
armies = ["Vikings", "Ninjas", "Knights", "Wildlings", "ParsArmy"]
for (x, y), side in sorted(owner.items(), key=lambda k: k[0][1]):
    cx, cy = x0 + (x + 0.5) * bw, y0 + (y + 0.5) * bh
    put("Soldiers/%s/preview" % (armies[1] if side == 0 else armies[0]), cx, cy - 30, 95, 88, 0, side)
# HUD: flags, names, time bars, pause button
for side, cx in ((0, 170), (1, 1110)):
    put("HUD/turnIndicator", cx, 50, 300, 70, 0, 0, 1.0 if side == 0 else 0.5)
    put("HUD/flagFrame", cx - 110 if side == 0 else cx + 110, 60, 100, 80)
    put("UI/Flag_%02d" % (6 if side == 0 else 10), cx - 110 if side == 0 else cx + 110, 60, 80, 56)
    put("HUD/progressBar_back", cx, 110, 260, 30)
put("HUD/timeBar_back", 170, 140, 220, 26)
put("HUD/timeBar_fill", 154, 140, 180, 15)
put("HUD/pauseButton", 640, 50, 64, 64)
put("UI/ic_coin", 560, 50, 40, 40)
put("UI/ic_energy_full", 720, 50, 40, 40)
print("\n".join(L))
