#!/usr/bin/env python3
"""programs.py SHAPE STATEMENTS DIR: writes one program three times, in
language A (prog.txt), in C (prog.c) and in Pascal (prog.pas), with the same
meaning: 32-bit integers that wrap, InpVar as the input, CompileTest as the
result.

SHAPE is one of
  straight     straight-line code with repeated subexpressions and constants
  nested       conditions and loops inside each other
  mixed        both, with comments
  variables    every assignment to a variable of its own: a million names
  expressions  long expressions, forty operands each
  parens       parentheses forty deep
  conditions   long conditions, sixteen comparisons each
  comments     short statements under long comments
  blocks       runs of straight-line assignments over a pool of 400
               variables alternating with if/else and while nested four
               deep, no comments
STATEMENTS counts every assignment, condition and loop.
"""
import os
import sys

# Expressions and statements are tuples:
#   ('var', name) ('num', n) ('+', x, y) ('-', x, y) ('neg', x)
#   ('<' | '>' | '=' | '<>', x, y) ('or' | 'and' | 'xor', p, q) ('not', p)
#   ('assign', name, x) ('if', p, then, else_or_None) ('while', p, body)
#   ('block', [statements]) ('comment', text, statement)


def V(name):
    return ('var', name)


def N(n):
    return ('num', n)


class Shapes:
    """The statements of each shape, one top-level statement at a time,
    with how many statements it counts."""

    @staticmethod
    def straight(i):
        a, b, c = V('a%d' % (i % 97)), V('b%d' % (i * 5 % 89)), V('c%d' % (i % 53))
        k = i % 4
        if k == 0:
            s = ('assign', c[1], ('-', ('+', a, b), ('+', a, b)))
        elif k == 1:
            s = ('assign', b[1], ('+', ('+', ('-', ('+', a, N(2)), N(0)), N(3)), ('+', a, b)))
        elif k == 2:
            s = ('assign', a[1], ('+', ('-', c, ('+', N(2), N(3))), ('-', V('InpVar'), N(5))))
        else:
            s = ('assign', 'CompileTest', ('-', ('+', a, b), ('neg', c)))
        return s, 1

    @staticmethod
    def nested(i):
        v, w = V('v%d' % (i % 311)), V('w%d' % (i * 7 % 257))
        if i % 2 == 0:
            inner = ('if', ('or', ('=', v, N(1)), ('<>', w, N(2))),
                     ('assign', v[1], ('+', w, N(3))), ('assign', w[1], ('neg', v)))
            body = ('block', [('while', ('>', v, N(1000)), ('assign', v[1], ('-', v, N(1)))), inner,
                              ('assign', 'CompileTest', ('+', V('CompileTest'), v))])
            s = ('if', ('<', v, w), body, ('assign', w[1], ('-', V('InpVar'), v)))
            return s, 7
        loop = ('block', [
            ('assign', v[1], ('-', v, N(7))),
            ('if', ('and', ('>', w, v), ('not', ('=', w, N(0)))),
             ('block', [('assign', w[1], ('-', w, v)),
                        ('assign', 'CompileTest', ('+', V('CompileTest'), w))]), None)])
        return ('while', ('>', v, N(100)), loop), 5

    @staticmethod
    def mixed(i):
        v, u = V('v%d' % (i % 311)), V('w%d' % (i * 7 % 257))
        k = i % 6
        if k == 0:
            s = ('assign', v[1], ('+', ('-', ('+', u, N(12)), ('+', u, N(12))), u))
        elif k == 1:
            s = ('if', ('<', v, u), ('assign', v[1], ('neg', u)), None)
        elif k == 2:
            s = ('comment', 'step %d' % i, ('assign', u[1], V('InpVar')))
        elif k == 3:
            s = ('while', ('>', v, N(1000)), ('assign', v[1], ('-', v, N(1))))
        elif k == 4:
            s = ('if', ('xor', ('=', v, N(1)), ('<>', u, N(2))), ('assign', v[1], N(3)),
                 ('assign', 'CompileTest', ('+', V('CompileTest'), v)))
        else:
            s = ('assign', 'CompileTest', ('+', V('CompileTest'), v))
        return s, 2 if k in (1, 3, 4) else 1


    @staticmethod
    def variables(i):
        # x1 := x0 + 1; x2 := x1 - 2; ...: every name new to the table.
        prev = V('x%d' % (i - 1)) if i else V('InpVar')
        s = ('assign', 'x%d' % i, ('+' if i % 2 else '-', prev, N(i % 9)))
        if i % 50 == 49:
            s = ('block', [s, ('assign', 'CompileTest', ('+', V('CompileTest'), V('x%d' % i)))])
            return s, 2
        return s, 1

    @staticmethod
    def expressions(i):
        pool = [V('e%d' % ((i * 13 + k * 7) % 211)) for k in range(19)] + [V('InpVar')]
        x = pool[0]
        for k, term in enumerate(pool[1:] + [N(k) for k in range(20)]):
            x = ('+' if k % 3 else '-', x, term)
        if i % 10 == 9:
            return ('assign', 'CompileTest', ('+', V('CompileTest'), x)), 1
        return ('assign', 'e%d' % (i % 211), x), 1

    @staticmethod
    def parens(i):
        x = ('+', V('InpVar' if i % 7 == 0 else 'r%d' % (i % 101)), N(1))
        for depth in range(40):
            x = ('-' if depth % 2 else '+', V('r%d' % ((i + depth) % 101)), x)
        if i % 10 == 9:
            return ('assign', 'CompileTest', ('-', V('CompileTest'), x)), 1
        return ('assign', 'r%d' % ((i * 3) % 101), x), 1

    @staticmethod
    def conditions(i):
        vs = [V('k%d' % ((i + j * 5) % 131)) for j in range(16)]
        ops = ['<', '>', '=', '<>']
        p = ('<', V('InpVar'), N(i % 50))
        for j, v in enumerate(vs[1:], 1):
            q = (ops[j % 4], v, N(j))
            p = (('or', 'and', 'xor')[j % 3], p, q if j % 5 else ('not', q))
        s = ('if', p, ('assign', 'k%d' % (i % 131), ('+', V('InpVar'), N(i % 13))),
             ('assign', 'CompileTest', ('+', ('-', V('CompileTest'), vs[2]), N(1))))
        return s, 2

    @staticmethod
    def comments(i):
        text = 'statement %d: %s' % (i, 'a note of the kind a student writes beside the code ' * 3)
        v = V('m%d' % (i % 157))
        if i % 10 == 9:
            return ('comment', text, ('assign', 'CompileTest', ('+', V('CompileTest'), v))), 1
        return ('comment', text, ('assign', v[1], ('+', v, V('InpVar')))), 1

    @staticmethod
    def blocks(i):
        # Twenty assignments over the pool, then a structure nested four
        # deep: an if/else, a while, an if/else, a while; every loop runs a
        # few times at most, whatever the values.
        if i % 21 < 20:
            a, b, c = (V('q%d' % ((i * m + 11) % 400)) for m in (3, 7, 13))
            x = ('-', ('+', a, b), c) if i % 21 else ('-', V('InpVar'), a)
            return ('assign', 'q%d' % (i % 400), x), 1
        v, w = V('q%d' % (i % 400)), V('q%d' % ((i * 17) % 400))
        def bounded(u, low, step):
            return ('and', ('>', u, N(low)), ('<', u, N(low + 10 * step)))
        inner = ('while', bounded(w, 500, 3), ('assign', w[1], ('-', w, N(3))))
        third = ('if', ('=', v, w), inner, ('assign', 'CompileTest', ('+', V('CompileTest'), v)))
        second = ('while', bounded(v, 1000, 7), ('block', [('assign', v[1], ('-', v, N(7))), third]))
        other = ('block', [('assign', v[1], ('+', w, N(1))), ('assign', 'CompileTest', ('+', V('CompileTest'), w))])
        first = ('if', ('<', v, w), second, other)
        return first, 9


SHAPES = ('straight', 'nested', 'mixed', 'variables', 'expressions', 'parens', 'conditions', 'comments', 'blocks')


def names_in(node, found):
    stack = [node]
    while stack:
        n = stack.pop()
        if not isinstance(n, tuple):
            continue
        if n[0] == 'var':
            found.add(n[1])
        elif n[0] == 'assign':
            found.add(n[1])
        for part in n[1:]:
            if isinstance(part, tuple):
                stack.append(part)
            elif isinstance(part, list):
                stack.extend(part)


class Writer:
    """Renders the tree in one language; subclasses give the spelling."""

    def __init__(self):
        self.lines = []

    def statement(self, s, indent, last=True):
        for line in self.lines_of(s, indent):
            self.lines.append(line)
        if not last:
            self.lines[-1] += self.separator

    def lines_of(self, s, indent):
        pad = '  ' * indent
        kind = s[0]
        if kind == 'assign':
            return [pad + self.assign(self.target(s[1]), self.expr(s[2]))]
        if kind == 'comment':
            inner = self.lines_of(s[2], indent)
            inner[0] = pad + self.comment(s[1]) + ' ' + inner[0].lstrip()
            return inner
        if kind == 'block':
            out = [pad + self.begin]
            body = s[1]
            for j, t in enumerate(body):
                part = self.lines_of(t, indent + 1)
                if j < len(body) - 1:
                    part[-1] += self.separator
                out += part
            out.append(pad + self.end)
            return out
        if kind == 'while':
            head = pad + self.while_head(self.cond(s[1]))
            return [head] + self.lines_of(s[2], indent + 1)
        if kind == 'if':
            out = [pad + self.if_head(self.cond(s[1]))] + self.lines_of(s[2], indent + 1)
            if s[3] is not None:
                out[-1] += self.before_else
                out += [pad + 'else'] + self.lines_of(s[3], indent + 1)
            return out
        raise ValueError(kind)

    def target(self, name):
        return self.rename(name)

    def rename(self, name):
        return name

    def expr(self, x):
        kind = x[0]
        if kind == 'var':
            return self.rename(x[1])
        if kind == 'num':
            return str(x[1])
        if kind == 'neg':
            return self.negate(self.expr(x[1]))
        return self.binary(kind, self.expr(x[1]), self.expr(x[2]))

    def cond(self, p):
        kind = p[0]
        if kind == 'not':
            return self.logical_not(self.cond(p[1]))
        if kind in ('or', 'and', 'xor'):
            return self.logical(kind, self.cond(p[1]), self.cond(p[2]))
        return self.compare(kind, self.expr(p[1]), self.expr(p[2]))


class AWriter(Writer):
    separator = ';'
    before_else = ''
    begin, end = 'begin', 'end'

    def assign(self, t, x): return '%s := %s' % (t, x)
    def comment(self, text): return '{ %s }' % text
    def while_head(self, c): return 'while %s do' % c
    def if_head(self, c): return 'if %s' % c
    def negate(self, x): return '-' + x if x[0] != '-' else '- ' + x
    def binary(self, op, x, y): return '(%s %s %s)' % (x, op, y)
    def logical_not(self, c): return 'not %s' % c
    def logical(self, op, p, q): return '(%s %s %s)' % (p, op, q)
    def compare(self, op, x, y): return '(%s %s %s)' % (x, op, y)

    def program(self, statements):
        self.lines.append('prog')
        self.lines.append('  CompileTest := 0;')
        for s in statements:
            self.statement(s, 1, last=False)
        self.lines.append('  CompileTest := CompileTest')
        self.lines.append('end.')
        return '\r\n'.join(self.lines) + '\r\n'


class CWriter(Writer):
    separator = ''
    before_else = ''
    begin, end = '{', '}'

    def rename(self, name): return 'CT' if name == 'CompileTest' else name
    def assign(self, t, x): return '%s = %s;' % (t, x)
    def comment(self, text): return '/* %s */' % text
    def while_head(self, c): return 'while %s' % c
    def if_head(self, c): return 'if %s' % c
    def negate(self, x): return '-(%s)' % x
    def binary(self, op, x, y): return '(%s %s %s)' % (x, op, y)
    def logical_not(self, c): return '(!%s)' % c
    def logical(self, op, p, q): return '(%s %s %s)' % (p, {'or': '||', 'and': '&&', 'xor': '!='}[op], q)
    def compare(self, op, x, y): return '(%s %s %s)' % (x, {'=': '==', '<>': '!='}.get(op, op), y)

    def program(self, statements, counts, names):
        self.lines.append('static int %s;' % ', '.join(['CT', 'InpVar'] + names))
        procedures = split(self, statements, counts, 'static void p%d(void) {', '}')
        self.lines.append('int compile_test(int inp) {')
        self.lines.append('  InpVar = inp;')
        self.lines.append('  CT = 0;')
        for p in range(procedures):
            self.lines.append('  p%d();' % p)
        self.lines.append('  return CT;')
        self.lines.append('}')
        return '\n'.join(self.lines) + '\n'


class PascalWriter(Writer):
    separator = ';'
    before_else = ''
    begin, end = 'begin', 'end'

    def rename(self, name): return 'CT' if name == 'CompileTest' else name
    def assign(self, t, x): return '%s := %s' % (t, x)
    def comment(self, text): return '{ %s }' % text
    def while_head(self, c): return 'while %s do' % c
    def if_head(self, c): return 'if %s then' % c
    # Free Pascal on x86-64 computes in 64 bits: every operation is cut
    # back to 32 so that it wraps as the other two do.
    def negate(self, x): return 'longint(-%s)' % x
    def binary(self, op, x, y): return 'longint(%s %s %s)' % (x, op, y)
    def logical_not(self, c): return '(not %s)' % c
    def logical(self, op, p, q): return '(%s %s %s)' % (p, op, q)
    def compare(self, op, x, y): return '(%s %s %s)' % (x, op, y)

    def program(self, statements, counts, names):
        self.lines.append('program Bench;')
        self.lines.append('{$mode objfpc}')
        self.lines.append('var %s: longint;' % ', '.join(['CT', 'InpVar'] + names))
        procedures = split(self, statements, counts, 'procedure P%d;\nbegin', 'end;')
        self.lines.append('function CompileTest(Inp: longint): longint;')
        self.lines.append('begin')
        self.lines.append('  InpVar := Inp;')
        self.lines.append('  CT := 0;')
        for p in range(procedures):
            self.lines.append('  P%d;' % p)
        self.lines.append('  Result := CT')
        self.lines.append('end;')
        self.lines.append('begin')
        self.lines.append('  writeln(CompileTest(0))')
        self.lines.append('end.')
        return '\n'.join(self.lines) + '\n'


PER_FUNCTION = 5000


def split(writer, statements, counts, head, tail):
    """Writes the statements as functions of at most PER_FUNCTION
    statements each: the other compilers refuse or crawl over one function
    of a million. Returns how many functions there are."""
    functions, counted = 0, PER_FUNCTION
    for s, n in zip(statements, counts):
        if counted + n > PER_FUNCTION:
            if functions:
                writer.lines.append(tail)
            writer.lines.extend((head % functions).split('\n'))
            functions += 1
            counted = 0
        writer.statement(s, 1, last=False)
        counted += n
    if functions:
        writer.lines.append(tail)
    return functions


def generate(shape, total):
    make = getattr(Shapes, shape)
    statements, counts = [], []
    counted, i = 0, 0
    while counted < total:
        s, n = make(i)
        statements.append(s)
        counts.append(n)
        counted += n
        i += 1
    found = set()
    for s in statements:
        names_in(s, found)
    names = sorted(found - {'CompileTest', 'InpVar'})
    return (AWriter().program(statements),
            CWriter().program(statements, counts, names),
            PascalWriter().program(statements, counts, names))


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in SHAPES:
        sys.exit('usage: programs.py %s STATEMENTS DIR' % '|'.join(SHAPES))
    a, c, pas = generate(sys.argv[1], int(sys.argv[2]))
    os.makedirs(sys.argv[3], exist_ok=True)
    for name, text in (('prog.txt', a), ('prog.c', c), ('prog.pas', pas)):
        with open(os.path.join(sys.argv[3], name), 'w', newline='') as f:
            f.write(text)


if __name__ == '__main__':
    main()
