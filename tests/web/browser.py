"""The browsers of the page's tests, its screenshots and its benchmark, each from Debian's packages
and driven as its vendor lets it be: headless Chromium through Selenium and chromedriver, Firefox
ESR through its own WebDriver BiDi (firefox.mjs, with puppeteer-core from npm), and WebKitGTK,
Safari's engine, through Selenium and WebKitWebDriver (on an X display: Xvfb). Each is a Page with
the same operations, so that a test runs in all three; and the site's server on 127.0.0.1."""
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

HERE = pathlib.Path(__file__).resolve().parent
ENGINES = ("chromium", "firefox", "webkit")


class Server:
    """A folder served by SERVE (web/serve.py) on a free port of 127.0.0.1; with max_age, as a static
    host serves, letting browsers keep each file that long; with redirect "clean", as most static
    hosts serve, redirecting .../index.html to .../, with "index" .../ to .../index.html; with log,
    appending each body's path and length to that file; with compress, each file in gzip; with
    wasm_type, the WebAssembly module under that media type."""

    def __init__(self, serve, folder, max_age=None, policy=None, redirect=None, log=None, compress=False,
                 wasm_type=None):
        command = [sys.executable, str(serve), str(folder)]
        if wasm_type is not None:
            command += ["--wasm-type", wasm_type]
        if compress:
            command.append("--gzip")
        if max_age is not None:
            command += ["--max-age", str(max_age)]
        if policy is not None:
            command += ["--csp", policy]
        if redirect is not None:
            command += ["--redirect", redirect]
        if log is not None:
            command += ["--log", str(log)]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        self.address = self.process.stdout.readline().strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()
            self.process.stdout.close()


class Unsupported(Exception):
    """What an engine's driver cannot do (compose text with an input method, say)."""


class Page:
    """One browser with one page. script() runs a function body with arguments, as WebDriver's
    execute_script; keys() types into the focused element, Selenium's Keys for special keys."""

    engine = None

    def value(self, name):
        return self.script("return document.getElementById(arguments[0]).value;", name)

    def text(self, name):
        return self.script("return document.getElementById(arguments[0]).textContent;", name)

    def focused(self):
        return self.script("return document.activeElement.id;")

    def selection(self, name):
        return self.script("const e = document.getElementById(arguments[0]); return [e.selectionStart, e.selectionEnd];",
                           name)

    def height(self, name):
        return self.script("return document.getElementById(arguments[0]).getBoundingClientRect().height;", name)

    def wait(self, condition, seconds=20):
        """Until the function body condition returns true."""
        end = time.monotonic() + seconds
        while True:
            if self.script(condition):
                return
            if time.monotonic() > end:
                raise TimeoutError(f"{self.engine}: not within {seconds} s: {condition}")
            time.sleep(0.05)

    def wait_until_ready(self):
        """Until the page's computation answers (its WebAssembly module instantiated, b and e shown)."""
        self.wait("return document.body && document.body.dataset.ready === 'true';")

    def compose(self, text):
        raise Unsupported(f"{self.engine}'s driver composes no text through an input method")

    def console_errors(self):
        """The errors on the console since the last call, or None where the driver cannot tell."""
        return None


class SeleniumPage(Page):
    def __init__(self, driver):
        self.driver = driver

    def goto(self, url):
        self.driver.get(url)

    def reload(self):
        self.driver.refresh()

    def title(self):
        return self.driver.title

    def script(self, body, *args):
        return self.driver.execute_script(body, *args)

    def async_script(self, body, *args):
        return self.driver.execute_async_script(body, *args)

    def click(self, name):
        self.driver.find_element(By.ID, name).click()

    def keys(self, text):
        self.driver.switch_to.active_element.send_keys(text)

    def screenshot(self, path):
        self.driver.save_screenshot(str(path))

    def quit(self):
        self.driver.quit()


class ChromiumPage(SeleniumPage):
    engine = "chromium"

    def __init__(self, language, width=1024, height=900, dark=False, arguments=()):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", f"--window-size={width},{height}",
                         "--disable-background-networking", "--disable-component-update", "--no-first-run",
                         *arguments):
            options.add_argument(argument)
        # Headless Chromium ignores --lang; the preference sets navigator.language.
        options.add_experimental_option("prefs", {"intl.accept_languages": language})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        driver.execute_cdp_cmd("Browser.grantPermissions",
                               {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        if dark:
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                   {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        super().__init__(driver)

    def cdp(self, command, parameters=None):
        return self.driver.execute_cdp_cmd(command, parameters or {})

    def phone(self):
        self.cdp("Emulation.setDeviceMetricsOverride", {"width": 360, "height": 640, "deviceScaleFactor": 2, "mobile": True})

    def compose(self, text):
        # What an input method commits: a composition, then its text.
        self.cdp("Input.imeSetComposition", {"text": text, "selectionStart": len(text), "selectionEnd": len(text)})
        self.cdp("Input.insertText", {"text": text})

    def console_errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]


# The C library's locales that WebKit takes navigator.language from, made once for the run into a
# folder of their own (LOCPATH): a minimal system has none but C.
LOCALES = {"en-US": "en_US", "de-DE": "de_DE", "ar-EG": "ar_EG", "sv-SE": "sv_SE"}
_locale_folder = None


def locale_folder():
    global _locale_folder
    if _locale_folder is None:
        _locale_folder = pathlib.Path(tempfile.mkdtemp(prefix="tarvik-locales-"))
        for name in LOCALES.values():
            subprocess.run(["localedef", "-i", name, "-f", "UTF-8", str(_locale_folder / f"{name}.UTF-8")],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return _locale_folder


class WebKitPage(SeleniumPage):
    """WebKitGTK's MiniBrowser. Its language and colour scheme come from the environment that it
    starts in: the C library's locale and GTK's theme.
    Its window is never narrower than 447 pixels: a phone's width is an inline frame of 360."""
    engine = "webkit"

    def __init__(self, language, width=1024, height=900, dark=False):
        from selenium.webdriver.webkitgtk.options import Options
        environment = {"LANG": "C.UTF-8" if language == "C" else f"{LOCALES[language]}.UTF-8",
                       "LC_ALL": "", "LOCPATH": str(locale_folder()), "GTK_THEME": "Adwaita:dark" if dark else "Adwaita"}
        saved = {name: os.environ.get(name) for name in environment}
        os.environ.update(environment)
        try:
            options = Options()
            options.binary_location = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
            options.add_argument("--automation")
            try:  # Selenium 4.10 and later (Debian 13) take the driver's path as a service
                from selenium.webdriver.webkitgtk.service import Service as WebKitService
                driver = webdriver.WebKitGTK(options=options, service=WebKitService("/usr/bin/WebKitWebDriver"))
            except TypeError:  # Selenium 4.8 (Debian 12)
                driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)
        finally:
            for name, value in saved.items():
                if value is None:
                    os.environ.pop(name, None)
                else:
                    os.environ[name] = value
        driver.set_window_size(width, height)
        super().__init__(driver)

    def phone(self):
        self.framed = True

    def goto(self, url):
        self.driver.switch_to.default_content()
        self.driver.get(url)
        if getattr(self, "framed", False) and url.startswith("http"):
            # The page again inside a frame of a phone's size, and the driver inside the frame.
            self.driver.execute_script(
                "const frame = document.createElement('iframe');"
                "frame.src = arguments[0]; frame.style.cssText = 'width: 360px; height: 640px; border: 0';"
                "document.body.replaceChildren(frame);", url)
            frame = self.driver.find_element(By.TAG_NAME, "iframe")
            WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
                "const f = document.querySelector('iframe'); return f.contentDocument && "
                "f.contentDocument.readyState === 'complete';"))
            self.driver.switch_to.frame(frame)

    def keys(self, text):
        # Through the actions of the W3C protocol, to whatever has the focus (WebKitWebDriver loses
        # the focused element's reference inside a frame): a modifier held until the text ends, as
        # Selenium's send_keys holds it.
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        actions = ActionChains(self.driver)
        held = []
        for character in text:
            if character in (Keys.CONTROL, Keys.SHIFT, Keys.ALT):
                actions.key_down(character)
                held.append(character)
            elif character == Keys.NULL:
                while held:
                    actions.key_up(held.pop())
            else:
                actions.key_down(character).key_up(character)
        while held:
            actions.key_up(held.pop())
        actions.perform()

    def screenshot(self, path):
        if getattr(self, "framed", False):
            # The whole page: the frame as tall as what it shows, the window's view at its top.
            height = self.driver.execute_script("window.scrollTo(0, 0); return document.documentElement.scrollHeight;")
            self.driver.switch_to.default_content()
            frame = self.driver.find_element(By.TAG_NAME, "iframe")
            self.driver.execute_script("arguments[0].style.height = arguments[1] + 'px'; window.scrollTo(0, 0);",
                                       frame, height)
            self.driver.execute_script("document.body.style.margin = '0';")
            self.driver.set_window_size(447, height + 200)
            # WebKit paints the grown frame some frames later: a screenshot taken at once shows
            # the part below the old height empty.
            self.driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "requestAnimationFrame(() => requestAnimationFrame(() => done()));")
            time.sleep(0.5)
            self.driver.save_screenshot(str(path))
            # The frame alone, cut from the view (WebKitWebDriver's screenshot of an element is
            # taken at the wrong place).
            subprocess.run(["convert", str(path), "-crop", f"360x{height}+0+0", "+repage", str(path)], check=True)
            self.driver.switch_to.frame(frame)
        else:
            super().screenshot(path)


class FirefoxPage(Page):
    """Firefox ESR through firefox.mjs, a command a line."""
    engine = "firefox"

    def __init__(self, language, width=1024, height=900, dark=False, wasm=True, tools=None, node="node",
                 service_workers=True):
        settings = {"language": language, "width": width, "height": height, "dark": dark, "wasm": wasm,
                    "serviceWorkers": service_workers}
        self.process = subprocess.Popen([node, str(HERE / "firefox.mjs"), str(tools), json.dumps(settings)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        env={**os.environ, "PUPPETEER_SKIP_DOWNLOAD": "1"})
        ready = self.process.stdout.readline()
        if not ready:
            raise RuntimeError("Firefox did not start")

    def command(self, name, **parameters):
        self.process.stdin.write(json.dumps({"command": name, **parameters}) + "\n")
        self.process.stdin.flush()
        answer = json.loads(self.process.stdout.readline())
        if "error" in answer:
            raise RuntimeError(f"firefox {name}: {answer['error']}")
        return answer["result"]

    def goto(self, url):
        self.command("goto", url=url)

    def reload(self):
        self.command("reload")

    def title(self):
        return self.command("title")

    def script(self, body, *args):
        return self.command("script", body=body, args=list(args))

    def async_script(self, body, *args):
        return self.command("asyncScript", body=body, args=list(args))

    def click(self, name):
        self.command("click", selector=f"#{name}")

    def keys(self, text):
        self.command("keys", text=text)

    def phone(self):
        self.command("viewport", width=360, height=640, scale=2)

    def console_errors(self):
        return self.command("errors")

    def preload(self, source):
        """Runs source in each document before the document's own scripts (the benchmark's)."""
        self.command("preload", source=source)

    def cache(self, enabled):
        """The HTTP cache on or off for the loads that follow (the benchmark's cold loads)."""
        self.command("cache", enabled=enabled)

    def screenshot(self, path):
        self.command("screenshot", path=str(path))

    def quit(self):
        if self.process.poll() is None:
            self.process.stdin.write(json.dumps({"command": "quit"}) + "\n")
            self.process.stdin.close()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()


def open_page(engine, language, tools=None, **settings):
    """A page of the engine whose navigator.language is language."""
    if engine == "chromium":
        return ChromiumPage(language, **settings)
    if engine == "firefox":
        return FirefoxPage(language, tools=tools, node=os.environ.get("TARVIK_NODE", "node"), **settings)
    if engine == "webkit":
        return WebKitPage(language, **settings)
    raise ValueError(engine)


def chromium(language, width=1024, height=900, dark=False, arguments=()):
    """A bare Selenium driver of headless Chromium, for the benchmark."""
    return ChromiumPage(language, width, height, dark, arguments=arguments).driver


def wait_until_ready(driver):
    """Until the page's computation answers, for a bare Selenium driver."""
    WebDriverWait(driver, 20).until(lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))
