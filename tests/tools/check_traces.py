#!/usr/bin/env python3
"""check_traces.py DUMP SOURCE...: runs DUMP --trace on each SOURCE and
checks the traces against the stages: the lexemes the scan trace emits are
the lexeme table (kind and text, in order), and the parse trace's
reductions, in order, are the rule numbers of the tree's nonterminals in
post-order."""
import re
import subprocess
import sys

import dump_sections


def post_order_rules(tree):
    # Pre-order with two blanks a level (or "[level N] " past level 100).
    nodes = []
    for line in tree:
        text = line.lstrip(" ")
        depth = (len(line) - len(text)) // 2
        m = re.match(r"\[level (\d+)\] (.*)", text)
        if m:
            depth, text = int(m.group(1)), m.group(2)
        rule = re.search(r" \[rule (\d+)\]$", text)
        nodes.append((depth, int(rule.group(1)) if rule else None))
    order, stack = [], []
    for depth, rule in nodes:
        while stack and stack[-1][0] >= depth:
            done = stack.pop()
            if done[1] is not None:
                order.append(done[1])
        stack.append((depth, rule))
    while stack:
        done = stack.pop()
        if done[1] is not None:
            order.append(done[1])
    return order


def check(dump, src):
    out = subprocess.run([dump, "--trace", src], capture_output=True).stdout.decode("utf-8")
    s = dump_sections.sections(out)
    problems = []
    if "lexemes" in s:
        emitted = []
        for line in s.get("scan trace", []):
            made = line.split("\t")[5]
            if made:
                emitted += made.split("; ")
        table = [" ".join(row.split("\t")[1:3]) for row in s["lexemes"]]
        table = [row for row in table if row != "Ключевое слово Конец строки"]
        if emitted != table:
            problems.append(f"{src}: the scan trace emits {len(emitted)} lexemes, the table has {len(table)}")
    if "tree" in s:
        reductions = [int(line.split("\t")[4].split()[1]) for line in s["parse trace"]
                      if line.split("\t")[4].startswith("reduce")]
        if reductions != post_order_rules(s["tree"]):
            problems.append(f"{src}: the reductions are not the tree's rules in post-order")
        if not s["parse trace"][-1].endswith("\taccept"):
            problems.append(f"{src}: the parse trace does not end with accept")
    elif "parse trace" in s and "\terror\t" not in s["parse trace"][-1]:
        problems.append(f"{src}: a failed parse whose trace does not end with the error")
    return problems


if __name__ == "__main__":
    sys.exit(dump_sections.check_sources(check))
