#!/usr/bin/env python3
"""hostile.py TARVEK ZINDEL_DUMP TARVEK_DUMP BENCH_TARVEK: feeds both
compilers hostile inputs and checks that each gets the system's own message
or compiles, without a crash or a hang; prints a table of time and peak
memory. Sources crafted to collide in hash tables must compile within twice
the time of ordinary sources of the same size."""
import os
import random
import subprocess
import sys
import tempfile
import time

TARVEK, ZINDEL_DUMP, TARVEK_DUMP, BENCH_TARVEK = sys.argv[1:5]
LIMIT_SECONDS = 300
W = lambda text: text.encode("cp1251")


def run(command, source):
    """Runs the command; returns status, seconds, peak KB, stdout, stderr."""
    start = time.monotonic()
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err, \
            tempfile.NamedTemporaryFile(mode="r") as peak:
        # /usr/bin/time measures the program alone, not this script's memory.
        status = subprocess.call(["/usr/bin/time", "-q", "-f", "%M", "-o", peak.name] + command,
                                 stdout=out, stderr=err, timeout=LIMIT_SECONDS)
        seconds = time.monotonic() - start
        out.seek(0)
        err.seek(0)
        text = peak.read().strip().splitlines()
        kb = int(text[-1]) if text and text[-1].isdigit() else 0
        # time reports a program killed by a signal as "Command terminated by signal".
        if any("signal" in line for line in text):
            status = -1
        return status, seconds, kb, out.read(), err.read()


def tarvek(work, name, data, statuses, message=None):
    source = os.path.join(work, name + ".txt")
    log = os.path.join(work, name + ".err")
    with open(source, "wb") as f:
        f.write(data)
    status, seconds, peak, _, err = run([TARVEK, source, "-O" + os.path.join(work, name + ".asm"), "-E" + log], source)
    text = open(log, "rb").read() + err if os.path.exists(log) else err
    ok = status in statuses and (message is None or message in text) and seconds < LIMIT_SECONDS
    return ok, status, seconds, peak, len(data)


def zindel(work, name, data, statuses, message=None):
    source = os.path.join(work, name + ".txt")
    with open(source, "wb") as f:
        f.write(data)
    status, seconds, peak, out, err = run([ZINDEL_DUMP, source], source)
    text = out.decode("utf-8", "replace").encode("cp1251", "replace") + err
    ok = status in statuses and (message is None or message in text) and seconds < LIMIT_SECONDS
    return ok, status, seconds, peak, len(data)


def tarvek_path(work, name, path, statuses, message=None):
    """tarvek on a named file that is not written here: a device, a sparse file."""
    log = os.path.join(work, name + ".err")
    status, seconds, peak, _, err = run([TARVEK, path, "-O" + os.path.join(work, name + ".asm"), "-E" + log], path)
    text = open(log, "rb").read() + err if os.path.exists(log) else err
    ok = status in statuses and (message is None or message in text) and seconds < LIMIT_SECONDS
    return ok, status, seconds, peak, max(os.path.getsize(path) if os.path.isfile(path) else 0, 1)


def dump(work, name, data, statuses, message=None):
    """tarvek-dump, its output counted and dropped."""
    source = os.path.join(work, name + ".txt")
    with open(source, "wb") as f:
        f.write(data)
    start = time.monotonic()
    with tempfile.NamedTemporaryFile(mode="r") as peak:
        proc = subprocess.Popen(["/usr/bin/time", "-q", "-f", "%M", "-o", peak.name, TARVEK_DUMP, source],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        size = 0
        while chunk := proc.stdout.read(1 << 20):
            size += len(chunk)
        status = proc.wait(timeout=LIMIT_SECONDS)
        seconds = time.monotonic() - start
        text = peak.read().strip().splitlines()
        kb = int(text[-1]) if text and text[-1].isdigit() else 0
    ok = status in statuses and seconds < LIMIT_SECONDS
    return ok, status, seconds, kb, len(data)


def generated(shape, statements):
    return subprocess.run([BENCH_TARVEK, "source", shape, str(statements)], check=True,
                          stdout=subprocess.PIPE).stdout


def main():
    rng = random.Random(1)
    garbage = bytes(rng.randrange(256) for _ in range(1_000_000))
    lexeme = W("Неверная лексема")
    unclosed = W("Незакрытый комментарий")
    no_brace = bytes(b for b in range(256) if b != ord("}"))
    n = 1_000_000
    one_line = b"prog " + b"x := x + 1; " * 8_400_000 + b"x := 0 end."
    cases = [
        ("A binary garbage", tarvek, garbage, {1}, lexeme),
        ("A 100 MB of one line", tarvek, one_line, {0}, None),
        ("A NUL bytes", tarvek, b"prog x := 1;\0 y := 2 end.", {1}, lexeme),
        ("A lone CR line ends", tarvek, b"prog\rx := 1;\ry := x\rend.\r", {0}, None),
        ("A all bytes in a comment", tarvek, b"prog {" + no_brace * 4 + b"} x := 1 end.", {0}, None),
        ("A 1,000,000 nested parentheses", tarvek, b"prog x := " + b"(" * n + b"a" + b")" * n + b" end.", {0}, None),
        ("A 1,000,000 statements", tarvek, b"prog\r\n" + b"x := (x + 1) - (y + 2);\r\n" * n + b"y := x end.", {0}, None),
        ("A unterminated comment of 100 MB", tarvek, b"prog x := 1 {" + b"comment " * 12_500_000, {1}, unclosed),
        ("A constant of 10,000 digits", tarvek, b"prog x := " + b"7" * 10_000 + b" end.", {1}, b"is not a valid integer value"),
        ("B binary garbage", zindel, garbage, {1}, lexeme),
        ("B NUL bytes", zindel, b"x := a\0;", {1}, lexeme),
        ("B lone CR line ends", zindel, b"if a\rthen x := b\relse y := c;\r", {0}, None),
        ("B all bytes in a comment", zindel, b"{" + no_brace * 4 + b"} x := 1;", {0}, None),
        # The dump indents the tree up to level 100 and then names the level:
        # its text stays linear in the depth.
        ("B 100,000 nested parentheses (dump)", zindel, b"x := " + b"(" * 100_000 + b"a" + b")" * 100_000 + b";", {0},
         None),
        ("B unterminated comment of 100 MB", zindel, b"x := 1; {" + b"comment " * 12_500_000, {1}, unclosed),
        ("B constant of 10,000 digits", zindel, b"x := " + b"7" * 10_000 + b";", {1}, b"is not a valid integer value"),
    ]
    n = 250_000
    chain = b"prog\r\n" + b"".join(b"x%d := a + %d;\r\n" % (i % 100, i) for i in range(300_000)) + b"y := 0 end."
    cases += [
        ("A crafted names (hash)", tarvek, generated("crafted-names", n), {0}, None),
        ("A ordinary names", tarvek, generated("names", n), {0}, None),
        ("A crafted operations (hash)", tarvek, generated("crafted-operations", n), {0}, None),
        ("A ordinary operations", tarvek, generated("operations", n), {0}, None),
        ("A dump of a 300,000-statement chain", dump, chain, {0}, None),
    ]
    with tempfile.TemporaryDirectory() as work:
        sparse = os.path.join(work, "sparse.txt")
        with open(sparse, "wb") as f:
            f.truncate(2 << 30)
        file_cases = [
            ("A endless source (/dev/zero)", "/dev/zero"),
            ("A sparse source of 2 GiB", sparse),
        ]
        failed = 0
        print(f"{'case':<36} {'status':>6} {'seconds':>8} {'peak MB':>8} {'B/byte':>7}")
        for name, path in file_cases:
            ok, status, seconds, peak, size = tarvek_path(work, "file", path, {2}, "Ошибка чтения файла!".encode())
            failed += not ok
            print(f"{name:<36} {status:>6} {seconds:>8.2f} {peak / 1024:>8.1f} {'':>7}{'' if ok else '  FAILED'}",
                  flush=True)
        os.remove(sparse)
        failed += run_cases(work, cases)
    print(f"{len(cases) + len(file_cases) + 2 + 512 - failed} passed, {failed} failed")
    return 1 if failed else 0


def run_cases(work, cases):
    failed = 0
    seconds_of = {}
    for i, (name, tool, data, statuses, message) in enumerate(cases):
        ok, status, seconds, peak, size = tool(work, f"case{i}", data, statuses, message)
        seconds_of[name] = seconds
        failed += not ok
        print(f"{name:<36} {status:>6} {seconds:>8.2f} {peak / 1024:>8.1f} {peak * 1024 / max(size, 1):>7.1f}"
              f"{'' if ok else '  FAILED'}", flush=True)
        for f in os.listdir(work):
            os.remove(os.path.join(work, f))
    # Every byte value outside a comment: a message or a program, never a crash.
    for tool, template in ((tarvek, b"prog x := 1; %s end."), (zindel, b"x := %s;")):
        for b in range(256):
            ok, status, *_ = tool(work, "byte", template.replace(b"%s", bytes([b])), {0, 1})
            if not ok:
                failed += 1
                print(f"byte {b} outside a comment: status {status}  FAILED")
    print("every byte value outside a comment: done")
    # Crafted collisions cost no more than ordinary keys: within twice their
    # time, and a tenth of a second for the noise of a short run.
    for crafted, ordinary in (("A crafted names (hash)", "A ordinary names"),
                              ("A crafted operations (hash)", "A ordinary operations")):
        ok = seconds_of[crafted] <= 2 * seconds_of[ordinary] + 0.1
        failed += not ok
        print(f"{crafted} within twice {ordinary}: {seconds_of[crafted]:.2f} s against {seconds_of[ordinary]:.2f} s"
              f"{'' if ok else '  FAILED'}")
    return failed


if __name__ == "__main__":
    sys.exit(main())
