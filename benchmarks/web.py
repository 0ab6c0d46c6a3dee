"""Measures the page in the browser and its node entry (scripts/web builds both into
build/web). Figures only, no pass or fail:

  /usr/bin/python3 benchmarks/web.py size  [SITE]
      the gzip size (level 9) of what the page loads to calculate: the WebAssembly core
      (velmora-core.wasm and its script) and the page's scripts
  /usr/bin/python3 benchmarks/web.py start [SITE] [--runs N]
      in one headless Chromium, alternately: an empty page's load, and the page's start from
      navigation to the first calculation possible; HTTP cache and service worker bypassed,
      so each load fetches everything from the local server. Medians and their ratio.
  /usr/bin/python3 benchmarks/web.py batch [SITE] --cli PATH [--requests N] [--runs N]
      node SITE/velmora-batch.mjs and `velmora-cli batch` on the same N requests (100000),
      each run in turn: wall-clock medians, their ratio, and how many answers differ.
"""
import argparse
import gzip
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_SITE = os.path.join(HERE, "..", "build", "web")


def size(site):
    total = 0
    for name in ("velmora-core.js", "velmora-core.wasm", "velmora.js", "page.js"):
        data = open(os.path.join(site, name), "rb").read()
        packed = len(gzip.compress(data, 9))
        total += packed
        print("%-16s %8d bytes, gzip %7d bytes (%.1f KB)" % (name, len(data), packed, packed / 1024))
    print("total gzip: %d bytes (%.1f KB; goal at most 200 KB)" % (total, total / 1024))


def start(site, runs):
    sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
    import browser
    empty_dir = tempfile.mkdtemp(prefix="velmora-empty-")
    with open(os.path.join(empty_dir, "empty.html"), "w") as f:
        f.write("<!DOCTYPE html><html lang=en><head><meta charset=utf-8><title>empty</title></head><body></body></html>")
    page_server, empty_server = browser.Server(site), browser.Server(empty_dir)
    page_times, empty_times = [], []
    try:
        with browser.chromium() as driver:
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
            driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
            for run in range(runs + 1):
                driver.get(empty_server.url + "empty.html")
                empty = driver.execute_script(
                    "const n = performance.getEntriesByType('navigation')[0]; return n.loadEventEnd")
                browser.open_page(driver, page_server.url + "index.html")
                ready = driver.execute_script("return performance.getEntriesByName('velmora-ready')[0].startTime")
                if run:  # the first of each warms the browser's own start-up
                    empty_times.append(empty)
                    page_times.append(ready)
    finally:
        page_server.stop()
        empty_server.stop()
    e, p = statistics.median(empty_times), statistics.median(page_times)
    print("empty page load:             median %.1f ms over %d runs (min %.1f, max %.1f)"
          % (e, runs, min(empty_times), max(empty_times)))
    print("page ready to calculate:     median %.1f ms over %d runs (min %.1f, max %.1f)"
          % (p, runs, min(page_times), max(page_times)))
    print("ratio: %.2f (goal at most 1.5)" % (p / e))


def requests(count, seed):
    """Requests for every action, typical and odd texts, both separators."""
    rng = random.Random(seed)
    numbers = lambda sep: rng.choice([
        "%.*f" % (rng.randint(0, 6), rng.uniform(0.0001, 500)),
        "%de%d" % (rng.randint(1, 99), rng.randint(-30, 30)),
        str(rng.randint(0, 100000)), "0", "", "x", "1e4932", "-%.3f" % rng.uniform(0, 50)]).replace(".", sep)
    lists = lambda n: str(rng.randint(0, n - 1))
    lines = []
    averaging = ["1", "4", "16", "64", "128", "256", "512", "1024"]
    times = ["140", "204", "332", "588", "1100", "2116", "4156", "8244"]
    modes = ["Power-down", "Shunt volt triggered", "Shunt and bus continuous", "Bus volt continuous"]
    for _ in range(count):
        sep = rng.choice(".,")
        action = rng.choice(["calibration", "shunt-resistance", "shunt-current", "configuration",
                             "current-correction", "voltage-correction"])
        r = {"action": action, "decimal-separator": sep}
        if action == "calibration":
            r.update(shunt=numbers(sep), address=rng.choice(["&H40", "&H41", "&H4F", "64"]))
        elif action == "shunt-resistance":
            r.update(current=numbers(sep), millivolts=numbers(sep))
        elif action == "shunt-current":
            r.update(millivolts=numbers(sep), ohms=numbers(sep))
        elif action == "configuration":
            r.update(averaging=rng.choice(averaging), mode=rng.choice(modes))
            r["bus-time"] = rng.choice(times)
            r["shunt-time"] = rng.choice(times)
        elif action == "current-correction":
            r.update(old="&H%02X,&H%02X" % (rng.randint(0, 127), rng.randint(0, 255)),
                     displayed=numbers(sep), metered=numbers(sep))
        else:
            r.update(multiplier=numbers(sep), displayed=numbers(sep), metered=numbers(sep))
        lines.append(json.dumps(r))
    return "\n".join(lines) + "\n"


def batch(site, cli, count, runs):
    data = requests(count, 1)
    commands = {"velmora-cli batch": [cli, "batch"],
                "node velmora-batch.mjs": ["node", os.path.join(site, "velmora-batch.mjs")]}
    times = {name: [] for name in commands}
    outputs = {}
    for _ in range(runs):
        for name, command in commands.items():
            begin = time.perf_counter()
            done = subprocess.run(command, input=data.encode(), capture_output=True)
            times[name].append(time.perf_counter() - begin)
            if done.returncode not in (0, 1):
                sys.exit("%s ended with status %d: %s" % (name, done.returncode, done.stderr.decode()[:500]))
            outputs[name] = done.stdout.decode().splitlines()
    medians = {name: statistics.median(t) for name, t in times.items()}
    for name, t in medians.items():
        print("%-24s median %.2f s over %d runs (%d requests, %d answers)"
              % (name, t, runs, count, len(outputs[name])))
    cli_out, node_out = outputs["velmora-cli batch"], outputs["node velmora-batch.mjs"]
    differ = sum(1 for a, b in zip(cli_out, node_out) if json.loads(a) != json.loads(b))
    differ += abs(len(cli_out) - len(node_out))
    print("ratio node / velmora-cli: %.2f (goal at most 3)" % (medians["node velmora-batch.mjs"] / medians["velmora-cli batch"]))
    print("answers that differ: %d of %d" % (differ, count))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("what", choices=["size", "start", "batch"])
    parser.add_argument("site", nargs="?", default=DEFAULT_SITE)
    parser.add_argument("--runs", type=int, default=0)
    parser.add_argument("--cli")
    parser.add_argument("--requests", type=int, default=100000)
    args = parser.parse_args()
    site = os.path.abspath(args.site)
    if args.what == "size":
        size(site)
    elif args.what == "start":
        start(site, args.runs or 20)
    else:
        if not args.cli:
            parser.error("batch needs --cli PATH (velmora-cli)")
        batch(site, args.cli, args.requests, args.runs or 3)


if __name__ == "__main__":
    main()
