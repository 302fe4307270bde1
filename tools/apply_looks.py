#!/usr/bin/env python3
"""Names the theme's looks in the layouts instead of their picture paths.

Every widget of assets/res/ui/*.json whose fields hold all the fields of a
look of assets/res/ui/theme.json, with the same values, gets "look": NAME in
their place. Nothing else changes: a widget that differs from a look in one
value (another inset, a disabled picture of its own) keeps its fields, and a
widget that already names a look is left alone, so the script can be run again
after layouts were edited or merged:

    python3 tools/apply_looks.py            # rewrite the layouts
    python3 tools/apply_looks.py --check    # list what would change, exit 1 if anything

The files keep their formatting: the fields are replaced in the text where they
stand together, and the result is checked against the same change made on the
parsed file. A file where that is not possible is written again in the
indentation it had (the generated layouts), or left as it is with a note.
"""
import argparse
import copy
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
UI = ROOT / "assets/res/ui"
THEME = UI / "theme.json"


def load_looks():
    looks = json.loads(THEME.read_text(encoding="utf-8"))["looks"]
    # A look of more fields is tried first, so that a widget takes the fullest look it matches.
    return sorted(looks.items(), key=lambda kv: (-len(kv[1]), kv[0]))


def matching_look(widget, looks):
    if "look" in widget:
        return None
    for name, fields in looks:
        if all(k in widget and widget[k] == v for k, v in fields.items()):
            return name, fields
    return None


def transform(widget, looks, out_names):
    """The widget with its looks named (a new object; the keys keep their order)."""
    m = matching_look(widget, looks)
    result = {}
    placed = False
    for k, v in widget.items():
        if m and k in m[1]:
            if not placed:
                result["look"] = m[0]
                placed = True
                out_names.append(m[0])
            continue
        if k == "children" and isinstance(v, list):
            result[k] = [transform(c, looks, out_names) if isinstance(c, dict) else c for c in v]
        else:
            result[k] = v
    return result


def value_pattern(v):
    """A regex matching the JSON text of v, with any white space between its tokens."""
    if isinstance(v, dict):
        items = [re.escape(json.dumps(k, ensure_ascii=False)) + r"\s*:\s*" + value_pattern(x) for k, x in v.items()]
        return r"\{\s*" + r"\s*,\s*".join(items) + r"\s*\}"
    if isinstance(v, list):
        return r"\[\s*" + r"\s*,\s*".join(value_pattern(x) for x in v) + r"\s*\]"
    return re.escape(json.dumps(v, ensure_ascii=False))


def text_rewrite(text, looks):
    for name, fields in looks:
        pattern = r"\s*,\s*".join(
            re.escape(json.dumps(k, ensure_ascii=False)) + r"\s*:\s*" + value_pattern(v) for k, v in fields.items())
        # Only where the look's fields are a widget's whole value for each (the next character ends the field).
        text = re.sub(pattern + r"(?=\s*[,}])", '"look": ' + json.dumps(name), text)
    return text


def dumped_indent(text, doc):
    for indent in (1, 2):
        d = json.dumps(doc, indent=indent, ensure_ascii=False)
        if text == d or text == d + "\n":
            return indent, text.endswith("\n")
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="change nothing; exit 1 when a layout would change")
    args = ap.parse_args()
    looks = load_looks()
    changed, left = [], []
    counts = {}
    for path in sorted(UI.glob("*.json")):
        if path == THEME:
            continue
        text = path.read_text(encoding="utf-8")
        doc = json.loads(text)
        names = []
        expected = transform(doc, looks, names)
        if not names:
            continue
        want = json.dumps(expected, ensure_ascii=False)
        candidate = text_rewrite(text, looks)
        if json.dumps(json.loads(candidate), ensure_ascii=False) == want:
            new_text = candidate
        elif (style := dumped_indent(text, doc)) is not None:
            new_text = json.dumps(expected, indent=style[0], ensure_ascii=False) + ("\n" if style[1] else "")
        else:
            left.append(path.name)
            continue
        for n in names:
            counts[n] = counts.get(n, 0) + 1
        changed.append((path.name, len(names)))
        if not args.check:
            path.write_text(new_text, encoding="utf-8")
    verb = "would name" if args.check else "named"
    for name, n in changed:
        print(f"{name}: {verb} {n} look(s)")
    for name in left:
        print(f"{name}: left as it is (its fields could not be replaced in place); name its looks by hand",
              file=sys.stderr)
    if changed:
        print("looks: " + ", ".join(f"{k} {v}" for k, v in sorted(counts.items())))
    return 1 if args.check and (changed or left) else 0


if __name__ == "__main__":
    sys.exit(main())
