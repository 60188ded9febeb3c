#!/usr/bin/env python3
"""Time and peak memory of complessi on hostile input, at two sizes.

Makes each input at full and at half size, runs complessi on it with the
output to /dev/null under /usr/bin/time -v, and prints elapsed time, peak
resident memory and how the time grows from half to full size (linear: 2).

    bench/hostile.py [--binary build/complessi] [--scale 1.0]

--scale shrinks or grows every input (0.1 for a quick look).
"""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

MB = 1_000_000


def digits_line(size):
    """A line of digits at the first prompt: too large for a double."""
    return b"s\n" + (b"1234567890" * (size // 10 + 1))[:size] + b"\n"


def huge_exponent(size):
    """A number whose exponent has `size` digits, both signs."""
    digits = (b"9876543210" * (size // 10 + 1))[:size]
    return b"s\n1e" + digits + b"\n2e-" + digits + b"\n"


def blank_lines(size):
    """Empty lines at the menu."""
    return b"\n" * size


def random_bytes(size):
    """Arbitrary bytes: choices, numbers, and everything else, but no E or
    e, which would end the program at the first menu it reached."""
    data = random.Random(1).randbytes(size)
    return data.translate(bytes(range(256)).replace(b"E", b"S").replace(b"e", b"q"))


CASES = [
    ("200 MB line of digits at a prompt", digits_line, 200 * MB),
    ("number with a 10-million-digit exponent", huge_exponent, 10 * MB),
    ("50 million blank lines", blank_lines, 50 * MB),
    ("100 MB of random bytes", random_bytes, 100 * MB),
]


def measure(binary, path):
    with open(path, "rb") as stdin, open(os.devnull, "wb") as devnull:
        run = subprocess.run(["/usr/bin/time", "-v", binary], stdin=stdin, stdout=devnull,
                             stderr=subprocess.PIPE)
    text = run.stderr.decode()
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))
    clock = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): ([\d:.]+)", text).group(1)
    seconds = 0.0
    for part in clock.split(":"):
        seconds = seconds * 60 + float(part)
    return seconds, rss, run.returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build/complessi")
    parser.add_argument("--scale", type=float, default=1.0)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)

    print(f"{'input':42} {'size':>9} {'time':>8} {'peak RSS':>9} {'half size':>10} {'growth':>6}")
    with tempfile.TemporaryDirectory() as folder:
        for name, make, size in CASES:
            size = int(size * args.scale)
            results = []
            for part in (size // 2, size):
                path = os.path.join(folder, "input")
                with open(path, "wb") as f:
                    f.write(make(part))
                results.append(measure(binary, path))
                os.remove(path)
            (half, _, _), (full, rss, status) = results
            growth = full / half if half > 0 else float("nan")
            print(f"{name:42} {size / MB:7.0f}MB {full:7.2f}s {rss / 1024:7.1f}MB "
                  f"{half:9.2f}s {growth:6.2f}" + ("" if status == 0 else f"  status {status}"))


if __name__ == "__main__":
    sys.exit(main())
