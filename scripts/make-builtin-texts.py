#!/usr/bin/env python3
"""Writes the module's English error table as C++ entries (`{entry, "words"},`), so that its alerts keep their words
when the host cannot give the module its resources. The build runs it on resources/STRS/32521.txt:
python3 scripts/make-builtin-texts.py <table.txt> <out.inc>"""
import sys


def entries(path):
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\r\n')
            if not line or line.startswith('#') or '=' not in line:
                continue
            number, words = line.split('=', 1)
            # The table's escapes (\n, \t, \\) are C++'s own; only quotes need one.
            yield int(number), words.replace('"', '\\"')


def main():
    table, out = sys.argv[1], sys.argv[2]
    lines = ['// Made by scripts/make-builtin-texts.py from %s; do not edit.' % table.split('/')[-1]]
    lines += ['{%d, "%s"},' % e for e in sorted(entries(table))]
    text = '\n'.join(lines) + '\n'
    try:
        with open(out, encoding='utf-8') as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(out, 'w', encoding='utf-8') as f:
        f.write(text)


if __name__ == '__main__':
    main()
