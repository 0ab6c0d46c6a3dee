"""Measures the page in the browser and its node entry (scripts/web builds both into
build/web). Figures only, no pass or fail:

  /usr/bin/python3 benchmarks/web.py size  [SITE]
      what a first visit downloads until it can calculate, as headless Chromium fetched it
      (the page, its core and, where the system has no Tahoma, the window's font), each
      file's gzip size (level 9); then what the service worker keeps for use offline besides
  /usr/bin/python3 benchmarks/web.py start [SITE] [--runs N] [--warm] [--link phone]
      alternately, each in a new headless Chromium with a new profile: an empty page's load,
      a one-line page's first paint (for scale), and the page's start: its first paint (which shows the panels) and the moment it can
      calculate, from navigation. --warm measures a second visit in the same profile (HTTP
      cache and service worker at work) against an empty page's second load; --link phone
      slows the network to a phone's (1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip).
      Medians and their ratios.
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


def gzip_size(site, name):
    """The file's size, and what a server sends of it: gzipped (level 9), unless that is no
    smaller (a WOFF2 font is compressed already)."""
    with open(os.path.join(site, name), "rb") as f:
        data = f.read()
    return len(data), min(len(data), len(gzip.compress(data, 9)))


def browser_module():
    sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
    import browser
    return browser


def size(site):
    browser = browser_module()
    server = browser.Server(site)
    try:
        with browser.chromium() as driver:
            browser.open_page(driver, server.url + "index.html")
            # the font comes once the text needs it; the service worker's list once it is there
            time.sleep(1)
            loaded = driver.execute_script(
                "return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
                ".map((e) => new URL(e.name).pathname.slice(1) || 'index.html')")
            # the service worker's own script, which no page entry lists
            if driver.execute_script("return !!navigator.serviceWorker.controller || !!navigator.serviceWorker.ready"):
                loaded.append("sw.js")
    finally:
        server.stop()
    loaded = sorted(set(name for name in loaded if os.path.isfile(os.path.join(site, name))))
    total = 0
    for name in loaded:
        raw, packed = gzip_size(site, name)
        total += packed
        print("%-24s %8d bytes, gzip %7d bytes (%.1f KB)" % (name, raw, packed, packed / 1024))
    print("first visit, to calculate: gzip %d bytes (%.1f KB; goal at most 150 KB)" % (total, total / 1024))
    with open(os.path.join(site, "sw.js")) as f:
        kept = [name for name in json.loads("[" + f.read().split("const files = [", 1)[1].split("];", 1)[0]
                                             .rstrip().rstrip(",") + "]") if name != "./"]
    rest = sum(gzip_size(site, name)[1] for name in kept if name not in loaded)
    print("kept for use offline besides, fetched after: gzip %d bytes (%.1f KB) in %d files"
          % (rest, rest / 1024, len([n for n in kept if n not in loaded])))


# A phone's link, as Chromium's own "Fast 3G" throttling has it (bytes per second).
PHONE_LINK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8 * 0.9,
              "uploadThroughput": 750e3 / 8 * 0.9}

EMPTY_LOAD = "const n = performance.getEntriesByType('navigation')[0]; return n.loadEventEnd"
LINE_PAINT = """return new Promise((done) => new PerformanceObserver((entries) => {
    for (const entry of entries.getEntries())
        if (entry.name === 'first-contentful-paint') done(entry.startTime);
}).observe({type: 'paint', buffered: true}))"""
# The page's first paint may come after it is ready (a warm visit): wait for it.
PAGE_START = """
    const ready = performance.getEntriesByName('velmora-ready')[0].startTime;
    return new Promise((done) => new PerformanceObserver((entries) => {
        for (const entry of entries.getEntries())
            if (entry.name === 'first-contentful-paint') done([entry.startTime, ready]);
    }).observe({type: 'paint', buffered: true}))"""


def start(site, runs, warm, link):
    browser = browser_module()
    empty_dir = tempfile.mkdtemp(prefix="velmora-empty-")
    # For scale, a page of one line of text: the least a first paint with text costs in a new
    # browser.
    with open(os.path.join(empty_dir, "line.html"), "w") as f:
        f.write("<!DOCTYPE html><html lang=en><head><meta charset=utf-8><title>line</title></head>"
                "<body>Loading the calculators\u2026</body></html>")
    with open(os.path.join(empty_dir, "empty.html"), "w") as f:
        f.write("<!DOCTYPE html><html lang=en><head><meta charset=utf-8><title>empty</title></head><body></body></html>")
    page_server, empty_server = browser.Server(site), browser.Server(empty_dir)

    def visit(url, measure, settle):
        with browser.chromium() as driver:
            if link:
                driver.execute_cdp_cmd("Network.enable", {})
                driver.execute_cdp_cmd("Network.emulateNetworkConditions", PHONE_LINK)
            if warm:
                settle(driver, url)
                # until the service worker, where there is one, has its copy and answers
                deadline = time.monotonic() + 60
                while time.monotonic() < deadline and driver.execute_script(
                        "return !!navigator.serviceWorker.getRegistration"
                        " && document.scripts.length > 0 && !navigator.serviceWorker.controller"):
                    time.sleep(0.1)
            settle(driver, url)
            return driver.execute_script(measure)

    def load(driver, url):
        driver.get(url)

    empty_times, line_paints, paints, readies = [], [], [], []
    try:
        for _ in range(runs):
            empty_times.append(visit(empty_server.url + "empty.html", EMPTY_LOAD, load))
            line_paints.append(visit(empty_server.url + "line.html", LINE_PAINT, load))
            paint, ready = visit(page_server.url + "index.html", PAGE_START, browser.open_page)
            paints.append(paint)
            readies.append(ready)
    finally:
        page_server.stop()
        empty_server.stop()
    e, p, r = statistics.median(empty_times), statistics.median(paints), statistics.median(readies)
    what = ("second visits" if warm else "first visits, new profiles") + (", phone link" if link else "")
    print("%s, %d runs each, interleaved:" % (what, runs))
    for name, values in (("empty page load", empty_times), ("one-line page first paint", line_paints),
                         ("page first paint (panels)", paints),
                         ("page ready to calculate", readies)):
        print("  %-27s median %7.1f ms (min %.1f, max %.1f)" % (name, statistics.median(values), min(values), max(values)))
    print("ratio first paint / empty page: %.2f (goal at most 1.2)" % (p / e))
    print("ratio ready / empty page:       %.2f (goal at most 1.5)" % (r / e))
    print("ratio first paint / one-line page's: %.2f" % (p / statistics.median(line_paints)))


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
    parser.add_argument("--warm", action="store_true")
    parser.add_argument("--link", choices=["phone"])
    args = parser.parse_args()
    site = os.path.abspath(args.site)
    if args.what == "size":
        size(site)
    elif args.what == "start":
        start(site, args.runs or 20, args.warm, args.link)
    else:
        if not args.cli:
            parser.error("batch needs --cli PATH (velmora-cli)")
        batch(site, args.cli, args.requests, args.runs or 3)


if __name__ == "__main__":
    main()
