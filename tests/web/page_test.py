#!/usr/bin/python3
"""The calculator page in headless Chromium, as its users meet it: served from 127.0.0.1 by a server
that the test starts and stops, in English and German settings, on a desktop and a phone-sized
viewport, with the keyboard alone, offline, and as the single file opened from disk.

    page_test.py SITE SINGLE_FILE TOOLS SERVE [TEST...]

SITE is the built site, SINGLE_FILE the page as one file, TOOLS the folder where npm installed the
test tools (axe-core), SERVE the site's server (web/serve.py).
"""
import gzip
import json
import pathlib
import sys
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from browser import Server, chromium, wait_until_ready

SITE, SINGLE_FILE, TOOLS, SERVE = (pathlib.Path(a) for a in sys.argv[1:5])

ENGLISH = {
    "title": "Ellipsoid Zone Area", "fraLanguage": "Select Language", "optLanguage0": "english",
    "optLanguage1": "deutsch", "fraEllipsoid": "Ellipsoid Data (Bessel 1841)", "zlbA": "semi-major axis  a =",
    "zlbF": "flattening  f =", "zlbB": "semi-minor axis  b =", "zlbE": "numeric eccentricity  e =",
    "fraPhi": "Enter desired Latitude (degrees)", "zlbPhi": "geographic latitude  phi =", "fraResult": "Results",
    "zlbPsi": "geocentric latitude  psi =", "zlbZ": "ellipsoid zone area  z =",
}
GERMAN = {
    "title": "Ellipsoid Zonenfläche", "fraLanguage": "Sprache auswählen", "optLanguage0": "englisch",
    "optLanguage1": "german", "fraEllipsoid": "Ellipsoid Daten (Bessel 1841)", "zlbA": "grosse Halbachse  a =",
    "zlbF": "Abplattung  f =", "zlbB": "kleine Halbachse  b =", "zlbE": "numerische Exzentrizität  e =",
    "fraPhi": "Breitengrad eingeben (Grad)", "zlbPhi": "geographischer Breitengrad  phi =", "fraResult": "Ergebnisse",
    "zlbPsi": "geozentrischer Breitengrad  psi =", "zlbZ": "Ellipsoid Zonenfläche  z =",
}


def site_server():
    return Server(SERVE, SITE)


def phone(driver):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 360, "height": 640, "deviceScaleFactor": 2, "mobile": True})


def contrast(first, second):
    """WCAG 2's contrast ratio of two "rgb(r, g, b)" colours."""
    def luminance(colour):
        channels = [int(c) / 255 for c in colour[colour.index("(") + 1:colour.index(")")].split(",")[:3]]
        r, g, b = (c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels)
        return 0.2126 * r + 0.7152 * g + 0.0722 * b
    light, dark = sorted((luminance(first), luminance(second)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


class PageTest(unittest.TestCase):
    language = "en-US"

    def setUp(self):
        self.server = site_server()
        self.driver = chromium(self.language)
        self.addCleanup(self.driver.quit)
        self.addCleanup(self.server.stop)

    def open(self, address=None):
        self.driver.get(address or self.server.address)
        self.wait_until_ready()

    def wait_until_ready(self):
        wait_until_ready(self.driver)

    def element(self, name):
        return self.driver.find_element(By.ID, name)

    def value(self, name):
        return self.element(name).get_attribute("value")

    def captions(self):
        return {name: self.driver.execute_script(
            "const e = document.getElementById(arguments[0]);"
            "return (e.tagName === 'FIELDSET' ? e.querySelector('legend') : e).textContent;", name) for name in ENGLISH}

    def focused(self):
        return self.driver.execute_script("return document.activeElement.id")

    def selection(self, name):
        return self.driver.execute_script(
            "const e = document.getElementById(arguments[0]); return [e.selectionStart, e.selectionEnd];", name)

    def type_into_box(self, keys):
        box = self.element("txtPhi")
        box.click()
        box.send_keys(Keys.CONTROL + "a")
        box.send_keys(keys)

    def clipboard(self):
        return self.driver.execute_async_script("navigator.clipboard.readText().then(arguments[0]);")

    def set_clipboard(self, text):
        self.driver.execute_async_script("navigator.clipboard.writeText(arguments[0]).then(arguments[1]);", text)

    def warning(self):
        if self.element("warning").get_attribute("open") is None:
            return None
        return self.element("warningText").text

    def console_errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def axe(self):
        self.driver.execute_script((TOOLS / "node_modules/axe-core/axe.min.js").read_text())
        result = self.driver.execute_async_script("axe.run().then(r => arguments[0](r.violations));")
        return [(v["id"], [n["target"] for n in v["nodes"]]) for v in result]


class EnglishSettings(PageTest):
    def test_start_shows_the_designed_window(self):
        self.open()
        self.assertEqual(self.driver.title, "Ellipsoid Zone Area")
        self.assertEqual(self.captions(), {**ENGLISH, "zlbZ": "ellipsoid zone area  z="})
        self.assertEqual([self.value(n) for n in ("lblA", "lblF", "lblB", "lblE", "txtPhi", "lblPsi", "lblZ")],
                         ["6377397.155", "0.003342773182", "6356078.9628193", "0.0816968312203958", "45.0",
                          "Result psi", "Result z"])
        self.assertEqual(self.focused(), "optLanguage0-button")
        self.assertEqual(self.console_errors(), [])

    def test_enter_and_the_button_calculate(self):
        self.open()
        cases = [  # typed, how, psi, the first digits of z: the window's texts
            ("52.5", "enter", "52.3145300315623", "201950198275512"),
            ("180", "button", "-6.96987716883655E-15", "-0.0310863181807356"),
            ("90", "enter", "90", "254975357060719"),
        ]
        for typed, how, psi, z in cases:
            with self.subTest(typed=typed, how=how):
                self.type_into_box(typed + (Keys.ENTER if how == "enter" else ""))
                if how == "button":
                    self.element("Command1").click()
                self.assertEqual(self.value("lblPsi"), psi)
                self.assertTrue(self.value("lblZ").startswith(z), self.value("lblZ"))
                self.assertEqual(self.value("txtPhi"), typed)
        # Screen readers hear both results with their captions.
        WebDriverWait(self.driver, 5).until(lambda d: self.element("announcement").get_attribute("textContent"))
        self.assertEqual(self.element("announcement").get_attribute("textContent"),
                         "geocentric latitude  psi = 90, ellipsoid zone area  z= 254975357060719")

    def test_key_filter_drops_keys_in_place(self):
        self.open()
        box = self.element("txtPhi")
        self.type_into_box("12")
        self.driver.execute_script("arguments[0].setSelectionRange(1, 1);", box)
        # Letters, blanks, signs and the other separator are dropped, the caret stays between the digits.
        box.send_keys("a ,-+eE")
        self.assertEqual(box.get_attribute("value"), "12")
        self.assertEqual(self.selection("txtPhi"), [1, 1])
        box.send_keys(".5")
        self.assertEqual(box.get_attribute("value"), "1.52")
        self.assertEqual(self.selection("txtPhi"), [3, 3])
        # Two separators pass the filter, as in the window; the text is then no number.
        box.send_keys(".")
        self.assertEqual(box.get_attribute("value"), "1.5.2")

    def test_composed_text_through_the_same_filter(self):
        self.open()
        box = self.element("txtPhi")
        self.type_into_box("12")
        self.driver.execute_script("arguments[0].setSelectionRange(1, 1);", box)
        compose = lambda text: (
            self.driver.execute_cdp_cmd("Input.imeSetComposition", {"text": text, "selectionStart": len(text),
                                                                    "selectionEnd": len(text)}),
            self.driver.execute_cdp_cmd("Input.insertText", {"text": text}))
        # A dead key's letter is dropped, the caret where it was.
        compose("\u00E4")
        self.assertEqual((box.get_attribute("value"), self.selection("txtPhi")), ("12", [1, 1]))
        # A digit composed with a letter keeps the digit only.
        compose("5x")
        self.assertEqual((box.get_attribute("value"), self.selection("txtPhi")), ("152", [2, 2]))
        # An input method's full-width text passes, as its codes do in the window, and reads as a number.
        self.type_into_box("")
        compose("\uFF15\uFF12\uFF0E\uFF15")
        self.assertEqual(box.get_attribute("value"), "\uFF15\uFF12\uFF0E\uFF15")
        box.send_keys(Keys.ENTER)
        self.assertEqual(self.value("lblPsi"), "52.3145300315623")

    def test_pasted_text_is_not_filtered(self):
        self.open()
        self.set_clipboard("-45")
        self.type_into_box(Keys.CONTROL + "v")
        self.assertEqual(self.value("txtPhi"), "-45")
        self.element("txtPhi").send_keys(Keys.ENTER)
        self.assertEqual((self.value("lblPsi"), self.value("lblZ")), ("-44.8081538082391", "-179891848397840"))

    def test_warnings_then_the_box_has_the_focus_and_its_text_selected(self):
        self.open()
        box = self.element("txtPhi")
        self.type_into_box(Keys.BACKSPACE)
        self.assertEqual(box.get_attribute("value"), "")
        box.send_keys(Keys.ENTER)
        self.assertEqual(self.warning(), "\u201C\u201D is not a number.\n\nPlease enter a latitude in degrees, for example 52.5.")
        self.assertEqual(self.element("warning").get_attribute("role"), "alertdialog")
        self.assertEqual(self.focused(), "warningOk")
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertIsNone(self.warning())
        self.assertEqual(self.focused(), "txtPhi")
        box.send_keys("1.2.")
        self.element("Command1").click()
        self.assertEqual(self.warning(), "\u201C1.2.\u201D is not a number.\n\nPlease enter a latitude in degrees, for example 52.5.")
        self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.assertEqual((self.focused(), self.selection("txtPhi")), ("txtPhi", [0, 4]))
        self.assertEqual((self.value("lblPsi"), self.value("lblZ")), ("Result psi", "Result z"))

    def test_keyboard_alone_calculates_and_copies_both_results(self):
        self.open()
        active = self.driver.switch_to.active_element
        active.send_keys(Keys.TAB)  # from the language options to the box, its text selected
        self.assertEqual((self.focused(), self.selection("txtPhi")), ("txtPhi", [0, 4]))
        self.driver.switch_to.active_element.send_keys("52.5", Keys.TAB)
        self.assertEqual(self.focused(), "Command1")
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        copied = []
        for name in ("lblPsi", "lblZ"):
            self.driver.switch_to.active_element.send_keys(Keys.TAB)
            self.assertEqual(self.focused(), name)
            self.driver.switch_to.active_element.send_keys(Keys.CONTROL + "c")
            copied.append(self.clipboard())
        self.assertEqual(copied, ["52.3145300315623", "201950198275512"])

    def test_language_switch_rewrites_the_captions_only(self):
        self.open()
        self.type_into_box("30" + Keys.ENTER)
        results = (self.value("lblPsi"), self.value("lblZ"))
        self.element("optLanguage1-button").click()
        self.assertEqual(self.captions(), GERMAN)
        self.assertEqual(self.driver.title, "Ellipsoid Zonenfläche")
        self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), "de")
        self.assertEqual((self.value("lblPsi"), self.value("lblZ"), self.value("txtPhi")), (*results, "30"))
        self.assertEqual(self.element("Command1").text, "calculate")
        self.element("optLanguage0-button").click()
        self.assertEqual(self.captions(), ENGLISH)

    def test_no_accessibility_violations_in_either_language(self):
        self.open()
        self.assertEqual(self.axe(), [])
        self.element("optLanguage1-button").click()
        self.type_into_box("45" + Keys.ENTER)
        self.assertEqual(self.axe(), [])
        self.type_into_box(Keys.BACKSPACE + Keys.ENTER)
        self.assertEqual(self.axe(), [])

    def test_offline_after_the_first_load(self):
        self.open()
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return navigator.serviceWorker.controller !== null"))
        self.server.stop()
        self.driver.refresh()
        self.wait_until_ready()
        self.type_into_box("52.5" + Keys.ENTER)
        self.assertEqual((self.value("lblPsi"), self.value("lblZ")), ("52.3145300315623", "201950198275512"))

    def test_installable(self):
        self.open()
        manifest = self.driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(manifest.get("errors"), [])
        data = json.loads(manifest["data"])
        self.assertEqual(sorted(i["sizes"] for i in data["icons"]), ["192x192", "512x512"])
        for icon in data["icons"]:
            size = int(icon["sizes"].split("x")[0])
            png = (SITE / icon["src"]).read_bytes()
            self.assertEqual((int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")), (size, size))
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return navigator.serviceWorker.controller !== null"))
        errors = self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
        self.assertEqual(errors, [])

    def test_no_request_leaves_the_origin(self):
        self.open()
        self.type_into_box("52.5" + Keys.ENTER)
        origins = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map(e => new URL(e.name).origin);")
        self.assertTrue(origins)
        self.assertEqual(set(origins), {self.server.address.rstrip("/")})
        self.assertEqual(self.console_errors(), [])

    def test_single_file_from_disk(self):
        self.open(SINGLE_FILE.resolve().as_uri())
        self.assertEqual(self.value("lblB"), "6356078.9628193")
        self.type_into_box("52.5" + Keys.ENTER)
        self.assertEqual((self.value("lblPsi"), self.value("lblZ")), ("52.3145300315623", "201950198275512"))
        self.assertEqual(self.console_errors(), [])

    def test_site_under_its_budget(self):
        # Everything that a first visit loads, compressed as a server would send it.
        compressed = sum(len(gzip.compress(f.read_bytes(), 9)) for f in SITE.iterdir() if f.is_file())
        self.assertLess(compressed, 100 * 1024)


class GermanSettings(PageTest):
    language = "de-DE"

    def test_comma_numbers(self):
        self.open()
        self.assertEqual([self.value(n) for n in ("lblA", "lblF", "lblB", "lblE", "txtPhi")],
                         ["6377397,155", "0,003342773182", "6356078,9628193", "0,0816968312203958", "45,0"])
        self.type_into_box("52.,5" + Keys.ENTER)  # the full stop is dropped
        self.assertEqual(self.value("txtPhi"), "52,5")
        self.assertEqual((self.value("lblPsi"), self.value("lblZ")), ("52,3145300315623", "201950198275512"))

    def test_pasted_grouping_is_no_number_with_the_german_warning(self):
        self.open()
        self.element("optLanguage1-button").click()
        self.set_clipboard("52.520")
        self.type_into_box(Keys.CONTROL + "v" + Keys.ENTER)
        self.assertEqual(self.warning(), "\u201E52.520\u201C ist keine Zahl.\n\n"
                                         "Bitte geben Sie einen Breitengrad in Grad ein, zum Beispiel 52,5.")
        self.assertEqual(self.element("warningTitle").text, "Ellipsoid Zonenfläche")

    def test_phone_without_sideways_scrolling_and_every_text_whole(self):
        phone(self.driver)
        self.open()
        self.element("optLanguage1-button").click()
        self.type_into_box("-89,9999999" + Keys.ENTER)
        overflow = self.driver.execute_script("""
            const cut = [];
            for (const e of document.querySelectorAll('legend, label, input, button, h1')) {
              if (e.scrollWidth > e.clientWidth + 1) cut.push(e.id || e.textContent);
              const r = e.getBoundingClientRect();
              if (r.left < 0 || r.right > document.documentElement.clientWidth) cut.push('outside: ' + (e.id || e.textContent));
            }
            return [document.documentElement.scrollWidth, document.documentElement.clientWidth, cut];""")
        self.assertEqual(overflow[0], overflow[1])
        self.assertEqual(overflow[2], [])
        self.assertGreaterEqual(self.element("txtPhi").size["height"], 44)
        self.assertGreaterEqual(self.element("Command1").size["height"], 44)


class OtherSettings(unittest.TestCase):
    def test_arabic_digits_shown_and_read_with_latin_stand_ins(self):
        server = site_server()
        driver = chromium("ar-EG")
        try:
            driver.get(server.address)
            wait_until_ready(driver)
            value = lambda name: driver.find_element(By.ID, name).get_attribute("value")
            self.assertEqual(value("lblA"), "\u0666\u0663\u0667\u0667\u0663\u0669\u0667\u066B\u0661\u0665\u0665")
            box = driver.find_element(By.ID, "txtPhi")
            box.click()
            box.send_keys("52.5" + Keys.ENTER)  # a Latin keyboard's full stop stands for the Arabic separator
            self.assertEqual(box.get_attribute("value"), "52.5")
            self.assertEqual(value("lblPsi"), "\u0665\u0662\u066B\u0663\u0661\u0664\u0665\u0663\u0660\u0660\u0663\u0661\u0665\u0666\u0662\u0663")
        finally:
            driver.quit()
            server.stop()

    def test_red_zone_readable_in_both_schemes(self):
        server = site_server()
        try:
            for dark in (False, True):
                driver = chromium("en-US", dark=dark)
                try:
                    driver.get(server.address)
                    colours = driver.execute_script("""
                        const zone = getComputedStyle(document.getElementById('lblZ'));
                        const surface = getComputedStyle(document.getElementById('fraResult'));
                        return [zone.color, surface.backgroundColor, zone.fontWeight];""")
                    with self.subTest(dark=dark):
                        self.assertGreaterEqual(contrast(colours[0], colours[1]), 4.5)
                        self.assertEqual(colours[2], "700")
                        red, green, blue = (int(c) for c in colours[0][4:-1].split(","))
                        self.assertGreater(red, 2 * max(green, blue))  # still red
                        self.assertEqual(dark, driver.execute_script(
                            "return matchMedia('(prefers-color-scheme: dark)').matches"))
                finally:
                    driver.quit()
        finally:
            server.stop()


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], *sys.argv[5:]], verbosity=2)
