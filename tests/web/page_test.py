#!/usr/bin/python3
"""The calculator page as its users meet it, in the three browser engines (Chromium, Firefox and
WebKitGTK, Safari's engine): served from 127.0.0.1 by a server that each test starts and stops (a
port, and so an origin, of its own), in English, German, Arabic and C-locale settings, on a desktop
and a phone's width, with the keyboard alone, offline, as the single file opened from disk, where
WebAssembly is refused or switched off, and on a host that lets browsers keep its files: what a first
visit costs it, and a version deployed anew.

    page_test.py SITE SINGLE_FILE TOOLS SERVE SITE_SOURCE LIBRARY ICONS [TEST...]

SITE is the built site, SINGLE_FILE the page as one file, TOOLS the folder where npm installed the
test tools (axe-core, puppeteer-core), SERVE the site's server (web/serve.py), and SITE_SOURCE,
LIBRARY and ICONS what the site is built from, for a new version of it. TARVIK_WEB_ENGINES names
the engines (all three by default); WebKitGTK needs an X display.
"""
import gzip
import hashlib
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.keys import Keys

from browser import ENGINES, Server, Unsupported, open_page

SITE, SINGLE_FILE, TOOLS, SERVE, SITE_SOURCE, LIBRARY, ICONS = (pathlib.Path(a) for a in sys.argv[1:8])
CHOSEN = os.environ.get("TARVIK_WEB_ENGINES", " ".join(ENGINES)).split()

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
UNAVAILABLE = {
    "en": "This browser cannot run the calculator: it runs no WebAssembly, or has it switched off.",
    "de": "Dieser Browser kann den Rechner nicht ausführen: Er führt kein WebAssembly aus, oder es ist abgeschaltet.",
}


def contrast(first, second):
    """WCAG 2's contrast ratio of two "rgb(r, g, b)" colours."""
    def luminance(colour):
        channels = [int(c) / 255 for c in colour[colour.index("(") + 1:colour.index(")")].split(",")[:3]]
        r, g, b = (c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels)
        return 0.2126 * r + 0.7152 * g + 0.0722 * b
    light, dark = sorted((luminance(first), luminance(second)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


class PageTest(unittest.TestCase):
    """One browser for the tests of a class (each test's server on a port of its own keeps their
    service workers and stores apart)."""
    engine = None
    language = "en-US"
    settings = {}

    @classmethod
    def setUpClass(cls):
        cls.page = open_page(cls.engine, cls.language, tools=TOOLS, **cls.settings)

    @classmethod
    def tearDownClass(cls):
        cls.page.quit()

    def setUp(self):
        self.server = Server(SERVE, SITE)
        self.addCleanup(self.server.stop)
        self.page.console_errors()  # those of an earlier test

    def open(self, address=None):
        self.page.goto(address or self.server.address)
        self.page.wait_until_ready()

    def value(self, name):
        return self.page.value(name)

    def captions(self):
        return {name: self.page.script(
            "const e = document.getElementById(arguments[0]);"
            "return (e.tagName === 'FIELDSET' ? e.querySelector('legend') : e).textContent;", name) for name in ENGLISH}

    def type_into_box(self, keys):
        self.page.click("txtPhi")
        self.page.keys(Keys.CONTROL + "a")
        self.page.keys(keys)

    def warning(self):
        if not self.page.script("return document.getElementById('warning').open;"):
            return None
        return self.page.text("warningText")

    def record_copies(self):
        """From now on, what each copy (Ctrl+C) takes from the focused field, in window.copied."""
        self.page.script("window.copied = []; document.addEventListener('copy', () => {"
                         "const e = document.activeElement;"
                         "window.copied.push(e.value.slice(e.selectionStart, e.selectionEnd)); });")

    def assert_no_console_errors(self):
        errors = self.page.console_errors()
        if errors is not None:
            self.assertEqual(errors, [])

    def stored(self):
        """The SHA-256 of each response in the origin's stores, by its path."""
        return self.page.async_script("""
            const done = arguments[0];
            const hex = (digest) => [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
            caches.keys().then(async (names) => {
              const digests = {};
              for (const name of names) {
                const store = await caches.open(name);
                for (const request of await store.keys()) {
                  const body = await (await store.match(request)).arrayBuffer();
                  digests[new URL(request.url).pathname] = hex(await crypto.subtle.digest('SHA-256', body));
                }
              }
              done(digests);
            });""")

    def axe(self):
        self.page.script((TOOLS / "node_modules/axe-core/axe.min.js").read_text())
        result = self.page.async_script("axe.run().then(r => arguments[0](r.violations.map("
                                        "v => [v.id, v.nodes.map(n => n.target)])));")
        return [tuple(v) for v in result]


class EnglishSettings(PageTest):
    def test_start_shows_the_designed_window(self):
        self.open()
        self.assertEqual(self.page.title(), "Ellipsoid Zone Area")
        self.assertEqual(self.captions(), {**ENGLISH, "zlbZ": "ellipsoid zone area  z="})
        self.assertEqual([self.value(n) for n in ("lblA", "lblF", "lblB", "lblE", "txtPhi", "lblPsi", "lblZ")],
                         ["6377397.155", "0.003342773182", "6356078.9628193", "0.0816968312203958", "45.0",
                          "Result psi", "Result z"])
        self.assertEqual(self.page.focused(), "optLanguage0-button")
        self.assert_no_console_errors()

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
                    self.page.click("Command1")
                self.assertEqual(self.value("lblPsi"), psi)
                self.assertTrue(self.value("lblZ").startswith(z), self.value("lblZ"))
                self.assertEqual(self.value("txtPhi"), typed)
        # Screen readers hear both results with their captions.
        self.page.wait("return document.getElementById('announcement').textContent !== '';", 5)
        self.assertEqual(self.page.text("announcement"),
                         "geocentric latitude  psi = 90, ellipsoid zone area  z= 254975357060719")

    def test_key_filter_drops_keys_in_place(self):
        self.open()
        self.type_into_box("12")
        self.page.script("document.getElementById('txtPhi').setSelectionRange(1, 1);")
        # Letters, blanks, signs and the other separator are dropped, the caret stays between the digits.
        self.page.keys("a ,-+eE")
        self.assertEqual((self.value("txtPhi"), self.page.selection("txtPhi")), ("12", [1, 1]))
        self.page.keys(".5")
        self.assertEqual((self.value("txtPhi"), self.page.selection("txtPhi")), ("1.52", [3, 3]))
        # Two separators pass the filter, as in the window; the text is then no number.
        self.page.keys(".")
        self.assertEqual(self.value("txtPhi"), "1.5.2")

    def test_composed_text_through_the_same_filter(self):
        self.open()
        self.type_into_box("12")
        self.page.script("document.getElementById('txtPhi').setSelectionRange(1, 1);")
        try:
            # A dead key's letter is dropped, the caret where it was.
            self.page.compose("\u00E4")
        except Unsupported as reason:
            self.skipTest(str(reason))
        self.assertEqual((self.value("txtPhi"), self.page.selection("txtPhi")), ("12", [1, 1]))
        # A digit composed with a letter keeps the digit only.
        self.page.compose("5x")
        self.assertEqual((self.value("txtPhi"), self.page.selection("txtPhi")), ("152", [2, 2]))
        # An input method's full-width text passes, as its codes do in the window, and reads as a number.
        self.type_into_box("")
        self.page.compose("\uFF15\uFF12\uFF0E\uFF15")
        self.assertEqual(self.value("txtPhi"), "\uFF15\uFF12\uFF0E\uFF15")
        self.page.keys(Keys.ENTER)
        self.assertEqual(self.value("lblPsi"), "52.3145300315623")

    def test_pasted_text_is_not_filtered(self):
        self.open()
        self.page.click("txtPhi")  # a user's gesture, which the clipboard asks for
        written = self.page.async_script(
            "navigator.clipboard.writeText(arguments[0]).then(() => arguments[1](true), () => arguments[1](false));", "-45")
        if not written:
            self.skipTest(f"{self.page.engine} lets no script write the clipboard")
        self.page.keys(Keys.CONTROL + "a")
        self.page.keys(Keys.CONTROL + "v")
        self.assertEqual(self.value("txtPhi"), "-45")
        self.page.keys(Keys.ENTER)
        self.assertEqual((self.value("lblPsi"), self.value("lblZ")), ("-44.8081538082391", "-179891848397840"))

    def test_warnings_then_the_box_has_the_focus_and_its_text_selected(self):
        self.open()
        self.type_into_box(Keys.BACKSPACE)
        self.assertEqual(self.value("txtPhi"), "")
        self.page.keys(Keys.ENTER)
        self.assertEqual(self.warning(), "\u201C\u201D is not a number.\n\nPlease enter a latitude in degrees, for example 52.5.")
        self.assertEqual(self.page.script("return document.getElementById('warning').getAttribute('role');"), "alertdialog")
        self.assertEqual(self.page.focused(), "warningOk")
        self.page.keys(Keys.ENTER)
        self.assertIsNone(self.warning())
        self.assertEqual(self.page.focused(), "txtPhi")
        self.page.keys("1.2.")
        self.page.click("Command1")
        self.assertEqual(self.warning(), "\u201C1.2.\u201D is not a number.\n\nPlease enter a latitude in degrees, for example 52.5.")
        self.page.keys(Keys.ESCAPE)
        self.assertEqual((self.page.focused(), self.page.selection("txtPhi")), ("txtPhi", [0, 4]))
        self.assertEqual((self.value("lblPsi"), self.value("lblZ")), ("Result psi", "Result z"))

    def test_keyboard_alone_calculates_and_copies_both_results(self):
        self.open()
        self.record_copies()
        self.page.keys(Keys.TAB)  # from the language options to the box, its text selected
        self.assertEqual((self.page.focused(), self.page.selection("txtPhi")), ("txtPhi", [0, 4]))
        self.page.keys("52.5" + Keys.TAB)
        self.assertEqual(self.page.focused(), "Command1")
        self.page.keys(Keys.ENTER)
        for name in ("lblPsi", "lblZ"):
            self.page.keys(Keys.TAB)
            self.assertEqual(self.page.focused(), name)
            self.page.keys(Keys.CONTROL + "c")
        self.assertEqual(self.page.script("return window.copied;"), ["52.3145300315623", "201950198275512"])

    def test_a_click_selects_the_whole_text(self):
        # A click into the box or a value selects all of it, ready to be replaced or copied, in
        # every engine (WebKit places the caret after the mouse's release).
        self.open()
        self.page.click("txtPhi")
        self.assertEqual(self.page.selection("txtPhi"), [0, 4])
        self.page.keys("30" + Keys.ENTER)
        self.page.click("lblPsi")
        self.assertEqual(self.page.selection("lblPsi"), [0, len(self.value("lblPsi"))])
        self.page.click("lblZ")
        self.assertEqual(self.page.selection("lblZ"), [0, len(self.value("lblZ"))])

    def test_language_switch_rewrites_the_captions_only(self):
        self.open()
        self.type_into_box("30" + Keys.ENTER)
        results = (self.value("lblPsi"), self.value("lblZ"))
        self.page.click("optLanguage1-button")
        self.assertEqual(self.captions(), GERMAN)
        self.assertEqual(self.page.title(), "Ellipsoid Zonenfläche")
        self.assertEqual(self.page.script("return document.documentElement.lang;"), "de")
        self.assertEqual((self.value("lblPsi"), self.value("lblZ"), self.value("txtPhi")), (*results, "30"))
        self.assertEqual(self.page.text("Command1"), "calculate")
        self.page.click("optLanguage0-button")
        self.assertEqual(self.captions(), ENGLISH)

    def test_no_accessibility_violations_in_either_language(self):
        self.open()
        self.assertEqual(self.axe(), [])
        self.page.click("optLanguage1-button")
        self.type_into_box("45" + Keys.ENTER)
        self.assertEqual(self.axe(), [])
        self.type_into_box(Keys.BACKSPACE + Keys.ENTER)
        self.assertEqual(self.axe(), [])

    def test_offline_after_the_first_load(self):
        self.open()
        self.page.wait("return navigator.serviceWorker.controller !== null;")
        self.server.stop()
        self.page.reload()
        self.page.wait_until_ready()
        self.type_into_box("52.5" + Keys.ENTER)
        self.assertEqual((self.value("lblPsi"), self.value("lblZ")), ("52.3145300315623", "201950198275512"))

    def test_a_first_visit_sends_each_file_about_once(self):
        # A host that lets browsers keep files, as static hosts do. The first visit, until the
        # worker has stored the site and controls the page, costs little more than the site's
        # files once: the worker takes the content-named files that the page has just loaded
        # from the browser's cache, and only the page and the manifest again from the server.
        # Its store holds every file as the site has it.
        log = pathlib.Path(tempfile.mkdtemp()) / "sent"
        self.addCleanup(shutil.rmtree, log.parent)
        host = Server(SERVE, SITE, max_age=600, log=log)
        self.addCleanup(host.stop)
        self.open(host.address)
        self.page.wait("return navigator.serviceWorker.controller !== null;")
        sent = [line.split(" ") for line in log.read_text().splitlines()]
        site = sum(f.stat().st_size for f in SITE.iterdir() if f.is_file())
        with self.subTest("bytes sent"):
            if self.page.engine == "webkit":
                # MiniBrowser under its driver keeps its data in memory alone (an ephemeral
                # store): its network process has no HTTP cache that a worker could take files
                # from, and a fetch() in the page takes nothing from the preload before it.
                self.skipTest("WebKitGTK under its driver keeps no HTTP cache that the worker shares")
            self.assertLessEqual(sum(int(length) for _, _, length in sent), 1.1 * site, sent)
        self.assertEqual(self.stored(), stored_as(SITE))

    def test_a_file_missing_at_the_first_visit_is_asked_for_again(self):
        # The same host caught in the middle of a deploy: one file of the site is not there yet,
        # and the browser keeps the host's answer (404, ten minutes) as it keeps any other. Once
        # the file is there, the next visit stores the site: a kept failure is asked of the
        # server again.
        root = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, root)
        shutil.copytree(SITE, root / "site")
        late = next((root / "site").glob("icon-512.*.png"))  # which no page loads, the worker alone
        late.rename(root / late.name)
        log = root / "sent"
        host = Server(SERVE, root / "site", max_age=600, log=log)
        self.addCleanup(host.stop)
        self.open(host.address)
        self.page.wait("return document.readyState === 'complete';")
        asked = f"/{late.name} 404 "
        end = time.monotonic() + 20
        while not (log.exists() and asked in log.read_text() and self.page.async_script(
                "navigator.serviceWorker.getRegistration().then((r) => arguments[0](r === undefined));")):
            self.assertLess(time.monotonic(), end, "the worker's install did not fail")
            time.sleep(0.05)
        (root / late.name).rename(late)
        self.open(host.address)
        self.page.wait("return navigator.serviceWorker.controller !== null;")
        self.assertEqual(self.stored(), stored_as(root / "site"))

    def test_the_page_from_a_host_that_redirects_to_it(self):
        # Most static hosts answer .../index.html with a redirect to .../ (their "clean URLs"), a
        # few .../ with one to .../index.html. A link or a bookmark to either address opens the
        # page once the offline store is filled, online and offline: a browser takes no response
        # that followed a redirect from a service worker as the answer to a navigation.
        for redirect in ("clean", "index"):
            host = Server(SERVE, SITE, redirect=redirect)
            self.addCleanup(host.stop)
            self.open(host.address)
            self.page.wait("return navigator.serviceWorker.controller !== null;")
            for online in (True, False):
                if not online:
                    host.stop()
                for address in ("", "index.html"):
                    with self.subTest(redirect=redirect, online=online, address=address):
                        self.open(host.address + address)
                        self.type_into_box("52.5" + Keys.ENTER)
                        self.assertEqual((self.value("lblPsi"), self.value("lblZ")),
                                         ("52.3145300315623", "201950198275512"))

    def test_the_page_from_a_host_that_does_not_know_webassembly(self):
        # A host that sends the module as plain bytes (application/octet-stream) leaves the
        # browser no streaming compilation; the page compiles the bytes instead and calculates.
        host = Server(SERVE, SITE, wasm_type="application/octet-stream")
        self.addCleanup(host.stop)
        self.open(host.address)
        self.type_into_box("52.5" + Keys.ENTER)
        self.assertEqual((self.value("lblPsi"), self.value("lblZ")), ("52.3145300315623", "201950198275512"))

    def test_installable(self):
        self.open()
        manifest = self.page.async_script(
            "fetch(document.querySelector('link[rel=manifest]').href).then(r => r.json()).then(arguments[0]);")
        self.assertEqual(sorted(i["sizes"] for i in manifest["icons"]), ["192x192", "512x512"])
        for icon in manifest["icons"]:
            size = int(icon["sizes"].split("x")[0])
            png = (SITE / icon["src"]).read_bytes()
            self.assertEqual((int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")), (size, size))
        self.page.wait("return navigator.serviceWorker.controller !== null;")
        if self.page.engine == "chromium":  # the one engine that tells what installing needs
            self.assertEqual(self.page.cdp("Page.getAppManifest").get("errors"), [])
            self.assertEqual(self.page.cdp("Page.getInstallabilityErrors")["installabilityErrors"], [])

    def test_no_request_leaves_the_origin(self):
        self.open()
        self.type_into_box("52.5" + Keys.ENTER)
        origins = self.page.script("return performance.getEntriesByType('resource').map(e => new URL(e.name).origin);")
        self.assertTrue(origins)
        self.assertEqual(set(origins), {self.server.address.rstrip("/")})
        self.assert_no_console_errors()

    def test_single_file_from_disk(self):
        self.open(SINGLE_FILE.resolve().as_uri())
        self.assertEqual(self.value("lblB"), "6356078.9628193")
        self.type_into_box("52.5" + Keys.ENTER)
        self.assertEqual((self.value("lblPsi"), self.value("lblZ")), ("52.3145300315623", "201950198275512"))
        self.assert_no_console_errors()

    def test_a_new_version_on_a_host_that_lets_browsers_keep_files(self):
        # Two copies of the site on one host, which lets browsers keep every file ten minutes
        # without asking. A returning user of one copy gets a new version deployed there with at
        # most the one reload that the page makes itself, all of it the new version's; the other
        # copy keeps its own offline store.
        root = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, root)
        shutil.copytree(SITE, root / "tarvik")
        shutil.copytree(SITE, root / "tarvik-beta")
        new_version = new_site(root / "build")
        host = Server(SERVE, root, max_age=600)
        self.addCleanup(host.stop)
        for copy in ("tarvik-beta", "tarvik"):
            self.open(host.address + copy + "/")
            self.page.wait("return navigator.serviceWorker.controller !== null;")
        self.assertEqual(self.page.text("title"), "Ellipsoid Zone Area")

        shutil.rmtree(root / "tarvik")
        shutil.copytree(new_version, root / "tarvik")
        self.page.goto(host.address + "tarvik/")
        self.page.wait("const title = document.getElementById('title');"
                       "return title !== null && title.textContent === 'Ellipsoid Zone Area (new)'"
                       " && document.body.dataset.ready === 'true';")
        loaded = self.page.script("return performance.getEntriesByType('resource').map(e => e.name.split('/').pop());")
        current = {p.name for p in new_version.iterdir()}
        self.assertEqual([name for name in loaded if name.endswith((".mjs", ".css", ".wasm")) and name not in current], [])
        self.type_into_box("52.5" + Keys.ENTER)
        self.assertEqual(self.value("lblPsi"), "52.3145300315623")

        stores = self.page.async_script("caches.keys().then(arguments[0]);")
        self.assertEqual(sorted(s.split(" ")[1].rstrip("/").split("/")[-1] for s in stores), ["tarvik", "tarvik-beta"])
        host.stop()
        self.page.goto(host.address + "tarvik-beta/")
        self.page.wait_until_ready()
        self.assertEqual(self.page.text("title"), "Ellipsoid Zone Area")

    def test_site_under_its_budget(self):
        if self.page.engine != "chromium":
            self.skipTest("the files' size is the same for every engine")
        # Everything that a first visit loads, compressed as a server would send it.
        compressed = sum(len(gzip.compress(f.read_bytes(), 9)) for f in SITE.iterdir() if f.is_file())
        self.assertLess(compressed, 100 * 1024)


def stored_as(site):
    """What the worker stores of the site served from the origin's root: the SHA-256 of each file
    by its path, the page under the folder's, the worker itself not."""
    return {"/" if f.name == "index.html" else "/" + f.name: hashlib.sha256(f.read_bytes()).hexdigest()
            for f in site.iterdir() if f.is_file() and f.name != "sw.js"}


def new_site(folder):
    """The site built again with one caption changed: a new version."""
    source = folder / "source"
    shutil.copytree(SITE_SOURCE, source)
    page = source / "index.html"
    page.write_text(page.read_text().replace('<h1 id="title">Ellipsoid Zone Area</h1>',
                                             '<h1 id="title">Ellipsoid Zone Area (new)</h1>'))
    subprocess.run([os.environ.get("TARVIK_NODE", "node"), str(SITE_SOURCE.parent / "build-site.mjs"), str(source),
                    str(LIBRARY), str(ICONS), "org.tarvik.Tarvik", str(folder / "site"), str(folder / "single.html")],
                   check=True)
    return folder / "site"


class GermanSettings(PageTest):
    language = "de-DE"

    def test_comma_numbers(self):
        self.open()
        self.assertEqual([self.value(n) for n in ("lblA", "lblF", "lblB", "lblE", "txtPhi")],
                         ["6377397,155", "0,003342773182", "6356078,9628193", "0,0816968312203958", "45,0"])
        self.type_into_box("52.,5" + Keys.ENTER)  # the full stop is dropped
        self.assertEqual(self.value("txtPhi"), "52,5")
        self.assertEqual((self.value("lblPsi"), self.value("lblZ")), ("52,3145300315623", "201950198275512"))

    def test_grouping_is_no_number_with_the_german_warning(self):
        self.open()
        self.page.click("optLanguage1-button")
        # As pasted: the box's text set as a paste leaves it, which the key filter never meets.
        self.page.script("const box = document.getElementById('txtPhi'); box.focus(); box.value = '52.520';")
        self.page.keys(Keys.ENTER)
        self.assertEqual(self.warning(), "\u201E52.520\u201C ist keine Zahl.\n\n"
                                         "Bitte geben Sie einen Breitengrad in Grad ein, zum Beispiel 52,5.")
        self.assertEqual(self.page.text("warningTitle"), "Ellipsoid Zonenfläche")


class Phone(PageTest):
    language = "de-DE"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.page.phone()

    def test_phone_without_sideways_scrolling_and_every_text_whole(self):
        for language in ("englisch", "german"):
            with self.subTest(language=language):
                self.open()
                if language == "german":
                    self.page.click("optLanguage1-button")
                self.type_into_box("-89,9999999" + Keys.ENTER)
                overflow = self.page.script("""
                    const cut = [];
                    for (const e of document.querySelectorAll('legend, label, input, button, h1')) {
                      if (e.scrollWidth > e.clientWidth + 1) cut.push(e.id || e.textContent);
                      const r = e.getBoundingClientRect();
                      if (r.left < 0 || r.right > document.documentElement.clientWidth) cut.push('outside: ' + (e.id || e.textContent));
                      // A legend on one line: taller than a line, it wraps under the frame's border.
                      if (e.tagName === 'LEGEND' && r.height > 1.6 * parseFloat(getComputedStyle(e).fontSize)) cut.push('wraps: ' + e.textContent);
                    }
                    return [document.documentElement.scrollWidth, document.documentElement.clientWidth, cut];""")
                self.assertEqual(overflow[1], 360)
                self.assertEqual(overflow[0], overflow[1])
                self.assertEqual(overflow[2], [])
                self.assertGreaterEqual(self.page.height("txtPhi"), 44)
                self.assertGreaterEqual(self.page.height("Command1"), 44)
                shots = os.environ.get("TARVIK_WEB_SCREENSHOTS")
                if shots:
                    self.page.screenshot(pathlib.Path(shots) / f"phone-{self.page.engine}-{language}.png")


class ArabicSettings(PageTest):
    language = "ar-EG"

    def test_arabic_digits_shown_and_read_with_latin_stand_ins(self):
        self.open()
        self.assertEqual(self.value("lblA"), "\u0666\u0663\u0667\u0667\u0663\u0669\u0667\u066B\u0661\u0665\u0665")
        self.type_into_box("52.5" + Keys.ENTER)  # a Latin keyboard's full stop stands for the Arabic separator
        self.assertEqual(self.value("txtPhi"), "52.5")
        self.assertEqual(self.value("lblPsi"), "\u0665\u0662\u066B\u0663\u0661\u0664\u0665\u0663\u0660\u0660\u0663\u0661\u0665\u0666\u0662\u0663")


class LanguageTagThatIntlRefuses(PageTest):
    # WebKit takes navigator.language from the C library's locale, "C" under C.UTF-8, which Intl
    # refuses: the page takes its default format, as the window takes the C locale's.
    language = "C"

    def test_the_default_format_and_a_working_page(self):
        self.open()
        self.assertEqual(self.page.script("return navigator.language;"), "C")
        self.assertEqual(self.value("lblB"), "6356078.9628193")
        self.type_into_box("52,.5" + Keys.ENTER)
        self.assertEqual((self.value("txtPhi"), self.value("lblPsi")), ("52.5", "52.3145300315623"))


class RefusedWebAssembly(PageTest):
    # A host whose policy refuses to compile WebAssembly ('wasm-unsafe-eval' left out), as some
    # offices' proxies set it: no dead button, the page says that it cannot run the calculator.
    def setUp(self):
        super().setUp()
        self.server.stop()
        self.server = Server(SERVE, SITE, policy="script-src 'self'")
        self.addCleanup(self.server.stop)

    def test_the_page_says_that_it_cannot_run(self):
        if self.page.engine == "webkit":
            self.skipTest("WebKitGTK compiles WebAssembly whatever the policy, and no switch of it turns it off")
        self.page.goto(self.server.address)
        self.page.wait("return document.body.dataset.ready === 'unavailable';")
        self.assertEqual(self.page.text("unavailable"), UNAVAILABLE["en"])
        self.assertFalse(self.page.script("return document.getElementById('unavailable').hidden;"))
        self.page.click("Command1")
        self.assertEqual(self.warning(), UNAVAILABLE["en"])
        self.page.keys(Keys.ENTER)
        self.page.click("optLanguage1-button")
        self.assertEqual(self.page.text("unavailable"), UNAVAILABLE["de"])


class WebAssemblySwitchedOff(RefusedWebAssembly):
    # A browser without WebAssembly at all (Firefox's switch; Apple's Lockdown Mode does the same
    # to Safari, which no driver here can set).
    settings = {"wasm": False}

    def setUp(self):
        super(RefusedWebAssembly, self).setUp()  # the ordinary server


class ColourSchemes(PageTest):
    dark = False

    def test_red_zone_readable(self):
        self.open()
        colours = self.page.script("""
            const zone = getComputedStyle(document.getElementById('lblZ'));
            const surface = getComputedStyle(document.getElementById('fraResult'));
            return [zone.color, surface.backgroundColor, zone.fontWeight, matchMedia('(prefers-color-scheme: dark)').matches];""")
        self.assertEqual(colours[3], self.dark)
        self.assertGreaterEqual(contrast(colours[0], colours[1]), 4.5)
        self.assertEqual(str(colours[2]), "700")
        red, green, blue = (int(float(c)) for c in colours[0][colours[0].index("(") + 1:-1].split(",")[:3])
        self.assertGreater(red, 2 * max(green, blue))  # still red


class DarkScheme(ColourSchemes):
    dark = True
    settings = {"dark": True}


# Each class in each chosen engine, named after both (EnglishSettings_firefox).
def engine_classes():
    classes = {}
    for engine in CHOSEN:
        bases = [EnglishSettings, GermanSettings, Phone, ArabicSettings, RefusedWebAssembly, ColourSchemes, DarkScheme]
        # Only WebKit reports a language tag that Intl refuses; the others take only valid ones.
        if engine == "webkit":
            bases.append(LanguageTagThatIntlRefuses)
        if engine == "firefox":
            bases.append(WebAssemblySwitchedOff)
        for base in bases:
            name = f"{base.__name__}_{engine}"
            classes[name] = type(name, (base,), {"engine": engine})
    return classes


ENGINE_CLASSES = engine_classes()
globals().update(ENGINE_CLASSES)


def load_tests(loader, tests, pattern):
    """The engines' classes, not the ones that they are made from."""
    suite = unittest.TestSuite()
    for case in ENGINE_CLASSES.values():
        suite.addTests(loader.loadTestsFromTestCase(case))
    return suite


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], *sys.argv[8:]], verbosity=2)
