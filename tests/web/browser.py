"""Headless Chromium (Debian's chromium and chromium-driver, driven through selenium) on a
page folder served from 127.0.0.1 by a server in this process, which a test can stop."""
import contextlib
import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

CHROMIUM = os.environ.get("VELMORA_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("VELMORA_CHROMEDRIVER", "/usr/bin/chromedriver")
# The client area's design size, and the menu bar above it.
DESIGN_WIDTH, DESIGN_HEIGHT, MENU_HEIGHT = 714, 584, 20


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    """A browser that closes a connection mid-answer (a new page, a browser quit) is no fault
    of the page: only other errors are printed."""

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


class Server:
    """Serves FOLDER on 127.0.0.1 at a free port until stop(), through HANDLER (a
    SimpleHTTPRequestHandler) when given."""

    def __init__(self, folder, handler=None):
        handler = functools.partial(handler or QuietHandler, directory=folder)
        self.httpd = QuietServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None


@contextlib.contextmanager
def chromium(language="en-US"):
    """A fresh headless Chromium with its own profile, in LANGUAGE."""
    profile = tempfile.mkdtemp(prefix="velmora-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 "--disable-dev-shm-usage", "--user-data-dir=" + profile, "--lang=" + language,
                 "--window-size=1000,800"):
        options.add_argument(flag)
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    try:
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def set_client_size(driver, width, height):
    """Makes the page's viewport WIDTH x (HEIGHT + the menu bar), whatever the window's frame."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height + MENU_HEIGHT, "deviceScaleFactor": 1, "mobile": False})


def open_page(driver, url):
    driver.get(url)
    WebDriverWait(driver, 20).until(
        lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"))


def console_errors(driver):
    """What the browser logged as errors since the last call: failed loads, refused requests,
    uncaught exceptions."""
    return [entry["message"] for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]


def by_id(driver, name):
    return driver.find_element(By.ID, name)
