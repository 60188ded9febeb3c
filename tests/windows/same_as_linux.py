#!/usr/bin/env python3
"""The Windows build writes what the Linux build writes, bit for bit.

Runs both builds on the same long scripted session (bench/session.py's:
all four operations on operands of every shape, a few invalid choices), in
both exponent widths, and compares the whole outputs once the Windows
build's CR LF line breaks are read as line feeds. Needs Wine set up (see
tests/windows/with-wine).

    tests/windows/same_as_linux.py build/complessi build-windows/complessi.exe
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
from session import make_session  # noqa: E402


def output(command, session, width):
    environment = dict(os.environ)
    environment.pop("PRINTF_EXPONENT_DIGITS", None)
    if width:
        environment["PRINTF_EXPONENT_DIGITS"] = width
    run = subprocess.run(command, input=session, stdout=subprocess.PIPE, env=environment,
                         check=True)
    return run.stdout


def main():
    linux, windows = sys.argv[1], sys.argv[2]
    session = make_session(100_000)
    failed = False
    for width in ["", "2"]:
        expected = output([linux], session, width)
        actual = output(["wine", windows], session, width)
        lines = expected.count(b"\n")
        if actual.count(b"\r\n") != lines or actual.replace(b"\r\n", b"\n") != expected:
            print(f"differs with PRINTF_EXPONENT_DIGITS={width!r}")
            failed = True
        else:
            print(f"same {len(expected)} bytes, {lines} lines, with PRINTF_EXPONENT_DIGITS={width!r}")
    sys.exit(1 if failed else 0)


main()
