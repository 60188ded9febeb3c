#!/usr/bin/env python3
"""Every foreign build writes what the native build writes, bit for bit.

Runs the same long scripted session (bench/session.py's: 100,000
operations of all four kinds on operands of every shape, a few invalid
choices) through the native build and through each foreign one, in both
exponent widths, and compares the whole outputs. A foreign build is a
build folder of a cross build: its program runs through the `emulator`
script the build makes there (qemu for another processor, Wine for
Windows, whose CR LF line breaks are read as line feeds), or the web
build's complessi.js under node. Prints one line
for each foreign build, and fails on any difference. Windows builds need
Wine set up (see tests/windows/with-wine).

    tests/same_as_native.py build build-arm-linux-gnueabihf build-windows ...
"""

import concurrent.futures
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
from session import make_session  # noqa: E402

WIDTHS = {"": "three", "2": "two"}  # PRINTF_EXPONENT_DIGITS: exponent digits


def program(build):
    """The command that runs the build's complessi, and whether it is Windows'."""
    for name, windows in [("complessi.exe", True), ("complessi", False)]:
        path = os.path.join(build, name)
        if os.path.exists(path):
            emulator = os.path.join(build, "emulator")
            return ([emulator, path] if os.path.exists(emulator) else [path]), windows
    # The web build's program, as node runs it.
    script = os.path.join(build, "complessi.js")
    if os.path.exists(script):
        return ["node", script], False
    sys.exit(f"{build}: no complessi in it")


def output(command, session, width):
    environment = dict(os.environ)
    environment.pop("PRINTF_EXPONENT_DIGITS", None)
    if width:
        environment["PRINTF_EXPONENT_DIGITS"] = width
    return subprocess.run(command, input=session, stdout=subprocess.PIPE, env=environment,
                          check=True).stdout


def first_difference(expected, actual):
    at = next((k for k, (a, b) in enumerate(zip(expected, actual)) if a != b),
              min(len(expected), len(actual)))
    line = expected.count(b"\n", 0, at) + 1
    return f"from byte {at:,} (line {line:,}: {expected[at:at + 40]!r} against {actual[at:at + 40]!r})"


def compare(build, session, expected):
    command, windows = program(build)
    start = time.monotonic()
    for width, digits in WIDTHS.items():
        actual = output(command, session, width)
        if windows:
            lines, breaks = expected[width].count(b"\n"), actual.count(b"\r\n")
            if breaks != lines:
                return False, (f"{build}: {breaks:,} CR LF line breaks, not {lines:,}, "
                               f"with {digits} exponent digits")
            actual = actual.replace(b"\r\n", b"\n")
        if actual != expected[width]:
            return False, f"{build}: differs with {digits} exponent digits, {first_difference(expected[width], actual)}"
    size, lines = len(expected[""]), expected[""].count(b"\n")
    return True, (f"{build}: the same {size:,} bytes, {lines:,} lines, "
                  f"in both exponent widths ({time.monotonic() - start:.1f} s)")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    native, foreign = sys.argv[1], sys.argv[2:]
    session = make_session(100_000)
    native_command, _ = program(native)
    expected = {width: output(native_command, session, width) for width in WIDTHS}
    failed = False
    # Two at a time: each emulator is one process, mostly waiting on nothing.
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for same, line in pool.map(lambda build: compare(build, session, expected), foreign):
            print(line, flush=True)
            failed |= not same
    sys.exit(1 if failed else 0)


main()
