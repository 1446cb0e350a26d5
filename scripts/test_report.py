#!/usr/bin/env python3
"""Reads what scripts/test.sh kept of each ctest run (PREFIX.LastTest.log, ctest's full log,
and PREFIX.ctest.log, its console output) and prints every skipped test with its reason, and
the test programs' own names of the tests that failed inside a ctest entry that runs a whole
program (the comma-locale runs).

A gtest skip states its reason in the log; ctest marks a script's skip (exit 77) only on the
console, and its reason is the script's last line of output.

A skip that only says the harness is stale ("older script", "outdated") is a fault of the
run, not of the machine: the exit status is then 1.

    test_report.py LABEL=PREFIX [LABEL=PREFIX...]
"""
import re
import sys

ENTRY = re.compile(r"^\d+/\d+ Testing: (.+)$")
GTEST_RUN = re.compile(r"^\[ RUN      \] (\S+)")
GTEST_SKIPPED = re.compile(r"^\[  SKIPPED \] (\S+) \(")
NOT_RUN = re.compile(r"^\s+\d+ - (\S+) \((\w[\w ]*)\)$")
GTEST_FAILED = re.compile(r"^\[  FAILED  \] (\S+) \(")
SKIP_AT = re.compile(r": Skipped$")
STALE = re.compile(r"\b(older|outdated|out of date|stale)\b", re.IGNORECASE)


def entries(text):
    """(ctest name, output lines, outcome line) for each test of one log."""
    name, lines, output, outcome = None, [], False, ""
    for line in text.splitlines():
        m = ENTRY.match(line)
        if m:
            if name is not None:
                yield name, lines, outcome
            name, lines, output, outcome = m.group(1), [], False, ""
        elif line == "Output:":
            output = True
        elif line == "<end of output>":
            output = False
        elif output:
            lines.append(line)
        elif line.startswith("Test ") and line.endswith(".") and "time" not in line:
            outcome = line
    if name is not None:
        yield name, lines, outcome


def gtest_results(lines):
    """(skipped [(test, reason)], failed [test]) named by the test program's own output."""
    skipped, failed, current, reason, reading = [], [], None, [], False
    for line in lines:
        m = GTEST_RUN.match(line)
        if m:
            current, reason, reading = m.group(1), [], False
            continue
        if SKIP_AT.search(line) and not line.startswith("["):
            reading, reason = True, []
            continue
        if reading:
            if line.strip() == "" or line.startswith("["):
                reading = False
            else:
                reason.append(line.strip())
                continue
        m = GTEST_SKIPPED.match(line)
        if m and m.group(1) == current:
            skipped.append((current, " ".join(reason) or "(no reason given)"))
        m = GTEST_FAILED.match(line)
        if m:
            failed.append(m.group(1))
    return skipped, failed


def main(args):
    skips, failures = [], []
    for arg in args:
        label, _, prefix = arg.partition("=")
        try:
            with open(prefix + ".LastTest.log", encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError as e:
            print(f"test_report: {prefix}.LastTest.log: {e.strerror}")
            return 1
        not_run = {}
        try:
            with open(prefix + ".ctest.log", encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = NOT_RUN.match(line.rstrip("\n"))
                    if m and m.group(2) in ("Skipped", "Disabled", "Not Run"):
                        not_run[m.group(1)] = m.group(2)
        except OSError:
            pass
        for name, lines, outcome in entries(text):
            skipped, failed = gtest_results(lines)
            for test, reason in skipped:
                shown = test if test == name else f"{name}: {test}"
                skips.append((label, shown, reason))
            if not skipped and name in not_run:
                words = [l.strip() for l in lines if l.strip()]
                why = words[-1] if words else "(no reason given)"
                skips.append((label, name, f"{why} [{not_run[name]}]"))
            if "Failed" in outcome:
                failures.append((label, name, failed))
    print(f"--- skipped tests: {len(skips)}")
    for label, test, reason in skips:
        print(f"  [{label}] {test}: {reason}")
    stale = [s for s in skips if STALE.search(s[2])]
    if failures:
        print(f"--- failed ctest entries: {len(failures)}")
        for label, name, failed in failures:
            inner = f" ({', '.join(failed)})" if failed and failed != [name] else ""
            print(f"  [{label}] {name}{inner}")
    if stale:
        print(f"--- {len(stale)} skip(s) only say the harness is stale; that fails the run:")
        for label, test, reason in stale:
            print(f"  [{label}] {test}: {reason}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
