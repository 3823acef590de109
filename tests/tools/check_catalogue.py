#!/usr/bin/env python3
"""The catalogue of texts passes its check, and the check fails, saying
where, for each kind of fault: a text missing in one language, a key given
twice, placeholders that differ between the languages, a text before any
key, a key that is no key. Every key the web page names (tx('key') in
its modules, data-text, data-title and data-label in its page) is among
the texts the page is given."""
import glob
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = [sys.executable, os.path.join(ROOT, 'core/texts/catalogue.py'), '--check']


def check(path):
    run = subprocess.run(CHECK + [path], capture_output=True, text=True)
    return run.returncode, run.stderr


FAULTS = [
    ('no English', 'a.x\n  ru|Текст\n', 'has no en text'),
    ('no Russian', 'a.x\n  en|Text\n', 'has no ru text'),
    ('a key twice', 'a.x\n  ru|Т\n  en|T\na.x\n  ru|Т\n  en|T\n', 'given twice'),
    ('placeholders', 'a.x\n  ru|%s в строке %d\n  en|at line %d: %s\n', 'placeholders'),
    ('a text first', '  ru|Т\na.x\n  ru|Т\n  en|T\n', 'before any key'),
    ('no key', 'A Key\n  ru|Т\n  en|T\n', 'is no key'),
    ('Cyrillic in English', 'a.x\n  ru|Т\n  en|Тext\n', 'has Cyrillic'),
    ('beyond Windows-1251', 'a.x\n  ru|Т → У\n  en|T -> U\n', 'Windows-1251 cannot hold'),
]


def page_keys_missing():
    sys.path.insert(0, os.path.join(ROOT, 'core/texts'))
    import catalogue
    entries, _ = catalogue.read(os.path.join(ROOT, 'core/texts/catalogue.txt'))
    given = {key for key, _, _ in entries if key.startswith(catalogue.PAGE_TEXTS)}
    named = set()
    for path in glob.glob(os.path.join(ROOT, 'web/*.js')) + [os.path.join(ROOT, 'web/index.html')]:
        with open(path, encoding='utf-8') as file:
            text = file.read()
        named |= {(os.path.basename(path), k) for k in re.findall(r"\btx\('([^']+)'", text)}
        named |= {(os.path.basename(path), k) for k in re.findall(r'data-(?:text|title|label)="([^"]+)"', text)}
        named |= {(os.path.basename(path), k) for k in re.findall(r"caption: '([^']+)'", text)}
    return sorted(f'{file}: {key}' for file, key in named if key not in given)


def main():
    failed = 0
    for missing in page_keys_missing():
        print('the page names a text the catalogue does not give it: ' + missing)
        failed += 1
    status, said = check(os.path.join(ROOT, 'core/texts/catalogue.txt'))
    if status != 0:
        print('the catalogue fails its check:\n' + said)
        failed += 1
    with tempfile.TemporaryDirectory() as folder:
        for name, text, expected in FAULTS:
            path = os.path.join(folder, 'catalogue.txt')
            with open(path, 'w', encoding='utf-8') as file:
                file.write(text)
            status, said = check(path)
            if status != 1 or expected not in said:
                print(f'{name}: status {status}, said: {said!r}')
                failed += 1
    print('catalogue: %d failed' % failed)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
