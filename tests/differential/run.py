"""Runs velmora-cli on the written examples and on random texts from a fixed seed, and
compares every field and error text with the model's. All cases go through one
`velmora-cli batch`, one request a line; the model's actions must be exactly the CLI's.

  python3 run.py --cli PATH [--count N] [--seed S] [--actions a,b,c] [--out FILE]
  python3 run.py --batch-command "node build/web/velmora-batch.mjs" ...

--batch-command runs another program that speaks `velmora-cli batch`'s protocol instead: the
node entry of the WebAssembly build.

Writes every mismatch to FILE (mismatches.jsonl), prints a summary, and exits with 1 when
anything differs."""
import argparse
import json
import re
import shlex
import random
import subprocess
import sys
from collections import Counter

import gen
import model as M

# fixed cases from the written examples and edge cases
FIXED = {
    "calibration": [
        (s, a) for s in ["0.0025", "0.001", "0.0015", "0.0003", "0.1", "1", "10.2399", "10.2401", "0.0001563",
                         "0", "", "0,0025", "-0", "1e-9", "2.4e-9", "2.3e-9", "1e-19", "5.6e-19", "5.5e-19",
                         "5e-19", "1e-20", "1e308", "1.7976931348623157e308", "1.7976931348623158e308",
                         "1.8e308", "1e400", "4.9e-324", "1e-310", "1e-300", "0.000156", "0.0001562547",
                         "0.00015625", "0.000156255", "-0.0025", "5.12", "10.24", "0.000078125", "1e-5"]
        for a in ["&H40"]] + [("0.0025", a) for a in gen.ADDRESSES],
    "shunt-resistance": [
        ("30", "75"), ("7", "75"), ("3", "100"), ("100", "75"), ("0.5", "50"), ("-30", "75"), ("0", "75"),
        ("0", "0"), ("", "75"), ("30", ""), ("x", "y"), ("1", "15.625"), ("1", "999.996"), ("1", "999.995"),
        ("1", "0.005"), ("1", "0.004"), ("1", "1e21"), ("1", "1e20"), ("1e-300", "1e10"), ("1e308", "1e-300"),
        ("1", "1e400"), ("1e400", "1"), ("4.9e-324", "1e300"), ("1", "-0.004"), ("-1", "0.004"), ("1", "0"),
        ("-0", "0"), ("-0", "5"), ("1", "1.7976931348623157e308"), ("1", "1.7976931348623158e308")],
    "shunt-current": [
        ("50", "0.00125"), ("75", "0.0025"), ("50", "0.003"), ("10", "0.1"), ("1", "3"), ("0", "0"), ("50", "0"),
        ("", "1"), ("1", ""), ("1e310", "1"), ("1e311", "1"), ("1.7976931348623157e311", "1"),
        ("1.7976931348623159e311", "1"), ("1e400", "1"), ("1e-320", "1e300"), ("1000", "4.9e-324"),
        ("1", "1e-320"), ("0.01", "1"), ("0.001", "1"), ("1", "-3"), ("-0", "5"), ("1000", "1e-15"),
        ("999999999999999000", "1"), ("1e18", "1"), ("123456789012345500", "1"), ("123456789012346500", "1")],
    # averaging, bus time, shunt time, mode (None: nothing selected), address
    "configuration": [
        (None, None, None, None, "&H40"), ("1", "1100", "1100", "Shunt and bus continuous", "&H40"),
        ("16", "332", "588", "Shunt volt continuous", "&H40"), ("1024", "140", "140", "Power-down", "&H40"),
        ("1", "8244", "140", "Power-down", "&H40"), ("1", "140", "8244", "Power-down", "&H40"),
        ("1", "140", "140", "Shunt and bus continuous", "&H40"), ("128", None, "4156", "Power down", "&H40")] + [
        # every entry of every list, and nothing selected in all four
        tuple(None if i < 0 else entries[i] for entries in (M.AVERAGING, M.CONVERSION_TIMES,
                                                          M.CONVERSION_TIMES, M.MODES)) + ("&H40",)
        for i in range(-1, 8)] + [(None, None, None, None, a) for a in gen.ADDRESSES],
    # old calibration text, address, displayed, metered
    "current-correction": [
        ("&H08,&H00", "&H40", "10", "10.2"), ("&H08,&H00", "&H40", "5", "4.9"), ("&H08,&H00", "&H40", "32.5", "32.8"),
        ("&H0A,&H1F", "&H40", "10", "10"), ("&H00,&H01", "&H40", "2", "5"), ("&H00,&H01", "&H40", "2", "7"),
        ("&H08,&H00", "&H41", "1", "1"), ("&H08,&H00", "&H40", "", ""), ("", "&H40", "", ""),
        ("&H08,&H00", "&H40", "1", ""), ("&H08,&H00", "&H40", "0", "1"), ("&H08,&H00", "&H40", "0", "0"),
        ("&H08,&H00", "&H40", "-0", "1"), ("&H08,&H00", "&H40", "1", "-1"), ("&H08,&H00", "&H40", "1", "16"),
        ("&H08,&H00", "&H40", "1", "15.9997"), ("&H08,&H00", "&H40", "1E-10", "1E10"),
        ("&H08,&H00", "&H40", "1E-300", "1E300"), ("&H08,&H00", "&H40", "1", "1E400"),
        ("&H08,&H00", "&H40", "1E400", "1"), ("&H08,&H00", "&H40", "1E-320", "1E-320"),
        ("&H00,&H01", "&H40", "1", "9223372036854775807"), ("&H00,&H01", "&H40", "1", "9223372036854774784"),
        ("&H00,&H01", "&H40", "1", "-9223372036854775808"), ("&H00,&H01", "&H40", "-2", "-65535"),
        ("&H08,\U0001F600", "&H40", "1", "1"), ("&H08,&H\U0001F600", "&H40", "1", "1"),
        ("&H0\U0001F600,&H00", "&H40", "1", "1")] + [
        (old, "&H40", "1", "1") for old in gen.OLD_CALIBRATIONS] + [
        ("&H08,&H00", a, "1", "1") for a in gen.ADDRESSES],
    # multiplier, displayed, metered
    "voltage-correction": [
        ("0.00125", "12.5", "12.6"), ("0.00125", "12", "11.9"), ("0.00125", "12", "12.3"), ("0.00125", "10", "9.99"),
        ("0.00125", "3", "3"), ("0.00125", "", ""), ("", "1", "1"), ("0.00125", "1", "x"), ("0.00125", "0", "1"),
        ("0.00125", "0", "0"), ("0.00125", "-0", "1"), ("0.00125", "1", "1E400"), ("1E400", "1", "1"),
        ("0.00125", "1E-300", "1E300"), ("1E-4951", "1", "1")] + [
        (m, "1", "1") for m in gen.MULTIPLIERS],
}


# each action's options in the order of its model function's texts, and whether it reads numbers
ACTIONS = {
    "calibration": (("shunt", "address"), M.calibration, True),
    "shunt-resistance": (("current", "millivolts"), M.shunt_resistance, True),
    "shunt-current": (("millivolts", "ohms"), M.shunt_current, True),
    "configuration": (("averaging", "bus-time", "shunt-time", "mode", "address"), M.configuration, False),
    "current-correction": (("old", "address", "displayed", "metered"), M.current_correction, True),
    "voltage-correction": (("multiplier", "displayed", "metered"), M.voltage_correction, True),
}


def batch_request(action, sep, texts):
    """An omitted list option is a list with nothing selected."""
    names = ACTIONS[action][0]
    request = {"action": action, "decimal-separator": sep}
    request.update((n, t) for n, t in zip(names, texts) if t is not None)
    return request


def run_batch(command, requests):
    """The batch program's answer to each request, in order, or the reason it gave none."""
    proc = subprocess.run(command, input="".join(json.dumps(r) + "\n" for r in requests),
                          capture_output=True, encoding="utf-8")
    answers = proc.stdout.splitlines()
    if len(answers) != len(requests) or proc.returncode not in (0, 1):
        sys.exit("velmora-cli batch gave %d answers to %d requests, exit status %d: %s"
                 % (len(answers), len(requests), proc.returncode, proc.stderr))
    return [json.loads(answer) for answer in answers]


# velmora-cli's chip tools, which batch mode takes besides the calculators. This model is of
# the calculators alone; the tools are held to their own tests (tests/cli, tests/calc/ina226).
CHIP_TOOLS = {"decode", "reading"}


def cli_actions(cli):
    """The calculators velmora-cli knows, as batch mode lists them for an unknown action,
    less the chip tools, which must all be listed too."""
    answer = run_batch(cli, [{"action": ""}])[0]
    listed = re.search(r"valid actions: (.*)$", answer["error"] or "")
    if not listed:
        sys.exit("velmora-cli batch did not list its actions: %r" % answer)
    listed = set(re.findall(r'"([^"]*)"', listed.group(1)))
    if not CHIP_TOOLS <= listed:
        sys.exit("velmora-cli batch does not list the chip tools %s: %r" % (sorted(CHIP_TOOLS), answer))
    return listed - CHIP_TOOLS


def expect(action, sep, texts):
    _, fn, reads_numbers = ACTIONS[action]
    fields, err = fn(*texts, sep) if reads_numbers else fn(*texts)
    return {"error": None if err is None else M.dialog_text(err),
            "fields": [{"name": n, "text": t} for n, t in fields]}


def random_case(rng, action, sep):
    if action == "configuration":
        return gen.configuration_choices(rng) + (gen.address(rng) if rng.random() < 0.2 else "&H40",)
    if action == "current-correction":
        return gen.current_correction_case(rng, sep)
    if action == "voltage-correction":
        return gen.voltage_correction_case(rng, sep)
    if action == "calibration":
        return (gen.calibration_shunt(rng, sep), gen.address(rng) if rng.random() < 0.3 else "&H40")
    if action == "shunt-resistance":
        r = rng.random()
        if r < 0.4:
            return (gen.number(rng, sep, 1, 500), gen.number(rng, sep, 10, 100))
        if r < 0.55:
            # quotient on a decimal tie: current 1 (or a power of two), voltage drop a dyadic tie times 1000
            p = 2 ** rng.randint(0, 6)
            t, _ = gen.dyadic_text(rng, sep, 1000 * p)
            return (str(p), t)
        if r < 0.7:
            # quotient just below 1.00000, 10.00000, 0.00001 boundaries
            target = rng.choice(["999999999999999999.999995", "999999999999999999.99999", "1e18", "999999999999999999.5",
                                 "99999999999999999.9999949", "0.999995", "0.9999949999", "0.99999500001", "9.999995", "0.000005",
                                 "0.0000049999999", "0.00000500000001", "99999999999999999.999995"])
            cur = gen.typical(rng, sep, 0.5, 500)
            return (cur, gen.render(gen.F(target) * 1000 * gen.F(M.to_double(M.str_to_float(cur, sep))),
                                    rng.randint(6, 25), sep, rng))
        return (gen.number(rng, sep, 1e-3, 1e4), gen.number(rng, sep, 1e-3, 1e4))
    # shunt-current
    r = rng.random()
    if r < 0.4:
        return (gen.number(rng, sep, 10, 100), gen.number(rng, sep, 0.0001, 10))
    if r < 0.55:
        t, _ = gen.dyadic_text(rng, sep, 1000)
        return (t, "1" if rng.random() < 0.7 else rng.choice(["0" + sep + "5", "2", "0" + sep + "25", "-1"]))
    if r < 0.65:
        # quotients near 10**15, 10**-4 and 10**-5 (format switches)
        target = gen.F(rng.choice(["1e15", "999999999999999.5", "999999999999999.4", "0.0001", "0.000099999999999999995",
                                   "0.00009999999999999995", "0.0000999999999999999", "1e-5"]))
        ohm = gen.typical(rng, sep, 0.001, 10)
        return (gen.render(target * 1000 * gen.F(M.to_double(M.str_to_float(ohm, sep))), rng.randint(15, 25), sep, rng), ohm)
    return (gen.number(rng, sep, 1e-3, 1e4), gen.number(rng, sep, 1e-6, 1e3))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--count", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--actions", default=",".join(ACTIONS))
    ap.add_argument("--every-configuration", action="store_true",
                    help="compare every combination of the configuration lists instead of random ones")
    target = ap.add_mutually_exclusive_group(required=True)
    target.add_argument("--cli", help="velmora-cli, run as `velmora-cli batch`")
    target.add_argument("--batch-command", help="a command line that speaks velmora-cli batch's protocol")
    ap.add_argument("--out", default="mismatches.jsonl")
    ap.add_argument("--save", help="also write every case with the program's output here")
    ap.add_argument("--seps", default=".,", help="separators to alternate between")
    args = ap.parse_args()
    cli = [args.cli, "batch"] if args.cli else shlex.split(args.batch_command)
    rng = random.Random(args.seed)
    # A lone surrogate (a cut pair quoted in an error) is written as its JSON escape.
    out = open(args.out, "w", encoding="utf-8", errors="backslashreplace")
    save = open(args.save, "w", encoding="utf-8", errors="backslashreplace") if args.save else None
    if cli_actions(cli) != set(ACTIONS):
        print("the model's actions %s differ from velmora-cli's %s" % (sorted(ACTIONS), sorted(cli_actions(cli))))
        return 1
    stats = Counter()
    kinds = Counter()
    cases = []
    for action in args.actions.split(","):
        fixed = [(".", c) for c in FIXED[action]]
        if ACTIONS[action][2]:
            fixed += [(",", tuple(t.replace(".", ",") for t in c)) for c in FIXED[action]]
        cases += [(action, sep, texts) for sep, texts in fixed]
        if action == "configuration" and args.every_configuration:
            cases += [(action, ".", c + ("&H40",)) for c in gen.every_configuration()]
        else:
            for i in range(args.count):
                sep = args.seps[i % len(args.seps)]
                cases.append((action, sep, random_case(rng, action, sep)))
    answers = run_batch(cli, [batch_request(action, sep, texts) for action, sep, texts in cases])
    for (action, sep, texts), answer in zip(cases, answers):
        want = expect(action, sep, texts)
        got = {"error": answer["error"],
               "fields": [{"name": f["name"], "text": f["text"]} for f in answer["fields"]]}
        if save:
            save.write(json.dumps({"action": action, "sep": sep, "texts": texts, "cli": answer},
                                  ensure_ascii=False) + "\n")
        stats[action, "compared"] += 1
        kinds[action, "error" if want["error"] else "ok"] += 1
        if got != want:
            stats[action, "mismatch"] += 1
            out.write(json.dumps({"action": action, "sep": sep, "texts": texts, "cli": answer,
                                  "model": want}, ensure_ascii=False) + "\n")
            out.flush()
    for k, v in sorted(stats.items()):
        print(k, v)
    for k, v in sorted(kinds.items()):
        print("expected", k, v)
    return 1 if any(key[1] == "mismatch" for key in stats) else 0


if __name__ == "__main__":
    sys.exit(main())
