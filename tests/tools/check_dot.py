#!/usr/bin/env python3
"""check_dot.py DUMP SOURCE...: the pictures DUMP --dot draws parse with
Graphviz and hold what the text dump holds: the tree's nodes (a line of
the tree a node), the basic blocks of each triad list (counted here from
the listing: a block begins at the first triad, at a jump's target and
after a jump), and the scanner's automaton has an arrow for every step
the scan trace of each source takes."""
import re
import subprocess
import sys

import dump_sections


def dot_nodes(dot_text):
    """The node count Graphviz reads in the text; None when it cannot."""
    parsed = subprocess.run(["dot", "-Tcanon"], input=dot_text.encode("utf-8"), capture_output=True)
    if parsed.returncode != 0:
        return None
    counted = subprocess.run(["gc", "-n"], input=dot_text.encode("utf-8"), capture_output=True)
    return int(counted.stdout.split()[0])


def blocks(listing):
    triads = [re.match(r"(\d+):\t(\S+) \((.*), (.*)\)( \*)?$", line) for line in listing]
    count = len(triads)
    leaders = {0} if count else set()
    for i, t in enumerate(triads):
        kind, target = t.group(2), t.group(4)
        if kind in ("if", "jmp"):
            if target.startswith("^") and int(target[1:]) - 1 < count:
                leaders.add(int(target[1:]) - 1)
            if i + 1 < count:
                leaders.add(i + 1)
        if t.group(5):
            leaders.add(i)
    return len(leaders)


def automaton(dump):
    out = subprocess.run([dump, "--dot", "automaton"], capture_output=True).stdout.decode("utf-8")
    names = dict(re.findall(r'^  (n\d+) \[label="([^"]*)"', out, re.M))
    arrows = {(names[a], names[b]) for a, b in re.findall(r"^  (n\d+) -> (n\d+)", out, re.M)}
    return out, arrows


def check(dump, src, arrows):
    out = subprocess.run([dump, "--trace", src], capture_output=True).stdout.decode("utf-8")
    s = dump_sections.sections(out)
    problems = []
    if "tree" in s:
        dot = subprocess.run([dump, "--dot", "tree", src], capture_output=True).stdout.decode("utf-8")
        if dot_nodes(dot) != len(s["tree"]):
            problems.append(f"{src}: the tree's picture has {dot_nodes(dot)} nodes, the dump {len(s['tree'])}")
    for listing, cfg in (("triads", "cfg:triads"), ("fold", "cfg:fold"), ("same", "cfg:same")):
        if listing not in s:
            continue
        dot = subprocess.run([dump, "--dot", cfg, src], capture_output=True).stdout.decode("utf-8")
        if dot_nodes(dot) != blocks(s[listing]):
            problems.append(f"{src}: {cfg} has {dot_nodes(dot)} blocks, the listing {blocks(s[listing])}")
    # Every step of the scan: an arrow, or at a line's end an arrow and then
    # the end of the line's.
    trace = [line.split("\t") for line in s.get("scan trace", [])]
    for i, step in enumerate(trace):
        before, after = step[3], step[4]
        last = i + 1 == len(trace) or trace[i + 1][0] != step[0]
        if (before, after) in arrows:
            continue
        if last and any((before, m) in arrows and (m, after) in arrows for m in {b for _, b in arrows}):
            continue
        problems.append(f"{src}: no arrow {before} -> {after} for the step at {step[0]}:{step[1]}")
        break
    return problems


if __name__ == "__main__":
    dump = sys.argv[1]
    picture, arrows = automaton(dump)
    problems = [] if dot_nodes(picture) else ["the automaton's picture does not parse"]
    for src in sys.argv[2:]:
        problems += check(dump, src, arrows)
    for p in problems:
        print(p)
    print(f"{len(sys.argv) - 2} sources, {len(problems)} problems")
    sys.exit(1 if problems else 0)
