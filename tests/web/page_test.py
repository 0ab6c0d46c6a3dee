"""The page in headless Chromium, driven with real keys, mouse clicks and touches: every
panel's button on typed inputs, the error box, an action the core does not know, focus order,
layout against the panel tables, the column layout below the design size and zoom, a phone
used by touch alone, what screen readers hear, the panels before and without the core, hints,
help and its topics opened by themselves, a comma language, markup typed as input, a tapped
button's face, opened as a file, and use offline.

  /usr/bin/python3 page_test.py SITE_FOLDER [ARTEFACT_FOLDER]
"""
import os
import sys
import threading
import time
import unittest

from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

import browser
from browser import by_id

SITE = ARTEFACTS = None

# One row a case: inputs typed into fields (or list entries chosen by index), the button
# pressed, the fields expected afterwards, and the error box's text (None: no box). The
# results are velmora-cli's for the same texts.
PANEL_CASES = [
    ("calibration defaults", {}, "ColorButton4",
     {"Edit1": "32.768", "Edit3": "2048", "Edit4": "&H08 &H00", "Edit5": "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"}, None),
    ("calibration 0.0015 at &H41", {"Edit2": "0.0015", "Edit14": "&H41"}, "ColorButton4",
     {"Edit1": "54.613", "Edit3": "3413", "Edit4": "&H0D &H55", "Edit5": "I2C WRITE &H41,&H00,&H03,&H05,&H0D,&H55"}, None),
    ("calibration 0.0003", {"Edit2": "0.0003"}, "ColorButton4",
     {"Edit1": "273.067", "Edit3": "17067", "Edit4": "&H42 &HAB", "Edit5": "I2C WRITE &H40,&H00,&H03,&H05,&H42,&HAB"}, None),
    ("calibration comma where the separator is a full stop", {"Edit2": "0,0025"}, "ColorButton4",
     {"Edit1": "", "Edit3": "", "Edit5": ""}, "'0,0025' is not a valid floating point value."),
    ("calibration overflow", {"Edit2": "1E4932"}, "ColorButton4",
     {"Edit1": "", "Edit3": ""}, "Floating point overflow."),
    # the first result is written before the step that fails, and stays
    ("calibration invalid operation keeps the earlier write", {"Edit2": "1e-21"}, "ColorButton4",
     {"Edit1": "8.192E19", "Edit3": "", "Edit5": ""}, "Invalid floating point operation."),
    ("calibration huge text", {"Edit2": "9" * 68 + "e99999"}, "ColorButton4",
     {"Edit1": ""}, "'" + "9" * 68 + "e99999' is not a valid floating point value."),
    ("shunt resistance defaults", {}, "ColorButton2", {"Edit8": "0.00250 ohms"}, None),
    ("shunt current defaults", {}, "ColorButton3", {"Edit11": "40 amps"}, None),
    ("shunt current by zero ohms", {"Edit10": "0"}, "ColorButton3", {"Edit11": ""}, "Floating point division by zero."),
    ("configuration", {"ComboBox1": 2, "ComboBox2": 4, "ComboBox3": 4, "ComboBox4": 7}, "ColorButton5",
     {"Edit15": "I2C WRITE &H40,&H00,&H03,&H00,&H45,&H27"}, None),
    ("current correction", {"LabeledEdit1": "10", "LabeledEdit2": "10.2"}, "ColorButton1",
     {"LabeledEdit5": "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H29"}, None),
    ("current correction with markup in the bytes", {"LabeledEdit8": "&H08,<b>x</b>", "LabeledEdit1": "10",
                                                   "LabeledEdit2": "10.2"}, "ColorButton1",
     {"LabeledEdit5": ""}, "'$,<' is not a valid integer value."),
    ("voltage correction", {"LabeledEdit3": "12.5", "LabeledEdit4": "12.6"}, "ColorButton6",
     {"LabeledEdit6": "0.00126"}, None),
]

# Keyboard focus from the first field: the panels in the window's order, each panel's
# controls in its own order; the disabled Edit1 is passed over.
TAB_ORDER = [
    "Edit2", "Edit3", "Edit4", "Edit5", "ColorButton4", "Edit14",
    "Edit6", "Edit7", "Edit8", "ColorButton2",
    "Edit9", "Edit10", "Edit11", "ColorButton3",
    "ComboBox1", "ComboBox3", "ComboBox4", "ColorButton5", "Edit15", "ComboBox2",
    "ColorButton1", "LabeledEdit1", "LabeledEdit2", "LabeledEdit5", "LabeledEdit8", "LabeledEdit9",
    "ColorButton6", "LabeledEdit3", "LabeledEdit4", "LabeledEdit6", "LabeledEdit7",
]
# The whole round of the Tab key: the controls, then the menu's two entries, then the first
# control again.
FOCUS_ROUND = TAB_ORDER + ["Help1", "ChipTools"]


def type_into(driver, name, text):
    """Clicks the field, selects its text with the keyboard and types over it."""
    field = by_id(driver, name)
    field.click()
    field.send_keys(Keys.CONTROL, "a")
    if text:
        field.send_keys(text)
    else:
        field.send_keys(Keys.DELETE)


def tap(driver, name):
    """A finger down and up in the middle of the control, through Chrome's own touch input,
    once the control is scrolled into view as a finger would."""
    x, y = driver.execute_script(
        "const node = document.getElementById(arguments[0]); node.scrollIntoView({block: 'center'});"
        " const r = node.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]", name)
    for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


def value(driver, name):
    return driver.execute_script("return document.getElementById(arguments[0]).value", name)


def active_id(driver):
    return driver.execute_script("return document.activeElement && document.activeElement.id")


def error_box_open(driver):
    return driver.execute_script("return document.getElementById('ErrorBox').open")


class PageCase(unittest.TestCase):
    language = "en-US"

    @classmethod
    def setUpClass(cls):
        cls.server = browser.Server(SITE)
        cls.context = browser.chromium(cls.language)
        cls.driver = cls.context.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.context.__exit__(None, None, None)
        cls.server.stop()

    def open(self, width=browser.DESIGN_WIDTH, height=browser.DESIGN_HEIGHT, page="index.html"):
        browser.set_client_size(self.driver, width, height)
        browser.open_page(self.driver, self.server.url + page)

    def run_case(self, inputs, button):
        for name, text in inputs.items():
            if isinstance(text, int):
                Select(by_id(self.driver, name)).select_by_index(text)
            else:
                type_into(self.driver, name, text)
        by_id(self.driver, button).click()


class Panels(PageCase):
    def test_every_panel(self):
        for name, inputs, button, expected, error in PANEL_CASES:
            with self.subTest(name):
                self.open()
                self.run_case(inputs, button)
                for field, text in expected.items():
                    self.assertEqual(value(self.driver, field), text, field)
                self.assertEqual(error_box_open(self.driver), error is not None)
                if error is None:
                    continue
                self.assertEqual(by_id(self.driver, "ErrorText").text, error)
                self.assertEqual(by_id(self.driver, "ErrorCaption").text, "Velmora")
                self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#ErrorBox button")), 1)
                by_id(self.driver, "ErrorOK").click()
                self.assertFalse(error_box_open(self.driver))
                self.assertEqual(active_id(self.driver), button, "focus back on the button")

    def test_an_action_the_core_does_not_know_is_a_failure_shown(self):
        # a button whose action is not the tables' (a page and core from different builds)
        self.open()
        self.driver.execute_script("document.getElementById('ColorButton2').dataset.action = 'shunt-resistence'")
        by_id(self.driver, "ColorButton2").click()
        self.assertTrue(error_box_open(self.driver))
        self.assertTrue(by_id(self.driver, "ErrorText").text.startswith(
            "unknown action 'shunt-resistence'; valid actions: \"calibration\", "), by_id(self.driver, "ErrorText").text)
        self.assertEqual(value(self.driver, "Edit8"), "")
        by_id(self.driver, "ErrorOK").click()
        by_id(self.driver, "ColorButton3").click()
        self.assertEqual(value(self.driver, "Edit11"), "40 amps", "the core answers on")

    def test_error_box_is_modal_and_escape_closes_it(self):
        self.open()
        type_into(self.driver, "Edit9", "x")
        by_id(self.driver, "Edit9").send_keys(Keys.TAB, Keys.TAB, Keys.TAB)
        self.assertEqual(active_id(self.driver), "ColorButton3")
        by_id(self.driver, "ColorButton3").send_keys(Keys.SPACE)
        self.assertTrue(error_box_open(self.driver))
        self.assertEqual(active_id(self.driver), "ErrorOK")
        # the window takes no input while the box is open
        ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.assertIn(active_id(self.driver), ("ErrorOK", None, ""))
        ActionChains(self.driver).send_keys(Keys.ESCAPE).perform()
        self.assertFalse(error_box_open(self.driver))
        self.assertEqual(active_id(self.driver), "ColorButton3")

    def test_copy_beside_each_statement(self):
        self.open()
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.server.url.rstrip("/"), "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.driver.set_script_timeout(10)
        self.run_case({"LabeledEdit1": "10", "LabeledEdit2": "10.2"}, "ColorButton1")
        by_id(self.driver, "ColorButton4").click()
        for field in ("Edit5", "LabeledEdit5"):
            with self.subTest(field):
                by_id(self.driver, "Copy" + field).click()
                copied = self.driver.execute_async_script(
                    "const done = arguments[0]; navigator.clipboard.readText().then(done, (e) => done('' + e))")
                self.assertEqual(copied, value(self.driver, field))

    def test_markup_is_shown_as_text_and_never_runs(self):
        markup = "<img src=x onerror=window.velmoraInjected=1>"
        self.open()
        type_into(self.driver, "Edit14", markup)
        type_into(self.driver, "Edit2", "0.0025")
        by_id(self.driver, "ColorButton4").click()
        self.assertEqual(value(self.driver, "Edit5"), "I2C WRITE " + markup + ",&H00,&H03,&H05,&H08,&H00")
        type_into(self.driver, "Edit2", markup)
        by_id(self.driver, "ColorButton4").click()
        self.assertEqual(by_id(self.driver, "ErrorText").text, "'" + markup + "' is not a valid floating point value.")
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#ErrorBox img, #Form1 img")), 0)
        time.sleep(0.3)
        self.assertIsNone(self.driver.execute_script("return window.velmoraInjected"))


class OpenedAsFile(PageCase):
    def test_page_opened_as_a_file_calculates(self):
        browser.set_client_size(self.driver, browser.DESIGN_WIDTH, browser.DESIGN_HEIGHT)
        browser.console_errors(self.driver)
        browser.open_page(self.driver, "file://" + os.path.join(SITE, "index.html"))
        type_into(self.driver, "Edit2", "0.0015")
        by_id(self.driver, "ColorButton4").click()
        self.assertEqual(value(self.driver, "Edit3"), "3413")
        # a file may fetch nothing: no request the browser refuses, for the module or the manifest
        self.assertEqual(browser.console_errors(self.driver), [])

    def test_chip_tools_opened_as_a_file_decode(self):
        browser.console_errors(self.driver)
        browser.open_page(self.driver, "file://" + os.path.join(SITE, "chip.html"))
        by_id(self.driver, "Decode").click()
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "#DecodeResult tr[data-key=value] td").text,
                         "0800h (2048)")
        self.assertEqual(browser.console_errors(self.driver), [])


class Focus(PageCase):
    def test_tab_order_forwards_and_back(self):
        self.open()
        self.assertEqual(active_id(self.driver), "Edit2", "first focus")
        self.assertTrue(self.driver.execute_script(
            "const e = document.activeElement; return e.selectionStart === 0 && e.selectionEnd === e.value.length"))
        seen = []
        for _ in FOCUS_ROUND:
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
            seen.append(active_id(self.driver))
        self.assertEqual(seen, FOCUS_ROUND[1:] + ["Edit2"])
        seen = []
        for _ in FOCUS_ROUND:
            ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
            seen.append(active_id(self.driver))
        self.assertEqual(seen, list(reversed(FOCUS_ROUND)))

    def test_keyboard_focus_selects_the_text(self):
        self.open()
        ActionChains(self.driver).send_keys(Keys.TAB * 6).perform()
        self.assertEqual(active_id(self.driver), "Edit6")
        self.assertEqual(self.driver.execute_script(
            "const e = document.activeElement; return [e.selectionStart, e.selectionEnd]"), [0, 2])


class Layout(PageCase):
    # Each control's place in the page from the tables: the panel's rectangle plus the
    # control's, under the menu bar; a labeled edit's caption above its field.
    EXPECTED = """
        const out = {};
        const gap = panels.captionGap;
        for (const p of panels.panels) {
          const [pl, pt] = p.rect;
          out[p.name] = p.rect;
          out[p.title.name] = [pl + p.title.rect[0], pt + p.title.rect[1], p.title.rect[2], p.title.rect[3]];
          for (const c of p.controls) {
            const [l, t, w, h] = c.rect;
            out[c.name] = [pl + l, pt + t, w, h];
            if (c.kind === 'LabeledEdit')
              out[c.name + '-caption'] = [pl + l, pt + t - c.captionHeight - gap, c.captionWidth, c.captionHeight];
          }
        }
        return out;"""
    ACTUAL = """
        const out = {};
        const top = document.getElementById('Form1').getBoundingClientRect().top;
        for (const id of arguments[0]) {
          const r = document.getElementById(id).getBoundingClientRect();
          out[id] = [r.left, r.top - top, r.width, r.height];
        }
        return out;"""

    def rectangles(self):
        expected = self.driver.execute_script(self.EXPECTED)
        return expected, self.driver.execute_script(self.ACTUAL, list(expected))

    def font_pixels(self, name):
        return self.driver.execute_script(
            "return parseFloat(getComputedStyle(document.getElementById(arguments[0])).fontSize)", name)

    def test_design_size_matches_the_tables(self):
        self.open()
        expected, actual = self.rectangles()
        self.assertGreater(len(expected), 60)
        for name, rect in expected.items():
            self.assertEqual(actual[name], rect, name)
        self.assertEqual(self.driver.execute_script(
            "return document.getElementById('Form1').getBoundingClientRect().top"), browser.MENU_HEIGHT)
        self.assertEqual(self.font_pixels("Edit2"), 11)
        self.assertEqual(self.font_pixels("Label1"), 16)
        self.assertEqual(self.font_pixels("Label2"), 15)
        if ARTEFACTS:
            os.makedirs(ARTEFACTS, exist_ok=True)
            self.driver.save_screenshot(os.path.join(ARTEFACTS, "page-design-size.png"))

    def test_double_width_doubles_lefts_and_widths_only(self):
        self.open(width=2 * browser.DESIGN_WIDTH)
        expected, actual = self.rectangles()
        for name, (left, top, width, height) in expected.items():
            self.assertEqual(actual[name], [2 * left, top, 2 * width, height], name)
        self.assertEqual(self.font_pixels("Edit2"), 11)
        self.assertEqual(self.font_pixels("Label1"), 16)


class ColumnLayout(PageCase):
    """Below the design size, the panels in one column, large enough to read and to touch."""
    PANELS = ["Panel1", "Panel3", "Panel4", "Panel2", "Panel5", "Panel6"]
    # What the layout looks like to a reader and a finger: every text's size, every control's
    # height, how wide the page is, each panel's place and each caption's against its field.
    FACTS = """
        const box = (node) => node.getBoundingClientRect();
        const shown = (node) => box(node).width > 0 && getComputedStyle(node).visibility !== 'hidden';
        const texts = Array.from(document.querySelectorAll(
            '#MainMenu1 > *, #Form1 .title, #Form1 label, #Form1 input, #Form1 select, #Form1 button.colorbutton'))
          .filter(shown);
        const controls = Array.from(document.querySelectorAll(
            '#MainMenu1 > button, #MainMenu1 > a, #Form1 input, #Form1 select, #Form1 button')).filter(shown);
        const fieldOf = (label) => document.getElementById(label.htmlFor);
        return {
          layout: document.documentElement.className,
          pageWidth: document.documentElement.scrollWidth, viewportWidth: window.innerWidth,
          smallestText: Math.min(...texts.map((n) => parseFloat(getComputedStyle(n).fontSize))),
          lowest: Math.min(...controls.map((n) => box(n).height)),
          panels: arguments[0].map((id) => [box(document.getElementById(id)).top, box(document.getElementById(id)).bottom]),
          captionsBelowTheirFields: Array.from(document.querySelectorAll('#Form1 label'))
            .filter((label) => box(label).bottom > box(fieldOf(label)).top + 0.5).map((label) => label.id),
        };"""
    SIZES = [  # viewport width, height (below the menu bar)
        (320, 548), (390, 824), (500, 780), (browser.DESIGN_WIDTH - 1, 700),
        (1000, browser.DESIGN_HEIGHT - 1)]

    def test_one_column_at_every_size_below_the_design(self):
        for width, height in self.SIZES:
            with self.subTest(size=(width, height)):
                self.open(width=width, height=height)
                facts = self.driver.execute_script(self.FACTS, self.PANELS)
                self.assertIn("column-layout", facts["layout"])
                self.assertLessEqual(facts["pageWidth"], facts["viewportWidth"], "no sideways scrolling")
                self.assertGreaterEqual(facts["smallestText"], 16)
                self.assertGreaterEqual(facts["lowest"], 44, "fields and buttons a finger can hit")
                for (_, above), (below, _) in zip(facts["panels"], facts["panels"][1:]):
                    self.assertLessEqual(above, below, "panels one after another in the tables' order")
                self.assertEqual(facts["captionsBelowTheirFields"], [])
                if ARTEFACTS and width == 390:
                    os.makedirs(ARTEFACTS, exist_ok=True)
                    self.driver.save_screenshot(os.path.join(ARTEFACTS, "page-phone-width.png"))

    def test_zoom_enlarges_the_text(self):
        # Browser zoom as the page sees it: a viewport smaller in CSS pixels, each of them more
        # of the screen's. A laptop's 1280 x 700 viewport at 100, 150 and 200 %.
        sizes = []
        for zoom in (1, 1.5, 2):
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": round(1280 / zoom), "height": round(700 / zoom), "deviceScaleFactor": zoom, "mobile": False})
            browser.open_page(self.driver, self.server.url + "index.html")
            sizes.append(zoom * self.driver.execute_script(
                "return parseFloat(getComputedStyle(document.getElementById('Edit2')).fontSize)"))
        self.assertLess(sizes[0], sizes[1])
        self.assertLessEqual(2 * sizes[0], sizes[2], "200 % zoom at least doubles the text")


class Hints(PageCase):
    def test_hint_after_rest_and_gone_later(self):
        self.open()
        # The page's own clock: when the pointer came, when the hint showed and went.
        self.driver.execute_script("""
            const times = window.hintTimes = {};
            document.getElementById('LabeledEdit9').addEventListener('pointerenter', () => {
              times.entered = performance.now(); }, true);
            new MutationObserver(() => {
              const hint = document.getElementById('Hint');
              if (!hint.hidden && !times.shown) {
                times.shown = performance.now();
                times.text = hint.textContent;
              } else if (hint.hidden && times.shown && !times.hidden) {
                times.hidden = performance.now();
              }
            }).observe(document.getElementById('Hint'), {attributes: true, attributeFilter: ['hidden']});""")
        ActionChains(self.driver).move_to_element(by_id(self.driver, "LabeledEdit9")).perform()
        WebDriverWait(self.driver, 6).until(lambda d: d.execute_script("return window.hintTimes.hidden"))
        times = self.driver.execute_script("return window.hintTimes")
        self.assertEqual(times["text"], "Change if necessary - usually &H40 or &H41")
        self.assertGreaterEqual(times["shown"] - times["entered"], 500)
        self.assertGreaterEqual(times["hidden"] - times["shown"], 2500)
        self.assertLess(times["hidden"] - times["shown"], 3500)

    def test_no_hint_outside_the_current_correction(self):
        self.open()
        ActionChains(self.driver).move_to_element(by_id(self.driver, "Edit2")).perform()
        time.sleep(1.0)
        self.assertFalse(by_id(self.driver, "Hint").is_displayed())


class Help(PageCase):
    def test_menu_and_mouse_click_in_edit4_open_the_help(self):
        self.open()
        main = self.driver.current_window_handle
        by_id(self.driver, "Help1").click()
        WebDriverWait(self.driver, 10).until(lambda d: len(d.window_handles) == 2)
        helper = [h for h in self.driver.window_handles if h != main][0]
        self.driver.switch_to.window(helper)
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script(
            "const f = document.getElementById('Topic'); return f && f.contentDocument"
            " && f.contentDocument.readyState === 'complete' && f.contentDocument.title"))
        entries = self.driver.find_elements(By.CSS_SELECTOR, "#Contents a")
        self.assertGreater(len(entries), 10)
        self.assertEqual(entries[0].text, "Velmora Help")
        self.assertTrue(self.driver.execute_script(
            "return document.getElementById('Topic').contentWindow.location.pathname.endsWith('/help/index.html')"))
        self.driver.close()
        self.driver.switch_to.window(main)
        # Tab into Edit4 selects its text and opens nothing; a click opens the help again
        by_id(self.driver, "Edit3").click()
        ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.assertEqual(active_id(self.driver), "Edit4")
        time.sleep(0.3)
        self.assertEqual(len(self.driver.window_handles), 1)
        by_id(self.driver, "Edit4").click()
        WebDriverWait(self.driver, 10).until(lambda d: len(d.window_handles) == 2)
        for handle in self.driver.window_handles:
            if handle != main:
                self.driver.switch_to.window(handle)
                self.driver.close()
        self.driver.switch_to.window(main)


class HelpTopics(PageCase):
    def test_every_topic_opens_by_itself(self):
        # A topic opened in a tab of its own (a link opened so, a bookmark): its language, a
        # viewport for phones, an icon that loads, and nothing the browser logs as failed, such
        # as a /favicon.ico the site does not have.
        topics = sorted(name for name in os.listdir(os.path.join(SITE, "help")) if name.endswith(".html"))
        self.assertGreater(len(topics), 10)
        self.driver.set_script_timeout(10)
        browser.console_errors(self.driver)
        for topic in topics:
            with self.subTest(topic):
                self.driver.get(self.server.url + "help/" + topic)
                facts = self.driver.execute_async_script("""
                    const done = arguments[0];
                    const viewport = document.querySelector('meta[name=viewport]');
                    const icon = document.querySelector('link[rel=icon]');
                    const facts = {lang: document.documentElement.lang, viewport: viewport && viewport.content};
                    if (!icon)
                      return done({...facts, icon: null});
                    fetch(icon.href).then((r) => done({...facts, icon: r.status}), (e) => done({...facts, icon: '' + e}));""")
                self.assertEqual(facts, {"lang": "en", "viewport": "width=device-width, initial-scale=1", "icon": 200})
        self.assertEqual(browser.console_errors(self.driver), [])


class Touch(PageCase):
    LIME, HOVER = "rgb(0, 255, 0)", "rgb(240, 240, 240)"

    def face(self, name, expected):
        """The control's face once it is EXPECTED, or after 2 s: pointer events reach the page
        a moment after the driver sends them."""
        face = lambda d: d.execute_script(
            "return getComputedStyle(document.getElementById(arguments[0])).backgroundColor", name)
        try:
            WebDriverWait(self.driver, 2).until(lambda d: face(d) == expected)
        except TimeoutException:
            pass
        return face(self.driver)

    def tap(self, name):
        tap(self.driver, name)

    def test_a_tapped_colour_button_keeps_its_own_face(self):
        # a finger first, as on a phone; then a mouse still gets its hover face
        self.open()
        self.tap("ColorButton4")
        WebDriverWait(self.driver, 5).until(lambda d: value(d, "Edit3") == "2048")
        self.assertEqual(self.face("ColorButton4", self.LIME), self.LIME, "after the tap")
        ActionChains(self.driver).move_to_element(by_id(self.driver, "ColorButton2")).perform()
        self.assertEqual(self.face("ColorButton2", self.HOVER), self.HOVER, "under the mouse")


class Phone(PageCase):
    """A phone: 390 x 844, three device pixels to each, touch only. Every panel used by the
    finger alone gives velmora-cli's digits."""

    def setUp(self):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def tearDown(self):
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def enter(self, name, entry):
        """Taps the field and replaces its text as a phone's keyboard does, or taps the list and
        takes the entry at that place."""
        tap(self.driver, name)
        WebDriverWait(self.driver, 5).until(lambda d: active_id(d) == name)
        if isinstance(entry, int):
            self.driver.execute_script(
                "const list = document.activeElement; list.selectedIndex = arguments[0];"
                " list.dispatchEvent(new Event('change', {bubbles: true}))", entry)
        else:
            self.driver.execute_script("document.activeElement.select()")
            self.driver.execute_cdp_cmd("Input.insertText", {"text": entry})

    def test_every_panel_by_touch(self):
        for name, inputs, button, expected, error in PANEL_CASES:
            if error is not None:
                continue
            with self.subTest(name):
                browser.open_page(self.driver, self.server.url + "index.html")
                self.assertIn("column-layout", self.driver.execute_script("return document.documentElement.className"))
                for field, entry in inputs.items():
                    self.enter(field, entry)
                tap(self.driver, button)
                try:
                    WebDriverWait(self.driver, 5).until(
                        lambda d: all(value(d, field) == text for field, text in expected.items()))
                except TimeoutException:
                    pass
                for field, text in expected.items():
                    self.assertEqual(value(self.driver, field), text, field)


class ScreenReaders(PageCase):
    def accessible(self, name):
        """The element's role, name and properties in Chromium's accessibility tree."""
        document = self.driver.execute_cdp_cmd("DOM.getDocument", {})
        node = self.driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": document["root"]["nodeId"],
                                                                 "selector": "#" + name})
        found = self.driver.execute_cdp_cmd("Accessibility.getPartialAXTree",
                                            {"nodeId": node["nodeId"], "fetchRelatives": False})["nodes"][0]
        return (found["role"]["value"], found.get("name", {}).get("value"),
                {p["name"]: p["value"].get("value") for p in found.get("properties", [])})

    def test_the_menu_entries_are_named_as_they_read(self):
        self.open()
        for name, role, text in (("Help1", "button", "Help"), ("ChipTools", "link", "Chip tools")):
            with self.subTest(name):
                self.assertEqual(self.accessible(name)[:2], (role, text))

    # Each calculation in the words its panel's status line says, politely.
    SAID = [
        ("ColorButton4", {}, "Panel1",
         "max current 32.768, calibration decimal 2048, calibration hex &H08 &H00, statement ready"),
        ("ColorButton2", {}, "Panel3", "resistance 0.00250 ohms"),
        ("ColorButton3", {}, "Panel4", "current 40 amps"),
        ("ColorButton5", {"ComboBox1": 2, "ComboBox2": 4, "ComboBox3": 4, "ComboBox4": 7}, "Panel2", "statement ready"),
        ("ColorButton1", {"LabeledEdit1": "10", "LabeledEdit2": "10.2"}, "Panel5", "statement ready"),
        ("ColorButton6", {"LabeledEdit3": "12.5", "LabeledEdit4": "12.6"}, "Panel6", "multiplier 0.00126"),
    ]

    def said(self, panel):
        return self.driver.execute_script("return document.getElementById(arguments[0]).textContent", panel + "-said")

    def test_each_calculation_is_said_in_its_panel(self):
        self.open()
        for button, inputs, panel, words in self.SAID:
            with self.subTest(button):
                self.run_case(inputs, button)
                WebDriverWait(self.driver, 5).until(lambda d: self.said(panel) == words, self.said(panel))
                role, _, properties = self.accessible(panel + "-said")
                self.assertEqual((role, properties.get("live")), ("status", "polite"))

    def test_a_failure_leaves_no_result_said(self):
        self.open()
        by_id(self.driver, "ColorButton3").click()
        WebDriverWait(self.driver, 5).until(lambda d: self.said("Panel4") == "current 40 amps")
        self.run_case({"Edit10": "0"}, "ColorButton3")
        self.assertTrue(error_box_open(self.driver))
        time.sleep(0.3)
        self.assertEqual(self.said("Panel4"), "")


class BeforeTheCore(PageCase):
    """The panels from the page itself, before and without the core."""

    class CoreHeldBack(browser.QuietHandler):
        release = None

        def do_GET(self):
            if self.path.endswith(".wasm"):
                self.release.wait(30)
            super().do_GET()

    def test_panels_wait_with_their_buttons_for_the_core(self):
        release = threading.Event()
        handler = type("Handler", (self.CoreHeldBack,), {"release": release})
        server = browser.Server(SITE, handler=handler)
        try:
            browser.set_client_size(self.driver, browser.DESIGN_WIDTH, browser.DESIGN_HEIGHT)
            self.driver.execute_script("location.href = arguments[0]", server.url + "index.html")
            WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
                "return location.port === arguments[0] && !!document.getElementById('Panel6')",
                str(server.httpd.server_address[1])))
            self.assertEqual(self.driver.execute_script(
                "const r = document.getElementById('Panel1').getBoundingClientRect();"
                " return [r.left, r.top, r.width, r.height]"), [8, browser.MENU_HEIGHT + 8, 401, 295])
            self.assertEqual(by_id(self.driver, "Loading").text, "Loading the calculators\u2026")
            self.assertTrue(all(b.get_attribute("disabled") is not None
                                for b in self.driver.find_elements(By.CSS_SELECTOR, "button[data-action]")))
            type_into(self.driver, "Edit2", "0.0015")  # typing needs no core
            release.set()
            WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
                "return document.documentElement.dataset.ready === 'true'"))
            self.assertEqual(by_id(self.driver, "Loading").text, "")
            by_id(self.driver, "ColorButton4").click()
            self.assertEqual(value(self.driver, "Edit3"), "3413")
        finally:
            release.set()
            server.stop()

    def test_a_core_that_cannot_load_is_said(self):
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.setBlockedURLs", {"urls": ["*.wasm"]})
        try:
            self.driver.get(self.server.url + "index.html?blocked")
            WebDriverWait(self.driver, 20).until(lambda d: by_id(d, "Loading").text != "Loading the calculators\u2026")
            self.assertEqual(by_id(self.driver, "Loading").text,
                             "The calculators did not load: reload the page to try again.")
            self.assertIsNotNone(by_id(self.driver, "ColorButton4").get_attribute("disabled"))
        finally:
            self.driver.execute_cdp_cmd("Network.setBlockedURLs", {"urls": []})
            browser.console_errors(self.driver)  # the blocked load's, expected here


class CommaLanguage(PageCase):
    language = "de-DE"

    def test_comma_start_texts_and_buttons_work_with_them(self):
        self.open()
        self.assertEqual(value(self.driver, "Edit2"), "0,0025")
        self.assertEqual(value(self.driver, "Edit10"), "0,00125")
        self.assertEqual(value(self.driver, "LabeledEdit7"), "0,00125")
        self.assertEqual(value(self.driver, "LabeledEdit8"), "&H08,&H00")
        by_id(self.driver, "ColorButton4").click()
        self.assertEqual(value(self.driver, "Edit1"), "32,768")
        self.assertEqual(value(self.driver, "Edit5"), "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00")
        by_id(self.driver, "ColorButton3").click()
        self.assertEqual(value(self.driver, "Edit11"), "40 amps")
        self.run_case({"LabeledEdit3": "12,5", "LabeledEdit4": "12,6"}, "ColorButton6")
        self.assertEqual(value(self.driver, "LabeledEdit6"), "0,00126")
        self.run_case({"Edit2": "0.0025"}, "ColorButton4")
        self.assertEqual(by_id(self.driver, "ErrorText").text, "'0.0025' is not a valid floating point value.")


class Offline(PageCase):
    def test_works_with_the_server_stopped(self):
        self.open()
        self.driver.set_script_timeout(30)
        self.driver.execute_async_script(
            "const done = arguments[0]; navigator.serviceWorker.ready.then(() => done())")
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script("return !!navigator.serviceWorker.controller"))
        self.server.stop()
        for page, title in (("help.html", "Velmora Help"), ("chip.html", "Velmora chip tools"),
                            ("index.html", "Determine calibration")):
            self.driver.get(self.server.url + page)
            self.assertIn(title, self.driver.title, page)
        browser.open_page(self.driver, self.server.url)
        by_id(self.driver, "ColorButton4").click()
        self.assertEqual(value(self.driver, "Edit3"), "2048")


if __name__ == "__main__":
    SITE = os.path.abspath(sys.argv[1])
    ARTEFACTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
