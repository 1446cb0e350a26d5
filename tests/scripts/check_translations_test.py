#!/usr/bin/env python3
"""The translation check on small trees: a complete catalogue passes; a text without a
translation, a fuzzy one, and one no source has any more each fail, named."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_translations.py"
XGETTEXT = shutil.which("xgettext")

HEADER = textwrap.dedent("""\
    msgid ""
    msgstr ""
    "Content-Type: text/plain; charset=UTF-8\\n"

    """)


class Check(unittest.TestCase):
    def run_check(self, source: str, po: str) -> subprocess.CompletedProcess:
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "src" / "cli").mkdir(parents=True)
            (root / "src" / "cli" / "a.cpp").write_text(source)
            (root / "po").mkdir()
            (root / "po" / "de.po").write_text(HEADER + po, encoding="utf-8")
            return subprocess.run([sys.executable, str(SCRIPT), "--source", folder, "--po-dir",
                                   str(root / "po"), "--xgettext", XGETTEXT],
                                  capture_output=True, text=True)

    SOURCE = 'const char* a = _("Hello");\nconst char* b = N_("Two\\nlines");\n'

    def test_complete_catalogue_passes(self):
        result = self.run_check(self.SOURCE, 'msgid "Hello"\nmsgstr "Hallo"\n\n'
                                'msgid ""\n"Two\\n"\n"lines"\nmsgstr "Zwei\\nZeilen"\n')
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_missing_fuzzy_and_obsolete_texts_fail(self):
        cases = {
            "missing": ('msgid "Hello"\nmsgstr "Hallo"\n', "missing: 'Two\\nlines'"),
            "untranslated": ('msgid "Hello"\nmsgstr ""\n\nmsgid "Two\\nlines"\nmsgstr "Z"\n',
                             "not translated (or fuzzy): 'Hello'"),
            "fuzzy": ('#, fuzzy\nmsgid "Hello"\nmsgstr "Hallo"\n\n'
                      'msgid "Two\\nlines"\nmsgstr "Z"\n', "not translated (or fuzzy): 'Hello'"),
            "obsolete": ('msgid "Hello"\nmsgstr "Hallo"\n\nmsgid "Two\\nlines"\nmsgstr "Z"\n\n'
                         'msgid "Gone"\nmsgstr "Weg"\n', "no source has this text any more: 'Gone'"),
        }
        for name, (po, fault) in cases.items():
            with self.subTest(name):
                result = self.run_check(self.SOURCE, po)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(fault, result.stdout)


if __name__ == "__main__":
    unittest.main()
