#!/usr/bin/env python3
"""The text steps of mutations.sh.

  mutate.py apply FILE LINE ORIGINAL REPLACEMENT   replace the occurrence of ORIGINAL nearest LINE
  mutate.py revert FILE                            put back the text saved by apply
  mutate.py tests BUILD SELECTION                  print the ctest regex, then one target a line

In ORIGINAL and REPLACEMENT "\\n" stands for a line break and "\\t" for a tab; a REPLACEMENT of
"<none>" is the empty text. An ORIGINAL not in the file, or only more than 15 lines from LINE, is
stale: apply fails and leaves the file alone.
"""
import json
import os
import re
import subprocess
import sys

SAVED = ".mutation-original"


def unescape(text):
    if text == "<none>":
        return ""
    return text.replace("\\n", "\n").replace("\\t", "\t")


def apply(path, line, original, replacement):
    original, replacement = unescape(original), unescape(replacement)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    best = None
    for m in re.finditer(re.escape(original), text):
        at = text.count("\n", 0, m.start()) + 1
        if best is None or abs(at - line) < abs(best[0] - line):
            best = (at, m.start())
    if best is None or abs(best[0] - line) > 15:
        return 1
    with open(path + SAVED, "w", encoding="utf-8") as f:
        f.write(text)
    start = best[1]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text[:start] + replacement + text[start + len(original):])
    return 0


def revert(path):
    saved = path + SAVED
    if os.path.exists(saved):
        os.replace(saved, path)
        # The saved copy's time is older than the mutant's objects: a build must see the file as new.
        os.utime(path)
    return 0


def tests(build, selection):
    listing = subprocess.run(["ctest", "--test-dir", build, "-N", "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    entries = [t for t in json.loads(listing)["tests"] if t.get("command")]
    if selection.startswith("@"):
        binaries = set(selection[1:].split(","))
        chosen = [t for t in entries if os.path.basename(t["command"][0]) in binaries]
        regex = "^(" + "|".join(re.escape(t["name"]) for t in chosen) + ")$" if chosen else ""
    else:
        regex = selection
        chosen = [t for t in entries if re.search(regex, t["name"])]
    print(regex)
    for target in sorted({os.path.basename(t["command"][0]) for t in chosen}):
        print(target)
    return 0


def main(argv):
    if argv[1] == "apply":
        return apply(argv[2], int(argv[3]), argv[4], argv[5])
    if argv[1] == "revert":
        return revert(argv[2])
    if argv[1] == "tests":
        return tests(argv[2], argv[3])
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
