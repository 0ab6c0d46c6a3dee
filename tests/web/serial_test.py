"""The chip page's Pico section in headless Chromium, against the console double: the double
built as WebAssembly behind a stand-in for navigator.serial, put in place before the page
loads (a headless browser cannot pick a port in its chooser). Connecting, again after
disconnecting, or no port chosen; the registers read and decoded, live readings, a statement
written only after its confirmation and verified; a chip with other IDs refused with nothing
written; faults named at their field; a running program, noise and a lost port; and a browser
without Web Serial.

  /usr/bin/python3 serial_test.py SITE_FOLDER STAND_IN_FOLDER
"""
import json
import os
import shutil
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

import browser
from browser import by_id

SITE = None
STAND_IN = None

# Runs before the page's own scripts: navigator.serial is the stand-in from the start, its one
# port the double with WORDS as its options.
STAND_IN_SCRIPT = """(() => {
  const ready = (async () => {
    const source = await (await fetch('/standin/consoledouble-wasm.js')).text();
    const createConsoleDouble = new Function(source + '\\nreturn createConsoleDouble;')();
    const { createSerialStandIn } = await import('/standin/serialstandin.mjs');
    return createSerialStandIn(createConsoleDouble, WORDS);
  })();
  Object.defineProperty(navigator, 'serial', { configurable: true, value: {
    requestPort: async () => (await ready).requestPort(),
    getPorts: async () => (await ready).getPorts(),
    addEventListener() {},
    removeEventListener() {},
  }});
})();"""

# A browser without Web Serial (Firefox, Safari, a phone's browser).
NO_SERIAL_SCRIPT = "delete Navigator.prototype.serial;"

# Asks for the corrections, and clicks Interrupt as the transcript shows the Pico's answer to
# the first command line that reads the current register (pointer 4 at address 64).
INTERRUPT_AFTER_FIRST_CURRENT = """
  const transcript = document.getElementById('PicoTranscript');
  let asked = false;
  const observer = new MutationObserver((records) => {
    for (const line of records.flatMap((record) => Array.from(record.addedNodes))) {
      if (line.dataset.from === 'velmora' && / 64,0,1,4:/.test(line.textContent))
        asked = true;
      else if (asked && line.dataset.from === 'pico' && !line.textContent.startsWith('>')) {
        observer.disconnect();
        document.getElementById('PicoInterrupt').click();
        return;
      }
    }
  });
  observer.observe(transcript, { childList: true });
  document.getElementById('PicoCorrections').click();
"""

# The calibration panel's statement for its default shunt, 0.0025 ohms: 0800h.
CALIBRATION_STATEMENT = "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"
CIRCUIT = ["--current", "2.5", "--bus", "12", "--shunt", "0.0025"]


class PicoOverWebSerial(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The page and the stand-in from one origin, as the page would have them.
        cls.root = tempfile.mkdtemp(prefix="velmora-serial-")
        for name in os.listdir(SITE):
            os.symlink(os.path.join(SITE, name), os.path.join(cls.root, name))
        os.symlink(STAND_IN, os.path.join(cls.root, "standin"))
        cls.server = browser.Server(cls.root)
        cls.context = browser.chromium()
        cls.driver = cls.context.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.context.__exit__(None, None, None)
        cls.server.stop()
        shutil.rmtree(cls.root, ignore_errors=True)

    def setUp(self):
        self.scripts = []

    def tearDown(self):
        for identifier in self.scripts:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": identifier})

    def open(self, script):
        for identifier in self.scripts:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": identifier})
        added = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        self.scripts = [added["identifier"]]
        browser.open_page(self.driver, self.server.url + "chip.html")

    def open_with_double(self, words):
        self.open(STAND_IN_SCRIPT.replace("WORDS", json.dumps(words)))

    def wait(self, condition, timeout=15):
        return WebDriverWait(self.driver, timeout).until(lambda d: condition())

    def type_into(self, name, text):
        field = by_id(self.driver, name)
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(text if text else Keys.DELETE)

    def connect(self, pins=("GP0", "GP1")):
        self.type_into("PicoSda", pins[0])
        self.type_into("PicoScl", pins[1])
        by_id(self.driver, "PicoConnect").click()
        self.wait(lambda: by_id(self.driver, "PicoStatus").text.startswith("Connected"))
        self.assertEqual(by_id(self.driver, "PicoStatus").text,
                         "Connected to the Pico's console (USB 2E8A:000A).")

    def idle(self):
        """Waits until the session has no request in progress, or the port is gone."""
        self.wait(lambda: by_id(self.driver, "PicoRead").is_enabled()
                  or by_id(self.driver, "PicoConnect").text == "Connect")

    def read_registers(self):
        """Reads every register through the button: {pointer: {key: text}}, or the failure."""
        self.driver.execute_script("document.getElementById('PicoRegisters').replaceChildren()")
        by_id(self.driver, "PicoRead").click()
        self.idle()
        failure = self.failure("PicoFailure")
        if failure:
            return failure
        return {table.get_attribute("data-pointer"):
                {row.get_attribute("data-key"): row.find_element(By.TAG_NAME, "td").text
                 for row in table.find_elements(By.TAG_NAME, "tr")}
                for table in self.driver.find_elements(By.CSS_SELECTOR, "#PicoRegisters table")}

    def failure(self, where):
        shown = self.driver.find_elements(By.CSS_SELECTOR, "#%s .error" % where)
        return shown[0].text if shown else None

    def transcript(self):
        return self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#PicoTranscript li'), (li) => li.textContent)")

    def typed(self):
        return self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#PicoTranscript li[data-from=velmora]'), "
            "(li) => li.textContent)")

    def ask_to_write(self, statement):
        self.type_into("PicoStatement", statement)
        by_id(self.driver, "PicoWrite").click()

    def test_registers_read_and_decoded(self):
        self.open_with_double(CIRCUIT)
        self.connect()
        registers = self.read_registers()
        # pointer, key, text: as velmora-cli chip read decodes them; the calibration 0 at power-on
        # leaves current and power unread
        expected = [
            ("00h", "value", "4127h (16679)"),
            ("00h", "statement", "I2C WRITE &H40,&H00,&H03,&H00,&H41,&H27"),
            ("01h", "shunt-voltage", "0.00625 V"),
            ("02h", "bus-voltage", "12 V"),
            ("04h", "current", None),
            ("05h", "value", "0000h (0)"),
            ("FEh", "identity", "an INA226's"),
            ("FFh", "identity", "an INA226's"),
        ]
        self.assertEqual(sorted(registers), ["00h", "01h", "02h", "03h", "04h", "05h", "06h", "07h", "FEh", "FFh"])
        for pointer, key, text in expected:
            with self.subTest(pointer=pointer, key=key):
                self.assertEqual(registers[pointer].get(key), text)
        self.assertEqual(
            self.driver.find_element(By.CSS_SELECTOR, "#PicoRegisters > .pico-notes").text,
            "Velmora opened the bus with SETPIN GP0,GP1,I2C and I2C OPEN 100,1000 and closes it again with "
            "I2C CLOSE.")
        self.assertEqual(self.typed()[-1], "I2C CLOSE")

    def test_write_only_after_confirmation_then_verified_and_watched(self):
        self.open_with_double(CIRCUIT)
        self.connect()
        before = self.transcript()

        # the confirmation shows exactly the statement; nothing is sent before its click
        self.ask_to_write(CALIBRATION_STATEMENT)
        confirm = by_id(self.driver, "PicoConfirm")
        self.assertTrue(confirm.is_displayed())
        self.assertEqual(by_id(self.driver, "PicoConfirmStatement").text, CALIBRATION_STATEMENT)
        lines = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#PicoConfirmLines li'), (li) => li.textContent)")
        self.assertEqual(lines.count(CALIBRATION_STATEMENT), 1)
        self.assertEqual(self.transcript(), before)

        # cancelled, or the statement changed under it: gone, and still nothing sent
        by_id(self.driver, "PicoConfirmCancel").click()
        self.assertFalse(confirm.is_displayed())
        self.ask_to_write(CALIBRATION_STATEMENT)
        by_id(self.driver, "PicoStatement").send_keys("0")
        self.assertFalse(confirm.is_displayed())
        self.assertEqual(self.transcript(), before)
        self.assertEqual(self.read_registers()["05h"]["value"], "0000h (0)")

        self.ask_to_write(CALIBRATION_STATEMENT)
        by_id(self.driver, "PicoConfirmWrite").click()
        self.idle()
        self.assertEqual(self.typed().count(CALIBRATION_STATEMENT), 1)
        self.assertIsNone(self.failure("PicoWriteResult"))
        self.assertEqual(by_id(self.driver, "PicoWriteResult").find_element(By.TAG_NAME, "p").text,
                         "Written, and read back as written.")
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "#PicoReadBack tr").text,
                         "Register 05h reads 0800h, as written")

        # the calibration now reads current and power in amperes and watts
        registers = self.read_registers()
        self.assertEqual((registers["05h"]["value"], registers["04h"]["current"], registers["03h"]["power"]),
                         ("0800h (2048)", "2.5 A", "30 W"))

        by_id(self.driver, "PicoWatch").click()
        self.wait(lambda: by_id(self.driver, "PicoCurrent").text != "")
        self.assertEqual([by_id(self.driver, name).text for name in ("PicoCurrent", "PicoBus", "PicoPower")],
                         ["2.5 A", "12 V", "30 W"])
        self.assertEqual(by_id(self.driver, "PicoWatch").text, "Stop")
        self.assertFalse(by_id(self.driver, "PicoRead").is_enabled())
        by_id(self.driver, "PicoWatch").click()
        self.idle()
        self.assertEqual(by_id(self.driver, "PicoWatch").text, "Watch")
        stopped = len(self.transcript())
        self.driver.execute_script("return new Promise((done) => setTimeout(done, 1500))")
        self.assertEqual(len(self.transcript()), stopped)

    def test_corrections_read_from_the_chip_fill_the_calculators(self):
        # 2.5 A and 12 V at the double; calibration 0800h read with a 0.002 ohm shunt gives a
        # Current LSB of 1.25 mA, so the current register's 2500 displays 3.125 A; the bus
        # register's 9600 steps of 0.0012812 V display 12.29952 V.
        self.open_with_double(CIRCUIT)
        self.connect()
        values = ("PicoOldCalibration", "PicoDisplayedCurrent", "PicoDisplayedVolts")

        # with the calibration still 0 the current register reads 0 whatever flows: refused
        by_id(self.driver, "PicoCorrections").click()
        self.idle()
        self.assertEqual(self.failure("PicoCorrectionsResult"),
                         "The calibration register reads 0, so the current register reads 0 whatever flows: "
                         "write the calibration first")
        self.assertFalse(by_id(self.driver, "PicoCorrectionValues").is_displayed())

        self.ask_to_write(CALIBRATION_STATEMENT)
        by_id(self.driver, "PicoConfirmWrite").click()
        self.idle()
        self.type_into("PicoShunt", "0.002")
        self.type_into("PicoMultiplier", "0.0012812")
        by_id(self.driver, "PicoCorrections").click()
        self.assertFalse(by_id(self.driver, "PicoRead").is_enabled())
        self.idle()
        self.assertIsNone(self.failure("PicoCorrectionsResult"))
        self.assertEqual([by_id(self.driver, name).text for name in values], ["&H08,&H00", "3.125", "12.29952"])
        self.assertEqual([line for line in self.typed() if "WRITE" in line.upper() and "&H05" in line.upper()],
                         [CALIBRATION_STATEMENT])
        self.assertEqual(by_id(self.driver, "PicoWatch").text, "Watch")

        # interrupted once the first reading's current register (04h) has come, four readings
        # short: nothing to fill in, and the page free again. The click comes from the page
        # itself as that answer is shown, so no reading can come between.
        self.driver.execute_script(INTERRUPT_AFTER_FIRST_CURRENT)
        self.idle()
        self.assertTrue(self.failure("PicoCorrectionsResult").startswith("Interrupted"),
                        self.failure("PicoCorrectionsResult"))
        self.assertFalse(by_id(self.driver, "PicoCorrectionValues").is_displayed())
        by_id(self.driver, "PicoCorrections").click()
        self.idle()
        self.assertIsNone(self.failure("PicoCorrectionsResult"))

        # the link opens the calculators with those three fields filled, the metered current
        # next to type, and the current correction takes the handed-over texts (as velmora-cli
        # current-correction --old "&H08,&H00" --displayed 3.125 --metered 3.2 does)
        link = by_id(self.driver, "PicoUseCorrections")
        self.assertEqual(link.get_attribute("target"), "_blank")
        browser.open_page(self.driver, link.get_attribute("href"))
        filled = {name: by_id(self.driver, name).get_attribute("value")
                  for name in ("LabeledEdit8", "LabeledEdit1", "LabeledEdit3")}
        self.assertEqual(filled, {"LabeledEdit8": "&H08,&H00", "LabeledEdit1": "3.125", "LabeledEdit3": "12.29952"})
        self.assertEqual(self.driver.execute_script("return location.hash"), "")
        self.wait(lambda: self.driver.switch_to.active_element.get_attribute("id") == "LabeledEdit2")
        self.driver.switch_to.active_element.send_keys("3.2")
        by_id(self.driver, "ColorButton1").click()
        self.assertEqual(by_id(self.driver, "LabeledEdit5").get_attribute("value"),
                         "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H31")

        # a hand-over to the page already open is taken too; one naming any other field fills
        # nothing there
        browser.open_page(self.driver, self.server.url + "index.html#Edit2=9&LabeledEdit7=9&LabeledEdit1=1.5")
        self.wait(lambda: by_id(self.driver, "LabeledEdit1").get_attribute("value") == "1.5")
        self.assertEqual([by_id(self.driver, name).get_attribute("value") for name in ("Edit2", "LabeledEdit7",
                                                                                       "LabeledEdit1")],
                         ["0.0025", "0.00125", "1.5"])

    def test_other_chips_are_not_written(self):
        # the double's options, and what the failure says; nothing but reads typed, and the
        # calibration register as it was
        cases = [
            (["--manufacturer-id", "0x1234"], "is not an INA226: its manufacturer ID reads 1234h and its die ID 2260h"),
            (["--die-id", "0x2261"], "is not an INA226: its manufacturer ID reads 5449h and its die ID 2261h"),
            (["--no-chip"], "(MM.I2C 1: no acknowledge)"),
        ]
        for words, said in cases:
            with self.subTest(words=words):
                self.open_with_double(CIRCUIT + words)
                self.connect()
                self.ask_to_write(CALIBRATION_STATEMENT)
                by_id(self.driver, "PicoConfirmWrite").click()
                self.idle()
                self.assertIn(said, self.failure("PicoWriteResult"))
                self.assertNotIn(CALIBRATION_STATEMENT, self.typed())
                # only other IDs can be overruled, and only by the user's click
                self.assertEqual(len(self.driver.find_elements(By.ID, "PicoWriteAnyway")),
                                 0 if "--no-chip" in words else 1)
                if "--no-chip" not in words:
                    self.assertEqual(self.read_registers()["05h"]["value"], "0000h (0)")

    def test_another_chip_written_when_the_user_insists(self):
        self.open_with_double(CIRCUIT + ["--manufacturer-id", "0x1234"])
        self.connect()
        self.ask_to_write(CALIBRATION_STATEMENT)
        by_id(self.driver, "PicoConfirmWrite").click()
        self.idle()
        by_id(self.driver, "PicoWriteAnyway").click()
        self.idle()
        self.assertEqual(self.typed().count(CALIBRATION_STATEMENT), 1)
        self.assertIsNone(self.failure("PicoWriteResult"))
        result = by_id(self.driver, "PicoWriteResult").text
        self.assertIn("Written, and read back as written.", result)
        self.assertIn("Written as you insisted, though the chip's IDs read 1234h and 2260h", result)
        self.assertEqual(self.read_registers()["05h"]["value"], "0800h (2048)")

    def test_faults_named_at_their_field(self):
        # field texts, the button, the message shown and the field marked; nothing typed
        cases = [
            ({"PicoAddress": "&H80"}, "PicoRead",
             "I2C address: Address '&H80' at character 1 is outside 0 to 127", "PicoAddress"),
            ({"PicoSda": "GP0", "PicoScl": ""}, "PicoRead",
             "SCL pin: Give both pins, SDA and SCL, or neither", "PicoScl"),
            ({"PicoSda": "GP2", "PicoScl": "GP3"}, "PicoWatch",
             "SDA pin: GP2 is no SDA pin of I2C: its SDA pins are GP0, GP4, GP8, GP12, GP16 and GP20", "PicoSda"),
            ({"PicoShunt": "0"}, "PicoWatch", "Shunt resistance in ohms: The shunt resistance must be above 0 ohms",
             "PicoShunt"),
            ({"PicoMultiplier": "x"}, "PicoCorrections",
             "Voltage multiplier of your program: 'x' is not a valid floating point value", "PicoMultiplier"),
            ({"PicoShunt": ""}, "PicoCorrections",
             "Shunt resistance in ohms: Give the shunt resistance: the current register is read with it", "PicoShunt"),
            ({"PicoStatement": "I2C WRITE &H40,&H00,&H03,&H05,&H08"}, "PicoWrite",
             "Statement, as a panel printed it: Byte count '&H03' at character 21 does not match the 2 bytes that "
             "follow. Nothing was sent to the Pico.", "PicoStatement"),
        ]
        self.open_with_double(CIRCUIT)
        self.connect()
        for values, button, message, field in cases:
            with self.subTest(values=values):
                self.type_into("PicoAddress", "&H40")
                self.type_into("PicoSda", "GP0")
                self.type_into("PicoScl", "GP1")
                self.type_into("PicoShunt", "0.0025")
                self.type_into("PicoMultiplier", "0.00125")
                for name, text in values.items():
                    self.type_into(name, text)
                by_id(self.driver, button).click()
                where = {"PicoWrite": "PicoWriteResult", "PicoCorrections": "PicoCorrectionsResult"}.get(button, "PicoFailure")
                shown = self.failure(where)
                self.assertEqual(shown, message)
                marked = self.driver.find_elements(By.CSS_SELECTOR, "[aria-invalid=true]")
                self.assertEqual([element.get_attribute("id") for element in marked], [field])
                self.assertFalse(by_id(self.driver, "PicoConfirm").is_displayed())
                self.assertEqual(self.transcript(), [])
                self.assertEqual(by_id(self.driver, "PicoWatch").text, "Watch")

    def test_failures_mark_the_field_to_mend(self):
        # the double's options, the pins given, the request: the field marked beside the failure
        cases = [
            ([], ("", ""), "read", "PicoSda"),
            ([], ("", ""), "write", "PicoSda"),
            (["--no-chip"], ("GP0", "GP1"), "read", "PicoAddress"),
            (["--no-chip"], ("GP0", "GP1"), "write", "PicoStatement"),
            (["--bus-open"], ("", ""), "read", None),
        ]
        for words, pins, request, field in cases:
            with self.subTest(words=words, pins=pins, request=request):
                self.open_with_double(CIRCUIT + words)
                self.connect(pins)
                if request == "read":
                    by_id(self.driver, "PicoRead").click()
                else:
                    self.ask_to_write(CALIBRATION_STATEMENT)
                    by_id(self.driver, "PicoConfirmWrite").click()
                self.idle()
                failure = self.failure("PicoWriteResult" if request == "write" else "PicoFailure")
                self.assertEqual(failure is not None, field is not None)
                marked = self.driver.find_elements(By.CSS_SELECTOR, "[aria-invalid=true]")
                self.assertEqual([element.get_attribute("id") for element in marked], [field] if field else [])

    def test_running_program_left_alone_until_interrupted(self):
        self.open_with_double(CIRCUIT + ["--running-program", "--program-interval", "100"])
        self.connect()
        failure = self.read_registers()
        self.assertIsInstance(failure, str)
        self.assertIn("program", failure)
        self.assertNotIn("^C", self.typed())
        by_id(self.driver, "PicoInterrupt").click()
        self.wait(lambda: by_id(self.driver, "PicoStatus").text.startswith("Interrupted"))
        self.assertEqual(self.read_registers()["02h"]["bus-voltage"], "12 V")

    def test_noise_from_the_pico_is_shown_only_as_printable_text(self):
        # random bytes, escapes and markup-like text among them, before and between the answers
        self.open_with_double(CIRCUIT + ["--garbage-at-start", "300", "--seed", "7"])
        self.connect()
        self.assertEqual(self.read_registers()["02h"]["bus-voltage"], "12 V")
        for line in self.transcript():
            self.assertTrue(all(" " <= c <= "~" for c in line), repr(line))
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#PicoTranscript *:not(li)")), 0)

    def test_lost_port(self):
        self.open_with_double(CIRCUIT + ["--drop-in-answer", "3"])
        self.connect()
        failure = self.read_registers()
        self.assertIsInstance(failure, str)
        self.wait(lambda: by_id(self.driver, "PicoConnect").text == "Connect")
        self.assertTrue(by_id(self.driver, "PicoStatus").text.startswith("The Pico's port closed"))
        self.assertFalse(by_id(self.driver, "PicoRead").is_enabled())
        self.assertFalse(by_id(self.driver, "PicoWrite").is_enabled())

    def test_disconnect_and_connect_again(self):
        # the Pico keeps running; a new port opened is a new session at its prompt
        self.open_with_double(CIRCUIT)
        self.connect()
        by_id(self.driver, "PicoConnect").click()
        self.wait(lambda: by_id(self.driver, "PicoStatus").text == "Disconnected.")
        self.assertEqual([by_id(self.driver, name).is_enabled() for name in ("PicoRead", "PicoWatch", "PicoWrite")],
                         [False, False, False])
        self.connect()
        self.assertEqual(self.read_registers()["02h"]["bus-voltage"], "12 V")

    def test_no_port_chosen(self):
        # the chooser closed without a port, as the browser reports it
        self.open("""Object.defineProperty(navigator, 'serial', { value: {
            requestPort: () => Promise.reject(new DOMException('No port selected by the user.', 'NotFoundError')),
            getPorts: async () => [], addEventListener() {}, removeEventListener() {} } });""")
        by_id(self.driver, "PicoConnect").click()
        self.wait(lambda: by_id(self.driver, "PicoStatus").text == "No port was chosen.")
        self.assertEqual(by_id(self.driver, "PicoConnect").text, "Connect")
        self.assertTrue(by_id(self.driver, "PicoConnect").is_enabled())
        self.assertFalse(by_id(self.driver, "PicoRead").is_enabled())

    def test_without_web_serial(self):
        self.open(NO_SERIAL_SCRIPT)
        self.assertFalse(self.driver.execute_script("return 'serial' in navigator"))
        self.assertTrue(by_id(self.driver, "PicoUnavailable").is_displayed())
        self.assertFalse(by_id(self.driver, "PicoTools").is_displayed())
        # the statements still come with their copy buttons
        self.type_into("DecodeText", CALIBRATION_STATEMENT)
        by_id(self.driver, "Decode").click()
        buttons = self.driver.find_elements(By.CSS_SELECTOR, "#HostFormList .host button")
        self.assertEqual(len(buttons), 4)
        self.assertTrue(all(button.is_displayed() for button in buttons))
        self.assertEqual(by_id(self.driver, "HostForm-webmite").text, CALIBRATION_STATEMENT)


if __name__ == "__main__":
    SITE, STAND_IN = sys.argv[1], sys.argv[2]
    sys.argv[1:] = sys.argv[3:]
    unittest.main(verbosity=2)
