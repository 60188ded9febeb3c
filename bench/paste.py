#!/usr/bin/env python3
"""How fast complessi runs a script pasted at a terminal, against the same
script piped.

Pastes a script of about 1 MB (the operations of bench/session.py) at the
menu of complessi on a pseudo-terminal, wrapped in bracketed-paste markers
as a terminal sends a paste; the program runs it line by line, and each
result's pause is answered with a key once it waits. Prints the time of the
whole dialogue, and of the same script piped in with the output to a pipe.

    bench/paste.py [--binary build/complessi] [--megabytes 1]
"""

import argparse
import os
import pty
import select
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import make_session  # noqa: E402

MENU = b"premi invio..."
PAUSE = b"Premi un tasto per continuare . . . "


def script_of(megabytes):
    operations = 1000
    while len(make_session(operations)) < megabytes * 1_000_000:
        operations = int(operations * 1.5)
    return make_session(operations)


def pasted(binary, script):
    """Seconds from the paste to the end of the program, and the pauses answered."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(binary, [binary], {"TERM": "xterm"})
    seen = b""
    while MENU not in seen:
        seen += os.read(fd, 65536)
    paste = b"\x1b[200~" + script.replace(b"\n", b"\r") + b"\x1b[201~"
    start = time.perf_counter()
    tail = b""
    pauses = answered = 0
    quiet_since = time.perf_counter()
    while True:
        writing = [fd] if paste or answered < pauses else []
        readable, writable, _ = select.select([fd], writing, [], 0.05)
        if readable:
            try:
                chunk = os.read(fd, 1 << 16)
            except OSError:
                break  # the program ended: the terminal hung up
            if not chunk:
                break
            quiet_since = time.perf_counter()
            # A prompt may be cut between two reads: keep the end of the last one.
            joined = tail + chunk
            pauses += joined.count(PAUSE) - tail.count(PAUSE)
            tail = joined[-len(PAUSE):]
        elif time.perf_counter() - quiet_since > 0.5 and not paste:
            # A key that came before its pause started waiting is typed ahead,
            # for the menu: answer again.
            answered = min(answered, pauses - 1)
            quiet_since = time.perf_counter()
        if writable:
            if paste:
                paste = paste[os.write(fd, paste[:1 << 14]):]
            elif answered < pauses:
                os.write(fd, b"k")
                answered += 1
    seconds = time.perf_counter() - start
    os.waitpid(pid, 0)
    os.close(fd)
    return seconds, pauses


def piped(binary, script):
    start = time.perf_counter()
    subprocess.run([binary], input=script, stdout=subprocess.PIPE, check=True)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build/complessi")
    parser.add_argument("--megabytes", type=float, default=1)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    script = script_of(args.megabytes)
    through_pipe = piped(binary, script)
    at_terminal, pauses = pasted(binary, script)
    print(f"script of {len(script) / 1e6:.2f} MB, {pauses} results")
    print(f"  piped: {through_pipe * 1000:.0f} ms")
    print(f"  pasted at a terminal, each pause answered: {at_terminal * 1000:.0f} ms "
          f"({at_terminal / pauses * 1e6:.0f} us a result)")


if __name__ == "__main__":
    sys.exit(main())
