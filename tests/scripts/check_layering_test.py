#!/usr/bin/env python3
"""scripts/check_layering.py on small source trees made in a temporary folder."""
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layering.py"
sys.path.insert(0, str(SCRIPT.parent))
import check_layering  # noqa: E402

ROOMS = textwrap.dedent("""\
    quillet_room(base LIBS Threads::Threads)
    quillet_room(fonts ROOMS device records base LIBS PkgConfig::FONTS PkgConfig::SHAPING)
    quillet_room(pdf ROOMS fonts device records base LIBS PkgConfig::CAIRO PkgConfig::PDFWRITER)
    quillet_room(cups ROOMS device records base LIBS Cups::Cups)
    quillet_room(render ROOMS device records base LIBS PkgConfig::UNIBREAK)
    quillet_room(printer ROOMS pdf cups fonts device records base LIBS ${PAPER_LIBRARY})
    """)


class Tree:
    def __init__(self, files: dict[str, str], rooms: str = ROOMS):
        self.folder = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.folder.name)
        (self.root / "CMakeLists.txt").write_text(rooms)
        for name, text in files.items():
            path = self.root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(textwrap.dedent(text))

    def run(self) -> subprocess.CompletedProcess:
        try:
            return subprocess.run([sys.executable, str(SCRIPT), str(self.root)],
                                  capture_output=True, text=True)
        finally:
            self.folder.cleanup()


class LibraryCalls(unittest.TestCase):
    def test_calls_outside_the_rooms_fail_with_file_line_and_name(self):
        cases = [
            ("src/printer/q.cpp", "int n = cupsGetDests(&d);\n", "libcups (cupsGetDests)"),
            ("src/printer/q.cpp", "ipp_t* r = ippNewRequest (op);\n", "libcups (ippNewRequest)"),
            ("src/cli/f.cpp", "FcFini();\n", "fontconfig (FcFini)"),
            ("src/pdf/b.cpp", "bool c = FT_HAS_COLOR(face);\n", "FreeType (FT_HAS_COLOR)"),
            ("src/printer/s.cpp", "hb_blob_destroy(b);\n", "HarfBuzz (hb_blob_destroy)"),
        ]
        for name, line, named in cases:
            with self.subTest(name=name, line=line):
                result = Tree({name: "// a file\n" + line}).run()
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(f"{name}:2: ", result.stdout)
                self.assertIn(named, result.stdout)

    def test_calls_in_their_rooms_comments_and_literals_pass(self):
        tree = Tree({
            "src/cups/c.cpp": "void f() { cupsGetDests(&d); httpClose(h); }\n",
            "src/fonts/f.cpp": "void f() { FcFini(); FT_Done_Face(f); hb_font_destroy(x); }\n",
            "src/pdf/s.cpp": "void f() { hb_subset_or_fail(f, i); }\n",
            "src/printer/p.cpp": textwrap.dedent("""\
                // cupsGetDests(&d) is the cups room's business
                /* FcFini();
                   FT_Load_Glyph(face, 1, 0); */
                const char* a = "cupsGetDests(&d)";
                const char* b = R"x(FcFini() ")" )x";
                char q = '"'; int cupsless = 0;
                void g() { describe(cupsless); }
                """),
            "src/cli/cups_on_demand.cpp": "void f() { cupsGetDests(&d); }\n",
        })
        result = tree.run()
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_blanking_keeps_line_numbers(self):
        code = check_layering.code_only('a /* x\ny */ "s\\"t" // c\nb\n')
        self.assertEqual(code.count("\n"), 3)
        self.assertEqual(code.split("\n")[2], "b")

    def test_a_room_linking_a_library_the_table_does_not_give_it_fails(self):
        rooms = ROOMS.replace("LIBS ${PAPER_LIBRARY}", "LIBS Cups::Cups ${PAPER_LIBRARY}")
        result = Tree({"src/cups/c.cpp": "\n"}, rooms).run()
        self.assertEqual(result.returncode, 1)
        self.assertIn("libcups (Cups::Cups) is linked by cups, printer", result.stdout)

    def test_includes_that_point_up_still_fail(self):
        result = Tree({"src/cups/c.cpp": '#include "printer/p.h"\n'}).run()
        self.assertEqual(result.returncode, 1)
        self.assertIn("room 'cups' may not include 'printer/'", result.stdout)


if __name__ == "__main__":
    unittest.main()
