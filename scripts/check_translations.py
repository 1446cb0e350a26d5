#!/usr/bin/env python3
"""Checks the translations against the sources: every text the sources mark has a finished
translation in each language's catalogue, and no catalogue keeps a text the sources no longer
have. Prints each fault with its text and exits 1 when there is one.

  check_translations.py --source DIR --po-dir DIR --xgettext PATH [--ts-dir DIR --lupdate PATH]

gettext: the texts marked _("...") or N_("...") in src/ (xgettext), against po/<lang>.po.
Qt: the dialog's texts (tr, translate, QT_TRANSLATE_NOOP in src/app), found by lupdate run on
a copy of translations/quillet_<lang>.ts; a text it adds is unfinished, one it drops vanished.
"""
import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def po_entries(text: str) -> list[dict]:
    """The entries of a .po file: msgid, msgstr, whether fuzzy or obsolete."""
    entries, entry, field = [], None, None

    def close():
        if entry is not None and "msgid" in entry:
            forms = [v for k, v in entry.items() if k.startswith("msgstr[")]
            if forms:
                entry["msgstr"] = forms[0] if all(forms) else ""
            entries.append(entry)

    for raw in text.splitlines() + [""]:
        line = raw.strip()
        obsolete = line.startswith("#~")
        if obsolete:
            line = line[2:].strip()
        if not line:
            close()
            entry, field = None, None
            continue
        if entry is None:
            entry = {"fuzzy": False, "obsolete": False}
        if obsolete:
            entry["obsolete"] = True
        if line.startswith("#,") and "fuzzy" in line:
            entry["fuzzy"] = True
        elif line.startswith("#"):
            continue
        elif line.startswith("msgid "):
            field = "msgid"
            entry[field] = unquote(line[6:])
        elif line.startswith("msgid_plural "):
            field = "msgid_plural"
            entry[field] = unquote(line[13:])
        elif line.startswith("msgstr "):
            field = "msgstr"
            entry[field] = unquote(line[7:])
        elif line.startswith("msgstr["):
            # A plural's forms: each must be translated.
            field = "msgstr" + line[6:line.index("]") + 1]
            entry[field] = unquote(line[line.index("]") + 2:])
        elif line.startswith('"') and field:
            entry[field] += unquote(line)
    return entries


ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}


def unquote(literal: str) -> str:
    body, out, i = literal.strip()[1:-1], [], 0
    while i < len(body):
        if body[i] == "\\" and i + 1 < len(body):
            out.append(ESCAPES.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            out.append(body[i])
            i += 1
    return "".join(out)


def check_po(source: pathlib.Path, po_dir: pathlib.Path, xgettext: str) -> list[str]:
    files = sorted(str(p.relative_to(source)) for p in (source / "src").rglob("*")
                   if p.suffix in (".cpp", ".h"))
    extracted = subprocess.run(
        [xgettext, "--language=C++", "--from-code=UTF-8", "--keyword=_", "--keyword=N_",
         "--keyword=_n:1,2",
         "--no-wrap", "--omit-header", "-o", "-", *files],
        cwd=source, check=True, capture_output=True, text=True).stdout
    wanted = {e["msgid"] for e in po_entries(extracted) if e["msgid"]}
    faults = []
    for po in sorted(po_dir.glob("*.po")):
        entries = po_entries(po.read_text(encoding="utf-8"))
        have = {}
        for e in entries:
            if not e["msgid"]:
                continue
            if e["obsolete"] or e["msgid"] not in wanted:
                faults.append(f"{po.name}: no source has this text any more: {e['msgid']!r}")
                continue
            have[e["msgid"]] = e
            if e["fuzzy"] or not e.get("msgstr"):
                faults.append(f"{po.name}: not translated (or fuzzy): {e['msgid']!r}")
        for msgid in sorted(wanted - have.keys()):
            faults.append(f"{po.name}: missing: {msgid!r}")
    return faults


def check_ts(source: pathlib.Path, ts_dir: pathlib.Path, lupdate: str) -> list[str]:
    faults = []
    for ts in sorted(ts_dir.glob("*.ts")):
        with tempfile.TemporaryDirectory() as folder:
            copy = pathlib.Path(folder) / ts.name
            shutil.copy(ts, copy)
            subprocess.run([lupdate, "-silent", "-locations", "none", "-I", "src", "src/app", "-ts",
                            str(copy)],
                           cwd=source, check=True, capture_output=True, text=True)
            root = ElementTree.parse(copy).getroot()
        for context in root.iter("context"):
            name = context.findtext("name")
            for message in context.iter("message"):
                text = message.findtext("source")
                translation = message.find("translation")
                kind = translation.get("type", "") if translation is not None else "unfinished"
                if kind in ("vanished", "obsolete"):
                    faults.append(f"{ts.name}: no source has this text any more: {name}: {text!r}")
                elif kind == "unfinished" or not (translation.text or "").strip():
                    faults.append(f"{ts.name}: not translated: {name}: {text!r}")
    return faults


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--po-dir", required=True, type=pathlib.Path)
    parser.add_argument("--xgettext", required=True)
    parser.add_argument("--ts-dir", type=pathlib.Path)
    parser.add_argument("--lupdate")
    args = parser.parse_args()
    faults = check_po(args.source, args.po_dir, args.xgettext)
    if args.ts_dir:
        faults += check_ts(args.source, args.ts_dir, args.lupdate)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
