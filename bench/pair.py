#!/usr/bin/env python3
"""pair.py BEFORE AFTER SOURCE [PAIRS]: runs two builds of tarvek in turn on
one source, PAIRS times each (default 20), alternating which goes first, and
prints the median wall and CPU time of each and the median of the ratios of
the pairs. Both see the same moments of a machine whose speed drifts, which
the medians of separate runs cannot."""
import os
import statistics
import sys
import tempfile
import time


def main():
    before, after, source = sys.argv[1:4]
    pairs = int(sys.argv[4]) if len(sys.argv) > 4 else 20
    builds = {"before": before, "after": after}
    times = {k: {"wall": [], "cpu": []} for k in builds}
    with tempfile.TemporaryDirectory() as work:
        for i in range(pairs):
            for name in (list(builds) if i % 2 == 0 else list(reversed(list(builds)))):
                out = os.path.join(work, name + ".asm")
                if os.path.exists(out):
                    os.remove(out)
                os.sync()
                start = time.perf_counter()
                pid = os.fork()
                if pid == 0:
                    os.execv(builds[name], [builds[name], source, "-O" + out, "-E" + os.path.join(work, name + ".err")])
                _, status, usage = os.wait4(pid, 0)
                if status != 0:
                    sys.exit(f"{builds[name]} ended with status {status}")
                times[name]["wall"].append(time.perf_counter() - start)
                times[name]["cpu"].append(usage.ru_utime + usage.ru_stime)
    for name in builds:
        print(f"{name}: wall median {statistics.median(times[name]['wall']):.3f} s, "
              f"cpu median {statistics.median(times[name]['cpu']):.3f} s")
    for what in ("wall", "cpu"):
        ratios = [a / b for a, b in zip(times["after"][what], times["before"][what])]
        print(f"{what} after/before per pair: median {statistics.median(ratios):.3f}, "
              f"from {min(ratios):.3f} to {max(ratios):.3f}")


if __name__ == "__main__":
    main()
