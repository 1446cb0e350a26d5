"""Tagged PDFs of real files, printed by quillet-print: the structure tree gives back each
file's lines exactly (no line numbers, no fields), every drawn operator is tagged or an
artifact, qpdf finds nothing, the accessibility rules hold, and the pages look exactly as
the untagged PDF's. Usage: tagged_pdf_test.py QUILLET_PRINT. Exit 77 without pikepdf."""

import glob
import os
import subprocess
import sys
import tempfile

try:
    import tagged_pdf
except ImportError as error:
    print(f"skipped: {error}")
    sys.exit(77)

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "tagged")


def first(pattern):
    found = sorted(glob.glob(pattern))
    return found[0] if found else None


# (name, file, options, how the tree's lines compare with the file's)
CASES = [
    ("C header, numbered", "/usr/include/stdio.h", ["-n"], "exact"),
    ("Python, highlighted and wrapped", first("/usr/lib/python3*/textwrap.py"),
     ["-n", "-w", "--highlight", "python"], "exact"),
    ("Makefile, tab stops", os.path.join(FIXTURES, "Makefile"), ["-n", "--tab-width", "8"],
     "exact"),
    ("Makefile, tabs as symbols", os.path.join(FIXTURES, "Makefile"), [], "exact"),
    ("form feeds that break pages", "/usr/include/regex.h", ["-n", "-w", "--form-feed"],
     "exact"),
    ("form feeds as symbols", "/usr/include/regex.h", ["-2", "-w"], "exact"),
    ("UTF-8 accents", os.path.join(FIXTURES, "accents.txt"), ["-n"], "exact"),
    ("CJK, wrapped", os.path.join(FIXTURES, "cjk.txt"), ["-n", "-w", "--size", "24"], "exact"),
    ("Arabic", os.path.join(FIXTURES, "arabic.txt"), ["-n"], "exact"),
    ("long lines wrapped, two pages a sheet", os.path.join(FIXTURES, "long_lines.txt"),
     ["-n", "-w", "-2", "--size", "14", "--tab-width", "4"], "exact"),
    ("long lines cut", os.path.join(FIXTURES, "long_lines.txt"), ["-n", "--size", "14"],
     "printed part"),
    ("licence with a bottom field", "/usr/share/common-licenses/GPL-3",
     ["-w", "--bottom", "c{Page %p of %P}", "--title", "l{%f}, r{%d}"], "exact"),
    # Clusters of several glyphs (a conjunct) leave glyphs without a text of their own: the
    # document then does not claim PDF/UA.
    ("Devanagari and emoji", os.path.join(FIXTURES, "scripts.txt"), ["-n", "-w"],
     "exact, not universal"),
    # Several files in one document: a part per file, each giving back its file; the index
    # a part of its own whose entries are links.
    ("combined with an index", ["/usr/include/stdio.h", os.path.join(FIXTURES, "Makefile"),
                                os.path.join(FIXTURES, "accents.txt")],
     ["--combine", "--index", "-n", "-2", "-w"], "parts"),
    ("combined, no index", ["/usr/include/regex.h", os.path.join(FIXTURES, "cjk.txt")],
     ["--combine", "-w"], "parts"),
]


def file_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    text = data.decode("utf-8")
    lines = text.split("\n")
    if text.endswith("\n"):
        lines.pop()
    return lines


def sources_of(source):
    return source if isinstance(source, list) else [source]


def run(quillet_print, folder, source, options, output):
    subprocess.run([quillet_print, "-q", "-o", output] + options + sources_of(source),
                   cwd=folder, check=True)


def pixels(pdf, folder, stem):
    prefix = os.path.join(folder, stem)
    subprocess.run(["pdftoppm", "-r", "100", "-l", "4", pdf, prefix], check=True)
    pages = sorted(glob.glob(prefix + "*.ppm"))
    return [open(p, "rb").read() for p in pages]


# A line is read in pieces of so many characters, and each piece prints as a line of its own.
PIECE = 255


def printed_parts(got, line):
    """Whether got is, piece by piece of line, a start of each piece (at least one character
    of a piece that has any)."""
    for start in range(0, max(len(line), 1), PIECE):
        piece = line[start:start + PIECE]
        common = 0
        while common < len(piece) and common < len(got) and piece[common] == got[common]:
            common += 1
        if piece and common == 0:
            return False
        got = got[common:]
    return got == ""


def compare_lines(got, want, how):
    if how == "exact":
        if got == want:
            return []
        for number, (g, w) in enumerate(zip(got, want), 1):
            if g != w:
                return [f"line {number}: tree gives {g!r}, the file has {w!r}"]
        return [f"the tree has {len(got)} lines, the file {len(want)}"]
    problems = []
    if len(got) != len(want):
        problems.append(f"the tree has {len(got)} lines, the file {len(want)}")
    for number, (g, w) in enumerate(zip(got, want), 1):
        if not printed_parts(g, w):
            problems.append(f"line {number}: {g!r} is not the printed start of each part "
                            f"of {w!r}")
    if not any(len(g) < len(w) for g, w in zip(got, want)):
        problems.append("no line was cut: the case shows nothing")
    return problems


def compare_parts(document, sources, options):
    """A combined document: the index's part (when asked for) and one part per file in
    order, each file's lines exactly in its part; an index entry per file, each a link whose
    text names its file."""
    names = [os.path.basename(path) for path in sources]
    indexed = "--index" in options
    want = (["Index"] if indexed else []) + names
    if document.parts() != want:
        return [f"the parts are {document.parts()}, not {want}"]
    problems = []
    for path, name in zip(sources, names):
        problems += [f"{name}: {p}" for p in
                     compare_lines(document.line_texts(name), file_lines(path), "exact")]
    entries = [e for e in document.elements if e["type"] == "TOCI"]
    links = [e for e in document.elements if e["type"] == "Link"]
    if not indexed:
        if entries or links:
            problems.append("a document without an index has index entries or links")
        return problems
    if len(entries) != len(sources):
        problems.append(f"the index has {len(entries)} entries for {len(sources)} files")
    if any(document.part_of(e) != "Index" for e in entries + links):
        problems.append("an index entry or link lies outside the index's part")
    # An entry reads as its row: the path, its first page, its lines, when it was changed.
    for path, link in zip(sources, links):
        fields = document.element_text(link).split("\t")
        if fields[0] != path or len(fields) != 4 or not link["objects"]:
            problems.append(f"the link {document.element_text(link)!r} does not lead from "
                            f"{path}'s entry")
    if len(links) != len(sources):
        problems.append(f"{len(links)} links for {len(sources)} files")
    return problems


UNMAPPED = "glyph codes without Unicode"
NOT_CLAIMED = "the metadata do not name PDF/UA-1"


def check_case(quillet_print, folder, name, source, options, universal):
    tagged = os.path.join(folder, "tagged.pdf")
    plain = os.path.join(folder, "plain.pdf")
    for pdf in (tagged, plain):
        if os.path.exists(pdf):
            os.remove(pdf)
    run(quillet_print, folder, source, options, tagged)
    run(quillet_print, folder, source, options + ["--no-tags"], plain)
    problems = []
    checked = subprocess.run(["qpdf", "--check", tagged], capture_output=True, text=True)
    if checked.returncode != 0:
        problems.append("qpdf --check: " + checked.stdout + checked.stderr)
    document = tagged_pdf.TaggedDocument(tagged)
    problems += document.content_problems()
    accessibility = document.accessibility_problems()
    if not universal:
        if NOT_CLAIMED not in accessibility:
            problems.append("claims PDF/UA-1 with glyphs that map to no text")
        accessibility = [p for p in accessibility if p != NOT_CLAIMED and UNMAPPED not in p]
    problems += accessibility
    untagged = tagged_pdf.TaggedDocument(plain)
    if "/StructTreeRoot" in untagged.pdf.Root or "/MarkInfo" in untagged.pdf.Root:
        problems.append("--no-tags still wrote a structure")
    if pixels(tagged, folder, "t") != pixels(plain, folder, "p"):
        problems.append("the tagged pages look different from the untagged ones")
    return document, problems


def main():
    quillet_print = os.path.abspath(sys.argv[1])
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, source, options, how in CASES:
            if source is None or not all(os.path.exists(p) for p in sources_of(source)):
                print(f"FAIL {name}: no file {source}")
                failures += 1
                continue
            universal = not how.endswith(", not universal")
            document, problems = check_case(quillet_print, folder, name, source, options,
                                            universal)
            if how == "parts":
                problems += compare_parts(document, source, options)
            else:
                problems += compare_lines(document.line_texts(), file_lines(source),
                                          how.split(",")[0])
            for ppm in glob.glob(os.path.join(folder, "*.ppm")):
                os.remove(ppm)
            status = "ok  " if not problems else "FAIL"
            print(f"{status} {name}: {len(document.page_list)} pages, "
                  f"{len(document.line_texts())} lines")
            for problem in problems[:10]:
                print("     " + problem)
            failures += bool(problems)
    print(f"{len(CASES) - failures} of {len(CASES)} cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
