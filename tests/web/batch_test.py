"""The node entry (velmora-batch.mjs): velmora-cli batch's protocol on the WebAssembly build,
its exit statuses, line handling and separators. The differential check compares its answers
with the model's on many more cases (tests/differential/run.py --batch-command).

  python3 batch_test.py SITE_FOLDER [NODE]
"""
import json
import os
import subprocess
import sys
import unittest

SITE = NODE = None

CALIBRATION_FIELDS = [
    {"key": "max_current", "name": "Edit1", "text": "32.768"},
    {"key": "calibration_decimal", "name": "Edit3", "text": "2048"},
    {"key": "calibration_hex", "name": "Edit4", "text": "&H08 &H00"},
    {"key": "statement", "name": "Edit5", "text": "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"},
]


def run(stdin, *args, env=None):
    """The entry's exit status, its answers parsed, and its error output."""
    environment = dict(os.environ, LANG="C.UTF-8", LC_ALL="", LC_NUMERIC="")
    environment.update(env or {})
    entry = os.path.join(SITE, "velmora-batch.mjs")
    if isinstance(stdin, bytes):
        done = subprocess.run([NODE, entry, *args], input=stdin, capture_output=True, env=environment)
    else:
        done = subprocess.run([NODE, entry, *args], stdin=stdin, capture_output=True, env=environment)
    answers = [json.loads(line) for line in done.stdout.decode().splitlines()]
    return done.returncode, answers, done.stderr.decode()


class Protocol(unittest.TestCase):
    def test_exit_status_and_answers(self):
        good = b'{"action":"calibration","shunt":"0.0025"}'
        failing = b'{"action":"shunt-current","millivolts":"50","ohms":"0"}'
        # input, exit status, per answer: (action, error or None)
        cases = [
            ("no input", b"", 0, []),
            ("one request", good + b"\n", 0, [("calibration", None)]),
            ("last line without a line break", good + b"\n" + good, 0, [("calibration", None)] * 2),
            ("a failing calculation", good + b"\n" + failing + b"\n", 1,
             [("calibration", None), ("shunt-current", "Floating point division by zero.")]),
            ("a line that is no JSON, and the rest still run", b"{nonsense\n" + good + b"\n", 1,
             [(None, ...), ("calibration", None)]),
            ("blank lines, passed over", b"\n \t\r\n" + good + b"\n", 0, [("calibration", None)]),
        ]
        for name, stdin, status, expected in cases:
            with self.subTest(name):
                code, answers, _ = run(stdin, "--decimal-separator", ".")
                self.assertEqual(code, status)
                self.assertEqual(len(answers), len(expected))
                for number, (answer, (action, error)) in enumerate(zip(answers, expected), 1):
                    self.assertEqual(answer["action"], action)
                    if error is ...:
                        self.assertTrue(answer["error"])
                        self.assertEqual(answer["line"], number)
                    else:
                        self.assertEqual(answer["error"], error)
                    if action == "calibration":
                        self.assertEqual(answer["fields"], CALIBRATION_FIELDS)
        # A blank line still counts: the answer names the request's own line.
        _, answers, _ = run(b"\n\n" + good + b"\n", "--decimal-separator", ".")
        self.assertEqual([answer["line"] for answer in answers], [3])

    def test_unreadable_input(self):
        folder = os.open(SITE, os.O_RDONLY)  # reading a folder fails with EISDIR
        try:
            code, answers, errors = run(folder)
        finally:
            os.close(folder)
        self.assertEqual(code, 2)
        self.assertEqual(answers, [])
        self.assertIn("cannot read standard input", errors)

    def test_separators(self):
        comma = b'{"action":"calibration","shunt":"0,0025"}\n'
        cases = [
            ("option", ["--decimal-separator", ","], {}, 0),
            ("the environment's language", [], {"LANG": "de_DE.UTF-8"}, 0),
            ("LC_ALL before LANG", [], {"LANG": "de_DE.UTF-8", "LC_ALL": "en_US.UTF-8"}, 1),
            ("a full stop by default", [], {}, 1),
        ]
        for name, args, env, status in cases:
            with self.subTest(name):
                code, answers, _ = run(comma, *args, env=env)
                self.assertEqual(code, status)
                if status == 0:
                    self.assertEqual(answers[0]["fields"][0]["text"], "32,768")
                else:
                    self.assertEqual(answers[0]["error"], "'0,0025' is not a valid floating point value.")

    def test_refused_separator(self):
        code, answers, errors = run(b"", "--decimal-separator", "e")
        self.assertEqual(code, 2)
        self.assertIn("refused", errors)


if __name__ == "__main__":
    SITE = os.path.abspath(sys.argv[1])
    NODE = sys.argv[2] if len(sys.argv) > 2 else "node"
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
