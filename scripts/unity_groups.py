#!/usr/bin/env python3
"""Groups each library's and test program's sources into the units of a unity build.

A unity build (AB_UNITY_BUILD) compiles a group of a library's (or a test
program's) sources as one unit. A file-local name of one file (in an anonymous
namespace, a static, a macro) is then seen by the files after it: where another
file of the unit, or a project header one of them includes, spells the same
name, the unit may fail to compile or, worse, pick another overload than the
file alone did. Two files go into one group only when neither one's file-local
names appear in the other or in any project header the other includes (directly
or not); a group holds at most eight of a library's files or sixteen of a test
program's, in path order. A name declared inside the file's own namespace (one
named after the file and opened by no other file of its program nor by a header:
`namespace forge_test {` in forge_test.cpp, or the last part of `namespace
bagtest::forge_test {`) cannot meet another file's names, which lie outside it:
only the file's macros there count. This prints `target group path` lines, for
cmake/unity_groups.txt; a source not listed there is compiled on its own, and so
is one listed in cmake/unity_alone.txt.

    cmake -S . -B build-each -DAB_UNITY_BUILD=OFF
    python3 scripts/unity_groups.py build-each/compile_commands.json > cmake/unity_groups.txt

With -v, each file that stays alone and why on standard error.
"""
import collections
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from unity_alone import (ALIAS, DECLARED, KEYWORDS, ROOT, TYPE, args_or_usage,  # noqa: E402
                         file_local_names, sources_by_target)

GROUP_SIZE = 8
# A test file is mostly the parse and instantiation of the headers its unit
# shares (the test framework, the fixtures, the client's headers) and little
# code of its own at -Og: sixteen to a unit took a quarter to a third less than
# two units of eight, thirty-two little more off again for units twice as long
# (docs/benchmarks.md, "A clean build").
TEST_GROUP_SIZE = 16
WORD = re.compile(r"[A-Za-z_]\w*")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# Names the standard library's templates call unqualified on the project's types
# (argument-dependent lookup at instantiation): one defined file-locally would be
# found from another file of the unit without that file spelling it.
CALL_AFTER = {"return", "else", "throw", "new", "case", "co_return", "co_await", "do"}
ADL_NAMES = {"swap", "begin", "end", "size", "data", "empty", "to_string", "hash", "get"}

_words = {}
OWN_OPEN = re.compile(r"^namespace\s+((?:\w+::)*)(\w+)\s*\{")
OWN_CLOSE = re.compile(r"^\}\s*//\s*namespace\s+(?:\w+::)*(\w+)\s*$")
_includes = {}


def code_of(path):
    text = open(path, encoding="utf-8").read()
    # Comments and string literals name nothing.
    return re.sub(r'/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', " ", text, flags=re.S)


def namespaces_opened(path):
    """Every name of a namespace the file opens (`a` and `b` of `namespace a::b {`)."""
    return {n for m in re.finditer(r"\bnamespace\s+([\w:]+)\s*\{", code_of(path)) for n in m.group(1).split("::")}


def outside_own_namespace(path, shared):
    """The file's text with the lines inside its own namespace blanked, but its macros.

    The own namespace is named after the file, no other file of its program nor any
    project header opens a namespace of that name (`shared`), and it closes with a
    `}  // namespace NAME` line at the start of a line (NAME its first or last part);
    one that does not is not taken as the file's own."""
    stem = os.path.splitext(os.path.basename(path))[0]
    lines = open(path, encoding="utf-8").read().split("\n")
    if stem in shared:
        return "\n".join(lines)
    out, opened, pending = [], None, []
    for line in lines:
        if opened is None:
            m = OWN_OPEN.match(line)
            if m and m.group(2) == stem:
                opened, pending = {m.group(2), m.group(1).split("::")[0]} - {""}, [line]
                continue
            out.append(line)
            continue
        m = OWN_CLOSE.match(line)
        if m and m.group(1) in opened:
            out.extend(l if re.match(r"^\s*#", l) else "" for l in pending)
            out.append(line)
            opened, pending = None, []
            continue
        pending.append(line)
    out.extend(pending)  # not closed so: every name counts
    return "\n".join(out)


def header_words(code):
    """The names of a header that a file-local name of another file could meet in lookup.

    What the header declares at namespace scope (its unindented lines, in the project's
    layout), its macros and unscoped enumerators, and every name its indented lines call
    or name after `::`. Indented lines are otherwise class members, parameters and locals,
    which lookup finds before a namespace's names."""
    out = set()
    in_enum = False
    for line in code.splitlines():
        if in_enum:
            out |= set(WORD.findall(line))
            in_enum = "}" not in line
            continue
        if re.match(r"^\s*enum\s+(?!class|struct)\w*[^;]*\{?\s*$", line):
            in_enum = "{" in line and "}" not in line or not line.rstrip().endswith(";")
            out |= set(WORD.findall(line))
            continue
        m = re.match(r"^\s*#\s*define\s+(\w+)", line)
        if m:
            out.add(m.group(1))
            continue
        if line and not line[0].isspace() and not line.startswith(("}", "#", "namespace")):
            m = TYPE.match(line) or ALIAS.match(line) or DECLARED.match(line)
            if m and m.group(1) not in KEYWORDS:
                out.add(m.group(1))
        for m in re.finditer(r"([A-Za-z_]\w*)\s*(?:\(|<)", line):
            before = line[:m.start()].rstrip()
            prev = WORD.findall(before)[-1] if re.search(r"\w$", before) else ""
            # `Type name(`: a declaration (a member, a parameter); `return name(`: a call.
            if prev and prev not in CALL_AFTER:
                continue
            out.add(m.group(1))
        out |= set(re.findall(r"::\s*([A-Za-z_]\w*)", line))
    return out


def words(path):
    if path not in _words:
        # A member reached through an object (`x.name`, `p->name`) is looked up in its class only.
        code = re.sub(r"(?:\.|->)\s*[A-Za-z_]\w*", " ", code_of(path))
        _words[path] = header_words(code) if path.endswith(".h") else set(WORD.findall(code))
        found = []
        for inc in INCLUDE.findall(open(path, encoding="utf-8").read()):
            for base in (ROOT, os.path.dirname(path)):
                cand = os.path.normpath(os.path.join(base, inc))
                if os.path.isfile(cand):
                    found.append(cand)
                    break
        _includes[path] = found
    return _words[path]


def reach(path):
    """The words of a file and of every project header it includes, directly or not."""
    seen, todo, out = set(), [path], set()
    while todo:
        p = todo.pop()
        if p in seen:
            continue
        seen.add(p)
        out |= words(p)
        todo.extend(_includes[p])
    return out


def main():
    compile_commands, verbose = args_or_usage()
    libraries = sources_by_target(compile_commands, ("ab_", "test_"), normalise=True)
    headers = subprocess.run(["git", "ls-files", "*.h"], cwd=ROOT, capture_output=True, text=True).stdout.split()
    header_namespaces = {n for h in headers for n in namespaces_opened(os.path.join(ROOT, h))}
    print("# The units of the unity build (AB_UNITY_BUILD, CMakeLists.txt): `target group path`.")
    print("# From `python3 scripts/unity_groups.py` over a tree configured with -DAB_UNITY_BUILD=OFF;")
    print("# a source not listed is compiled on its own.")
    for library, files in libraries.items():
        files = sorted(set(files))
        opened = collections.Counter(n for f in files for n in namespaces_opened(f))
        shared = {n for n, count in opened.items() if count > 1} | header_namespaces
        local = {f: file_local_names(f, outside_own_namespace(f, shared)) for f in files}
        seen = {f: reach(f) for f in files}
        size = TEST_GROUP_SIZE if library.startswith("test_") else GROUP_SIZE
        groups = []  # [members]
        for f in files:
            if local[f] & ADL_NAMES:
                if verbose:
                    print(library, os.path.relpath(f, ROOT), "alone:", " ".join(sorted(local[f] & ADL_NAMES)),
                          file=sys.stderr)
                continue
            for g in groups:
                if len(g) < size and all(not (local[f] & seen[o]) and not (local[o] & seen[f]) for o in g):
                    g.append(f)
                    break
            else:
                groups.append([f])
        n = 0
        for g in groups:
            if len(g) < 2:
                if verbose:
                    print(library, os.path.relpath(g[0], ROOT), "alone: fits no group", file=sys.stderr)
                continue
            for f in g:
                print(f"{library} {n} {os.path.relpath(f, ROOT)}")
            n += 1


if __name__ == "__main__":
    main()
