#!/usr/bin/env python3
"""check_timeline.py DUMP [RUN] SOURCE...: runs DUMP --timeline on each
SOURCE and checks the steps of each phase against what they stand for:
scan a line of the scan trace, parse a line of the parse trace, triads and
fold a triad as built, same a triad after folding, asm a triad of the final
list; with RUN (tarvek-run, whose lines give each stage's steps), the run
phases of an input have as many steps as RUN counts for each stage. The
steps are numbered from 1 in order, and each phase's steps come together,
in the phases' order. With --json the same steps come as objects, and
every row a step selects is a row of its view (the lexeme list, the tree
in pre-order, the three triad lists, the output program's lines)."""
import json
import os
import subprocess
import sys

import dump_sections

PHASES = ["scan", "parse", "triads", "fold", "same", "asm",
          "run tree", "run triads", "run fold", "run same", "run asm"]
INPUT = "7"


def run_timeline(dump, src, *inputs, as_json=False):
    args = [dump, "--timeline"] + (["--json"] if as_json else []) + [src, *inputs]
    env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")}
    return subprocess.run(args, capture_output=True, env=env).stdout.decode("utf-8")


def timeline(dump, src, *inputs):
    return dump_sections.sections(run_timeline(dump, src, *inputs))


def check(dump, run, src):
    problems = []
    with_runs = [INPUT] if run else []
    steps = timeline(dump, src, *with_runs).get("timeline", [])
    counts = {phase: 0 for phase in PHASES}
    last = -1
    for n, line in enumerate(steps, 1):
        fields = line.split("\t")
        if len(fields) != 3 or fields[0] != str(n) or fields[1] not in counts or not fields[2]:
            problems.append(f"{src}: step {n} is no N<TAB>PHASE<TAB>EXPLANATION: {line!r}")
            return problems
        at = PHASES.index(fields[1])
        if at < last:
            problems.append(f"{src}: step {n} of {fields[1]} after a later phase")
        last = at
        counts[fields[1]] += 1
    s = dump_sections.sections(subprocess.run([dump, "--trace", src], capture_output=True).stdout.decode("utf-8"))
    expected = {"scan": len(s.get("scan trace", [])), "parse": len(s.get("parse trace", []))}
    if "error" not in s:
        expected.update(triads=len(s["triads"]), fold=len(s["triads"]), same=len(s["fold"]),
                        asm=len(s["same"]) if "asm" in s else 0)
    if run and "error" not in s:
        lines = subprocess.run([run, src, INPUT], capture_output=True).stdout.decode("utf-8").splitlines()
        for line in lines:
            fields = line.split("\t")
            if len(fields) == 4:
                expected["run " + fields[0]] = int(fields[3])
    for phase, count in expected.items():
        if counts[phase] != count:
            problems.append(f"{src}: {phase} has {counts[phase]} steps, not {count}")
    objects = json.loads(run_timeline(dump, src, *with_runs, as_json=True))["steps"]
    if [o["phase"] for o in objects] != [line.split("\t")[1] for line in steps]:
        problems.append(f"{src}: the JSON steps are not the text's")
    rows = {"lexeme": len(s.get("lexemes", [])) + 1, "node": len(s.get("tree", [])), "triad": len(s.get("triads", [])),
            "fold": len(s.get("fold", [])), "same": len(s.get("same", [])), "command": 1 << 30}
    if "lexemes" not in s:
        del rows["lexeme"]  # a scan that failed: its lexemes so far are in no table
    for n, o in enumerate(objects, 1):
        for view, count in rows.items():
            if view in o and not 0 <= o[view] < count:
                problems.append(f"{src}: step {n} selects {view} row {o[view]} of {count}")
    return problems


if __name__ == "__main__":
    dump = sys.argv[1]
    run = sys.argv[2] if len(sys.argv) > 2 and not sys.argv[2].endswith(".txt") else None
    sources = sys.argv[3:] if run else sys.argv[2:]
    failed = 0
    for src in sources:
        for problem in check(dump, run, src):
            print(problem)
            failed += 1
    print(f"timeline: {len(sources)} sources, {failed} problems")
    sys.exit(1 if failed else 0)
