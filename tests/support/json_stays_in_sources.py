#!/usr/bin/env python3
"""The JSON library is compiled only where JSON is read or written.

Headers name the JSON type through platform/stage's Json.h (a forward
declaration); only the codec headers, which sources include to read or write
JSON, bring in nlohmann/json: the codec itself, Kivo's wire records and its
reports' readers, and the tests' fixtures. Any other header that brings the library in, directly or
through another header, is a fault. Usage: json_stays_in_sources.py ROOT
"""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else "."
folders = ["platform", "game", "kivo", "app", "tests", "bench"]
include = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)

headers = {}
for folder in folders:
    for dirpath, _, names in os.walk(os.path.join(root, folder)):
        for name in names:
            if name.endswith(".h"):
                path = os.path.relpath(os.path.join(dirpath, name), root)
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    headers[path] = include.findall(f.read())

# Headers that bring the library in, directly or through each other.
heavy = {p for p, incs in headers.items() if "nlohmann/json.hpp" in incs}
grew = True
while grew:
    grew = False
    for p, incs in headers.items():
        if p not in heavy and any(i in heavy for i in incs):
            heavy.add(p)
            grew = True

codecs = {"platform/stage/storage/JsonCodec.h", "kivo/Runtime/Kivo/Internal/BridgeRecords.h",
          "kivo/Runtime/Kivo/Internal/AdReports.h"}
faults = [(p, i) for p, incs in headers.items() for i in incs
          if i in heavy and p not in codecs and not p.startswith("tests/")]
for p, i in sorted(faults):
    print(f"{p} includes {i}, which brings in nlohmann/json: a header includes platform/stage's "
          f"Json.h, the source that reads or writes JSON includes the codec")
sys.exit(1 if faults else 0)
