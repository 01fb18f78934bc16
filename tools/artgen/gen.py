#!/usr/bin/env python3
"""Writes every picture of the game into assets/art/ and the skeletons into assets/anim/.

Run from anywhere: python3 tools/artgen/gen.py. The output is committed so that artists can look at it;
this generator stays the source of truth.
"""
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import arenas
import board_hud
import castles
import skeletons
import splash
import tutorial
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
    board_hud.logo(ART, saved)
    castles.castles(ART, saved)
    castles.castle_ui(ART, saved)
    arenas.arenas(ART, saved)
    ui.dialogs(ART, saved)
    ui.icons(ART, saved)
    ui.flags(ART, saved)
    ui.online(ART, saved)
    skeletons.soldiers(ART, ANIM, saved)
    skeletons.tolmek(ART, ANIM, saved)
    skeletons.shield(ART, ANIM, saved)
    skeletons.reward_box(ART, ANIM, saved)
    splash.splashes(ART, saved)
    splash.menu_pieces(ART, saved)
    splash.logo_scene(ART, saved)
    splash.flow_icons(ART, saved)
    tutorial.tutorial(ART, saved)
    names = sorted(set(saved))
    with open(os.path.join(ART, "manifest.txt"), "w") as fh:
        fh.write("\n".join(names) + "\n")
    # Sprite names of the user interface atlas: the picture's file name under UI/.
    atlas = {n[len("UI/"):]: n for n in names if n.startswith("UI/")}
    with open(os.path.join(ART, "atlas.json"), "w") as fh:
        json.dump(atlas, fh, indent=1, sort_keys=True)
        fh.write("\n")
    print("wrote %d pictures and %d skeletons" % (len(names), len(os.listdir(ANIM))))


if __name__ == "__main__":
    main()
