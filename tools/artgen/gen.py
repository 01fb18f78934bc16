#!/usr/bin/env python3
"""Writes every picture of the game into assets/art/ and the skeletons into assets/anim/.

Run from anywhere: python3 tools/artgen/gen.py. The output is committed so that artists can look at it;
this generator stays the source of truth.
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import arenas
import board_hud
import castles
import skeletons
import ui

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "assets", "art")
ANIM = os.path.join(ROOT, "assets", "anim")


def main():
    for d in (ART, ANIM):
        if os.path.isdir(d):
            shutil.rmtree(d)
        os.makedirs(d)
    saved = []
    board_hud.board(ART, saved)
    board_hud.battle(ART, saved)
    board_hud.particles(ART, saved)
    board_hud.hud(ART, saved)
    castles.castles(ART, saved)
    castles.castle_ui(ART, saved)
    arenas.arenas(ART, saved)
    ui.dialogs(ART, saved)
    ui.icons(ART, saved)
    ui.flags(ART, saved)
    skeletons.soldiers(ART, ANIM, saved)
    skeletons.tolmek(ART, ANIM, saved)
    skeletons.shield(ART, ANIM, saved)
    skeletons.reward_box(ART, ANIM, saved)
    names = sorted(set(saved))
    with open(os.path.join(ART, "manifest.txt"), "w") as fh:
        fh.write("\n".join(names) + "\n")
    print("wrote %d pictures and %d skeletons" % (len(names), len(os.listdir(ANIM))))


if __name__ == "__main__":
    main()
