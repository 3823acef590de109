#!/usr/bin/env python3
"""compare.py [--shapes S,...] [--sizes N,...] [--runs K] [--tools T,...] [--out FILE]

Compiles the same program, written in language A, C and Pascal by
programs.py, with tarvek (batch, every option on), tcc -c, gcc -O0 -c and
fpc (x86-64, no linking), and reads it once with the floor program. Each
tool runs K times (once when a run takes over 20 seconds); the table gives the median wall time, the peak memory
of the slowest process tree, the source lines per second and the ratio of
tarvek's time to each tool's. Work files go to build/bench/.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
WORK = os.path.join(ROOT, 'build', 'bench')


def fpc_units():
    """The unit folder of the installed x86-64 Free Pascal, for -Fu."""
    try:
        version = subprocess.run(['fpc', '-iV'], capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return None
    for base in ('/usr/lib/x86_64-linux-gnu/fpc', '/usr/lib/fpc', '/usr/local/lib/fpc'):
        units = os.path.join(base, version, 'units', 'x86_64-linux')
        if os.path.isdir(units):
            return units
    return None


def tools(floor):
    units = fpc_units()
    fpc = ['fpc', '-Cn', '-O-', '-FU.', '-FE.'] + (['-Fu%s/*' % units] if units else []) + ['prog.pas']
    return {
        'tarvek': ('prog.txt', [os.path.join(ROOT, 'build', 'bin', 'tarvek'), 'prog.txt']),
        'tcc': ('prog.c', ['tcc', '-c', 'prog.c', '-o', 'prog_tcc.o']),
        'gcc': ('prog.c', ['gcc', '-O0', '-fwrapv', '-c', 'prog.c', '-o', 'prog_gcc.o']),
        'fpc': ('prog.pas', fpc),
        'floor': ('prog.txt', [floor, 'prog.txt']),
    }


# What the tools write beside their sources.
OUTPUTS = ['prog.asm', 'prog.err', 'prog_tcc.o', 'prog_gcc.o', 'prog.o']


def run_once(command, cwd):
    """Wall time in seconds and peak resident memory in MB of one run. GNU
    time reads the peak: measured from here it would include the copy of
    this script that each new process starts as."""
    peak_file = os.path.join(cwd, 'peak.txt')
    # Every run starts alike: no output of an earlier run to replace, and
    # nothing of it still waiting to be written to the disk.
    for name in OUTPUTS:
        if os.path.exists(os.path.join(cwd, name)):
            os.remove(os.path.join(cwd, name))
    os.sync()
    start = time.perf_counter()
    with open(os.path.join(cwd, 'tool.log'), 'ab') as log:
        status = subprocess.run(['/usr/bin/time', '-f', '%M', '-o', peak_file] + command, cwd=cwd,
                                stdout=log, stderr=log).returncode
    seconds = time.perf_counter() - start
    if status != 0:
        raise RuntimeError('%s failed with %d in %s (see tool.log)' % (command[0], status, cwd))
    with open(peak_file) as f:
        return seconds, int(f.read().split()[-1]) / 1024.0


def count_lines(path):
    with open(path, 'rb') as f:
        return sum(chunk.count(b'\n') for chunk in iter(lambda: f.read(1 << 20), b''))


def build_floor():
    os.makedirs(WORK, exist_ok=True)
    floor = os.path.join(WORK, 'floor')
    subprocess.run(['cc', '-O2', '-o', floor, os.path.join(ROOT, 'bench', 'floor.c')], check=True)
    return floor


def pairs(table, args):
    """Runs tarvek and tcc in turn, so that both see the same moments of a
    machine whose speed drifts, and prints the medians and the ratio of
    each pair."""
    for shape in args.shapes.split(','):
        for size in (int(s) for s in args.sizes.split(',')):
            cwd = os.path.join(WORK, '%s_%d' % (shape, size))
            subprocess.run([sys.executable, os.path.join(ROOT, 'bench', 'programs.py'), shape, str(size), cwd],
                           check=True)
            ours, theirs = [], []
            for _ in range(args.pairs):
                ours.append(run_once(table['tarvek'][1], cwd)[0])
                theirs.append(run_once(table['tcc'][1], cwd)[0])
            ratios = [a / b for a, b in zip(ours, theirs)]
            print('%s %d: tarvek median %.3f s, tcc median %.3f s, tarvek / tcc of each pair: '
                  'median %.2f (%.2f to %.2f)' % (shape, size, statistics.median(ours), statistics.median(theirs),
                                                   statistics.median(ratios), min(ratios), max(ratios)), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--shapes', default='straight,nested,mixed')
    parser.add_argument('--sizes', default='10000,100000,1000000')
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--tools', default='tarvek,tcc,gcc,fpc,floor')
    parser.add_argument('--out', default=os.path.join(WORK, 'results.md'))
    parser.add_argument('--pairs', type=int, default=0,
                        help='instead of the table: run tarvek and tcc in turn this many times '
                             'on each program and compare each pair')
    args = parser.parse_args()

    table = tools(build_floor())
    chosen = args.tools.split(',')
    for name in chosen:
        if name not in table:
            sys.exit('unknown tool ' + name)
        if shutil.which(table[name][1][0]) is None:
            sys.exit('%s is not installed' % table[name][1][0])

    if args.pairs:
        pairs(table, args)
        return

    rows = ['| shape | statements | tool | source MB | median s | peak MB | lines/s | tarvek / tool |',
            '|---|---:|---|---:|---:|---:|---:|---:|']
    print('\n'.join(rows), flush=True)
    for shape in args.shapes.split(','):
        for size in (int(s) for s in args.sizes.split(',')):
            cwd = os.path.join(WORK, '%s_%d' % (shape, size))
            subprocess.run([sys.executable, os.path.join(ROOT, 'bench', 'programs.py'), shape, str(size), cwd],
                           check=True)
            results = {}
            for name in chosen:
                source, command = table[name]
                runs = [run_once(command, cwd)]
                # A tool that takes minutes is timed once.
                if runs[0][0] < 20:
                    runs += [run_once(command, cwd) for _ in range(args.runs - 1)]
                median = statistics.median(r[0] for r in runs)
                peak = max(r[1] for r in runs)
                path = os.path.join(cwd, source)
                results[name] = (median, peak, count_lines(path), os.path.getsize(path) / 1e6)
            ours = results.get('tarvek', (None,))[0]
            for name in chosen:
                median, peak, lines, mb = results[name]
                ratio = '%.2f' % (ours / median) if ours is not None else ''
                row = '| %s | %d | %s | %.1f | %.3f | %.0f | %.0f | %s |' % (
                    shape, size, name, mb, median, peak, lines / median, ratio)
                rows.append(row)
                print(row, flush=True)
    with open(args.out, 'w') as f:
        f.write('\n'.join(rows) + '\n')


if __name__ == '__main__':
    main()
