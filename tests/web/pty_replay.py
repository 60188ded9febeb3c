"""Types recorded keys at a program on a pseudo-terminal, one burst at a time.

    python3 pty_replay.py PROGRAM COLUMNS ROWS < bursts.json > record.json

bursts.json is a list of bursts, each a list of byte values. Each burst is
written to the terminal in one write once the program has settled: it has
read every byte typed so far, it sleeps, and it has written nothing, twice
in a row.
After the last one the program is left to end. record.json holds "output",
everything the terminal received from the program, as a list of byte values,
and "status", its exit status (128 + the signal that ended it), or null
when it went on running after the last burst.
"""

import fcntl
import json
import os
import pty
import select
import struct
import sys
import termios
import time

LOOK = 0.02  # seconds between looks at the program
LIMIT = 30.0  # seconds that any one burst, or the end, may take
SIGNAL_KEYS = (0x03, 0x1C, 0x1A)  # Ctrl-C, Ctrl-\, Ctrl-Z


def waiting_or_ended(pid):
    """Whether the program sleeps (waits for input) or has ended."""
    with open(f"/proc/{pid}/stat", "rb") as stat:
        fields = stat.read().rsplit(b")", 1)[1].split()
    return fields[0] in (b"S", b"Z")


def bytes_read(pid):
    """How many bytes the program has read so far, or None once it has ended."""
    try:
        with open(f"/proc/{pid}/io", "rb") as io:
            return int(io.readline().split()[1])  # rchar
    except (OSError, IndexError, ValueError):
        return None


def unread(fd):
    count = struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0]
    return count


class Terminal:
    def __init__(self, program, columns, rows):
        self.master, self.slave = pty.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        self.output = bytearray()
        self.pid = os.fork()
        if self.pid == 0:
            os.setsid()
            fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
            for fd in (0, 1, 2):
                os.dup2(self.slave, fd)
            os.closerange(3, 256)
            environment = {"TERM": "xterm-256color", "PATH": os.environ.get("PATH", "")}
            os.execve(program, [program], environment)

    def read_for(self, seconds):
        """Reads what the program writes for `seconds`; False at its end."""
        ready, _, _ = select.select([self.master], [], [], seconds)
        if not ready:
            return True
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return False
        self.output += data
        return bool(data)

    def settle(self, expected_read=None):
        """Until the program waits, having read `expected_read` bytes in all
        (the bytes typed may reach it some time after they are written)."""
        deadline = time.monotonic() + LIMIT
        calm = 0  # looks in a row that found it waiting
        while time.monotonic() < deadline:
            before = len(self.output)
            if not self.read_for(LOOK):
                return
            read = bytes_read(self.pid)
            waiting = (len(self.output) == before and unread(self.slave) == 0
                       and waiting_or_ended(self.pid)
                       and (expected_read is None or read is None or read >= expected_read))
            calm = calm + 1 if waiting else 0
            if calm == 2:
                return
        raise SystemExit("the program never settled")

    def finish(self):
        os.close(self.slave)  # only the program holds the terminal now
        deadline = time.monotonic() + LIMIT
        while self.read_for(0.1):  # until it is closed
            if time.monotonic() > deadline:
                os.kill(self.pid, 9)
                os.waitpid(self.pid, 0)
                return None
        return os.waitpid(self.pid, 0)[1]


def main():
    program, columns, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    bursts = json.load(sys.stdin)
    terminal = Terminal(program, columns, rows)
    terminal.settle()
    # What it has read by now (its libraries, as it started) and, after each
    # burst, all of the burst but the keys that send a signal and never reach
    # it as bytes.
    expected = bytes_read(terminal.pid)
    for burst in bursts:
        os.write(terminal.master, bytes(burst))
        expected += sum(1 for byte in burst if byte not in SIGNAL_KEYS)
        terminal.settle(expected)
    status = terminal.finish()
    if status is None:
        code = None  # still running: killed
    elif os.WIFEXITED(status):
        code = os.WEXITSTATUS(status)
    else:
        code = 128 + os.WTERMSIG(status)
    json.dump({"output": list(terminal.output), "status": code}, sys.stdout)


main()
