#!/usr/bin/env python3
"""The catalogue of texts (catalogue.txt) read and checked, and made into
what each face reads:

  catalogue.py --check CATALOGUE            checks it, and says what is wrong
  catalogue.py --cpp CATALOGUE OUT.h        the C++ table (TextTable.h)
  catalogue.py --js CATALOGUE OUT.js        the web page's texts (catalogue.js)

A check fails when an entry lacks its Russian or its English text, a key is
given twice or is not of lower-case words, a text has a character that
Windows-1251 cannot hold (the programs' texts are Windows-1251), an English
text has Cyrillic letters, or the two texts of an entry do not have the same placeholders
(%s, %d) in the same order.
"""
import json
import re
import sys

LANGUAGES = ('ru', 'en')
KEY = re.compile(r'^[a-z][a-z0-9-]*(\.[a-z][a-z0-9-]*)*$')
PLACEHOLDER = re.compile(r'%[sd]')


def unescape(text):
    return re.sub(r'\\(.)', lambda m: {'r': '\r', 't': '\t', '\\': '\\'}.get(m.group(1), '\\' + m.group(1)), text)


def read(path):
    """The entries in order: [(key, {language: text}, line)] and the errors."""
    entries, errors = [], []
    current = None
    with open(path, encoding='utf-8') as file:
        for number, line in enumerate(file, 1):
            line = line.rstrip('\n')
            if not line.strip() or line.startswith('#'):
                continue
            match = re.match(r'^  (ru|en)\|(.*)$', line)
            if match:
                if current is None:
                    errors.append(f'{path}:{number}: a text before any key')
                    continue
                texts = current[1]
                language, text = match.groups()
                texts[language] = texts[language] + '\n' + unescape(text) if language in texts else unescape(text)
                continue
            if not KEY.match(line):
                errors.append(f'{path}:{number}: "{line}" is no key (lower-case words joined by dots)')
                continue
            current = (line, {}, number)
            entries.append(current)
    seen = set()
    for key, texts, number in entries:
        if key in seen:
            errors.append(f'{path}:{number}: the key {key} is given twice')
        seen.add(key)
        for language in LANGUAGES:
            if language not in texts:
                errors.append(f'{path}:{number}: {key} has no {language} text')
        for language, text in texts.items():
            try:
                text.encode('cp1251')
            except UnicodeEncodeError as error:
                errors.append(f'{path}:{number}: {key}: the {language} text has "{text[error.start]}", '
                              'which Windows-1251 cannot hold')
        if 'en' in texts and re.search('[\u0400-\u04ff]', texts['en']):
            errors.append(f'{path}:{number}: {key}: the English text has Cyrillic letters')
        if all(language in texts for language in LANGUAGES):
            if PLACEHOLDER.findall(texts['ru']) != PLACEHOLDER.findall(texts['en']):
                errors.append(f'{path}:{number}: {key}: the two texts differ in their placeholders')
    return entries, errors


def identifier(key):
    return ''.join(part[:1].upper() + part[1:] for part in re.split(r'[.-]', key))


def cpp_string(text):
    out = []
    for ch in text:
        if ch == '\\':
            out.append('\\\\')
        elif ch == '"':
            out.append('\\"')
        elif ch == '\n':
            out.append('\\n')
        elif ch == '\r':
            out.append('\\r')
        elif ch == '\t':
            out.append('\\t')
        else:
            out.append(ch)
    return '"' + ''.join(out) + '"'


def write_cpp(entries, out):
    lines = [
        '// Made by core/texts/catalogue.py from core/texts/catalogue.txt: edit that.',
        '#pragma once',
        '',
        '#include <cstdint>',
        '',
        '// The key of every text the programs show.',
        'enum class TText : uint16_t {',
    ]
    lines += [f'    {identifier(key)},' for key, _, _ in entries]
    lines += ['};', f'inline constexpr int TextCount = {len(entries)};', '',
              '// A text in each language, UTF-8, in the order of TText.',
              'struct TTextRow {', '    TText Key;', '    const char* Name;', '    const char* Russian;',
              '    const char* English;', '};', '', 'inline constexpr TTextRow TextRows[TextCount] = {']
    for key, texts, _ in entries:
        lines.append(f'    {{TText::{identifier(key)}, "{key}", {cpp_string(texts["ru"])}, {cpp_string(texts["en"])}}},')
    lines.append('};')
    write_if_changed(out, '\n'.join(lines) + '\n')


# The texts the page writes itself; the compiler's module gives the rest.
PAGE_TEXTS = ('window.', 'page.', 'qt.', 'explorer.', 'steps.', 'fault.', 'picture.', 'side.', 'predict.', 'prove.')


def write_js(entries, out):
    texts = {key: [texts['ru'], texts['en']] for key, texts, _ in entries if key.startswith(PAGE_TEXTS)}
    text = ('// Made by core/texts/catalogue.py from core/texts/catalogue.txt: edit that.\n'
            '// The page\'s texts by key: [Russian, English].\n'
            'export const kTexts = ' + json.dumps(texts, ensure_ascii=False, indent=0, sort_keys=True) + ';\n')
    write_if_changed(out, text)


def write_if_changed(out, text):
    try:
        with open(out, encoding='utf-8') as file:
            if file.read() == text:
                return
    except OSError:
        pass
    with open(out, 'w', encoding='utf-8') as file:
        file.write(text)


def main(argv):
    if len(argv) < 3 or argv[1] not in ('--check', '--cpp', '--js'):
        print(__doc__, file=sys.stderr)
        return 2
    entries, errors = read(argv[2])
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        return 1
    if argv[1] == '--cpp':
        write_cpp(entries, argv[3])
    if argv[1] == '--js':
        write_js(entries, argv[3])
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
