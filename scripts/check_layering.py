#!/usr/bin/env python3
"""Fails on any #include that points up or sideways between the rooms under src/, and on any
call of a third-party library's functions outside the rooms that own that library.

Each room may include its own files and those of the rooms listed for it below; an include
of any other room is reported with its file and line. The same table drives CMake's links.
An include cannot show a call: a room reaches a library's header through the rooms below
it, so calls are found by the library's function names (comments and literals left out).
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

# library: the rooms that may call it, what a call of it looks like, and the CMake targets
# that link it (the rooms whose quillet_room LIBS name one of them must be those rooms).
LIBRARIES = {
    "libcups": ({"cups"}, r"\b(?:cups|ipp|http)[A-Z]\w*\s*\(", {"Cups::Cups"}),
    "fontconfig": ({"fonts"}, r"\bFc[A-Z]\w*\s*\(", {"PkgConfig::FONTS"}),
    # Functions and the macros that test a face (FT_HAS_COLOR(face)) alike.
    "FreeType": ({"fonts"}, r"\bFT_[A-Z]\w*\s*\(", {"PkgConfig::FONTS"}),
    # fonts shapes with it; pdf subsets the faces it embeds.
    "HarfBuzz": ({"fonts", "pdf"}, r"\bhb_\w+\s*\(",
                 {"PkgConfig::SHAPING", "PkgConfig::PDFWRITER"}),
    "FriBidi": ({"fonts"}, r"\bfribidi_\w+\s*\(", {"PkgConfig::SHAPING"}),
    "cairo": ({"pdf"}, r"\bcairo_\w+\s*\(", {"PkgConfig::CAIRO"}),
    "libunibreak": ({"render"}, r"\b(?:set_linebreaks_\w+|init_linebreak|is_line_breakable)\s*\(",
                    {"PkgConfig::UNIBREAK"}),
}

# Files outside a library's rooms that may name its functions, with the reason.
CALL_EXCEPTIONS = {
    ("src/cli/cups_on_demand.cpp", "libcups"):
        "quillet-print's loader: it defines every libcups function the program calls and "
        "opens the library on the first call, so the program does not load it at start-up",
}

ROOM_LINE = re.compile(r"^\s*quillet_room\((\w+)([^)]*)\)", re.MULTILINE)


def code_only(text: str) -> str:
    """The text with comments, string and character literals blanked; lines stay in place."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum()
                                                           or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren] if open_paren >= 0 else ""
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if open_paren < 0 or end < 0 else end + len(delimiter) + 2
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def room_libraries(root: pathlib.Path) -> dict[str, set[str]]:
    """Each room's LIBS in CMakeLists.txt."""
    libs = {}
    for match in ROOM_LINE.finditer((root / "CMakeLists.txt").read_text()):
        words = match.group(2).split()
        libs[match.group(1)] = set(words[words.index("LIBS") + 1:]) if "LIBS" in words else set()
    return libs


def check_calls(root: pathlib.Path) -> list[str]:
    faults = []
    src = root / "src"
    patterns = {name: re.compile(call) for name, (_, call, _) in LIBRARIES.items()}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        room = path.relative_to(src).parts[0]
        code = code_only(path.read_text(errors="replace"))
        for name, (rooms, _, _) in LIBRARIES.items():
            if room in rooms or (relative, name) in CALL_EXCEPTIONS:
                continue
            for match in patterns[name].finditer(code):
                number = code.count("\n", 0, match.start()) + 1
                call = match.group(0).rstrip("( \t")
                faults.append(f"{relative}:{number}: room '{room}' calls {name} ({call}); "
                              f"only {', '.join(sorted(rooms))}/ may")
    if (root / "CMakeLists.txt").is_file():
        linked = room_libraries(root)
        for name, (rooms, _, targets) in LIBRARIES.items():
            linking = {room for room, libs in linked.items() if libs & targets}
            if linking != rooms:
                faults.append(f"CMakeLists.txt: {name} ({', '.join(sorted(targets))}) is linked by "
                              f"{', '.join(sorted(linking)) or 'no room'}, the table says "
                              f"{', '.join(sorted(rooms))}")
    return faults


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
    calls = check_calls(root)
    for fault in faults + calls:
        print(fault)
    if faults:
        print(f"layering: {len(faults)} include(s) outside the allowed table")
    if calls:
        print(f"layering: {len(calls)} library call(s) or link(s) outside the library's rooms")
    if faults or calls:
        return 1
    print("layering: every include points down and every library is called in its rooms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
