#!/usr/bin/env python3
"""Writes formula_uses.inc: for every formula and assertion routine of the
data-phase groups, the coefficient it computes and the coefficients it reads;
and variable_uses.inc: for every variable, the coefficients its generated
submatrix routines read. What a routine reads is found in its source and in
the helpers, constants and types it names, followed through.

Run from the repository root: python3 tools/examplegen/scan_formulas.py
"""
import glob
import os
import re

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')


def closing(text, i):
    """The index after the bracket that closes the one at TEXT[i]."""
    pair = {'{': '}', '(': ')'}[text[i]]
    depth = 0
    for k in range(i, len(text)):
        if text[k] == text[i]:
            depth += 1
        elif text[k] == pair:
            depth -= 1
            if depth == 0:
                return k + 1
    raise SystemExit('unbalanced %s at %d' % (text[i], i))


def scan(family, patterns, args):
    """The sources of src/generated/FAMILY (files matching PATTERNS, comments
    removed); the bodies of its routines Snnnnn taking ARGS; and, by name,
    what else the sources define at namespace level (the code starts there
    at the left margin): the bodies of the other functions, and the
    initializers of the constants and the bodies of the types."""
    folder = os.path.join(root, 'src', 'generated', family)
    src = ''
    for f in sorted(sum((glob.glob(os.path.join(folder, p)) for p in patterns), [])):
        src += open(f).read() + '\n'
    src = re.sub(r'//[^\n]*', '', src)
    # The same text with the contents of string and character literals
    # blanked, for the brackets.
    plain = re.sub(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])\'', lambda m: '"' + ' ' * (len(m.group(0)) - 2) + '"', src)
    bodies, helpers, named = {}, {}, {}

    def add(table, name, text):
        table[name] = table.get(name, '') + text

    for m in re.finditer(r'^(?:(?:static|inline|constexpr)\s+)*[A-Za-z_][\w:<>,*& \t]*?[\s*&]([A-Za-z_]\w*)\(',
                         plain, re.M):
        k = closing(plain, m.end() - 1)
        head = re.match(r'\s*(?:const\s*)?(?:noexcept\s*)?(?:->\s*[\w:<>]+\s*)?\{', plain[k:])
        if not head:
            continue
        b = k + head.end() - 1
        body = src[b:closing(plain, b)]
        if re.match(r'S\d{5}$', m.group(1)):
            if re.match(r'\s*' + args, plain[m.end():k]):
                bodies[m.group(1)] = body
        else:
            add(helpers, m.group(1), body)
    # A routine that names a constant or a type reads what its initializer
    # or its members' initializers read: kLabour{24, 32, C00056} hands
    # C00056 to the routines that take kLabour, and a Switch reads C00055.
    for m in re.finditer(r'^(?:(?:static|inline)\s+)*(?:constexpr|const)\s+[^;=({\n]*?\b([A-Za-z_]\w*)\s*(?:\[\])?\s*(=|\{)',
                         plain, re.M):
        if m.group(2) == '{':
            add(named, m.group(1), src[m.end() - 1:closing(plain, m.end() - 1)])
        else:
            k = m.end()
            while plain[k] != ';':
                k = closing(plain, k) if plain[k] in '{(' else k + 1
            add(named, m.group(1), src[m.end():k])
    for m in re.finditer(r'^(?:struct|class)\s+(\w+)[^;{\n]*\{', plain, re.M):
        add(named, m.group(1), src[m.end() - 1:closing(plain, m.end() - 1)])
    return src, bodies, helpers, named


src, bodies, helpers, named = scan('formulas', ['*.cpp'], 'const FormulaArgs')


def tokens(body, seen):
    """The coefficients BODY reads: those it names, and those of the helpers
    it calls or passes on (a routine may hand a helper to the frame by name)
    and of the constants and types it names, followed through."""
    t = set(re.findall(r'\bC\d{5}\b', body))
    for n in set(re.findall(r'\b([A-Za-z_]\w*)\b', body)):
        for kind, table in (('f', helpers), ('n', named)):
            if n in table and (kind, n) not in seen:
                seen.add((kind, n))
                t |= tokens(table[n], seen)
    return t


def assigned(body):
    r = []
    for m in re.finditer(r'\bC\d{5}\b', body):
        i = m.end()
        if i < len(body) and body[i] == '(':
            d = 0
            while i < len(body):
                if body[i] == '(':
                    d += 1
                elif body[i] == ')':
                    d -= 1
                    if d == 0:
                        i += 1
                        break
                i += 1
        while i < len(body) and body[i] == ' ':
            i += 1
        if (body[i:i + 1] == '=' and body[i:i + 2] != '==') or body[i:i + 2] in ('+=', '-='):
            r.append(m.group(0))
    return sorted(set(r))


rows = []
for m in re.finditer(r'\b(formula|initial|set_formula|assertion)\((\d+),\s*(S\d{5}),\s*"([^"]*)"\)', src):
    kind, n, routine, name = m.group(1), int(m.group(2)), m.group(3), m.group(4)
    body = bodies[routine]
    if kind in ('assertion', 'set_formula'):
        target = []
    elif re.match(r'C\d{5}$', name):
        target = [name]
    else:
        target = assigned(body)
        if not target:
            for f in re.findall(r'\b(\w+)\(', body):
                if f in helpers and assigned(helpers[f]):
                    target = assigned(helpers[f])
                    break
        if not target:
            first = re.findall(r'\bC\d{5}\b', re.sub(r'\bIn\s+[^;]*;', '', body))
            target = first[:1]
    if kind in ('formula', 'initial') and len(target) != 1:
        raise SystemExit('no single coefficient for statement %d (%s): %s' % (n, routine, target))
    uses = sorted(int(t[1:]) for t in tokens(body, set()) if t not in target)
    rows.append((n, int(target[0][1:]) if target else 0, uses))

rows.sort()
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'formula_uses.inc'), 'w') as out:
    out.write('// Made by scan_formulas.py from the formula routines: statement number,\n'
              '// coefficient computed (0 for an assertion or the set formula), coefficients read.\n')
    for n, t, u in rows:
        out.write('{%d, %d, {%s}},\n' % (n, t, ', '.join(str(x) for x in u)))
print(len(rows), 'statements')

# The coefficients each variable's submatrix routines read (the variable's
# coefficient list in the Table file).
src, bodies, helpers, named = scan('equations', ['*.cpp', '*.h'], 'EquationArgs')
per = {}
for routine, body in bodies.items():
    m = re.search(r'\{"' + routine + r'",\s*"[^"]*",\s*"[^"]*",\s*(\d+),\s*(\d+)', body)
    if m:
        per.setdefault(int(m.group(1)), set()).update(int(t[1:]) for t in tokens(body, set()))
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'variable_uses.inc'), 'w') as out:
    out.write('// Made by scan_formulas.py from the submatrix routines: variable number,\n'
              '// coefficients its submatrices read.\n')
    for v in sorted(per):
        out.write('{%d, {%s}},\n' % (v, ', '.join(str(x) for x in sorted(per[v]))))
print(len(per), 'variables')
