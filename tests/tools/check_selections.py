#!/usr/bin/env python3
"""check_selections.py CASES BIN [--write]: runs every case of the table of
clicks (tests/selection/cases.txt) through tarvek-dump or zindel-dump
--select and compares what they print with the table; --write fills the
table's answers in from the tools instead (to be read before committing).

A case is a line "== PROGRAM VIEW:ROW", the source up to a line "--", and
the answer: the lines --select prints. The cases of one source follow each
other, so that the page's tests (tests/web/page.test.mjs) can click them
in order on one page, each click replacing the last one's selection."""
import subprocess
import sys
import tempfile
from pathlib import Path


def read_cases(path):
    cases, case, part = [], None, None
    for line in path.read_text(encoding='utf-8').split('\n'):
        if line.startswith('== '):
            program, click = line[3:].split()
            case = {'program': program, 'click': click, 'source': [], 'answer': []}
            cases.append(case)
            part = 'source'
        elif case is None or (part == 'source' and line.startswith('#')):
            continue
        elif part == 'source' and line == '--':
            part = 'answer'
        elif part == 'source':
            case['source'].append(line)
        elif line:
            case['answer'].append(line)
    return cases


def write_cases(path, cases):
    head = path.read_text(encoding='utf-8').split('\n== ')[0].rstrip('\n')
    out = [head, '']
    for case in cases:
        out += [f"== {case['program']} {case['click']}", *case['source'], '--', *case['answer'], '']
    path.write_text('\n'.join(out), encoding='utf-8')


def main():
    cases_path, bin_dir = Path(sys.argv[1]), Path(sys.argv[2])
    write = '--write' in sys.argv[3:]
    cases = read_cases(cases_path)
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for case in cases:
            source = Path(tmp) / 'source.txt'
            source.write_bytes('\r\n'.join(case['source']).encode('cp1251') + b'\r\n')
            run = subprocess.run([str(bin_dir / f"{case['program']}-dump"), '--select', case['click'], str(source)],
                                 capture_output=True, timeout=60)
            answer = run.stdout.decode('utf-8').rstrip('\n').split('\n')
            if write:
                case['answer'] = answer
            elif answer != case['answer']:
                failed += 1
                print(f"{case['program']} {case['click']} on {case['source']}:\n  expected {case['answer']}\n"
                      f"  got      {answer}", file=sys.stderr)
    if write:
        write_cases(cases_path, cases)
    print(f'{len(cases)} clicks, {failed} differ')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
