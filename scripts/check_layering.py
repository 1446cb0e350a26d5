#!/usr/bin/env python3
"""Fails on any #include that points up or sideways between the rooms under src/.

Each room may include its own files and those of the rooms listed for it below; an include
of any other room is reported with its file and line. The same table drives CMake's links.
"""
import pathlib
import re
import sys

# room: the rooms it may include (directly or not: the table lists the whole closure).
ALLOWED = {
    "base": set(),
    "records": {"base"},
    "profile": {"base", "records"},
    "device": {"base", "records"},
    "fonts": {"base", "records", "device"},
    "pdf": {"base", "records", "device", "fonts"},
    "cups": {"base", "records", "device"},
    "render": {"base", "records", "device"},
    "fields": {"base", "records", "device"},
    "highlight": {"base", "records", "device", "render"},
    "print": {"base", "records", "device", "render", "fields", "highlight"},
    "printer": {"base", "records", "device", "fonts", "pdf", "cups"},
    "filter": {"base", "records", "profile", "device", "fonts", "pdf", "cups", "render",
               "fields", "highlight", "print", "printer", "cli"},
    "cli": {"base", "records", "profile", "device", "fonts", "pdf", "cups", "render", "fields",
            "highlight", "print", "printer"},
    "app": {"base", "records", "profile", "device", "fonts", "pdf", "cups", "render", "fields",
            "highlight", "print", "printer"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')


def check(root: pathlib.Path) -> list[str]:
    faults = []
    src = root / "src"
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        room = path.relative_to(src).parts[0]
        if room not in ALLOWED:
            faults.append(f"{path.relative_to(root)}: room '{room}' is not in the table")
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if target != room and target not in ALLOWED[room]:
                faults.append(f"{path.relative_to(root)}:{number}: room '{room}' may not "
                              f"include '{target}/' ({line.strip()})")
    # Test doubles serve every room's tests but never the programs.
    for path in sorted((root / "tests" / "support").glob("*")):
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if match and match.group(1) in ("app", "cli", "filter"):
                faults.append(f"{path.relative_to(root)}:{number}: test support may not "
                              f"include '{match.group(1)}/'")
    return faults


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"layering: {len(faults)} include(s) outside the allowed table")
        return 1
    print("layering: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
