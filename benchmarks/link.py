"""Times velmora-cli's link to a Pico against the console double, over its pseudo-terminal
(paced like a serial line, 115200 baud unless --baud) and over telnet (unpaced, as a network
is). Both programs come from a build with the tests (console_double is built only there):

  cmake --preset test && cmake --build --preset test --target velmora-cli console_double
  /usr/bin/python3 benchmarks/link.py [BUILD] [--runs N] [--baud RATE] [--drops N]

BUILD is that build folder (build/test). For each transport, figures only, no pass or fail:

  read    `chip read` N times (20): the whole process from start to its answer, and the link
          alone, from the first byte the double received to the last it sent (from its --log),
          with the console round trips (command lines typed, a bare carriage return too) and
          the bytes each way. `chip read --dry-run` gives the program's start without a link.
  watch   `chip watch --interval 0.1 --count 50`: readings a second from their time stamps,
          and the longest gap between two.
  drop    `chip watch` while the double breaks the connection after 3000 bytes (--drop-after):
          how long after the break velmora-cli has said so and ended, over --drops runs (5).
  writes  `chip write` of a calibration to a chip with other IDs, through pins the channel
          cannot use, through pins where no chip answers, and to an address with no chip: the
          register writes the double received (typed lines that write three bytes), beside
          one to the right chip, which must count 1.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from datetime import datetime

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BUILD = os.path.join(HERE, "..", "build", "test")
STATEMENT = "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"
# A write of a register: a pointer and two bytes (the reads write the pointer alone).
REGISTER_WRITE = re.compile(r"^\s*I2C2?\s+WRITE\s+[^,]+,[^,]+,\s*(?:&H0*3|3)\s*,", re.IGNORECASE)
DROP_AFTER = 3000


def unescape(text):
    """The double's log escapes \\r, \\n, \\\\ and \\xHH."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            if n == "x":
                out.append(chr(int(text[i + 2:i + 4], 16)))
                i += 4
                continue
            out.append({"r": "\r", "n": "\n", "\\": "\\"}[n])
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


class Traffic:
    """A stretch of the double's log: (time, direction, bytes), and when it closed."""

    def __init__(self, lines):
        self.events, self.closed = [], None
        for line in lines:
            stamp, _, rest = line.rstrip("\n").partition(" ")
            if rest == "closed":
                self.closed = float(stamp)
            elif rest[:2] in ("< ", "> "):
                self.events.append((float(stamp), rest[0], unescape(rest[2:])))

    def received(self):
        return "".join(b for _, d, b in self.events if d == "<")

    def sent(self):
        return "".join(b for _, d, b in self.events if d == ">")

    def round_trips(self):
        return self.received().count("\r")

    def span(self):
        """From the first byte received to the last sent, in seconds."""
        first = next(t for t, d, _ in self.events if d == "<")
        last = max(t for t, d, _ in self.events if d == ">")
        return last - first

    def register_writes(self):
        lines = self.received().split("\r")
        return sum(1 for line in lines for statement in line.split(":") if REGISTER_WRITE.match(statement))


class Double:
    """console_double serving one transport, logging its traffic."""

    def __init__(self, program, transport, options, baud):
        self.log = tempfile.NamedTemporaryFile(prefix="velmora-link-", suffix=".log", delete=False).name
        words = [program, "--log", self.log] + options
        words += (["--pty"] + (["--baud", str(baud)] if baud else [])) if transport == "pty" else ["--tcp", "0"]
        self.process = subprocess.Popen(words, stdout=subprocess.PIPE, text=True)
        self.where = None
        for line in self.process.stdout:
            kind, _, value = line.strip().partition(" ")
            if kind == "pty":
                self.where = ["--port", value]
            elif kind == "tcp":
                self.where = ["--telnet", "127.0.0.1:" + value]
            elif kind == "ready":
                break
        if not self.where:
            sys.exit("console_double did not start: " + " ".join(words))
        self.offset = 0

    def traffic(self):
        """What the log gained since the last call."""
        with open(self.log) as f:
            f.seek(self.offset)
            lines = f.readlines()
            self.offset = f.tell()
        return Traffic(lines)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait()
        os.unlink(self.log)


def run(cli, arguments):
    start = time.perf_counter()
    done = subprocess.run([cli] + arguments, capture_output=True, text=True)
    return time.perf_counter() - start, done


def spread(values, unit=1000.0):
    return "median %.0f ms (min %.0f, max %.0f)" % (statistics.median(values) * unit, min(values) * unit,
                                                    max(values) * unit)


def measure_read(cli, double, runs, baud):
    starts = [run(cli, ["chip", "read", "--dry-run"] + double.where)[0] for _ in range(runs)]
    wholes, links, trips, bytes_in, bytes_out = [], [], set(), set(), set()
    for i in range(runs + 1):  # the first warms the caches and finds the prompt
        double.traffic()
        whole, done = run(cli, ["chip", "read"] + double.where)
        if done.returncode != 0:
            sys.exit("chip read failed: " + done.stderr)
        traffic = double.traffic()
        if i:
            wholes.append(whole)
            links.append(traffic.span())
            trips.add(traffic.round_trips())
            bytes_in.add(len(traffic.received()))
            bytes_out.add(len(traffic.sent()))
    print("  read:   process %s over %d runs; start without a link %s" % (spread(wholes), runs, spread(starts)))
    wire = " (at %d baud the bytes alone take %.0f ms)" % (baud, max(bytes_out) * 10 * 1000 / baud) if baud else ""
    print("          link %s, goal at most 150 ms; round trips %s; bytes in %s, out %s%s"
          % (spread(links), "/".join(map(str, sorted(trips))), "/".join(map(str, sorted(bytes_in))),
             "/".join(map(str, sorted(bytes_out))), wire))


def reading_times(output):
    times = []
    for line in output.splitlines():
        stamp = line.split("  ", 1)[0]
        times.append(datetime.fromisoformat(stamp).timestamp())
    return times


def measure_watch(cli, double):
    _, done = run(cli, ["chip", "watch", "--interval", "0.1", "--count", "50"] + double.where)
    if done.returncode != 0:
        sys.exit("chip watch failed: " + done.stderr)
    times = reading_times(done.stdout)
    rate = (len(times) - 1) / (times[-1] - times[0])
    gap = max(b - a for a, b in zip(times, times[1:]))
    print("  watch:  %.2f readings a second over %d readings, goal 10; longest gap %.0f ms"
          % (rate, len(times), gap * 1000))


def measure_drop(cli, program, transport, baud, drops):
    noticed = []
    for _ in range(drops):
        double = Double(program, transport, ["--bus-open", "--drop-after", str(DROP_AFTER)], baud)
        try:
            process = subprocess.Popen([cli, "chip", "watch", "--interval", "0.1", "--count", "1000"] + double.where,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            failure = []
            reader = threading.Thread(target=lambda: failure.extend(process.stderr.readlines()))
            reader.start()
            process.wait(timeout=60)
            ended = time.time()
            reader.join()
            double.process.wait(timeout=10)
            closed = double.traffic().closed
            if process.returncode != 1 or closed is None:
                sys.exit("the dropped watch ended with status %d: %s" % (process.returncode, "".join(failure)))
            noticed.append(ended - closed)
        finally:
            double.stop()
    said = failure[-1].strip() if failure else ""
    print("  drop:   noticed and ended %s after the break over %d runs, goal within 1 s" % (spread(noticed), drops))
    print("          it said: %s" % said[:100])


def measure_writes(cli, program, transport, baud):
    cases = [
        ("other IDs", ["--bus-open", "--manufacturer-id", "0x1234"], [STATEMENT]),
        ("pins the channel cannot use", [], ["--sda", "GP2", "--scl", "GP3", STATEMENT]),
        ("pins with no chip", [], ["--sda", "GP4", "--scl", "GP5", STATEMENT]),
        ("an address with no chip", ["--bus-open"], [STATEMENT.replace("&H40", "&H41")]),
        ("the right chip", ["--bus-open"], [STATEMENT]),
    ]
    counts = []
    for name, options, arguments in cases:
        double = Double(program, transport, options, baud)
        try:
            _, done = run(cli, ["chip", "write"] + arguments + double.where)
            counts.append("%s %d (status %d)" % (name, double.traffic().register_writes(), done.returncode))
        finally:
            double.stop()
    print("  writes: " + "; ".join(counts))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default=DEFAULT_BUILD)
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--drops", type=int, default=5)
    parser.add_argument("--baud", type=int, default=115200)
    args = parser.parse_args()
    cli = os.path.join(args.build, "cli", "velmora-cli")
    program = os.path.join(args.build, "tests", "support", "consoledouble", "program", "console_double")
    for path in (cli, program):
        if not os.access(path, os.X_OK):
            sys.exit("%s is not built: cmake --build --preset test --target velmora-cli console_double" % path)
    # The double paces its bytes by the clock, so a busy machine shows in the serial figures.
    print("load average: %.1f %.1f %.1f on %d processors" % (os.getloadavg() + (os.cpu_count(),)))
    for transport, baud in (("pty", args.baud), ("telnet", None)):
        print("%s%s:" % ("serial port (pseudo-terminal)" if transport == "pty" else "telnet",
                         " at %d baud" % baud if baud else ", unpaced"))
        double = Double(program, transport, ["--bus-open"], baud)
        try:
            measure_read(cli, double, args.runs, baud)
            measure_watch(cli, double)
        finally:
            double.stop()
        measure_drop(cli, program, transport, baud, args.drops)
        measure_writes(cli, program, transport, baud)


if __name__ == "__main__":
    main()
