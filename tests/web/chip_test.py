"""The chip tools page in headless Chromium: statements read back with their host forms, copy
buttons and notes, readings modelled, failures shown as text naming the field at fault, and
requests no form sends answered by the core with their fault.

  /usr/bin/python3 chip_test.py SITE_FOLDER
"""
import os
import sys
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

import browser
from browser import by_id

SITE = None


class ChipTools(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browser.Server(SITE)
        cls.context = browser.chromium()
        cls.driver = cls.context.__enter__()
        # The copy buttons write to the clipboard: allowed for this origin, as a user would.
        cls.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": cls.server.url.rstrip("/"), "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    @classmethod
    def tearDownClass(cls):
        cls.context.__exit__(None, None, None)
        cls.server.stop()

    def setUp(self):
        browser.open_page(self.driver, self.server.url + "chip.html")

    def fill(self, values, button):
        for name, text in values.items():
            field = by_id(self.driver, name)
            field.click()
            field.send_keys(Keys.CONTROL, "a")
            field.send_keys(text if text else Keys.DELETE)
        by_id(self.driver, button).click()

    def lines(self, result):
        return {row.get_attribute("data-key"): row.find_element(By.TAG_NAME, "td").text
                for row in self.driver.find_elements(By.CSS_SELECTOR, "#%s tr" % result)}

    def error(self, result):
        errors = self.driver.find_elements(By.CSS_SELECTOR, "#%s .error" % result)
        return errors[0].text if errors else None

    def invalid_fields(self):
        return [field.get_attribute("id") for field in self.driver.find_elements(By.CSS_SELECTOR, "[aria-invalid=true]")]

    def test_decode(self):
        # text, shunt, register, address: the lines expected (velmora-cli decode's), or the error
        # and the field it names (velmora-cli's option)
        cases = [
            ("I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00", "0.0025", "", "",
             {"address": "&H40 (64)", "register": "calibration (05h)", "value": "0800h (2048)",
              "statement": "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"}, None, None),
            ("&H0A,&H00", "", "calibration", "&H41",
             {"value": "0A00h (2560)", "address": "&H41 (65)",
              "statement": "I2C WRITE &H41,&H00,&H03,&H05,&H0A,&H00"}, None, None),
            ("I2C WRITE &H80,0,3,5,8,0", "", "", "", {},
             "Address '&H80' at character 11 is outside the 7-bit range 0 to 127.", None),
            ("<img src=x onerror=window.velmoraInjected=1>", "", "", "", {},
             "Expected the high byte at character 1.", None),
            ("&H0A,&H00", "", "foo", "", {},
             "Register (name or pointer): 'foo' names no INA226 register; the writable ones are configuration, "
             "calibration, mask-enable and alert-limit", "DecodeRegister"),
            ("&H0A,&H00", "", "", "x", {}, "I2C address: Expected the address at character 1.", "DecodeAddress"),
            ("&H0A,&H00", "0", "", "", {}, "Shunt resistance in ohms: The shunt resistance must be above 0 ohms.",
             "DecodeShunt"),
        ]
        for text, shunt, register, address, expected, error, invalid in cases:
            with self.subTest(text):
                self.setUp()
                if register or address:
                    by_id(self.driver, "DecodeForm").find_element(By.TAG_NAME, "summary").click()
                values = {"DecodeText": text, "DecodeShunt": shunt, "DecodeRegister": register,
                          "DecodeAddress": address}
                self.fill({name: value for name, value in values.items() if value}, "Decode")
                lines = self.lines("DecodeResult")
                for key, value in expected.items():
                    self.assertEqual(lines.get(key), value, key)
                self.assertEqual(self.error("DecodeResult"), error)
                self.assertEqual(self.invalid_fields(), [invalid] if invalid else [])
                if text.startswith("<"):
                    # refused, and never run
                    self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "main img")), 0)
                    self.assertIsNone(self.driver.execute_script("return window.velmoraInjected"))
                self.assertEqual(by_id(self.driver, "HostForms").is_displayed(), not error)

    def test_host_forms_and_copy(self):
        self.fill({"DecodeText": "I2C WRITE &H40,&H00,&H03,&H05,&H0A,&H00"}, "Decode")
        forms = {row.get_attribute("data-host"): row.find_element(By.TAG_NAME, "output").text
                 for row in self.driver.find_elements(By.CSS_SELECTOR, "#HostFormList .host")}
        self.assertEqual(forms, {
            "webmite": "I2C WRITE &H40,&H00,&H03,&H05,&H0A,&H00",
            "micropython": "i2c.writeto_mem(0x40, 0x05, b'\\x0a\\x00')",
            "arduino": "Wire.beginTransmission(0x40); Wire.write(0x05); Wire.write(0x0a); "
                       "Wire.write(0x00); Wire.endTransmission();",
            "i2cset": "i2cset -y 1 0x40 0x05 0x0a 0x00 i",
        })
        self.driver.find_element(By.CSS_SELECTOR, "[data-host=arduino] button").click()
        WebDriverWait(self.driver, 5).until(
            lambda d: d.find_element(By.CSS_SELECTOR, "[data-host=arduino] button").text == "Copied")
        self.driver.set_script_timeout(10)
        copied = self.driver.execute_async_script(
            "const done = arguments[0]; navigator.clipboard.readText().then(done, (e) => done('failed: ' + e))")
        self.assertEqual(copied, forms["arduino"])

    def test_host_forms_carry_their_notes(self):
        # what each host's form leaves out of a statement for the second channel with option 1,
        # as velmora-cli notes it
        self.fill({"DecodeText": "I2C2 WRITE &H40,&H01,&H03,&H05,&H08,&H00"}, "Decode")
        self.assertEqual(
            {row.find_element(By.TAG_NAME, "th").text: row.find_element(By.TAG_NAME, "td").text
             for row in self.driver.find_elements(By.CSS_SELECTOR, "#DecodeResult tr")[:3]},
            {"I2C address": "&H40 (64)", "I2C channel": "2 (I2C2)",
             "Option": "1: the Pico keeps the bus after the bytes (no stop)"})
        second_channel = "The statement writes on WebMite's second I2C channel (I2C2); "
        expected = {
            "webmite": ("I2C2 WRITE &H40,&H01,&H03,&H05,&H08,&H00", []),
            "micropython": ("i2c.writeto(0x40, b'\\x05\\x08\\x00', False)",
                            [second_channel + "the MicroPython form writes on whichever bus i2c was made for"]),
            "arduino": ("Wire.beginTransmission(0x40); Wire.write(0x05); Wire.write(0x08); Wire.write(0x00); "
                        "Wire.endTransmission(false);",
                        [second_channel + "the Arduino form writes on Wire, the first bus (a second one, where the "
                                          "board has it, is Wire1)"]),
            "i2cset": ("i2cset -y 1 0x40 0x05 0x08 0x00 i",
                       ["i2cset ends every write with a stop: the statement's option 1 (keep the bus, no stop after "
                        "the bytes) is not kept",
                        second_channel + "i2cset writes on Linux bus 1, which may not be the bus the chip is on"]),
        }
        for host, (form, notes) in expected.items():
            with self.subTest(host):
                output = self.driver.find_element(By.CSS_SELECTOR, ".host[data-host=%s] output" % host)
                self.assertEqual(output.text, form)
                shown = self.driver.find_elements(By.CSS_SELECTOR, "ul.notes[data-host=%s] li" % host)
                self.assertEqual([note.text for note in shown], notes)
                if notes:  # read out with the form it belongs to
                    self.assertEqual(output.get_attribute("aria-describedby"), "HostNotes-" + host)
                    self.assertTrue(shown[0].is_displayed())

    def test_the_core_answers_requests_no_form_sends(self):
        # each with its fault and the key at fault; the core goes on answering after them
        cases = [
            ({"action": "decode", "text": "&H08,&H00", "host": "9"},
             "'9' is not a host; valid hosts: webmite, micropython, arduino, i2cset", "host"),
            ({"action": "decodes", "text": "&H08,&H00"},
             "unknown action 'decodes'; valid actions: \"calibration\", \"configuration\", \"current-correction\", "
             "\"voltage-correction\", \"shunt-resistance\", \"shunt-current\", \"decode\", \"reading\"", None),
            ({"action": "reading", "current": "1"}, "reading needs --bus", "bus"),
        ]
        self.driver.set_script_timeout(20)
        answers = self.driver.execute_async_script("""
            const [requests, done] = arguments;
            Velmora.load().then((core) => done(requests.map((request) => core.answer(request))));""",
            [request for request, _, _ in cases] + [{"action": "shunt-current", "millivolts": "50", "ohms": "0.001"}])
        for (request, error, option), answer in zip(cases, answers):
            with self.subTest(request["action"]):
                self.assertEqual((answer["error"], answer["option"], answer["fields"]), (error, option, []))
        self.assertEqual(answers[-1]["error"], None)
        self.assertEqual([field["text"] for field in answers[-1]["fields"]], ["50 amps"])

    def test_reading(self):
        # the fields typed: the lines expected by key, or the error naming its field; the warnings
        cases = [
            ({"ReadingCurrent": "10", "ReadingBus": "12", "ReadingShunt": "0.002", "ReadingCalibration": "2560"},
             {"shunt_voltage_register": "1F40h (8000)", "current": "10 A", "power": "120 W"}, None, 0),
            ({"ReadingCurrent": "100", "ReadingBus": "12", "ReadingShunt": "", "ReadingCalibration": ""},
             {"current": "32.767 A"}, None, 1),
            ({"ReadingCurrent": "12,5", "ReadingBus": "12", "ReadingShunt": "", "ReadingCalibration": ""},
             {}, "Current in amperes: '12,5' is not a valid floating point value.", 0),
            ({"ReadingCurrent": "1", "ReadingBus": "", "ReadingShunt": "", "ReadingCalibration": ""},
             {}, "Bus voltage in volts: '' is not a valid floating point value.", 0),
            # exact arithmetic: an error beyond the extended range is still shown
            ({"ReadingCurrent": "1e4932", "ReadingBus": "12", "ReadingShunt": "", "ReadingCalibration": ""},
             {"power_error": "-1.2E4933 W"}, None, 1),
            ({"ReadingCurrent": "1", "ReadingBus": "12", "ReadingShunt": "1e-9", "ReadingCalibration": ""},
             {}, "Shunt resistance in ohms: The calibration this shunt needs, 5120000000, is beyond what the "
                 "calibration register holds, 0 to 32767.", 0),
        ]
        for values, expected, error, warnings in cases:
            with self.subTest(values["ReadingCurrent"]):
                self.setUp()
                self.fill(values, "Reading")
                lines = self.lines("ReadingResult")
                for key, value in expected.items():
                    self.assertEqual(lines.get(key), value, key)
                self.assertEqual(self.error("ReadingResult"), error)
                self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#ReadingResult .warnings li")),
                                 warnings)


if __name__ == "__main__":
    SITE = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
