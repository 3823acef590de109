"""The sections of a text dump, and the main of a check that runs a dump tool
on sources."""

import sys


def sections(out):
    found, name = {}, None
    for line in out.split("\n")[:-1]:
        if line.startswith("== "):
            name = line[3:]
            found[name] = []
        else:
            found[name].append(line)
    return found


def check_sources(check):
    """Runs check(DUMP, SOURCE) for the command line DUMP SOURCE...; prints
    the problems it returns and their count, and returns the exit status."""
    dump, sources = sys.argv[1], sys.argv[2:]
    problems = [p for src in sources for p in check(dump, src)]
    for p in problems:
        print(p)
    print(f"{len(sources)} sources, {len(problems)} problems")
    return 1 if problems else 0
