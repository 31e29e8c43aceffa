#!/usr/bin/env python3
"""Writes the small lexical database of tests/data/wordnet in the documented
format of the WordNet 3.0 database files (index.POS, data.POS, POS.exc): a
dozen synsets made up for the tests, with the byte offsets worked out here.

Run from the top of the tree: python3 tests/data/scripts/make_wordnet_fixture.py
"""
import os

HEADER = ("  1 A made-up lexical database for Tallymere's tests, in the documented\n"
          "  2 format of the WordNet 3.0 database files.\n"
          "  3 \n")

# Per part of speech: (key, lex file, ss_type, [(word, lex id)], [(symbol, target key)], gloss).
# Lines are written in this order, so the file order is not the sense order.
SYNSETS = {
    "verb": [
        ("probe", 31, "v", [("scrutinize", 1), ("probe", 0)], [("@", "examine")], "question closely"),
        ("scrutinize", 39, "v", [("scrutinize", 0), ("scrutinise", 0), ("inspect", 0)], [("@", "examine")],
         "examine carefully"),
        ("examine", 39, "v", [("examine", 0), ("look_at", 0), ("check", 0)], [("@", "perceive")],
         "look at attentively"),
        ("perceive", 39, "v", [("perceive", 0), ("see", 0)], [], "become aware of"),
        # Words whose inflections are irregular, or need the exception lists.
        ("buy", 40, "v", [("buy", 0), ("purchase", 0)], [], "obtain by paying"),
        ("go", 38, "v", [("go", 0), ("depart", 0)], [], "move away"),
        ("give_up", 40, "v", [("give_up", 0), ("abandon", 0)], [], "stop having"),
        ("think_over", 31, "v", [("ponder", 0), ("think_over", 0)], [], "reflect deeply"),
        ("trip", 38, "v", [("trip", 0), ("stumble", 0)], [], "miss a step"),
        ("hit", 35, "v", [("hit", 0), ("glance", 0)], [], "touch a surface"),
        ("get", 40, "v", [("get", 0), ("acquire", 0)], [], "come into possession of"),
    ],
    "noun": [
        ("device", 6, "n", [("device", 0)], [], "an instrument"),
        ("computer_mouse", 6, "n", [("mouse", 0), ("computer_mouse", 0)], [("@", "device")], "a hand-operated device"),
        ("rodent", 5, "n", [("rodent", 0), ("gnawer", 0)], [("@", "animal")], "a gnawing animal"),
        ("animal", 3, "n", [("animal", 0), ("beast", 0)], [], "a living organism"),
        ("mouse", 5, "n", [("mouse", 0)], [("@", "rodent")], "a small rodent"),
        ("dog", 5, "n", [("dog", 0), ("domestic_dog", 0)], [("@", "animal")], "a domesticated canine"),
        ("thousand", 23, "n", [("thousand", 0), ("K", 0), ("grand", 0)], [], "the number that is ten times 100"),
        ("police", 14, "n", [("police", 0), ("police_force", 0)], [], "the force that keeps order"),
        ("policeman", 18, "n", [("inspector", 0), ("policeman", 0)], [], "a member of the police"),
        ("document", 10, "n", [("document", 0), ("papers", 0)], [], "writing that gives information"),
        ("paper", 27, "n", [("paper", 0)], [], "a thin material"),
        # A name's senses: one marked as disparaging, whose hypernym must not be offered either.
        ("disparagement", 10, "n", [("disparagement", 0)], [], "a usage that is meant to offend"),
        ("black_person", 18, "n", [("Black", 0), ("Black_person", 0)], [], "a person with dark skin"),
        ("uncle_tom", 18, "n", [("Tom", 0), ("Uncle_Tom", 0)], [("@", "black_person"), (";u", "disparagement")],
         "an offensive term"),
        ("tomcat", 5, "n", [("tom", 0), ("tomcat", 0)], [], "a male cat"),
        ("toilet", 6, "n", [("toilet", 0), ("john", 0)], [], "a room with a lavatory"),
    ],
    "adj": [
        ("huge", 0, "a", [("huge", 0), ("immense", 0), ("vast(p)", 0)], [], "unusually great in size"),
        ("large", 0, "a", [("large", 0), ("big", 0)], [], "above average in size"),
    ],
    "adv": [
        ("quickly", 2, "r", [("quickly", 0), ("speedily", 0)], [], "with speed"),
    ],
}

# Per part of speech: lemma -> ([synset keys in sense order], tagged senses).
INDEX = {
    "verb": {
        "check": (["examine"], 5),
        "examine": (["examine"], 4),
        "inspect": (["scrutinize"], 3),
        "look_at": (["examine"], 2),
        "perceive": (["perceive"], 1),
        "probe": (["probe"], 0),
        "scrutinise": (["scrutinize"], 0),
        "scrutinize": (["scrutinize", "probe"], 2),
        "see": (["perceive"], 8),
        "buy": (["buy"], 5),
        "purchase": (["buy"], 1),
        "go": (["go"], 9),
        "depart": (["go"], 1),
        "give_up": (["give_up"], 2),
        "abandon": (["give_up"], 1),
        "ponder": (["think_over"], 1),
        "think_over": (["think_over"], 0),
        "trip": (["trip"], 2),
        "stumble": (["trip"], 1),
        "hit": (["hit"], 4),
        "glance": (["hit"], 0),
        "get": (["get"], 9),
        "acquire": (["get"], 2),
    },
    "noun": {
        "animal": (["animal"], 5),
        "beast": (["animal"], 0),
        "computer_mouse": (["computer_mouse"], 0),
        "device": (["device"], 3),
        "dog": (["dog"], 6),
        "domestic_dog": (["dog"], 0),
        "gnawer": (["rodent"], 0),
        "grand": (["thousand"], 0),
        "k": (["thousand"], 0),
        "mouse": (["mouse", "computer_mouse"], 2),
        "rodent": (["rodent"], 1),
        "thousand": (["thousand"], 1),
        "police": (["police"], 1),
        "police_force": (["police"], 0),
        "policeman": (["policeman"], 1),
        "inspector": (["policeman"], 0),
        "document": (["document"], 2),
        "papers": (["document"], 0),
        "paper": (["paper"], 3),
        "disparagement": (["disparagement"], 0),
        "black": (["black_person"], 0),
        "black_person": (["black_person"], 0),
        "tom": (["uncle_tom", "tomcat"], 1),
        "uncle_tom": (["uncle_tom"], 0),
        "tomcat": (["tomcat"], 0),
        "toilet": (["toilet"], 2),
        "john": (["toilet"], 0),
    },
    "adj": {
        "big": (["large"], 2),
        "huge": (["huge"], 1),
        "immense": (["huge"], 0),
        "large": (["large"], 3),
        "vast": (["huge"], 0),
    },
    "adv": {
        "quickly": (["quickly"], 1),
        "speedily": (["quickly"], 0),
    },
}

# Lines of Debian's wordnet-base 3.0 exception lists (noun.exc, verb.exc, adj.exc).
EXCEPTIONS = {
    "noun": ["mice mouse"],
    "verb": ["am be", "are be", "bought buy", "gave give", "given give", "gone go", "got get", "gotten get",
             "getting get", "hitting hit", "is be", "saw see", "seen see", "stopped stop", "stopping stop",
             "struck strike", "thought think", "tripped trip", "tripping trip", "was be", "went go", "were be"],
    "adj": ["bigger big", "biggest big"],
}

POS_LETTER = {"noun": "n", "verb": "v", "adj": "a", "adv": "r"}


def pointer_pos(key):
    for pos, synsets in SYNSETS.items():
        if any(s[0] == key for s in synsets):
            return pos
    raise KeyError(key)


def data_line(synset, offsets):
    key, lex, ss_type, words, pointers, gloss = synset
    fields = ["%08d" % offsets[key], "%02d" % lex, ss_type, "%02x" % len(words)]
    for word, lex_id in words:
        fields += [word, "%x" % lex_id]
    fields.append("%03d" % len(pointers))
    for symbol, target in pointers:
        pos = pointer_pos(target)
        fields += [symbol, "%08d" % offsets[target], POS_LETTER[pos], "0000"]
    if ss_type == "v":
        fields += ["01", "+", "08", "00"]
    return " ".join(fields) + " | " + gloss + "  \n"


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wordnet")
    os.makedirs(out, exist_ok=True)
    # Every offset is 8 digits wide, so the lines' lengths do not depend on the
    # offsets: lay the lines out once with zeros, then write them.
    offsets = {}
    for pos, synsets in SYNSETS.items():
        at = len(HEADER.encode())
        zero = {s[0]: 0 for ss in SYNSETS.values() for s in ss}
        for synset in synsets:
            offsets[synset[0]] = at
            at += len(data_line(synset, zero).encode())
    for pos, synsets in SYNSETS.items():
        with open(os.path.join(out, "data." + pos), "w", newline="\n") as f:
            f.write(HEADER)
            for synset in synsets:
                f.write(data_line(synset, offsets))
        with open(os.path.join(out, "index." + pos), "w", newline="\n") as f:
            f.write(HEADER)
            for lemma in sorted(INDEX[pos]):
                keys, tagged = INDEX[pos][lemma]
                symbols = sorted({sym for k in keys for s in synsets if s[0] == k for sym, _ in s[4]})
                fields = [lemma, POS_LETTER[pos], str(len(keys)), str(len(symbols))] + symbols
                fields += [str(len(keys)), str(tagged)] + ["%08d" % offsets[k] for k in keys]
                f.write(" ".join(fields) + "  \n")
        if pos in EXCEPTIONS:
            with open(os.path.join(out, pos + ".exc"), "w", newline="\n") as f:
                for line in EXCEPTIONS[pos]:
                    f.write(line + " \n")


main()
