"""The chip tools page in headless Chromium: statements read back with their host forms and
copy buttons, readings modelled, failures shown as text.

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

    def test_decode(self):
        # text, shunt, register, address: the lines expected (velmora-cli decode's), or the error
        cases = [
            ("I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00", "0.0025", "", "",
             {"address": "&H40 (64)", "register": "calibration (05h)", "value": "0800h (2048)",
              "statement": "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"}, None),
            ("&H0A,&H00", "", "calibration", "&H41",
             {"value": "0A00h (2560)", "address": "&H41 (65)",
              "statement": "I2C WRITE &H41,&H00,&H03,&H05,&H0A,&H00"}, None),
            ("I2C WRITE &H80,0,3,5,8,0", "", "", "", {},
             "Address '&H80' at character 11 is outside the 7-bit range 0 to 127."),
            ("<img src=x onerror=window.velmoraInjected=1>", "", "", "", {},
             "Expected the high byte at character 1."),
        ]
        for text, shunt, register, address, expected, error in cases:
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
                if error:
                    self.assertEqual(self.error("DecodeResult"), error)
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

    def test_reading(self):
        cases = [
            ({"ReadingCurrent": "10", "ReadingBus": "12", "ReadingShunt": "0.002", "ReadingCalibration": "2560"},
             {"shunt-voltage-register": "1F40h (8000)", "current": "10 A", "power": "120 W"}, None, 0),
            ({"ReadingCurrent": "100", "ReadingBus": "12", "ReadingShunt": "", "ReadingCalibration": ""},
             {"current": "32.767 A"}, None, 1),
            ({"ReadingCurrent": "12,5", "ReadingBus": "12", "ReadingShunt": "", "ReadingCalibration": ""},
             {}, "'12,5' is not a valid floating point value.", 0),
            # exact arithmetic: an error beyond the extended range is still shown
            ({"ReadingCurrent": "1e4932", "ReadingBus": "12", "ReadingShunt": "", "ReadingCalibration": ""},
             {"power-error": "-1.2E4933 W"}, None, 1),
            ({"ReadingCurrent": "1", "ReadingBus": "12", "ReadingShunt": "1e-9", "ReadingCalibration": ""},
             {}, "The calibration this shunt needs, 5120000000, is beyond what the calibration register holds, "
                 "0 to 32767.", 0),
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
