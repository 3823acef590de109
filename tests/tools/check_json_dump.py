#!/usr/bin/env python3
"""check_json_dump.py DUMP SOURCE...: runs DUMP on each SOURCE as text and
with --json (with the options in SOURCE's .opt file, if any) and checks that
the JSON object says what the text says, section by section, and that every
link points inside its target: a lexeme's start and length cover its text
in the source, a node spans its children's lexemes, a triad's lexeme and
previous number exist, a command's triad is in the final list."""
import json
import os
import re
import subprocess
import sys

import dump_sections


def run(dump, opts, src, json_too):
    args = [dump] + opts + (["--json"] if json_too else []) + [src]
    p = subprocess.run(args, capture_output=True)
    return p.returncode, p.stdout.decode("utf-8")


def source_text(src):
    # Offsets count every line end (CR LF, LF or CR) as two bytes.
    lines = re.split(rb"\r\n|\r|\n", open(src, "rb").read())
    return b"\r\n".join(lines).decode("cp1251")


def check(dump, src):
    problems = []

    def expect(ok, what):
        if not ok:
            problems.append(f"{src}: {what}")

    base = os.path.splitext(src)[0]
    opts = open(base + ".opt").read().split() if os.path.exists(base + ".opt") else []
    status, text = run(dump, opts, src, False)
    json_status, out = run(dump, opts, src, True)
    expect(status == json_status, f"exit {json_status} with --json, {status} without")
    dumped = json.loads(out)
    sections = dump_sections.sections(text)
    source = source_text(src)

    lexemes = dumped.get("lexemes", [])
    if "lexemes" in sections:
        rows = [f"{i + 1}\t{l['kind']}\t{l['text']}\t{l['line']}\t{l['pos']}\t{l['offset']}" for i, l in enumerate(lexemes)]
        expect(rows == sections["lexemes"], "lexemes differ from the text dump")
        for l in lexemes:
            if l["length"] == 0:
                continue
            written = source[l["start"]:l["start"] + l["length"]]
            if l["kind"] == "Константа":
                expect(int(written) == int(l["text"]), f"constant {l['text']} at {l['start']} reads {written!r}")
            else:
                expect(written.lower() == l["text"].lower(), f"lexeme {l['text']!r} at {l['start']} reads {written!r}")

    tree = dumped.get("tree", [])
    if "tree" in sections:
        rows, depth = [], []
        for i, n in enumerate(tree):
            d = 0 if n["parent"] < 0 else depth[n["parent"]] + 1
            depth.append(d)
            indent = "  " * d if d <= 100 else "  " * 100 + f"[level {d}] "
            rows.append(indent + n["text"] + (f" [rule {n['rule']}]" if "rule" in n else ""))
            expect(n["parent"] < i, f"node {i} comes before its parent")
            expect(0 <= n["first"] <= n["last"] < len(lexemes) or not lexemes, f"node {i} spans lexemes outside the list")
            if n["parent"] >= 0:
                p = tree[n["parent"]]
                expect(p["first"] <= n["first"] and n["last"] <= p["last"], f"node {i} reaches outside its parent")
        expect(rows == sections["tree"], "tree differs from the text dump")

    previous = None
    for name in ("triads", "fold", "same"):
        if name not in sections:
            continue
        triads = dumped[name]
        rows = [t["text"] + (" *" if t["jump_target"] else "") for t in triads]
        expect(rows == sections[name], f"{name} differ from the text dump")
        for i, t in enumerate(triads):
            expect(t["lexeme"] is None or 0 <= t["lexeme"] < len(lexemes), f"{name} {i + 1}: lexeme outside the list")
            if previous is None:
                expect(t["previous"] is None, f"{name} {i + 1}: a previous list")
            else:
                expect(t["previous"] is not None and 1 <= t["previous"] <= len(previous),
                       f"{name} {i + 1}: previous {t['previous']} outside the list before")
        expect(triads[-1]["lexeme"] is None, f"{name}: the final nop has a lexeme")
        previous = triads

    if "asm" in sections:
        rows = [a["text"] for a in dumped["asm"]]
        expect(rows == sections["asm"], "asm differs from the text dump")
        for a in dumped["asm"]:
            expect(a["triad"] is None or 1 <= a["triad"] <= len(dumped["same"]), f"command {a['text']!r}: triad outside the list")
        commented = [a for a in dumped["asm"] if "{ " in a["text"] and ":\t" in a["text"]]
        for a in commented:
            number = int(a["text"].split("{ ")[1].split(":")[0])
            expect(a["triad"] == number, f"command {a['text']!r} linked to triad {a['triad']}")

    if "error" in sections:
        expect(dumped["error"]["message"] == sections["error"][0], "error message differs")
    else:
        expect("error" not in dumped, "an error only in JSON")
    return problems


if __name__ == "__main__":
    sys.exit(dump_sections.check_sources(check))
