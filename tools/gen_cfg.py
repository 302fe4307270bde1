#!/usr/bin/env python3
"""Writes the sample static game tables (assets/src/cfg/cfg.json).

The data set is generated so that it stays consistent: every stage, equipment model, skill,
buff, item and gem that one table names exists in its own table. Run from anywhere:

    python3 tools/gen_cfg.py [output path]

Standard library only; the output is the same on every run.
"""
import json
import os
import sys

SLOTS = [1, 2, 3, 5, 6, 7, 8, 10, 12, 14]

# ---------------------------------------------------------------- property names
# nid: (name, ntype, mythic value per level, description)
PROPS = {
    1: ("힘", 1, 20, "전사의 주 속성"),
    2: ("민첩", 1, 20, "헌터의 주 속성"),
    3: ("지능", 1, 20, "마법사의 주 속성"),
    4: ("체력", 1, 20, "생명력을 높입니다"),
    5: ("방어력", 1, 30, "받는 물리 피해를 줄입니다"),
    6: ("마법 저항", 1, 30, "받는 마법 피해를 줄입니다"),
    7: ("명중", 1, 15, "공격이 빗나갈 확률을 줄입니다"),
    8: ("회피", 1, 15, "공격을 피할 확률을 높입니다"),
    9: ("강인함", 1, 15, "상대의 치명타 확률을 낮춥니다"),
    10: ("최소 피해", 1, 25, "공격의 최소 피해"),
    11: ("최대 피해", 1, 25, "공격의 최대 피해"),
    12: ("치명타", 1, 15, "치명타 확률을 높입니다"),
    13: ("치명타 피해", 2, 100, "치명타의 피해를 높입니다"),
    14: ("피해 증가", 2, 50, "최소 및 최대 피해를 높입니다"),
    15: ("관통", 1, 15, "상대의 방어력을 무시합니다"),
    17: ("생명력 흡수", 2, 30, "입힌 피해의 일부를 회복합니다"),
    18: ("피해 반사", 2, 30, "받은 피해의 일부를 돌려줍니다"),
    19: ("마나 회복", 1, 10, "매 턴 마나를 회복합니다"),
    20: ("생명력 회복", 1, 20, "매 턴 생명력을 회복합니다"),
    21: ("상태이상 저항", 2, 50, "해로운 상태에 걸릴 확률을 줄입니다"),
    22: ("금화 획득", 2, 100, "전투에서 얻는 금화가 늘어납니다"),
    23: ("경험치 획득", 2, 100, "전투에서 얻는 경험치가 늘어납니다"),
    24: ("장비 드롭률", 2, 50, "장비를 얻을 확률이 늘어납니다"),
    25: ("받는 피해 감소", 2, 30, "받는 모든 피해를 줄입니다"),
    26: ("생명력", 1, 200, "최대 생명력"),
    27: ("마나", 1, 50, "최대 마나"),
    28: ("화염 피해", 1, 20, "화염 속성 추가 피해"),
    29: ("대지 피해", 1, 20, "대지 속성 추가 피해"),
    30: ("바람 피해", 1, 20, "바람 속성 추가 피해"),
    31: ("물리 저항", 1, 30, "받는 물리 피해를 줄입니다"),
    32: ("물의 피해", 1, 20, "물 속성 추가 피해"),
    33: ("물리 저항 증가", 2, 50, "물리 저항을 비율로 높입니다"),
    34: ("마법 저항 증가", 2, 50, "마법 저항을 비율로 높입니다"),
    35: ("명중 증가", 2, 50, "명중을 비율로 높입니다"),
    36: ("회피 증가", 2, 50, "회피를 비율로 높입니다"),
    37: ("강인함 증가", 2, 50, "강인함을 비율로 높입니다"),
    38: ("치명타 증가", 2, 50, "치명타를 비율로 높입니다"),
    39: ("생명력 증가", 2, 50, "생명력을 비율로 높입니다"),
    40: ("마나 증가", 2, 50, "마나를 비율로 높입니다"),
    41: ("힘 증가", 2, 50, "힘을 비율로 높입니다"),
    42: ("민첩 증가", 2, 50, "민첩을 비율로 높입니다"),
    43: ("지능 증가", 2, 50, "지능을 비율로 높입니다"),
    44: ("체력 증가", 2, 50, "체력을 비율로 높입니다"),
    45: ("속도", 1, 10, "행동 순서가 빨라집니다"),
    46: ("기절 확률", 2, 30, "공격 시 상대를 기절시킬 확률"),
    47: ("기절 저항", 2, 30, "기절에 걸릴 확률을 줄입니다"),
    48: ("방어력 증가", 2, 50, "방어력을 비율로 높입니다"),
}


def propnames():
    return [{"nid": nid, "name": n, "ntype": t, "nvalue": v, "des": d} for nid, (n, t, v, d) in PROPS.items()]


# ---------------------------------------------------------------- equipment
TIERS = ["낡은", "수련생의", "견고한", "강철", "정예", "기사단", "수호자의", "룬새긴", "미스릴", "폭풍의",
         "화염의", "서리의", "황혼의", "여명의", "심연의", "성스러운", "용린", "고대의", "영웅의", "전설의",
         "신성한", "불멸의", "천공의", "태초의", "종말의"]
TIER_LEVELS = [1] + [5 * i for i in range(1, 25)]  # 1, 5, 10, ..., 120

WEAPON = {1: "대검", 2: "장궁", 3: "지팡이"}
OFFHAND = {1: "방패", 2: "화살통", 3: "마도서"}
ARMOUR = {3: "투구", 5: "흉갑", 6: "벨트", 7: "각반", 8: "부츠", 10: "장갑", 12: "목걸이", 14: "반지"}
# Main property of each slot (p1, p2)
MAIN = {1: (10, 11), 2: (5, 0), 3: (26, 0), 5: (5, 0), 6: (26, 0), 7: (6, 0), 8: (8, 0), 10: (7, 0),
        12: (27, 0), 14: (12, 0)}


def equip_id(tier, slot, job):
    return (tier + 1) * 1000 + slot * 10 + job


def equip_picture(slot, job, tier):
    """Picture number (res/equip/<n>.png): slot × 100 + tier; the jobs' weapons and off-hands
    are 30 apart, so a greatsword, a bow and a staff of one tier do not share a picture."""
    return slot * 100 + tier + 1 + (30 * (job - 1) if job else 0)


def equipment():
    rows = []
    for t, lv in enumerate(TIER_LEVELS):
        prefix = TIERS[t]
        for slot in SLOTS:
            jobs = [1, 2, 3] if slot in (1, 2) else [0]
            for job in jobs:
                if slot == 1:
                    noun = WEAPON[job]
                elif slot == 2:
                    noun = OFFHAND[job]
                else:
                    noun = ARMOUR[slot]
                p1, p2 = MAIN[slot]
                base = 10 + lv * 4
                if p1 in (26, 27):
                    base *= 10
                p1min = base
                p1max = base * 2 if slot == 1 else int(base * 1.3)
                p2min = base + base // 2 if p2 else 0
                rows.append({
                    "eid": equip_id(t, slot, job), "ename": f"{prefix} {noun}", "lv": lv, "etype": slot,
                    "ejob": job, "picindex": str(equip_picture(slot, job, t)), "p1": p1, "p2": p2,
                    "p1min": p1min, "p1max": p1max, "p2min": p2min,
                })
    return rows


# ---------------------------------------------------------------- skills and buffs
# (base id, name, tips, mp, level, buff (name, debuff, base values))
JOB_SKILLS = {
    1: ["강타", "방패 막기", "철벽", "회오리 베기", "돌진", "분노의 함성", "대지 가르기", "전투의 함성", "파쇄", "광전의 일격"],
    2: ["정조준", "연발 사격", "독화살", "덫 설치", "속사", "매의 눈", "관통 사격", "사냥꾼의 표식", "집중", "치명 조준"],
    3: ["화염구", "얼음 화살", "번개", "마나 보호막", "불꽃 폭풍", "비전 지식", "냉기 폭발", "마력 집중", "시간 감속", "서리 갑옷"],
    4: ["파쇄자", "광혈", "참살", "피의 분노", "광폭화"],
    5: ["성둔술", "전투나팔", "악마소환술", "신성한 빛", "심판"],
    6: ["사냥자극", "거웅의 힘", "소환야수", "야수의 포효", "무리 사냥"],
    7: ["냉정사격", "집중사격", "치명사격", "바람 걸음", "그림자 화살"],
    8: ["마력파동", "저주", "독안개", "영혼 흡수", "비전 폭발"],
    9: ["광폭", "시간왜곡", "광휘", "환영", "정신 지배"],
}
# Base skills whose buff feeds the stat sheet: (property, position of the value in the buff lists)
SHEET_SKILLS = {103: (48, 2), 110: (13, 1), 208: (14, 2), 210: (38, 1), 305: (40, 2), 310: (37, 2),
                403: (14, 2), 505: (39, 1), 603: (48, 2), 605: (38, 2), 901: (21, 2), 904: (48, 2),
                905: (13, 1)}
# Class-skill bonus (seniorvalue) by class: property id per skill position
SENIOR_PROPS = {4: [1, 14, 38, 41, 13], 5: [4, 5, 39, 48, 21], 6: [2, 12, 42, 14, 36],
                7: [2, 7, 35, 38, 13], 8: [3, 6, 43, 34, 40], 9: [3, 27, 40, 14, 21]}


def skills_and_buffs():
    skills, buffs = [], []
    for owner, names in JOB_SKILLS.items():
        for i, name in enumerate(names, start=1):
            sid = owner * 100 + i
            buffid = sid
            sheet = SHEET_SKILLS.get(sid)
            helpful = 2 if sheet or i % 3 == 0 else 1
            # two positions: a turn count and a strength
            base = [2 + i % 3, 300 + 50 * i]
            if sheet:
                prop, pos = sheet
                base[pos - 1] = 500 + 100 * i
            buff = {"bid": buffid, "bname": f"{name} 효과", "debuff": helpful,
                    "bvalue": ",".join(str(v) for v in base)}
            for g in range(1, 6):
                buff[f"bvalue{g}"] = ",".join(str(int(v * (1 + 0.2 * g))) for v in base)
            buffs.append(buff)
            level = (i - 1) * 12 + 1 if owner <= 3 else 60 + (i - 1) * 10
            seniorvalue = ""
            if owner >= 4:
                pid = SENIOR_PROPS[owner][i - 1]
                amount = 500 if PROPS[pid][1] == 2 else 50 + 10 * i
                seniorvalue = f"{pid}|{amount}"
            row = {"sid": sid, "sname": name, "tips": f"{name}: 적에게 강력한 기술을 사용합니다.",
                   "mp": 10 + 5 * i, "slv": level, "sjob": owner, "seniorvalue": seniorvalue, "buffid": buffid}
            skills.append(row)
            for g in range(1, 6):
                graded = dict(row)
                graded["sid"] = sid * 10 + g
                graded["tips"] = f"{name} {g}단계: 효과가 강화됩니다."
                graded["mp"] = row["mp"] + 2 * g
                if owner >= 4:  # a class skill's medal effect grows with its grade
                    graded["seniorvalue"] = f"{pid}|{int(amount * (1 + 0.2 * g))}"
                skills.append(graded)
    return skills, buffs


# ---------------------------------------------------------------- items and gems
GEM_KINDS = {1: "힘", 2: "민첩", 3: "지능", 4: "체력"}


def gems():
    rows = []
    for kind, pname in GEM_KINDS.items():
        for lv in range(1, 16):
            gid = kind * 100 + lv
            rows.append({
                "itemid": gid, "name": f"{lv}레벨 {pname}의 보석", "type": kind, "value": 5 * lv * (lv + 1) // 2,
                "coin": 1000 * lv * lv, "needid": gid - 1 if lv > 1 else 0, "count": 2 if lv > 1 else 0,
                "maxluck": 10 * lv, "downto": gid - 1 if lv > 1 else 0, "downnum": 2 if lv > 1 else 0,
            })
    return rows


def items(skills, gem_rows):
    fixed = [
        (1, "금화", 1, "게임 화폐"), (2, "젬", 1, "고급 화폐"), (3, "강화석", 1, "장비 강화에 사용합니다"),
        (4, "장비 재료", 1, "10개를 모으면 장비 하나로 바꿀 수 있습니다"), (5, "경험치", 1, "캐릭터 경험치"),
        (6, "장비", 1, "장비 한 개"), (7, "명예", 1, "명예 상점의 화폐"), (8, "명성", 1, "신화 제작에 사용합니다"),
        (9, "룬 조각", 1, "룬 탭에 표시됩니다"), (10, "인챈트 가루", 1, "인챈트에 사용합니다"),
        (11, "BOSS 도전권", 1, "BOSS 도전 횟수 1회 추가"), (12, "보석 상자", 1, "무작위 보석 1개"),
        (13, "고급 보석 상자", 1, "무작위 고급 보석 1개"), (18, "용광로 포인트", 1, "용광로에 적립됩니다"),
        (21, "청동 열쇠", 1, "청동 상자를 엽니다"), (22, "은 열쇠", 1, "은 상자를 엽니다"),
        (23, "금 열쇠", 1, "금 상자를 엽니다"), (31, "청동 상자", 1, "청동 열쇠로 엽니다"),
        (32, "은 상자", 1, "은 열쇠로 엽니다"), (33, "금 상자", 1, "금 열쇠로 엽니다"),
        (41, "소켓 망치", 1, "두 번째 소켓을 엽니다"), (42, "고급 소켓 망치", 1, "세 번째 소켓을 엽니다"),
        (43, "전설 소켓 망치", 1, "네 번째 소켓을 엽니다"), (51, "화염 결정", 1, "화염 원소 강화 재료"),
        (52, "대지 결정", 1, "대지 원소 강화 재료"), (53, "바람 결정", 1, "바람 원소 강화 재료"),
        (54, "물 결정", 1, "물 원소 강화 재료"), (61, "훈장 경험치(소)", 1, "훈장 경험치 100"),
        (62, "훈장 경험치(중)", 1, "훈장 경험치 500"), (63, "훈장 경험치(대)", 1, "훈장 경험치 2000"),
        (71, "경험치 2배 물약", 4, "1시간 동안 경험치 2배"), (72, "금화 2배 물약", 4, "1시간 동안 금화 2배"),
        (73, "행운의 부적", 4, "1시간 동안 장비 드롭률 증가"), (74, "이벤트 선물 상자", 4, "열면 보상을 얻습니다"),
        (70, "흉부 설계도", 1, "세트 흉부 제작에 사용합니다"), (75, "투구 설계도", 1, "세트 투구 제작에 사용합니다"),
        (76, "전투화 설계도", 1, "세트 전투화 제작에 사용합니다"), (77, "긴바지 설계도", 1, "세트 긴바지 제작에 사용합니다"),
        (78, "세트제조 재료", 1, "세트 장비 제작 재료"), (79, "세트제조 코어", 1, "세트 장비 제작 코어"),
        (81, "목재", 1, "장원 건설 재료"), (82, "석재", 1, "장원 건설 재료"), (83, "철광석", 1, "장원 건설 재료"),
    ]
    rows = [{"itemid": i, "name": n, "type": t, "desc": d, "imgs": str(i)} for i, n, t, d in fixed]
    for g in gem_rows:
        rows.append({"itemid": g["itemid"], "name": g["name"], "type": 2, "desc": "장비 소켓에 장착합니다",
                     "imgs": str(g["itemid"])})
    names = {s["sid"]: s["sname"] for s in skills}
    for s in skills:
        if s["sid"] >= 1000:
            grade = s["sid"] % 10
            rows.append({"itemid": s["sid"], "name": f"{names[s['sid'] // 10]} {grade}단계 룬", "type": 3,
                         "desc": "스킬 등급을 올립니다", "imgs": str(s["sid"])})
    return rows


# ---------------------------------------------------------------- world
WORLDS = ["푸른 초원", "어둠의 숲", "모래 사막", "얼음 동굴", "화산 지대", "망자의 늪", "천공의 성", "심연의 문"]
STAGES_PER_WORLD = 10


def maps():
    rows = []
    mid = 0
    for w, world in enumerate(WORLDS, start=1):
        for s in range(1, STAGES_PER_WORLD + 1):
            mid += 1
            rows.append({"mid": mid, "wid": w, "mname": f"{world} {s}구역", "minlv": (mid - 1) * 2 + (1 if mid == 1 else 0),
                         "rate": 500 + 20 * mid})
    return rows


def experience():
    rows = []
    total = 0
    for lv in range(1, 201):
        need = 100 + lv * lv * 20
        rows.append({"lv": lv, "allexp": total, "maxexp": total + need})
        total += need
    return rows


def vip():
    pays = [0, 60, 300, 900, 1800, 3000, 6000, 9000, 15000, 24000, 36000, 60000, 90000, 150000, 240000, 400000]
    rows = []
    for v, pay in enumerate(pays):
        rows.append({"vip": v, "pay": pay, "quickpve": 2 + v, "buypvb": 1 + v // 2, "buycoin": 5 + v * 2,
                     "element": 1 if v >= 3 else 0, "shopstar": min(4, v // 3), "plv": min(4, 1 + v // 4),
                     "boxid": 31 + min(2, v // 6) if v > 0 else 0, "clubdonate": min(3, 1 + v // 5),
                     "pvtquick": v // 2, "pvbquick": v // 3, "clubboss": 1 if v >= 6 else 0})
    return rows


def titles():
    names = [("초보 모험가", 2), ("숙련된 전사", 2), ("던전 정복자", 2), ("투기장의 강자", 3), ("하늘성 정복자", 3),
             ("길드의 기둥", 3), ("원소의 지배자", 3), ("전설의 영웅", 4), ("서버 최강자", 4), ("불멸의 왕", 4)]
    return [{"chid": i, "name": n, "tips": f"{n} 칭호를 얻은 자", "type": t} for i, (n, t) in enumerate(names, start=1)]


def tower(skills):
    base_ids = [s["sid"] for s in skills if s["sid"] < 400]
    rows = []
    diff_names = {1: "보통", 2: "어려움", 3: "지옥"}
    bosses = ["골렘", "리치", "와이번", "미노타우로스", "밴시", "히드라", "데몬", "타이탄", "키메라", "드래곤"]
    for d in (1, 2, 3):
        for f in range(1, 31):
            b = bosses[(f - 1) % len(bosses)]
            ids = [base_ids[(f + k + d) % len(base_ids)] for k in range(2)]
            rows.append({"tid": d * 1000 + f, "name": f"{f}층 {b}", "tlv": d, "picindex": str(1001 + (f - 1) % 10),
                         "skill": ",".join(str(i) for i in ids), "tips": f"{diff_names[d]} {f}층을 지키는 {b}",
                         "item1": 3, "item2": 12 if f % 5 == 0 else 0, "item3": 41 if f % 10 == 0 else 0})
    return rows


def buy_coin():
    steps = [(1, 1, 1000, 0), (2, 3, 1000, 10), (4, 7, 1000, 20), (8, 15, 1000, 40), (16, 31, 1000, 80),
             (32, 999, 1000, 100)]
    return [{"min": a, "max": b, "coin": c, "price": p} for a, b, c, p in steps]


def club_skills():
    lines = [("황금 수집", "보석으로 구매하는 금화 증가"), ("계승의 지혜", "계승 금화 비용 감소"),
             ("보석 세공", "보석 강화 금화 비용 감소"), ("강인한 육체", "생명력 증가"), ("날카로운 칼날", "피해 증가"),
             ("철의 의지", "방어력 증가"), ("대장장이의 손길", "강화 금화 비용 감소"), ("행운의 별", "장비 드롭률 증가")]
    rows = []
    for line, (name, info) in enumerate(lines, start=1):
        for lv in range(1, 11):
            rows.append({"sid": line * 100 + lv, "sname": name, "sinfo": info, "score": 200 * lv, "coin": 20000 * lv,
                         "needcslv": 2 * lv - 1 if lv > 1 else 1, "svalue": 100 * lv})
    return rows


def gboss():
    names = ["고대 골렘", "불꽃 군주", "서리 여왕", "심연의 군주", "혼돈의 용"]
    return [{"mid": i, "name": n, "lv": 20 * i, "hp": 1000000 * i} for i, n in enumerate(names, start=1)]


def war():
    names = ["동쪽 요새", "서쪽 요새", "남쪽 요새", "북쪽 요새", "중앙 성채"]
    return [{"wid": i, "name": n, "reward": f"3|{100 * i}"} for i, n in enumerate(names, start=1)]


def elements():
    props = {1: ["10", "11"], 2: ["5"], 3: ["34"], 4: ["39"]}
    rows = []
    for e in range(1, 5):
        for lv in range(1, 26):
            if e == 1:
                sv = f"10|{lv * 15},11|{lv * 25}"
            elif e == 2:
                sv = f"5|{lv * 30}"
            else:
                sv = f"{props[e][0]}|{lv * 40}"
            rows.append({"eid": e * 10000 + lv, "svalue": sv, "count": 5 * lv, "coin": 5000 * lv * lv,
                         "ulv": min(200, 20 + (lv - 1) * 7)})
    return rows


ENCHANT_TYPES = {1: [14, 13, 38, 41, 42, 43], 2: [33, 34, 48, 21], 3: [39, 44, 37], 5: [33, 48, 39],
                 6: [39, 40, 44], 7: [34, 48, 36], 8: [36, 35, 45], 10: [35, 38, 14], 12: [40, 43, 21],
                 14: [38, 13, 35]}


def enchants():
    rows = []
    for slot, types in ENCHANT_TYPES.items():
        for t in types:
            base = 100 if PROPS[t][1] == 2 else 10
            vals = [base * k * (k + 1) // 2 * 2 for k in range(1, 5)]
            rows.append({"etype": slot, "type": t, "des": PROPS[t][0], "value": "|".join(str(v) for v in vals)})
    return rows


def tasks():
    # One row per shortcut of the daily tab, in the order of their ids: each
    # name says the action that its shortcut leads to and the server counts.
    names = [("출석", "매일 1회 출석하세요", 10, 1),
             ("길드 출석", "길드에서 1회 출석하세요", 10, 1),
             ("길드 기부", "길드에 1회 기부하세요", 10, 1),
             ("전투 10회", "전투를 10회 하세요", 1, 10),
             ("상점 구매", "상점에서 상품을 1회 구매하세요", 10, 1),
             ("금화 구매", "금화를 1회 구매하세요", 10, 1),
             ("장비 제작", "대장간에서 장비를 1회 제작하세요", 10, 1),
             ("장비 분해", "장비를 1회 분해하세요", 10, 1),
             ("빠른 전투", "빠른 전투를 1회 진행하세요", 10, 1),
             ("BOSS 도전", "지도에서 BOSS에 1회 도전하세요", 10, 1),
             ("아레나 도전", "아레나에서 3회 도전", 5, 3),
             ("팀대전 참가", "팀대전에 1회 참가 신청하세요", 10, 1),
             ("하늘성 도전", "하늘성에서 1층을 도전하세요", 10, 1),
             ("룬 구매/합성", "룬을 1회 구매하거나 합성하세요", 10, 1),
             ("원소 강화", "원소의 힘을 1회 강화하세요", 10, 1)]
    return [{"tid": 100001 + i, "name": n, "des": d, "devote": v, "maxnum": m} for i, (n, d, v, m) in enumerate(names)]


def builds():
    rows = []
    for b in range(1, 6):
        for lv in range(1, 21):
            cost = f"81|{10 * lv * b},82|{8 * lv * b}" + (f",83|{5 * lv}" if lv >= 5 else "")
            rows.append({"id": b, "level": lv, "cost": cost, "ts": 60 * lv * lv})
    return rows


# The twelve researches of the training ground. Each raises one ratio property by its amount per level
# in hundredths of a percent (100 = 1 %); the research sheet shows the next level's bonus as
# `des` followed by floor(amount x level / 100) and "%", so every amount is at least 100.
def research():
    items = [("강철 단련", 48, 100), ("방어 진형", 33, 150), ("생명의 샘", 39, 200), ("마력의 샘", 40, 200),
             ("정밀 사격술", 35, 150), ("그림자 보법", 36, 150), ("불굴의 정신", 37, 150), ("치명의 기술", 38, 100),
             ("힘의 비밀", 41, 100), ("민첩의 비밀", 42, 100), ("지능의 비밀", 43, 100), ("체력의 비밀", 44, 100)]
    rows = []
    for i, (name, pid, amount) in enumerate(items, start=1):
        rows.append({"id": i, "name": name, "des": f"{PROPS[pid][0]} ", "value": f"{pid}|{amount}",
                     "img": str(i), "needlv": 1 + (i - 1) // 3, "preid": i - 1 if i > 1 else 0,
                     "prelv": 1 if i > 1 else 0})
    return rows


# Guild levels: the experience at which each level's bar is full (level 10 has no next level).
def club_levels():
    full = [3000, 10000, 25000, 64000, 155000, 338000, 665000, 1200000, 2019000, 0]
    return [{"lv": lv, "exp": exp} for lv, exp in enumerate(full, start=1)]


# The guild's skill academy: the funds and the guild level each academy level needs.
def club_school():
    cost = [500, 900, 1400, 2000, 2700, 3500, 4400, 5400, 6500, 7700, 9000, 10400, 11900, 13500, 15200,
            17000, 18900, 20900, 23000, 25200]
    return [{"lv": lv, "cost": c, "clv": (lv + 1) // 2} for lv, c in enumerate(cost, start=1)]


# The six goods of the guild's contribution shop, in order.
def club_shop():
    goods = [(12, 8), (11, 1), (41, 6), (42, 2), (21, 12), (22, 4)]
    return [{"id": i, "itemid": item, "num": num, "dkp": 500, "type": i} for i, (item, num) in enumerate(goods, start=1)]


def build_tables():
    skills, buffs = skills_and_buffs()
    gem_rows = gems()
    return {
        "cfg_equip": equipment(),
        "cfg_skill": skills,
        "cfg_map": maps(),
        "cfg_exp": experience(),
        "cfg_vip": vip(),
        "cfg_chenghao": titles(),
        "cfg_tower": tower(skills),
        "cfg_buy_coin": buy_coin(),
        "cfg_item": items(skills, gem_rows),
        "cfg_gem": gem_rows,
        "cfg_club_skill": club_skills(),
        "cfg_club_lv": club_levels(),
        "cfg_club_school": club_school(),
        "cfg_club_shop": club_shop(),
        "cfg_gboss": gboss(),
        "cfg_war": war(),
        "cfg_element": elements(),
        "cfg_buff": buffs,
        "cfg_enchant": enchants(),
        "cfg_task": tasks(),
        "cfg_build": builds(),
        "cfg_research": research(),
        "cfg_propname": propnames(),
    }


def write(tables, path):
    # One row per line: small diffs and a file that people can read.
    parts = []
    for name, rows in tables.items():
        body = ",\n".join("  " + json.dumps(r, ensure_ascii=False, separators=(",", ":")) for r in rows)
        parts.append(f'"{name}":[\n{body}\n]')
    text = "{\n" + ",\n".join(parts) + "\n}\n"
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "src", "cfg", "cfg.json")
    tables = build_tables()
    write(tables, out)
    print(f"wrote {out}: " + ", ".join(f"{k} {len(v)}" for k, v in tables.items()))


if __name__ == "__main__":
    main()
