#!/usr/bin/env python3
"""check_shapes.py TARVEK_RUN [STATEMENTS]: writes every shape of
programs.py (STATEMENTS each, default 3000) and checks that its language A
program and its C program compute the same CompileTest: the A program as
tarvek-run runs its syntax tree and every stage (which must agree), the C
program compiled with cc -fwrapv and run, for a few inputs. Prints a line
per shape, then 'N passed, N failed'."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import programs  # noqa: E402

INPUTS = [0, 7, -5, 2147483647, -2147483648]

# The C program's variables keep their values between calls: one run an
# input, as the language A program starts every variable at 0.
C_MAIN = '''
#include <stdio.h>
#include <stdlib.h>
int compile_test(int inp);
int main(int argc, char **argv) {
  printf("%d\\n", compile_test((int)strtol(argv[1], 0, 10)));
  return 0;
}
'''


def main():
    tarvek_run = sys.argv[1]
    statements = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
    passed = failed = 0
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, 'main.c'), 'w') as f:
            f.write(C_MAIN)
        for shape in programs.SHAPES:
            a, c, _ = programs.generate(shape, statements)
            source = os.path.join(work, shape + '.txt')
            with open(source, 'w', newline='') as f:
                f.write(a)
            with open(os.path.join(work, shape + '.c'), 'w') as f:
                f.write(c)
            exe = os.path.join(work, shape)
            built = subprocess.run(['cc', '-O0', '-fwrapv', '-w', '-o', exe, os.path.join(work, shape + '.c'),
                                    os.path.join(work, 'main.c')], capture_output=True, text=True)
            if built.returncode != 0:
                print('%-12s FAIL  the C program does not compile: %s' % (shape, built.stderr[:300]))
                failed += 1
                continue
            c_results = [subprocess.run([exe, str(i)], capture_output=True, text=True, check=True).stdout.strip()
                         for i in INPUTS]
            run = subprocess.run([tarvek_run, source] + [str(i) for i in INPUTS], capture_output=True, text=True)
            rows = [line.split('\t') for line in run.stdout.splitlines()]
            a_results = [row[2] for row in rows if row[0] == 'tree']
            ok = run.returncode == 0 and rows[-1] == ['agree'] and a_results == c_results
            print('%-12s %s  A %s  C %s' % (shape, 'ok  ' if ok else 'FAIL', ' '.join(a_results),
                                             ' '.join(c_results)))
            if ok:
                passed += 1
            else:
                failed += 1
    print('%d passed, %d failed' % (passed, failed))
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
