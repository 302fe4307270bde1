#!/usr/bin/env python3
"""Lists the library sources that could not share a unit with just any other.

A unity build (AB_UNITY_BUILD) compiles a group of a library's sources as one
unit. A file-local name (in an anonymous namespace, a static, a macro) that two
files of the same library define clashes there, and so does one that a header
of the project also uses (the header's name becomes ambiguous after it). This
prints every source with such a name; with -v, the names on standard error.
The units themselves are made by scripts/unity_groups.py, which reads the same
file-local names (`file_local_names`) and keeps such sources apart only from
the files that spell their names.

    cmake -S . -B build-each -DAB_UNITY_BUILD=OFF
    python3 scripts/unity_alone.py build-each/compile_commands.json

It reads the code line by line (the project's layout: namespace members not
indented), so it may list a file that would compile together; it should not
miss one that would not. A clash it misses still fails the build loudly.
"""
import collections
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KEYWORDS = set("if for while switch return operator sizeof decltype static_cast const_cast reinterpret_cast "
               "alignof noexcept default delete case public private protected try catch".split())
TYPE = re.compile(r"^\s*(?:template\s*<.*>\s*)?(?:struct|class|enum class|enum|union)\s+(\w+)")
ALIAS = re.compile(r"^\s*using\s+(\w+)\s*=")
DECLARED = re.compile(r"^\s*[^(){}=;]*?([A-Za-z_]\w*)\s*(?:\(|\{|=|\[|;)")


def file_local_names(path, text=None):
    names = set()
    indent = None  # the indentation of the open anonymous namespace
    depth = 0  # braces open inside it
    if text is None:
        text = open(path, encoding="utf-8").read()
    for line in text.splitlines():
        m = re.match(r"^(\s*)namespace\s*\{", line)
        if m and indent is None:
            indent, depth = m.group(1), 0
            continue
        if indent is not None:
            code = re.sub(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|//.*', "", line)
            before = depth
            depth += code.count("{") - code.count("}")
            if depth < 0:
                indent = None
                continue
            if before > 0:
                continue  # inside a member of the namespace, not one of its members
        if line.startswith("#define "):
            names.add(line.split()[1].split("(")[0])
            continue
        if indent is None and not line.startswith("static "):
            continue
        if indent is not None and not (line.startswith(indent) and len(line) > len(indent)
                                       and not line[len(indent)].isspace()):
            continue  # inside a member of the namespace, not one of its members
        if line.lstrip().startswith(("//", "}", "#", "case ", "return", "public:", "private:")):
            continue
        if re.match(r"^\s*template\s*<.*>\s*$", line):
            continue  # the template's parameters are its own; its name is on the next line
        m = TYPE.match(line) or ALIAS.match(line) or DECLARED.match(line)
        if m and m.group(1) not in KEYWORDS:
            names.add(m.group(1))
    return names


def sources_by_target(compile_commands, prefixes, normalise=False):
    """The sources of each target whose name starts with one of `prefixes`, in the order listed."""
    targets = collections.OrderedDict()
    for entry in json.load(open(compile_commands)):
        m = re.search(r"CMakeFiles/([^/]+)\.dir", entry["command"])
        if m and m.group(1).startswith(prefixes) and "/Unity/" not in entry["file"]:
            path = os.path.normpath(entry["file"]) if normalise else entry["file"]
            targets.setdefault(m.group(1), []).append(path)
    return targets


def args_or_usage():
    if len(sys.argv) < 2:
        sys.exit(sys.modules["__main__"].__doc__)
    return sys.argv[1], "-v" in sys.argv[2:]


def main():
    compile_commands, verbose = args_or_usage()
    libraries = sources_by_target(compile_commands, "ab_")
    headers = subprocess.run(["git", "ls-files", "*.h"], cwd=ROOT, capture_output=True, text=True).stdout.split()
    header_words = set()  # what the headers declare at namespace scope (their unindented lines)
    for h in headers:
        for line in open(os.path.join(ROOT, h), encoding="utf-8").read().splitlines():
            if not line or line[0].isspace() or line.startswith(("//", "}", "#", "namespace")):
                continue
            m = TYPE.match(line) or ALIAS.match(line) or DECLARED.match(line)
            if m and m.group(1) not in KEYWORDS:
                header_words.add(m.group(1))
    alone = set()
    for library, files in libraries.items():
        names = {f: file_local_names(f) for f in files}
        count = collections.Counter(n for f in files for n in names[f])
        for f in files:
            clashing = sorted(n for n in names[f] if count[n] > 1 or n in header_words)
            if clashing:
                alone.add(os.path.relpath(f, ROOT))
                if verbose:
                    print(library, os.path.relpath(f, ROOT), " ".join(clashing), file=sys.stderr)
    print("\n".join(sorted(alone)))


if __name__ == "__main__":
    main()
