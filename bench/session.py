#!/usr/bin/env python3
"""How fast complessi runs a scripted session, against copying its output.

Makes a session of N operations (all four, mixed operand shapes, a few
invalid choices, ending with E), runs complessi on it with its output to a
pipe, and in the same run times cat copying the same transcript bytes to a
pipe. Prints operations per second, the ratio of the two times (median of
alternating runs), peak resident memory, and the start-up time (menu and E
on a pipe) against /bin/true.

    bench/session.py [--binary build/complessi] [--operations 100000]
                     [--runs 7] [--scale]

--scale also runs ten times the operations and prints how the time grows.
"""

import argparse
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

OPERAND_SHAPES = [
    lambda r: str(r.randint(-99, 99)),
    lambda r: f"{r.uniform(-1000, 1000):.3f}",
    lambda r: f"{r.uniform(1, 10):.4f}e{r.randint(-40, 40)}",
    lambda r: f"-{r.randint(1, 9)}.{r.randint(0, 99999):05d}E+{r.randint(0, 9)}",
    lambda r: f".{r.randint(1, 999)}",
    lambda r: "0",
]


def make_session(operations, seed=1):
    r = random.Random(seed)
    lines = []
    for k in range(operations):
        if k % 997 == 0:
            lines.append(r.choice(["x", "7", "?"]))
        choice = r.choice("sSpPmMqQ")
        operands = [r.choice(OPERAND_SHAPES)(r) for _ in range(4)]
        if k % 2:
            lines.append(choice)
            lines.extend(operands)
        else:
            lines.append(" ".join([choice] + operands))
    lines.append("e")
    return ("\n".join(lines) + "\n").encode()


def timed(command, stdin_path):
    with open(stdin_path, "rb") as stdin:
        start = time.perf_counter()
        subprocess.run(command, shell=True, stdin=stdin, check=True)
        return time.perf_counter() - start


def peak_memory_kb(binary, input_path):
    with open(input_path, "rb") as stdin:
        run = subprocess.run(["/usr/bin/time", "-v", binary], stdin=stdin,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    found = re.search(rb"Maximum resident set size \(kbytes\): (\d+)", run.stderr)
    return int(found.group(1))


def session_times(binary, operations, runs, folder):
    input_path = os.path.join(folder, f"session-{operations}.txt")
    transcript_path = os.path.join(folder, f"transcript-{operations}.txt")
    with open(input_path, "wb") as f:
        f.write(make_session(operations))
    with open(input_path, "rb") as stdin, open(transcript_path, "wb") as out:
        subprocess.run([binary], stdin=stdin, stdout=out, check=True)
    program, copy = [], []
    for _ in range(runs):  # alternating, so both see the same machine
        program.append(timed(f"'{binary}' | cat > /dev/null", input_path))
        copy.append(timed(f"cat '{transcript_path}' | cat > /dev/null", input_path))
    return {
        "input": input_path,
        "bytes": os.path.getsize(transcript_path),
        "program": statistics.median(program),
        "copy": statistics.median(copy),
    }


def start_up(binary, runs=300):
    def one(command, stdin):
        start = time.perf_counter()
        subprocess.run(command, input=stdin, stdout=subprocess.PIPE, check=True)
        return time.perf_counter() - start

    program, true = [], []
    for _ in range(runs):
        program.append(one([binary], b"e\n"))
        true.append(one(["/bin/true"], b""))
    return statistics.median(program), statistics.median(true)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build/complessi")
    parser.add_argument("--operations", type=int, default=100_000)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--scale", action="store_true")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)

    with tempfile.TemporaryDirectory() as folder:
        n = args.operations
        t = session_times(binary, n, args.runs, folder)
        print(f"session of {n} operations, {t['bytes'] / 1e6:.1f} MB of output")
        print(f"  complessi: {t['program'] * 1000:.0f} ms, {n / t['program']:,.0f} operations/s")
        print(f"  cat of the transcript: {t['copy'] * 1000:.0f} ms")
        print(f"  ratio: {t['program'] / t['copy']:.2f} (target <= 1.5)")
        print(f"  peak resident memory: {peak_memory_kb(binary, t['input'])} kB (target <= 4096)")
        if args.scale:
            big = session_times(binary, 10 * n, max(3, args.runs // 2), folder)
            print(f"session of {10 * n} operations: {big['program'] * 1000:.0f} ms, "
                  f"{big['program'] / t['program']:.2f} times the {n} (target <= 11)")
            print(f"  peak resident memory: {peak_memory_kb(binary, big['input'])} kB")
        program, true = start_up(binary)
        print(f"start-up, menu and E on a pipe: {program * 1e6:.0f} us, /bin/true {true * 1e6:.0f} us, "
              f"ratio {program / true:.2f} (target <= 1.5)")


if __name__ == "__main__":
    sys.exit(main())
