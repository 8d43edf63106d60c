"""Debian's headless Chromium, driven through Debian's Selenium, and the site's server on 127.0.0.1:
what the page's tests, its screenshot and its benchmark share."""
import subprocess
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait


class Server:
    """A folder served by SERVE (web/serve.py) on a free port of 127.0.0.1."""

    def __init__(self, serve, folder):
        self.process = subprocess.Popen([sys.executable, str(serve), str(folder)], stdout=subprocess.PIPE, text=True)
        self.address = self.process.stdout.readline().strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()
            self.process.stdout.close()


def chromium(language, width=1024, height=900, dark=False, arguments=()):
    """A headless Chromium whose navigator.language is language, with its console kept and the
    clipboard open to the page."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", f"--window-size={width},{height}",
                     *arguments):
        options.add_argument(argument)
    # Headless Chromium ignores --lang; the preference sets navigator.language.
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Browser.grantPermissions", {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    if dark:
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                               {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
    return driver


def wait_until_ready(driver):
    """Until the page's computation answers (its WebAssembly module instantiated, b and e shown)."""
    WebDriverWait(driver, 20).until(lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))
