#!/usr/bin/env python3
"""The README as a newcomer meets it: a title, then a sentence saying what the
project is, then the two commands (scripts/play, scripts/test) in a code block,
all before the first section; and its table of folders names only folders
that exist. Usage: readme_opens_and_lists.py ROOT [README]
"""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else "."
readme = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "README.md")
with open(readme, encoding="utf-8") as f:
    lines = f.read().split("\n")

faults = []
if not lines or not lines[0].startswith("# "):
    faults.append("the first line is not a title ('# ...'): " + repr(lines[0] if lines else ""))
body = [l for l in lines[1:] if l.strip()]
intro = []
for l in body:
    if l.startswith("#") or l.startswith("```") or l.startswith("|"):
        break
    intro.append(l)
if not intro or not " ".join(intro).rstrip().endswith("."):
    faults.append("no sentence between the title and what follows it")
head = lines[: next((i for i, l in enumerate(lines) if l.startswith("## ")), len(lines))]
fence = [i for i, l in enumerate(head) if l.startswith("```")]
block = "\n".join(head[fence[0] + 1 : fence[1]]) if len(fence) >= 2 else ""
for command in ("scripts/play", "scripts/test"):
    if not re.search(r"^\s*" + re.escape(command) + r"\b", block, re.M):
        faults.append(command + " is not in a code block before the first section")
if fence and intro and lines.index(intro[0]) > fence[0]:
    faults.append("the commands come before the sentence")

folders = re.findall(r"^\|\s*`([^`]+/)`\s*\|", "\n".join(lines), re.M)
if not folders:
    faults.append("no table of folders")
for folder in folders:
    if not os.path.isdir(os.path.join(root, folder)):
        faults.append("the table names a folder that does not exist: " + folder)

for fault in faults:
    print("README: " + fault)
sys.exit(1 if faults else 0)
