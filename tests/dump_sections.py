"""The sections of a text dump: the lines after each "== NAME" title."""


def sections(out):
    found, name = {}, None
    for line in out.split("\n")[:-1]:
        if line.startswith("== "):
            name = line[3:]
            found[name] = []
        else:
            found[name].append(line)
    return found
