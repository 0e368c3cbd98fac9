#!/usr/bin/python3
"""Checks the level files against their JSON Schema, so the schema editors use and the files the
game reads cannot drift apart: every level file must validate, and each corruption below (which the
game's reader also rejects) must fail validation.

Usage: check_level_schema.py <levels folder>
Needs the python3-jsonschema package (Debian), which ./x deps installs."""
import copy
import json
import pathlib
import sys

try:
    import jsonschema
except ImportError:
    sys.exit("check_level_schema: the jsonschema module is missing; install python3-jsonschema "
             "(./x deps) and run this with /usr/bin/python3")


def main() -> int:
    folder = pathlib.Path(sys.argv[1])
    schema = json.loads((folder / "levels.schema.json").read_text())
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)

    files = sorted(p for p in folder.glob("*.json") if p.name != "levels.schema.json")
    names = [p.name for p in files]
    if names != ["beach.json", "forest.json", "jungle.json", "water.json"]:
        print(f"check_level_schema: expected the four environment files, found {names}")
        return 1
    failures = 0
    for path in files:
        for error in validator.iter_errors(json.loads(path.read_text())):
            where = "/".join(str(p) for p in error.absolute_path) or "(top level)"
            print(f"{path.name}: {where}: {error.message}")
            failures += 1

    # Corruptions the schema has to catch; the game's reader rejects the same ones.
    beach = json.loads((folder / "beach.json").read_text())
    entry = {"kind": "fish", "count": 2, "spawn": {"points": [[0, 10, 0]]}, "path": [], "speed": 2, "damage": 0}
    corruptions = {
        "unknown key in a level": lambda d: d["levels"][0].update(colour="red"),
        "unknown key at the top": lambda d: d.update(extra=1),
        "wrong type": lambda d: d["levels"][3]["start"].update(yaw="north"),
        "missing field": lambda d: d["levels"][2]["panel"].pop("text"),
        "yaw out of range": lambda d: d["levels"][1]["start"].update(yaw=400),
        "reward of the wrong type": lambda d: d["levels"][1].update(reward="lots"),
        "unknown placeholder": lambda d: d["levels"][0]["target"].update(text="Eat {kills}"),
        "unknown bar": lambda d: d["levels"][0].update(bars=["whale"]),
        "unknown kind counted": lambda d: d["levels"][0]["target"].update(counts={"dragon": 1}),
        "roster entry of an unknown kind": lambda d: d["levels"][0].update(roster=[dict(entry, kind="dragon")]),
        "roster count out of range": lambda d: d["levels"][0].update(roster=[dict(entry, count=0)]),
        "roster with points and area": lambda d: d["levels"][0].update(
            roster=[dict(entry, spawn={"points": [[0, 0, 0]], "area": {"min": [0, 0], "max": [1, 1]}})]),
        "no levels": lambda d: d.update(levels=[]),
        "a land level without its roster": lambda d: d["levels"][0].pop("roster"),
        "both rosters in one level": lambda d: d["levels"][0].update(waterRoster={}),
    }
    ok = copy.deepcopy(beach)
    ok["levels"][0]["roster"] = [entry]
    for error in validator.iter_errors(ok):
        print(f"a valid roster entry is rejected: {error.message}")
        failures += 1
    for name, corrupt in corruptions.items():
        broken = copy.deepcopy(beach)
        corrupt(broken)
        if validator.is_valid(broken):
            print(f"the schema accepts a corrupted file: {name}")
            failures += 1

    if failures:
        return 1
    print(f"check_level_schema: {len(files)} files valid, {len(corruptions)} corruptions rejected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
