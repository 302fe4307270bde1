#!/usr/bin/env python3
"""Writes the art mapping (assets/art/mapping.tsv): one row per picture or sound the client
loads, naming the Debian package file it is made from and the transform.

The rows that come in families (equipment of every slot and tier, gems, runes, skills,
monsters, stage backgrounds) are generated here so that they stay in step with the sample
tables (tools/gen_cfg.py). Edit this file, not the TSV:

    python3 tools/gen_art_mapping.py [output path]

The import itself is tools/art_import (built with the project); docs/art.md explains both.
"""
import os
import sys

W = "usr/share/games/wesnoth/1.16"
WI = W + "/data/core/images"      # portraits, icons, attacks, items, story, halo
WU = W + "/images"                # dialogs, buttons, misc
WS = W + "/data/core/sounds"
F = "usr/share/games/flare/mods/fantasycore"
FM = F + "/images/menus"
WES = "wesnoth-1.16-data"
FLA = "flare-game"

PACKAGES = [
    (WES, "GPL-2+", "/usr/share/common-licenses/GPL-2; https://www.gnu.org/licenses/old-licenses/gpl-2.0.html",
     "The Battle for Wesnoth project and contributors (portrait artists: " + WI + "/portraits/ARTISTS)"),
    (FLA, "CC-BY-SA-3.0+", "https://creativecommons.org/licenses/by-sa/3.0/",
     "Flare: Clint Bellanger, Justin Nichol, Blarumyrran, Jessica Cox, Sarah Benalene, Scrittl, Stefan Beller; "
     "music Brandon Morris, remaxim; foley Brandon Morris, Justin Jacobs, rubberduck"),
]

NAVY = "30,36,60"
HALO = WI + "/halo"
rows = []


def row(target, package, sources, transform, note=""):
    if isinstance(sources, str):
        sources = [sources]
    rows.append((target, package, "|".join(sources), transform, note))


def portrait(name):
    return f"{WI}/portraits/{name}.png"


def nine_pieces(style):
    """The nine pieces of a Wesnoth dialog frame, in compose9 order."""
    d = WU + "/dialogs/" + style
    bottom = "border_bottom" if style in ("lite_opaque", "lite_translucent", "strong_opaque") else "border-bottom"
    parts = ["border-topleft", "border-top", "border-topright", "border-left", "background", "border-right",
             "border-botleft", bottom, "border-botright"]
    return [f"{d}-{p}.png" for p in parts]


def flare_icon(col, row_):
    """A cell of Flare's 32 px icon sheet."""
    return f"crop {col * 32},{row_ * 32},32,32"


# ---------------------------------------------------------------- buttons and frames
BTN = WU + "/buttons/button_normal/button_H22"
SQ = WU + "/buttons/button_square/button_square_60"
# Buttons are stretched to the size a layout gives them; 180x64 is the most common one.
row("res/ui/button/btn_102.png", WES, BTN + "@2x.png", "nine 10,10,10,10 180x64")
row("res/ui/button/btn_103.png", WES, BTN + "-pressed@2x.png", "nine 10,10,10,10 180x64")
row("res/ui/button/btn_104.png", WES, BTN + "@2x.png", "nine 10,10,10,10 180x64; hue 170; bright 1.1")
row("res/ui/button/btn_105.png", WES, BTN + "-pressed@2x.png", "nine 10,10,10,10 180x64; hue 170")
row("res/ui/button/btn_106.png", WES, BTN + "@2x.png", "nine 10,10,10,10 180x64; bright 0.7")
row("res/ui/button/btn_116.png", WES, [BTN + "-active@2x.png", WI + "/attacks/fangs-animal.png"],
    "nine 10,10,10,10 110x50; tint 200,40,30,0.6; over 1 4,3,44,44")
row("res/ui/button/btn_150.png", WES, [BTN + "-active@2x.png", WI + "/attacks/sword-human.png"],
    "nine 10,10,10,10 110x50; tint 200,40,30,0.5; over 1 4,3,44,44")
row("res/ui/button/btn_184.png", WES, BTN + "@2x.png", "nine 10,10,10,10 110x50; hue 60; bright 0.9")
row("res/ui/button/btn_164.png", WES, [BTN + "-active@2x.png", WI + "/attacks/fangs-animal.png"],
    "nine 10,10,10,10 110x50; tint 255,200,60,0.6; over 1 4,3,44,44")
row("res/ui/button/btn_196.png", WES, [SQ + "-pressed.png", WI + "/attacks/sword-human.png"], "fit 60x60; over 1 8,8,44,44")
row("res/ui/button/btn_197.png", WES, [SQ + ".png", WI + "/attacks/sword-human.png"], "fit 60x60; over 1 8,8,44,44")
row("res/ui/button/btn_add.png", FLA, FM + "/buttons/button_plus.png", "crop 0,0,16,16; fit 50x50")
row("res/ui/button/btn_close.png", WES, [SQ + ".png", WI + "/misc/red-x.png"], "fit 60x60; over 1 10,10,40,40")
row("res/ui/button/btn_tips.png", WES, [SQ + ".png", WI + "/misc/qmark.png"], "fit 60x60; over 1 10,10,40,40")

# Frames the layouts draw as nine-slices: the picture's insets are the layouts' capInsets.
row("res/ui/images/img_140.png", WES, nine_pieces("thick_opaque"), "compose9 14,14,14,14 36x36")
row("res/ui/images/img_110.png", WES, nine_pieces("opaque"), "compose9 14,14,14,14 36x36")
row("res/ui/images/img_155.png", WES, nine_pieces("opaque"), "compose9 10,10,10,10 30x30")
row("res/ui/images/img_156.png", WES, nine_pieces("translucent65"), "compose9 10,10,10,10 30x30")
row("res/ui/images/img_156_01.png", WES, nine_pieces("opaque"), "compose9 10,10,10,10 30x30; bright 1.3")
row("res/ui/images/img_156_02.png", WES, nine_pieces("translucent65"), "compose9 10,10,10,10 30x30")
row("res/ui/images/img_157.png", WES, nine_pieces("selection"), "compose9 10,10,10,10 30x30")
row("res/ui/images/img_input.png", WES, nine_pieces("menu"), "compose9 10,10,10,10 30x30")
row("res/ui/images/img_battle_low.png", WES, nine_pieces("thick_opaque"), "compose9 10,10,10,10 30x30")
row("res/ui/images/img_boss_fall.png", WES, nine_pieces("translucent65"), "compose9 10,10,10,10 30x30; tint 160,30,30,0.5")
row("res/ui/images/img_325_01.png", WES, nine_pieces("menu"), "compose9 40,17,40,17 81x35")
row("res/ui/images/img_326_01.png", WES, nine_pieces("menu"), "compose9 40,17,40,17 81x35; bright 1.5")
# Panels drawn stretched at one size: composed at that size.
row("res/ui/images/img_127.png", WES, nine_pieces("translucent65"), "compose9 8,8,8,8 270x110; tint 90,40,120,0.3")
row("res/ui/images/img_128.png", WES, nine_pieces("translucent65"), "compose9 8,8,8,8 270x110")
row("res/ui/images/img_139.png", WES, nine_pieces("selection"), "compose9 10,10,10,10 600x145")
row("res/ui/images/img_193.png", WES, nine_pieces("opaque"), "compose9 8,8,8,8 160x90")
row("res/ui/images/img_191.png", WES, nine_pieces("opaque"), "compose9 8,8,8,8 160x90; tint 255,200,60,0.5")
row("res/ui/images/img_192.png", WES, nine_pieces("opaque"), "compose9 8,8,8,8 160x90; tint 120,120,120,0.6")
row("res/ui/images/img_241.png", WES, nine_pieces("translucent65"), "compose9 8,8,8,8 600x60")
row("res/ui/images/img_146.png", WES, nine_pieces("selection"), "compose9 10,10,10,10 580x145")

# Item and equipment frames by quality (rarity rims), and the set-piece frame.
RIMS = [("36", "150,150,150"), ("37", "19,255,19"), ("38", "0,153,255"), ("39", "255,51,255"), ("40", "255,204,0"),
        ("41", "255,0,0")]
for n, colour in RIMS:
    row(f"res/ui/images/img_{n}.png", WES, SQ + ".png", f"size 106x106; rim {colour},5")
row("res/ui/images/img_148.png", WES, SQ + ".png", "size 190x190; rim 150,150,150,5")
row("res/ui/images/img_153.png", WES, SQ + "-active.png", "size 190x190; rim 255,204,0,6")
# The partner places: the shown partner's and the others'.
row("res/ui/images/img_120.png", WES, SQ + "-active.png", "size 120x120; rim 255,204,0,5")
row("res/ui/images/img_121.png", WES, SQ + ".png", "size 120x120; rim 150,150,150,4")
row("res/ui/images/img_buff_frame.png", WES, SQ + ".png", "fit 44x44")
row("res/ui/images/img_check_bg.png", WES, WU + "/buttons/checkbox@2x.png", "fit 44x44")
row("res/ui/images/img_check.png", WES, WU + "/buttons/checkbox-pressed@2x.png", "fit 44x44")
row("res/ui/images/img_check_box.png", WES, WU + "/buttons/checkbox@2x.png", "fit 50x50")
row("res/ui/images/img_check_tick.png", WES, WU + "/buttons/checkbox-pressed@2x.png", "fit 50x50")

# Bars (stretched by the loading bars to the layout's size).
row("res/ui/images/img_hp.png", FLA, FM + "/bar_hp.png", "size 170x16")
row("res/ui/images/img_hp_before.png", FLA, FM + "/bar_hp.png", "size 170x16; tint 255,220,120,0.7")
row("res/ui/images/img_mp.png", FLA, FM + "/bar_mp.png", "size 170x10")
row("res/ui/images/img_exp.png", FLA, FM + "/bar_xp.png", "size 466x22")
row("res/ui/images/img_bar.png", FLA, FM + "/bar_mp.png", "size 523x23")
row("res/ui/images/img_loading_bar.png", FLA, FM + "/bar_xp.png", "crop 40,0,18,10; size 18x23")

# Small marks and icons of the screens.
row("res/ui/images/img_31.png", WES, WI + "/items/gold-coins-small.png", "trim; fit 30x30")
row("res/ui/images/img_32.png", WES, WI + "/items/ball-blue.png", "trim; fit 30x30")
row("res/ui/images/img_08.png", WES, WI + "/attacks/greatsword-human.png", "fit 40x40")
row("res/ui/images/img_07.png", WES, WI + "/attacks/bow.png", "fit 40x40")
row("res/ui/images/img_09.png", WES, WI + "/attacks/staff-magic.png", "fit 40x40")
CLASS_ICONS = ["axe-deathblade", "sword-holy", "claws-animal", "crossbow-iron", "staff-necromantic", "staff-elven-star"]
for i, icon in enumerate(CLASS_ICONS):
    row(f"res/ui/images/img_{380 + i}.png", WES, f"{WI}/attacks/{icon}.png", "fit 40x40")
row("res/ui/images/img_buff.png", WES, WI + "/icons/amla-default.png", "fit 38x38")
row("res/ui/images/img_circle.png", WES, WI + "/items/brazier-lit1.png", "trim; fit 40x40")
row("res/ui/images/img_cur.png", WES, WU + "/misc/icon-advance.png", "fit 40x40")
row("res/ui/images/img_dead.png", WES, WI + "/attacks/wail.png", "fit 80x80; bright 0.8")
row("res/ui/images/img_grp.png", WES, WI + "/icons/crossed_sword_and_hammer.png", "fit 30x30")
row("res/ui/images/img_guide.png", WES, WI + "/attacks/fist-human.png", "fit 120x60")
row("res/ui/images/img_loading.png", WES, WI + "/halo/mage-halo1.png", "fit 90x90")
row("res/ui/images/img_mark.png", WES, WU + "/misc/leader-crown.png", "fit 40x40")
row("res/ui/images/img_boss.png", WES, WU + "/misc/leader-crown.png", "fit 40x30")
row("res/ui/images/img_speak.png", WES, WI + "/icons/instrument_kantele.png", "fit 100x100")
row("res/ui/images/img_131_01.png", WES, WI + "/icons/crossed_sword_and_hammer.png", "fit 90x90")
row("res/ui/images/img_131_02.png", WES, WI + "/attacks/fangs-animal.png", "fit 90x90")
row("res/ui/images/img_131_03.png", WES, WI + "/attacks/curse.png", "fit 90x90")
row("res/ui/images/img_194.png", WES, WI + "/attacks/fangs-animal.png", "fit 60x60")
row("res/ui/images/img_202.png", WES, WI + "/icons/crossed_sword_and_hammer.png", "fit 60x60")
row("res/ui/images/img_204.png", WES, WI + "/halo/flame-burst-4.png", "fit 120x120")
row("res/ui/images/img_231.png", WES, WI + "/misc/laurel-bronze.png", "fit 40x40")
row("res/ui/images/img_232.png", WES, WI + "/misc/laurel-silver.png", "fit 40x40")
row("res/ui/images/img_275.png", WES, WI + "/misc/laurel.png", "fit 40x40")
row("res/ui/images/img_283.png", FLA, F + "/images/portraits/female05.png", "fit 24x24")
row("res/ui/images/img_284.png", FLA, F + "/images/portraits/male05.png", "fit 24x24")
row("res/ui/images/img_340.png", WES, WI + "/icons/key_silver.png", "fit 24x24")
for n in (2, 3):
    row(f"res/ui/images/img_325_0{n}.png", WES, WI + "/icons/instrument_kantele.png", "fit 30x30")
    row(f"res/ui/images/img_326_0{n}.png", WES, WI + "/icons/instrument_kantele.png", "fit 30x30; bright 0.6")
row("res/ui/images/img_logo.png", WES, portrait("monsters/fire-dragon"), "fit 300x300")
# The program's icon: the window's and the installed desktop entry's.
row("res/icon/autobattle.png", WES, portrait("monsters/fire-dragon"), "fit 128x128")
row("res/ui/images/img_02.png", WES, portrait("monsters/fire-dragon"), "fit 256x256; matte " + NAVY)
# The picker's marks: the header row's "current" marker, the hero's and a partner's piece.
row("res/ui/images/img_65.png", WES, WU + "/misc/icon-advance.png", "fit 44x44; hue 40")
row("res/ui/images/img_351.png", WES, WI + "/misc/hero-icon.png", "fit 36x36")
row("res/ui/images/img_352.png", WES, WI + "/misc/loyal-icon.png", "fit 36x36")
# The operations on one piece: the enchantment grades (selectable, chosen, below and at the
# piece's own grade), the polishing rows (plain and chosen), the discount marks of an offer,
# the cost icons (gold, gems) and the skill rows' move-up button.
row("res/ui/images/img_342.png", WES, nine_pieces("translucent65"), "compose9 10,10,10,10 540x62")
row("res/ui/images/img_343.png", WES, nine_pieces("selection"), "compose9 10,10,10,10 540x62; tint 255,204,0,0.4")
row("res/ui/images/img_344.png", WES, nine_pieces("opaque"), "compose9 10,10,10,10 540x62; bright 0.5")
row("res/ui/images/img_345.png", WES, nine_pieces("opaque"), "compose9 10,10,10,10 540x62; tint 19,255,19,0.3")
row("res/ui/images/img_412.png", WES, nine_pieces("translucent65"), "compose9 10,10,10,10 520x46")
row("res/ui/images/img_413.png", WES, nine_pieces("selection"), "compose9 10,10,10,10 520x46")
row("res/ui/images/img_208.png", WES, WI + "/misc/laurel.png", "fit 48x48")
row("res/ui/images/img_209.png", WES, WI + "/misc/laurel-silver.png", "fit 48x48")
row("res/ui/images/img_210.png", WES, WI + "/misc/laurel-bronze.png", "fit 48x48")
# The shop cell of a VIP goods.
row("res/ui/images/img_207.png", WES, nine_pieces("opaque"), "compose9 8,8,8,8 190x215; tint 255,200,60,0.5")
row("res/ui/icon/icon_01.png", WES, WI + "/items/gold-coins-small.png", "trim; fit 36x36")
row("res/ui/icon/icon_02.png", WES, WI + "/items/ball-blue.png", "trim; fit 36x36")
row("res/ui/button/btn_117.png", WES, [SQ + ".png", WU + "/misc/icon-advance.png"], "fit 50x50; over 1 8,8,34,34")
# The medal stars of the class panel, empty and filled.
row("res/ui/images/img_387.png", WES, HALO + "/misc/leadership-flare-1.png", "trim; fit 30x30; bright 0.35")
row("res/ui/images/img_388.png", WES, HALO + "/misc/leadership-flare-1.png", "trim; fit 30x30; tint 255,204,0,0.5")
# The class panel's pictures: no class yet, then the classes 4-9 (370 ranger ... 373; 371 is not used).
row("res/ui/images/img_389.png", WES, portrait("humans/lieutenant"), "fit 80x80; bright 0.6")
CLASS_PICTURES = {367: "humans/heavy-infantry", 368: "humans/paladin", 369: "humans/huntsman", 370: "elves/ranger",
                  372: "humans/mage-red", 373: "elves/sorceress"}
for n, who in CLASS_PICTURES.items():
    row(f"res/ui/images/img_{n}.png", WES, portrait(who), "fit 80x80")
row("res/ui/icon/icon_18.png", WES, SQ + ".png", "fit 96x96; bright 0.7")
row("res/ui/icon/icon_28.png", WES, WU + "/misc/orb.png", "fit 18x18; bright 0.4")

# The main screen's buttons and the bottom bar's tabs: an icon in its frame beside or above the
# words. Wesnoth's attack and item icons come framed; the map objects and the marks are drawn into
# an empty attack frame, each as large as its own margins allow.
BLANK = WI + "/attacks/blank-attack.png"
BUTTON_ICONS = {  # button name: (picture, rectangle in the 60 x 60 frame or None for a framed icon)
    "pk": (WI + "/misc/new-battle.png", "2,2,56,56"),
    "sky": (WI + "/attacks/lightning.png", None),
    "shop": (WI + "/items/gold-coins-large.png", "-10,-10,80,80"),
    "rank": (WI + "/misc/laurel.png", "-4,-4,68,68"),
    "grp": (WI + "/attacks/wail.png", None),
    "union": (WU + "/icons/icon-game.png", "2,2,56,56"),
    "battle": (WI + "/attacks/greatsword-human.png", None),
    "gift": (WI + "/items/chest.png", "-14,-14,88,88"),
    "activity": (WI + "/icons/scroll_red.png", None),
    "mail": (WI + "/icons/letter_and_ale.png", None),
    "ronglian": (WI + "/items/anvil.png", "-30,-30,120,120"),
    "manor": (WI + "/items/grain-sheaf.png", "-24,-24,108,108"),
    "pay": (WI + "/items/ball-blue.png", "-40,-40,140,140"),
    "more": (WI + "/icons/book2.png", None),
}
BAR_ICONS = {
    "main": (WU + "/icons/icon-titlescreen.png", "2,2,56,56"),
    "equip": (WI + "/icons/breastplate.png", None),
    "bag": (WI + "/icons/bag.png", None),
    "skill": (WI + "/attacks/fireball.png", None),
    "hire": (WI + "/icons/helmet_shiny.png", None),
    "battle": (WI + "/attacks/sword-human.png", None),
}


def button_icon(target, src, rect, size):
    if rect is None:
        row(target, WES, src, f"fit {size}x{size}")
    else:
        row(target, WES, [BLANK, src], f"fit 60x60; over 1 {rect}; fit {size}x{size}")


for name, (src, rect) in BUTTON_ICONS.items():
    # The six big plates and the battle button take 56-point icons, the small ones 44.
    big = name in ("pk", "sky", "shop", "rank", "grp", "union", "battle")
    button_icon(f"res/ui/icon/main_{name}.png", src, rect, 56 if big else 44)
for name, (src, rect) in BAR_ICONS.items():
    button_icon(f"res/ui/icon/bar_{name}.png", src, rect, 44)

# ---------------------------------------------------------------- backgrounds
ST = WI + "/story"
FB = FM + "/backgrounds"
row("res/ui/images/img_main_bg.jpg", WES, ST + "/landscape-castle.jpg", "cover 640x960; bright 0.75; jpeg 85")
row("res/ui/images/img_01.jpg", WES, ST + "/landscape-mountains-04.jpg", "cover 640x960 0.3,0.5; bright 0.6; jpeg 85")
row("res/wide_bg_02.jpg", WES, ST + "/landscape-castle.jpg", "cover 720x960; bright 0.5; jpeg 85")
row("res/ui/images/img_battle_bg.png", WES, ST + "/landscape-hills-01.jpg", "cover 640x370 0.5,0.6")

# One landscape per world, cut at a different place for each of its ten stages.
WORLD_BG = [
    (WES, ST + "/landscape-hills-01.jpg", "", ""),
    (WES, ST + "/swamp-02.jpg", "; bright 0.7", ""),
    (FLA, FB + "/fire_temple.png", "", ""),
    (FLA, FB + "/ice_palace.png", "", ""),
    (WES, ST + "/landscape-mountains-05.jpg", "; tint 255,70,30,0.55",
     "stand-in: no volcano landscape in the packages; a mountain tinted red"),
    (WES, ST + "/swamp-01.jpg", "; bright 0.8", ""),
    (WES, ST + "/landscape-mountains-04.jpg", "", ""),
    (FLA, FB + "/badlands.png", "", ""),
]
for w, (pkg, src, extra, note) in enumerate(WORLD_BG):
    for s in range(10):
        mid = w * 10 + s + 1
        fx = s / 9
        fy = 0.35 + 0.3 * ((s * 7) % 10) / 9
        row(f"res/map/map_{mid:03d}.jpg", pkg, src, f"cover 380x130 {fx:.2f},{fy:.2f}{extra}; jpeg 85", note)
row("res/map/map_101.jpg", WES, ST + "/landscape-battlefield_nohumans.jpg", "cover 380x130; jpeg 85")
# The teaser row's boss button: the boss button's plate and mark greyed, as a stage not open yet,
# on the row frame's fill (a JPEG has no transparent corners).
row("res/map/map_102.jpg", WES, [BTN + "-active@2x.png", WI + "/attacks/fangs-animal.png"],
    "nine 10,10,10,10 110x50; over 1 4,3,44,44; tint 90,90,100,0.65; matte 16,21,34; jpeg 85")

# ---------------------------------------------------------------- heroes
# Picture numbers (game/data/quality.cpp): 5, 6 warrior; 1, 2 hunter; 3, 4 mage (male, female).
# One portrait per job and sex, in every size: the full picture, the character choice's card and
# the new character's job choice take it whole; the head (main screen, arena, battle, lists) is
# its head and shoulders, cut where that portrait has them.
FP = F + "/images/portraits"
FEMALE_WARRIOR_NOTE = "stand-in: no painted female heavy warrior in the packages; a head portrait"
HERO = {5: (WES, portrait("humans/swordsman"), "110,0,200,200"),
        6: (FLA, f"{FP}/female14.png", "60,0,210,210"),
        1: (WES, portrait("humans/ranger"), "40,40,200,200"),
        2: (WES, portrait("elves/marksman+female"), "40,20,200,200"),
        3: (WES, portrait("humans/mage"), "95,30,200,200"),
        4: (WES, portrait("humans/mage+female"), "105,25,200,200")}
for n, (pkg, src, head) in HERO.items():
    note = FEMALE_WARRIOR_NOTE if n == 6 else ""
    row(f"res/hero/hero_{n:03d}.png", pkg, src, f"crop {head}; fit 128x128")
    row(f"res/hero/imghero_{n:03d}.jpg", pkg, src, f"fit 640x400; matte {NAVY}; jpeg 85", note)
# Partner heads by picture number (the local server's roster, devserver/partners.cpp).
PARTNER_HEADS = {1: portrait("humans/knight"), 2: portrait("elves/ranger+female"), 3: portrait("humans/mage-white+female")}
for n, src in PARTNER_HEADS.items():
    row(f"res/hero/p_{n}.png", WES, src, "fit 128x128")
# The character choice: job J, sex S (1 male, 2 female).
JOB_PICS = {(1, 1): 5, (1, 2): 6, (2, 1): 1, (2, 2): 2, (3, 1): 3, (3, 2): 4}
for (job, sex), n in JOB_PICS.items():
    pkg, src, _ = HERO[n]
    row(f"res/hero/job_{job}_{sex}.png", pkg, src, "fit 170x170", FEMALE_WARRIOR_NOTE if n == 6 else "")

# ---------------------------------------------------------------- monsters
# Enemies stand on the right and face left: the portraits are mirrored.
def monster(pic, src, extra="", note=""):
    row(f"res/monster/{pic}.png", WES, portrait(src), "trim; mirror; fit 256x256" + extra, note)


WORLD_MONSTERS = [  # three kinds and the boss of each world (devserver/battle_sim.cpp)
    ["monsters/mudcrawler", "wolves/wolf-red", "goblins/spearman", "orcs/warlord"],
    ["wolves/wolf-dark", "monsters/giant-spider", "woses/wose", "undead/nightgaunt"],
    ["monsters/scorpion", "humans/bandit", ("saurians/skirmisher", "; hue 200"), "monsters/jinn"],
    [("trolls/troll", "; hue 60; bright 1.1"), ("monsters/fire_wraith_A", "; hue 180"), "wolves/wolf-great",
     "monsters/yeti"],
    [("trolls/troll-rocklobber", "; tint 255,90,40,0.4", "stand-in: no golem in the packages; a rock troll"),
     "monsters/bat-red", ("monsters/fire_guardian", "", "stand-in: no demon in the packages; a fire guardian"),
     "drakes/inferno"],
    ["undead/skeleton", "undead/wraith", "undead/death-knight", "undead/ancient-lich"],
    ["drakes/hurricane", ("monsters/fire_guardian", "; hue 200"), "monsters/falcon", "drakes/warden"],
    ["monsters/deep-tentacle", "monsters/nightmare", "monsters/cuttlefish", "undead/draug"],
]
for w, kinds in enumerate(WORLD_MONSTERS, start=1):
    for k, m in enumerate(kinds):
        pic = w * 100 + (k + 1 if k < 3 else 10)
        src, extra, note = (m + ("", "")[: 3 - len(m)]) if isinstance(m, tuple) else (m, "", "")
        monster(pic, src, extra, note)
# Tower floors (sample tables: picindex 1001-1010 in the order of their bosses).
TOWER = [("monsters/giant-mudcrawler", "stand-in: no golem in the packages; a giant mudcrawler"),
         ("undead/lich", ""), ("drakes/glider", ""),
         ("monsters/ogre", "stand-in: no minotaur in the packages; an ogre"), ("undead/ghost", ""),
         ("monsters/water-serpent", ""), ("monsters/fire_wraith_A", "stand-in: no demon in the packages; a fire wraith"),
         ("trolls/troll-hero", "stand-in: no titan in the packages; a troll hero"),
         ("monsters/gryphon", "stand-in: no chimera in the packages; a gryphon"), ("monsters/fire-dragon", "")]
for i, (src, note) in enumerate(TOWER):
    monster(1001 + i, src, "", note)
ABYSS = ["undead/draug-2", "humans/necromancer", "undead/revenant", "undead/brown-lich", "undead/shadow"]
for i, src in enumerate(ABYSS):
    monster(901 + i, src)

# ---------------------------------------------------------------- equipment
# Ten slots (with the three jobs' weapons and off-hands), 25 tiers each: a few base pictures
# per slot, each carried through five tiers with its hue turned further at every tier.
IC, AT, IT = WI + "/icons/", WI + "/attacks/", WI + "/items/"
FI = F + "/images/icons/icons.png"
SLOT_BASES = {
    (1, 1): [AT + "woodensword", AT + "sword-human", AT + "greatsword-orcish", AT + "greatsword-human",
             AT + "sword-holy"],
    (1, 2): [AT + "bow-short", AT + "bow", AT + "bow-short-reinforced", AT + "bow-elven", AT + "bow-elven-magic"],
    (1, 3): [AT + "quarterstaff", AT + "staff-green", AT + "staff-elven", AT + "staff-magic", AT + "dragonstaff"],
    (2, 1): [IC + "shield_wooden", IC + "rusty_targ", IC + "shield_steel", IC + "shield_polished",
             IC + "shield_tower_merfolk"],
    (2, 2): [IC + "bag", IC + "herb-bag", IC + "bag", IC + "herb-bag", IC + "bag"],
    (2, 3): [IC + "book", IC + "book2", IC + "book", IC + "book2", IC + "book"],
    (3, 0): [IC + "helmet_leather-cap", IC + "helmet_conical", IC + "helmet_bascinet", IC + "helmet_corinthian",
             IC + "helmet_crested"],
    (5, 0): [IC + "armor_leather", IC + "armor-chain", IC + "cuirass_muscled", IC + "breastplate", IC + "steel_armor"],
    (6, 0): [("flare", 0, 26)] * 5,
    (7, 0): [IC + "greaves", IC + "greaves", IC + "greaves", IC + "greaves", IC + "greaves"],
    (8, 0): [IC + "sandals", IC + "boots_elven", IC + "sandals", IC + "boots_elven", IC + "boots_elven"],
    (10, 0): [("flare", 2, 17), ("flare", 2, 18), ("flare", 2, 19), ("flare", 2, 20), AT + "fist-human"],
    (12, 0): [IC + "ankh_necklace", IC + "jewelry_butterfly_pin", IC + "jewelry_necklace_amber", IC + "ankh_necklace",
              IC + "jewelry_necklace_amber"],
    (14, 0): [IC + "stone_ring", IC + "ring_gold", IC + "skull_ring", IC + "jewelry_ring_prismatic", IC + "ring_gold"],
}
SLOT_NOTES = {(2, 2): "stand-in: no quiver in the packages; a bag", (6, 0): ""}
HUES = [0, 35, 70, 140, 250]


def equip_picindex(slot, job, tier):
    """The sample tables' picture number (tools/gen_cfg.py)."""
    return slot * 100 + tier + 1 + (30 * (job - 1) if job else 0)


for (slot, job), bases in SLOT_BASES.items():
    for tier in range(25):
        base = bases[tier // 5]
        hue = HUES[tier % 5]
        shade = f"; hue {hue}" if hue else ""
        target = f"res/equip/{equip_picindex(slot, job, tier)}.png"
        note = SLOT_NOTES.get((slot, job), "")
        if isinstance(base, tuple):
            _, col, r = base
            row(target, FLA, FI, f"{flare_icon(col, r)}; fit 96x96{shade}", note)
        else:
            row(target, WES, base + ".png", f"fit 96x96{shade}", note)
row("res/equip/0.png", WES, SQ + ".png", "fit 96x96; bright 0.5")
# The eight set pieces of set crafting, from the slot's last picture in red.
for slot, pic in ((6, 6024), (14, 14024), (10, 10024), (12, 12024), (3, 3024), (8, 8024), (7, 7029), (5, 5029)):
    base = SLOT_BASES[(slot, 0)][4]
    if isinstance(base, tuple):
        _, col, r = base
        row(f"res/equip/{pic}.png", FLA, FI, f"{flare_icon(col, r)}; fit 96x96; tint 220,30,30,0.4")
    else:
        row(f"res/equip/{pic}.png", WES, base + ".png", "fit 96x96; tint 220,30,30,0.4")
# Slot icons (title_<slot>), from each slot's first picture.
for slot in (1, 2, 3, 5, 6, 7, 8, 10, 12, 14):
    base = SLOT_BASES[(slot, 1 if slot in (1, 2) else 0)][0]
    if isinstance(base, tuple):
        _, col, r = base
        row(f"res/ui/icon/title_{slot:02d}.png", FLA, FI, f"{flare_icon(col, r)}; fit 36x36")
    else:
        row(f"res/ui/icon/title_{slot:02d}.png", WES, base + ".png", "fit 36x36")

# ---------------------------------------------------------------- items, gems, runes, skills
def item(n, pkg, src, transform, note=""):
    row(f"res/item/{n}.png", pkg, src, transform, note)


ITEMS = {  # fixed items of the sample tables (item id = picture number)
    1: (WES, IT + "gold-coins-medium.png", "trim; fit 96x96"),
    2: (WES, IT + "ball-blue.png", "trim; fit 96x96"),
    3: (WES, IT + "rock.png", "trim; fit 96x96; tint 120,200,255,0.5"),
    4: (WES, IT + "anvil.png", "trim; fit 96x96"),
    5: (WES, IC + "amla-default.png", "fit 96x96"),
    6: (WES, IC + "breastplate.png", "fit 96x96"),
    7: (WES, WI + "/misc/laurel.png", "trim; fit 96x96"),
    8: (WES, WI + "/misc/laurel-silver.png", "trim; fit 96x96"),
    9: (WES, IT + "stone-tablet.png", "trim; fit 96x96"),
    10: (WES, IT + "holy-water.png", "trim; fit 96x96"),
    11: (WES, IC + "scroll_red.png", "fit 96x96"),
    12: (WES, IT + "chest.png", "trim; fit 96x96"),
    13: (WES, IT + "chest-open.png", "trim; fit 96x96"),
    18: (WES, IT + "brazier-lit1.png", "trim; fit 96x96"),
    21: (WES, IT + "key-dark.png", "trim; fit 96x96; tint 205,127,50,0.6"),
    22: (WES, IC + "key_silver.png", "fit 96x96"),
    23: (WES, IT + "key.png", "trim; fit 96x96"),
    31: (WES, IT + "chest-plain-closed.png", "trim; fit 96x96; tint 205,127,50,0.4"),
    32: (WES, IT + "chest-plain-closed.png", "trim; fit 96x96; tint 200,200,220,0.5"),
    33: (WES, IT + "chest-plain-closed.png", "trim; fit 96x96; tint 255,204,0,0.5"),
    41: (WES, IT + "hammer.png", "trim; fit 96x96"),
    42: (WES, IT + "hammer-runic.png", "trim; fit 96x96"),
    43: (WES, IT + "hammer-runic.png", "trim; fit 96x96; tint 255,204,0,0.5"),
    51: (WES, IT + "ball-magenta.png", "trim; fit 96x96; hue 40"),
    52: (WES, IT + "ball-green.png", "trim; fit 96x96; hue 300"),
    53: (WES, IT + "ball-green.png", "trim; fit 96x96"),
    54: (WES, IT + "ball-blue.png", "trim; fit 96x96"),
    61: (WES, WI + "/misc/laurel-bronze.png", "trim; fit 96x96"),
    62: (WES, WI + "/misc/laurel-silver.png", "trim; fit 96x96"),
    63: (WES, WI + "/misc/laurel.png", "trim; fit 96x96"),
    71: (WES, IC + "potion_green_medium.png", "fit 96x96"),
    72: (WES, IC + "potion_red_medium.png", "fit 96x96; hue 60"),
    73: (WES, IC + "jewelry_butterfly_pin.png", "fit 96x96"),
    74: (WES, IT + "box.png", "trim; fit 96x96; tint 220,60,60,0.4"),
    81: (WES, IT + "straw-bale1.png", "trim; fit 96x96; hue 330"),
    82: (WES, IT + "rock.png", "trim; fit 96x96"),
    83: (WES, IT + "rock.png", "trim; fit 96x96; tint 180,120,90,0.5"),
    # Set crafting: the blueprints the sample tables have no other item for, the materials and cores.
    70: (WES, IC + "scroll_red.png", "fit 96x96; hue 200"),
    75: (WES, IC + "scroll_red.png", "fit 96x96; hue 240"),
    76: (WES, IC + "scroll_red.png", "fit 96x96; hue 280"),
    77: (WES, IC + "scroll_red.png", "fit 96x96; hue 320"),
    78: (WES, IT + "anvil.png", "trim; fit 96x96; tint 255,204,0,0.4"),
    79: (WES, IT + "ball-magenta.png", "trim; fit 96x96"),
}
for n, (pkg, src, t) in ITEMS.items():
    item(n, pkg, src, t)

# Gems: four kinds (strength red, agility green, intelligence blue, vitality white), 15 levels each.
GEMS = {1: (6, 8), 2: (5, 8), 3: (4, 8), 4: (7, 8)}
for kind, (col, r) in GEMS.items():
    for lv in range(1, 16):
        item(kind * 100 + lv, FLA, FI, f"{flare_icon(col, r)}; fit 96x96; badge {lv}")
    # The filled socket of an equipment piece.
    row(f"res/ui/icon/icon_{28 + kind}.png", FLA, FI, f"{flare_icon(col, r)}; fit 18x18")

# Skills: one icon per base skill (job or class × 100 + position), runes with a grade badge.
SKILL_ICONS = {
    1: ["mace", "heater-shield", "rectangular-shield", "battleaxe", "lance", "frenzy", "hammer-troll", "ram",
        "morning-star", "axe-deathblade"],
    2: ["bow-elven", "crossbow-human", "dagger-thrown-poison-human", "net", "bow-short", "gaze", "spear-thrown",
        "dark-missile", "javelin-human", "crossbow-iron"],
    3: ["fireball", "iceball", "lightning", "faerie-fire", "fire-blast", "magic-missile", "waterspray", "lightbeam",
        "entangle", "thorns"],
    4: ["cleaver", "fangs", "scythe", "claws-flaming", "warblade-red"],
    5: ["sword-holy", "ink", "curse", "lightbeam", "staff-ruby"],
    6: ["claws-animal", "fist-troll", "fangs-animal", "tusk", "hoof"],
    7: ["crossbow-orcish", "bow-orcish", "dagger-thrown-human", "touch-faerie", "bow-elven-magic"],
    8: ["dark-missile", "curse", "staff-plague", "touch-undead", "fire-breath-drake"],
    9: ["frenzy", "staff-elven-star", "lightbeam", "touch-faerie", "gaze"],
}
GRADE_HUE = {1: 0, 2: 0, 3: 0, 4: 0, 5: 0}
for owner, icons in SKILL_ICONS.items():
    for i, icon in enumerate(icons, start=1):
        sid = owner * 100 + i
        row(f"res/skill/{sid}.png", WES, AT + icon + ".png", "fit 96x96")
        for g in range(1, 6):
            # The rune item of grade g of this skill (sample tables: item id = skill id × 10 + grade).
            item(sid * 10 + g, WES, AT + icon + ".png", f"fit 96x96; badge {g}")
    # The rune icon the bag draws for a job's runes of grade g.
    for g in range(0, 6):
        row(f"res/skill/1{owner}0{g}.png", WES, AT + icons[0] + ".png", f"fit 96x96; badge {g}" if g else "fit 96x96")

# ---------------------------------------------------------------- effect sheets
HA = WI + "/halo/"
row("res/effects/p102.png", WES, [HA + f"flame-burst-{i}.png" for i in (2, 4, 6)],
    "sheet 3 128x128; frames p102_%d.png 1")
row("res/effects/main-equip.png", WES, HA + "mage-halo1.png", "sheet 25 110x110 spin pulse hue=200; frames _%03d.png 1")
row("res/effects/main-equip3.png", WES, HA + "mage-halo3.png",
    "sheet 30 120x120 spin pulse hue=320; frames adv3_%03d.png 1")
row("res/effects/new.png", WES, WU + "/misc/orb.png", "sheet 10 24x24 pulse hue=330; frames new_%02d.png 1")
row("res/effects/senior.png", WES, HA + "holy/halo6.png", "sheet 10 110x110 spin pulse hue=40; frames Light_%03d.png 1")

# ---------------------------------------------------------------- competitions
# The top-20 medals of the first three places, the fight log's winner and other side.
row("res/ui/images/img_178.png", WES, WI + "/misc/laurel.png", "trim; fit 56x56; tint 255,204,0,0.4")
row("res/ui/images/img_179.png", WES, WI + "/misc/laurel-silver.png", "trim; fit 56x56")
row("res/ui/images/img_180.png", WES, WI + "/misc/laurel-bronze.png", "trim; fit 56x56")
row("res/ui/images/img_301.png", WES, WI + "/misc/laurel.png", "trim; fit 60x60; tint 255,204,0,0.4")
row("res/ui/images/img_302.png", WES, WI + "/misc/flag-white.png", "trim; fit 60x60; bright 0.6")
# The rankings' banners of the seven categories (power, warriors, hunters, mages, arena, guilds, experience).
BANNERS = ["landscape-battlefield.jpg", "landscape-castle.jpg", "landscape-hills-02.jpg", "landscape-mountains-02.jpg",
           "landscape-bridge.jpg", "landscape-coast.jpg", "landscape-plain.jpg"]
for k, src in enumerate(BANNERS):
    row(f"res/ui/images/img_{263 + k}.jpg", WES, ST + "/" + src, "cover 600x90; bright 0.45; jpeg 85")
# The job's name pictures of another player's card: hunter, warrior, mage.
for n, icon in ((4, "bow"), (5, "greatsword-human"), (6, "staff-magic")):
    row(f"res/ui/icon/text_0{n}.png", WES, f"{WI}/attacks/{icon}.png", "fit 60x30; bright 1.2")

# ---------------------------------------------------------------- hero progression
# The rune workshop: the rune frame, the buy pictures, the empty fuse slot, the grade buttons
# (plain and chosen) and the shard picture.
row("res/ui/images/img_309.png", WES, SQ + "-active.png", "size 50x50; rim 255,204,0,3")
row("res/ui/images/img_315.png", WES, IT + "chest.png", "trim; fit 96x96")
row("res/ui/images/img_316.png", WES, IT + "chest-plain-closed.png", "trim; fit 96x96")
row("res/ui/images/img_321.png", WES, SQ + ".png", "size 100x100; rim 150,150,150,4")
row("res/ui/button/btn_151.png", WES, BTN + "-pressed@2x.png", "nine 10,10,10,10 180x64; hue 40")
row("res/ui/button/btn_186.png", WES, BTN + "@2x.png", "nine 10,10,10,10 180x64; bright 0.8")
row("res/skill/1001.png", WES, IT + "stone-tablet.png", "trim; fit 96x96; tint 120,160,255,0.4")
# The advanced class: the two choice backgrounds, the medal stars (empty, earned) and the
# title pictures of the star-up and the class change.
row("res/ui/images/img_364.jpg", WES, ST + "/landscape-mountains-02.jpg", "cover 560x300; bright 0.6; jpeg 85")
row("res/ui/images/img_365.jpg", WES, ST + "/landscape-hills-01.jpg", "cover 560x300; bright 0.6; jpeg 85")
row("res/ui/images/img_376.png", WES, WI + "/misc/laurel-bronze.png", "trim; fit 50x50; bright 0.4")
row("res/ui/images/img_377.png", WES, WI + "/misc/laurel.png", "trim; fit 50x50")
row("res/ui/images/img_378.jpg", WES, ST + "/landscape-castle.jpg", "cover 480x90; bright 0.6; jpeg 85")
row("res/ui/images/img_418.jpg", WES, ST + "/landscape-bridge_sun.jpg", "cover 480x90; bright 0.6; jpeg 85")

# ---------------------------------------------------------------- sounds
# The client asks for .mp3; its loader takes the same name with .ogg or .wav.
row("res/sound/main.wav", WES, W + "/sounds/button.wav", "copy")
row("res/sound/click.wav", WES, W + "/sounds/button.wav", "copy")
row("res/sound/coin.ogg", WES, WS + "/gold.ogg", "copy")
row("res/sound/changequip.wav", WES, WS + "/dagger-swish.wav", "copy")
row("res/sound/hit.ogg", WES, WS + "/sword-1.ogg", "copy")
row("res/sound/consolidate.ogg", WES, WS + "/mace.ogg", "copy")
row("res/sound/bg1.ogg", FLA, F + "/music/title_theme.ogg", "copy")
row("res/sound/bg2.ogg", FLA, F + "/music/battle_theme.ogg", "copy")
# The furnace: a new piece made, and pieces melted or absorbed.
row("res/sound/newequip.ogg", WES, WS + "/magic-holy-1.ogg", "copy")
row("res/sound/consolidate.wav", WES, WS + "/fire.wav", "copy")

# ---------------------------------------------------------------- season battles, team battles, the faction war
# The three cross-server mode rows, the result marks of a record, the own row of a bout's fighters.
row("res/ui/images/img_402.jpg", WES, ST + "/landscape-battlefield.jpg", "cover 220x145; jpeg 85")
row("res/ui/images/img_403.jpg", WES, ST + "/landscape-bridge.jpg", "cover 220x145; bright 0.5; jpeg 85")
row("res/ui/images/img_404.jpg", WES, ST + "/landscape-coast.jpg", "cover 220x145; bright 0.5; jpeg 85")
row("res/ui/images/img_394.png", WES, WI + "/misc/laurel.png", "fit 80x80")
row("res/ui/images/img_395.png", WES, WI + "/misc/red-x.png", "fit 80x80")
row("res/ui/images/img_205.png", WES, nine_pieces("selection"), "compose9 10,10,10,10 270x110; tint 255,200,60,0.4")
# Faction emblems (1001-1003 as img_288-290), the countdown's running and stopped pictures, the
# head shown where a side has no fighter, the defenders' and attackers' rows (the bout marks img_301/302
# are the fight log's).
row("res/ui/images/img_288.png", WES, WI + "/flags/flag-1.png", "crop 0,0,72,72; trim; fit 60x60")
row("res/ui/images/img_289.png", WES, WI + "/flags/flag-2.png", "crop 0,0,72,72; trim; fit 60x60")
row("res/ui/images/img_290.png", WES, WI + "/flags/flag-3.png", "crop 0,0,72,72; trim; fit 60x60")
row("res/ui/images/img_292.png", WES, WI + "/misc/time-schedules/schedule-midday.png", "fit 40x40")
row("res/ui/images/img_293.png", WES, WI + "/misc/time-schedules/schedule-midnight.png", "fit 40x40")
row("res/hero/em_01.png", WES, WI + "/misc/qmark.png", "fit 110x110; matte 30,36,60")
row("res/ui/images/img_200.png", WES, nine_pieces("opaque"), "compose9 8,8,8,8 280x100; tint 0,120,160,0.4")
row("res/ui/images/img_201.png", WES, nine_pieces("opaque"), "compose9 8,8,8,8 280x100; tint 160,30,30,0.4")

# ---------------------------------------------------------------- events, charge, VIP and gifts
# The event list's banners (the local server's events: the VIP page, the level event, the weekend
# experience and the special event) and the version-gate banner.
EVENT_BANNERS = [("61", "landscape-castle.jpg", ""), ("l1", "landscape-mountains-01.jpg", ""),
                 ("05", "landscape-plain.jpg", ""), ("07", "landscape-coast.jpg", ""),
                 ("21_01", "landscape-hills-02.jpg", "; bright 0.45")]
for key, src, extra in EVENT_BANNERS:
    row(f"res/ui/img_activity/images_{key}.jpg", WES, ST + "/" + src, f"cover 540x140{extra}; jpeg 85")
# Rung states (not reached, claimable, claimed) and the first-purchase mark of the charge rows.
row("res/ui/img_activity/images_23_05.png", WES, WI + "/misc/qmark.png", "fit 60x60; bright 0.6")
row("res/ui/img_activity/images_23_06.png", WES, WI + "/items/chest-plain-closed.png", "trim; fit 60x60")
row("res/ui/img_activity/images_23_07.png", WES, WI + "/items/chest-plain-open.png", "trim; fit 60x60; bright 0.7")
row("res/ui/img_activity/images_10_05.png", WES, WI + "/misc/laurel.png", "trim; fit 90x40; tint 255,80,60,0.5")
row("res/ui/img_activity/images_13_02.png", WES, WI + "/items/chest-plain-closed.png", "trim; fit 60x60; bright 0.6")
row("res/ui/img_activity/images_13_03.png", WES, WI + "/items/chest-plain-open.png", "trim; fit 60x60")
row("res/ui/img_activity/images_23_03.png", WES, WU + "/misc/orb.png", "fit 40x40; bright 0.5")
row("res/ui/img_activity/images_23_04.png", WES, WU + "/misc/orb.png", "fit 40x40")
# The item-exchange events' banners (gnome tears, Christmas tickets, roses, outings); the outing
# banner also heads its dialog.
EXCHANGE_BANNERS = [("02", "swamp-01.jpg"), ("29", "landscape-mountains-03.jpg"), ("36", "landscape-bridge.jpg"),
                    ("56", "landscape-hills-01.jpg")]
for key, src in EXCHANGE_BANNERS:
    row(f"res/ui/img_activity/images_{key}.jpg", WES, ST + "/" + src, "cover 540x140; jpeg 85")
# The discount events' banners (the bargain shop, the medal items) and the first medal item's picture.
for key, src in [("46", "landscape-mountains-04.jpg"), ("49", "landscape-mountains-05.jpg"),
                 ("11", "landscape-battlefield_nohumans.jpg"), ("03", "landscape-bridge_sun.jpg"),
                 ("09", "landscape-plain.jpg"), ("17", "landscape-mountains-02.jpg")]:
    row(f"res/ui/img_activity/images_{key}.jpg", WES, ST + "/" + src, "cover 540x140; jpeg 85")
row("res/item/60.png", WES, WI + "/misc/laurel-bronze.png", "trim; fit 96x96; bright 0.8")
# The opening discount packages: the tab pictures (chosen, not chosen) and the three mythic pieces
# of the top package (boots, necklace, ring).
row("res/ui/img_activity/images_12_04.png", WES, BTN + "-pressed@2x.png", "nine 10,10,10,10 110x56; hue 170")
row("res/ui/img_activity/images_12_03.png", WES, BTN + "@2x.png", "nine 10,10,10,10 110x56; bright 0.7")
row("res/equip/8007.png", WES, WI + "/items/armor-golden.png", "trim; fit 96x96; tint 255,80,60,0.4")
row("res/equip/12005.png", WES, WI + "/items/ankh-necklace.png", "trim; fit 96x96; tint 255,80,60,0.4")
row("res/equip/14018.png", WES, WI + "/items/ring-gold.png", "trim; fit 96x96; tint 255,80,60,0.4")
# The mystery-gift cards: face down and turned.
row("res/ui/img_activity/images_05_02.png", WES, BTN + "@2x.png", "nine 10,10,10,10 150x200; hue 200")
row("res/ui/img_activity/images_11_02.png", WES, BTN + "@2x.png", "nine 10,10,10,10 150x200; hue 100")
# The singles-day card: its back (a question mark: the face is the prize it turns to), and its
# four faces.
row("res/ui/img_activity/images_20_06.png", WES, BTN + "@2x.png", "nine 10,10,10,10 200x260; hue 300; label ?")
for face, src in [(2, "landscape-hills-01.jpg"), (3, "landscape-coast.jpg"), (4, "landscape-plain.jpg"),
                  (5, "landscape-castle.jpg")]:
    row(f"res/ui/img_activity/images_20_0{face}.jpg", WES, ST + "/" + src, "cover 200x260; jpeg 85")
# The gem-package cards (face down, turned) and the milestone buttons (claimable, not).
row("res/ui/img_activity/images_07_02.png", WES, BTN + "@2x.png", "nine 10,10,10,10 150x200; hue 40")
row("res/ui/img_activity/images_07_04.png", WES, BTN + "-pressed@2x.png", "nine 10,10,10,10 150x200; hue 40")
row("res/ui/img_activity/btn_07_02.png", WES, WI + "/items/chest-plain-closed.png", "trim; fit 70x70")
row("res/ui/img_activity/btn_07_03.png", WES, WI + "/items/chest-plain-open.png", "trim; fit 70x70; bright 0.6")
row("res/ui/img_activity/images_05_03.png", WES, BTN + "-pressed@2x.png", "nine 10,10,10,10 150x200; bright 1.2")
# The gift window: the month-card banner, the growth gifts' pictures by level, the set pictures.
row("res/ui/images/img_206.jpg", WES, ST + "/landscape-bridge_sun.jpg", "cover 560x130; bright 0.7; jpeg 85")
for n, src in ((10, "ball-blue.png"), (20, "ball-green.png"), (30, "ball-magenta.png")):
    row(f"res/ui/images/img_{n}.jpg", WES, WI + "/items/" + src, "trim; fit 100x100; matte 40,30,20; jpeg 85")
for n, src in ((1, "box.png"), (2, "chest-plain-closed.png"), (3, "chest.png")):
    row(f"res/item/gift{n}.png", WES, WI + "/items/" + src, "trim; fit 96x96")
# The daily tab's activity chests: closed and glowing, and the four previews.
row("res/ui/images/img_358.png", WES, WI + "/items/chest-plain-closed.png", "trim; fit 70x70; bright 0.7")
row("res/ui/images/img_359.png", WES, WI + "/items/chest.png", "trim; fit 70x70")
for n, (src, tint) in enumerate((("box.png", ""), ("chest-plain-closed.png", "; tint 120,200,255,0.4"),
                                 ("chest.png", "; tint 255,120,255,0.4"), ("chest.png", "; tint 255,204,0,0.4"))):
    row(f"res/ui/images/img_{184 + n}.png", WES, WI + "/items/" + src, f"trim; fit 80x80{tint}")
# ---------------------------------------------------------------- the manor
# The five buildings (the manor's buttons and the upgrade sheet's pictures).
row("res/ui/images/img_428.jpg", WES, WI + "/story/landscape-castle.jpg", "cover 260x170; jpeg 85")
row("res/ui/images/img_429.jpg", WES, WI + "/story/landscape-mountains-01.jpg", "cover 260x170; jpeg 85")
row("res/ui/images/img_427.jpg", WES, WI + "/story/landscape-plain.jpg", "cover 260x170; jpeg 85")
row("res/ui/images/img_430.jpg", WES, WI + "/story/landscape-battlefield_nohumans.jpg", "cover 260x170; jpeg 85")
row("res/ui/images/img_426.jpg", WES, WI + "/story/landscape-mountains-03.jpg", "cover 260x170; jpeg 85")
# The mine's veins, idle and worked.
row("res/ui/images/img_425.png", WES, WI + "/scenery/mine-abandoned.png", "trim; fit 200x200")
row("res/ui/images/img_450.png", WES, WI + "/scenery/mine-abandoned.png", "trim; fit 200x200; tint 255,200,0,0.35")
row("res/ui/images/img_452.png", WES, WI + "/scenery/monolith1.png", "trim; fit 200x200")
row("res/ui/images/img_454.png", WES, WI + "/scenery/monolith1.png", "trim; fit 200x200; tint 0,120,255,0.4")
# The training ground: a closed research and the one in training.
row("res/ui/button/btn_120_03.png", WES, WI + "/misc/red-x.png", "fit 96x96")
row("res/ui/icon/icon_41.png", WES, WI + "/items/hammer.png", "fit 96x96")
# The twelve research icons (cfg_research img 1-12).
for n, a in enumerate(["heater-shield", "rectangular-shield", "lightbeam", "magic-missile", "crossbow-human",
                       "foot-boot", "fist", "greatsword-human", "hammer-dwarven", "dagger-human", "fireball",
                       "mace-spiked"], 1):
    row(f"res/skill/{n}.png", WES, WI + f"/attacks/{a}.png", "fit 96x96")

# ---------------------------------------------------------------- buff packages and spending rewards
# The banners of the exclusive equipment sale, the New Year package and the growth event; the sale's
# two pieces that no equipment model draws (the helmet is the model picture 3024).
for key, src in (("40", "landscape-castle.jpg"), ("41", "landscape-bridge_sun.jpg"), ("51", "landscape-hills-02.jpg")):
    row(f"res/ui/img_activity/images_{key}.jpg", WES, ST + "/" + src, "cover 540x140; jpeg 85")
row("res/equip/5025.png", WES, WI + "/icons/breastplate.png",
    "fit 96x96; tint 220,30,30,0.4")
row("res/equip/12027.png", WES, WI + "/attacks/sword-human.png",
    "fit 96x96; tint 220,30,30,0.4")

# ---------------------------------------------------------------- festival collections
# The banners of the holiday-food and national-day collections, and their five collectibles each
# (pictures 02-06: the kind + 1).
for key, src in (("06", "landscape-plain.jpg"), ("08", "landscape-coast.jpg")):
    row(f"res/ui/img_activity/images_{key}.jpg", WES, ST + "/" + src, "cover 540x140; bright 0.8; jpeg 85")
FOODS = ["grain-sheaf.png", "flower1.png", "flower2.png", "flower3.png", "flower4.png"]
for n, src in enumerate(FOODS, start=2):
    row(f"res/ui/img_activity/images_08_0{n}.png", WES, WI + "/items/" + src, "trim; fit 80x80")
    row(f"res/ui/img_activity/images_09_0{n}.png", WES, WI + "/items/" + src, "trim; fit 80x80; hue 200")

# The Halloween events: their banners, the two pumpkins (pictures 02 and 03: the kind + 1), each
# with its kind's word, as the orbs alone do not tell a minion from a chief.
for key, src in (("15", "landscape-hills-02.jpg"), ("16", "landscape-castle.jpg")):
    row(f"res/ui/img_activity/images_{key}.jpg", WES, ST + "/" + src, "cover 540x140; bright 0.5; jpeg 85")
row("res/ui/img_activity/images_17_02.png", WES, WI + "/items/ball-green.png", "trim; fit 80x80; hue 150; label 미니언")
row("res/ui/img_activity/images_17_03.png", WES, WI + "/items/ball-magenta.png", "trim; fit 120x120; hue 120; label 우두머리")

# ---------------------------------------------------------------- wishes and draws
# The banners of the couple wish, the search and the jackpot draw; the wish's cost pictures (a gem
# wish, a free wish).
for key, src in (("37", "landscape-bridge_sun.jpg"), ("01", "landscape-mountains-01.jpg"), ("64", "landscape-coast.jpg")):
    row(f"res/ui/img_activity/images_{key}.jpg", WES, ST + "/" + src, "cover 540x140; bright 0.9; jpeg 85")
row("res/ui/img_activity/images_37_04.png", WES, WI + "/items/ball-blue.png", "trim; fit 40x40")
row("res/ui/img_activity/images_37_05.png", WES, WI + "/items/brazier-lit1.png", "trim; fit 220x220")

# The porridge event's banner.
row("res/ui/img_activity/images_34.jpg", WES, ST + "/landscape-plain.jpg", "cover 540x140; bright 0.6; jpeg 85")

# The charge-earned packages' banner.
row("res/ui/img_activity/images_69.jpg", WES, ST + "/landscape-castle.jpg", "cover 540x140; bright 0.6; jpeg 85")

# The world exploration: the banners, the map, a reached country's flag and the roulette's ring light.
for key, src in (("32", "landscape-mountains-02.jpg"), ("42", "landscape-bridge.jpg")):
    row(f"res/ui/img_activity/images_{key}.jpg", WES, ST + "/" + src, "cover 540x140; bright 0.8; jpeg 85")
row("res/ui/img_activity/images_32_01.jpg", WES, WI + "/maps/background.jpg", "cover 560x400; bright 0.8; jpeg 85")
row("res/ui/img_activity/images_32_02.png", WES, WI + "/flags/flag-1.png", "trim; fit 44x44")
row("res/ui/img_activity/images_32_03.png", WES, WI + "/items/ring-gold.png", "trim; fit 70x70")
# ---------------------------------------------------------------- roulettes
# The roulettes' banners, the wheel and its pointer, the spin buttons (the free spin, the rare
# table's spin, the configured wheel's spin) and the lamps round the configured wheel.
for key, src in (("13", "landscape-mountains-01.jpg"), ("2001", "landscape-hills-02.jpg")):
    row(f"res/ui/img_activity/images_{key}.jpg", WES, ST + "/" + src, "cover 540x140; bright 0.8; jpeg 85")
row("res/ui/img_activity/img_13_01.png", WES, WU + "/misc/orb.png", "fit 440x440; bright 0.8")
row("res/ui/img_activity/img_13_02.png", WES, WU + "/misc/icon-advance.png", "fit 60x150; hue 20")
# The roulettes' spin buttons carry their words: the medal roulette's free spin and its paid
# rare table, and the rune roulette's spin (its price is written beside it).
row("res/ui/img_activity/btn_15_01.png", WES, BTN + "@2x.png", "nine 10,10,10,10 200x70; hue 100; label 무료 룰렛")
row("res/ui/img_activity/btn_15_02.png", WES, BTN + "@2x.png", "nine 10,10,10,10 200x70; hue 300; label 레어 테이블")
row("res/ui/img_activity/btn_2001_01.png", WES, BTN + "@2x.png", "nine 10,10,10,10 200x70; hue 200; label 룰렛 돌리기")
row("res/ui/img_activity/img_act2001.png", WES, HALO + "/mage-halo1.png",
    "sheet 3 40x40 spin pulse hue=40; frames img_activity/nihong_%03d 1")
# The lucky number's banner and cards: to pick, just picked, of the claim board, and the three
# phase cards.
row("res/ui/img_activity/images_19.jpg", WES, ST + "/landscape-coast.jpg", "cover 540x140; bright 0.7; jpeg 85")
row("res/ui/img_activity/images_22_02.png", WES, BTN + "@2x.png", "nine 10,10,10,10 120x160; hue 220")
row("res/ui/img_activity/images_22_03.png", WES, BTN + "-pressed@2x.png", "nine 10,10,10,10 120x160; hue 40")
row("res/ui/img_activity/images_22_07.png", WES, BTN + "@2x.png", "nine 10,10,10,10 120x160; bright 0.6")
for n, hue in ((4, 100), (5, 300), (6, 50)):
    row(f"res/ui/img_activity/images_22_0{n}.png", WES, WI + "/items/chest-plain-closed.png", f"trim; fit 110x150; hue {hue}")
# Today's spending ladder (Activity7): its bar's fill and the mark of a full bar.
row("res/ui/img_activity/images_07_pbr.png", FLA, FM + "/bar_xp.png", "crop 40,0,18,10; size 18x40")
row("res/ui/img_activity/images_07_full.png", WES, WU + "/misc/leader-crown.png", "fit 50x50")

# The event list's banners, one an event, each carrying its event's name: the local server's
# event table (devserver/events/activity_list.cpp) names each event with the look of its banner
# (the picture of that key above) and the server sends "LOOK_SAID" as the banner's key, so two
# events of one look still differ, by their names and by where their landscape is cut.
EVENT_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "devserver", "events", "activity_list.cpp")


def event_banners():
    import re
    with open(EVENT_TABLE, encoding="utf-8") as f:
        text = f.read()
    events = re.findall(r'^\s*\{(\d+), "([^"]+)", "([^"]+)",', text, re.M)
    looks = {r[0]: r for r in rows}
    seen = {}
    for said, look, name in events:
        k = seen[look] = seen.get(look, -1) + 1  # how many events of this look came before
        base = looks.get(f"res/ui/img_activity/images_{look}.jpg")
        if base is None:
            raise SystemExit(f"gen_art_mapping: the event {said} names the banner look {look}, which has no row")
        target, package, sources, transform, note = base
        ops = [op.strip() for op in transform.split(";")]
        # The same landscape cut at another place for each event of the look, every other one
        # mirrored and its colours turned a little further.
        place = (int(said) * 37 % 100) / 100
        ops = [f"cover {op.split()[1]} {place:.2f},0.5" if op.startswith("cover ") else op for op in ops]
        extra = (["mirror"] if k % 2 else []) + ([f"hue {25 * k}"] if k else []) + ["bright 0.8", f"label {name}"]
        at = len(ops) - 1 if ops[-1].startswith("jpeg") else len(ops)
        ops[at:at] = extra
        rows.append((f"res/ui/img_activity/images_{look}_{said}.jpg", package, sources, "; ".join(ops), note))


event_banners()


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "art", "mapping.tsv")
    lines = [
        "# The art mapping: which file of which Debian package becomes which resource file.",
        "# Written by tools/gen_art_mapping.py (edit that, not this); read by tools/art_import.",
        "# Columns: target, package, path in the package ('|' between several), transform, note.",
        "",
    ]
    for name, lic, text, authors in PACKAGES:
        lines.append("\t".join(["@package", name, lic, text, authors]))
    lines.append("")
    for r in rows:
        lines.append("\t".join(r).rstrip("\t"))
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print(f"wrote {out}: {len(rows)} rows")


if __name__ == "__main__":
    main()
