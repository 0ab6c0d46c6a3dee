"""A kept page after a rebuild, in headless Chromium: the page, its core and its service worker
all change while the browser's HTTP cache still holds the old files as fresh; two reloads
later the page and the core the service worker keeps are the new ones, and the page said so.

  /usr/bin/python3 update_test.py SITE_FOLDER CMAKE SOURCE_FOLDER
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

import browser
from browser import by_id

SITE = CMAKE = SOURCE = None
MARKER = '<meta name="velmora-build" content="rebuilt">'
# Old enough that the HTTP cache keeps the first visit's copies fresh for days (heuristic
# freshness: a tenth of the time since the file last changed).
A_MONTH = 30 * 24 * 3600


def leb128(number):
    out = bytearray()
    while True:
        byte, number = number & 0x7F, number >> 7
        out.append(byte | (0x80 if number else 0))
        if not number:
            return bytes(out)


def with_custom_section(module, name, data):
    """The WebAssembly module with a custom section appended: valid, and other bytes."""
    payload = leb128(len(name)) + name + data
    return module + b"\x00" + leb128(len(payload)) + payload


KEPT_SHA256 = """
    const [file, done] = arguments;
    caches.keys().then(async (names) => {
      const mine = names.filter((name) => name.startsWith('velmora '));
      const kept = await (await caches.open(mine[0])).match(file);
      const digest = await crypto.subtle.digest('SHA-256', await kept.arrayBuffer());
      done({caches: mine.length, sha256: Array.from(new Uint8Array(digest),
                                                      (b) => b.toString(16).padStart(2, '0')).join('')});
    }, (e) => done({error: '' + e}));"""


class Rebuild(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="velmora-update-")
        self.site = os.path.join(self.folder, "site")
        shutil.copytree(SITE, self.site)
        past = time.time() - A_MONTH
        for root, _, files in os.walk(self.site):
            for name in files:
                os.utime(os.path.join(root, name), (past, past))
        self.server = browser.Server(self.site)

    def tearDown(self):
        self.server.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def rebuild(self):
        """A new page, a new core and the service worker made for them by the build's own step."""
        page = os.path.join(self.site, "index.html")
        with open(page, encoding="utf-8") as f:
            text = f.read()
        with open(page, "w", encoding="utf-8") as f:
            f.write(text.replace("<head>", "<head>\n" + MARKER, 1))
        core = os.path.join(self.site, "velmora-core.wasm")
        with open(core, "rb") as f:
            module = f.read()
        with open(core, "wb") as f:
            f.write(with_custom_section(module, b"velmora-rebuilt", b"2"))
        subprocess.run([CMAKE, "-DSOURCE_DIR=" + SOURCE, "-DSITE_DIR=" + self.site,
                        "-P", os.path.join(SOURCE, "web", "offline.cmake")], check=True)
        with open(os.path.join(self.site, "sw.js"), encoding="utf-8") as f:
            return re.search(r'const version = "([0-9a-f]+)"', f.read()).group(1)

    def sha256(self, name):
        with open(os.path.join(self.site, name), "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()

    def kept(self, driver, name):
        return driver.execute_async_script(KEPT_SHA256, name)

    def test_two_reloads_bring_the_new_page_and_core(self):
        with browser.chromium() as driver:
            driver.set_script_timeout(30)
            browser.set_client_size(driver, browser.DESIGN_WIDTH, browser.DESIGN_HEIGHT)
            url = self.server.url + "index.html"
            browser.open_page(driver, url)
            WebDriverWait(driver, 20).until(lambda d: d.execute_script("return !!navigator.serviceWorker.controller"))
            old_core = self.sha256("velmora-core.wasm")
            self.assertEqual(self.kept(driver, "velmora-core.wasm")["sha256"], old_core)

            version = self.rebuild()
            self.assertNotEqual(self.sha256("velmora-core.wasm"), old_core)

            # The first reload still shows the kept page; meanwhile the new version is fetched
            # whole and takes over, and the page says so.
            browser.open_page(driver, url)
            WebDriverWait(driver, 30).until(lambda d: d.execute_script(
                "const notice = document.getElementById('UpdateNotice'); return notice && notice.textContent"))
            self.assertEqual(by_id(driver, "UpdateNotice").text, "A new version is ready — reload")
            self.assertTrue(driver.execute_script(
                "return navigator.serviceWorker.controller.scriptURL.endsWith('/sw.js')"))
            self.assertIn(version, driver.execute_async_script(
                "const done = arguments[0]; caches.keys().then((names) => done(names.join('|')))"))

            # The second, from the notice.
            old_page = driver.find_element(By.TAG_NAME, "html")
            by_id(driver, "UpdateReload").click()
            WebDriverWait(driver, 20).until(expected_conditions.staleness_of(old_page))
            WebDriverWait(driver, 20).until(lambda d: d.execute_script(
                "return document.documentElement.dataset.ready === 'true'"))
            self.assertTrue(driver.execute_script("return !!document.querySelector('meta[name=velmora-build]')"),
                            "the new page")
            for name in ("velmora-core.wasm", "index.html"):
                with self.subTest(name):
                    kept = self.kept(driver, name)
                    self.assertEqual(kept["caches"], 1, "the old version's copy is gone")
                    self.assertEqual(kept["sha256"], self.sha256(name))
            self.assertEqual(driver.execute_script("return document.getElementById('UpdateNotice').textContent"), "")
            by_id(driver, "ColorButton4").click()
            self.assertEqual(driver.execute_script("return document.getElementById('Edit3').value"), "2048")


if __name__ == "__main__":
    SITE, CMAKE, SOURCE = (os.path.abspath(a) if i != 1 else a for i, a in enumerate(sys.argv[1:4]))
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
