#!/usr/bin/env python3
"""Writes formula_uses.inc: for every formula and assertion routine of the
data-phase groups, the coefficient it computes and the coefficients it reads,
found in the routine's source and in the helpers it calls.

Run from the repository root: python3 tools/examplegen/scan_formulas.py
"""
import glob
import os
import re

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')


def scan(family, patterns, args):
    """The sources of src/generated/FAMILY (files matching PATTERNS, comments
    removed), the bodies of its routines Snnnnn taking ARGS, and the bodies
    of the other functions there, by name."""
    folder = os.path.join(root, 'src', 'generated', family)
    src = ''
    for f in sorted(sum((glob.glob(os.path.join(folder, p)) for p in patterns), [])):
        src += open(f).read() + '\n'
    src = re.sub(r'//[^\n]*', '', src)
    bodies = {m.group(1): m.group(2)
              for m in re.finditer(r'\nvoid (S\d{5})\(' + args + r'[^)]*\)\s*\{(.*?)\n\}', src, re.S)}
    helpers = {}
    for m in re.finditer(
            r'\n(?:static |inline |template <[^>]*>\s*)?[\w:<>,\s\*&]+?\b(\w+)\(([^;{]*?)\)\s*(?:const\s*)?\{(.*?)\n\}',
            src, re.S):
        if not re.match(r'S\d{5}$', m.group(1)):
            helpers[m.group(1)] = helpers.get(m.group(1), '') + m.group(3)
    return src, bodies, helpers


src, bodies, helpers = scan('formulas', ['*.cpp'], 'const FormulaArgs')


def tokens(body, seen):
    t = set(re.findall(r'\bC\d{5}\b', body))
    for f in set(re.findall(r'\b(\w+)\(', body)):
        if f in helpers and f not in seen:
            seen.add(f)
            t |= tokens(helpers[f], seen)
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
src, bodies, helpers = scan('equations', ['*.cpp', '*.h'], 'EquationArgs')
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
