#!/usr/bin/env python3
"""Writes a corpus of many short texts, as a learner corpus holds them.

Usage: scripts/generate-many-texts.py DIR [TEXTS [TOKENS]]   (default: 300 texts of about 120 tokens)

The words are drawn with a Zipf distribution from the built-in level lists plus
a fifth as many made-up out-of-list words, some capitalised, with punctuation
and line breaks; the length of each text varies around TOKENS. The same
arguments always give the same files: essay_0001.txt, essay_0002.txt, ...
"""
import bisect
import os
import random
import sys


def vocabulary(lists_dir):
    words = []
    for root, _, files in sorted(os.walk(lists_dir)):
        for name in sorted(files):
            if not name.endswith(".txt") or root == lists_dir:
                continue
            with open(os.path.join(root, name), encoding="utf-8") as handle:
                for line in handle:
                    words.extend(field for field in line.strip().split("\t") if field)
    rng = random.Random(20261216)
    letters = "abcdefghijklmnopqrstuvwxyz"
    made_up = ["".join(rng.choice(letters) for _ in range(rng.randint(4, 10))) for _ in range(len(words) // 5)]
    words += made_up
    rng.shuffle(words)
    return words


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = sys.argv[1]
    texts = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    tokens = int(sys.argv[3]) if len(sys.argv) > 3 else 120
    lists_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "to_include", "lists")
    words = vocabulary(os.path.normpath(lists_dir))
    cumulative = []
    total = 0.0
    for rank in range(len(words)):
        total += 1.0 / (rank + 1)
        cumulative.append(total)
    os.makedirs(out, exist_ok=True)
    rng = random.Random(4242)
    width = max(4, len(str(texts)))
    for i in range(texts):
        count = max(1, tokens + rng.randint(-tokens // 2, tokens // 2))
        pieces = []
        for _ in range(count):
            word = words[bisect.bisect_left(cumulative, rng.random() * total)]
            if rng.random() < 0.08:
                word = word[:1].upper() + word[1:]
            p = rng.randrange(100)
            pieces.append(word + (", " if p < 6 else ". " if p < 10 else ".\n" if p < 12 else " "))
        with open(os.path.join(out, "essay_%0*d.txt" % (width, i + 1)), "w", encoding="utf-8") as handle:
            handle.write("".join(pieces))
    return 0


if __name__ == "__main__":
    sys.exit(main())
