#!/usr/bin/python3
"""A screenshot of the page in headless Chromium after one calculation, the whole page at a phone's
width or a desktop's.

    screenshot.py SITE SERVE OUTPUT.png LANGUAGE(en-US|de-DE|...) WIDTH LATITUDE [dark]

The captions are German where LANGUAGE is German; the numbers follow LANGUAGE.
"""
import base64
import subprocess
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

site, serve, output, language, width, latitude = sys.argv[1:7]
dark = sys.argv[7:] == ["dark"]
server = subprocess.Popen([sys.executable, serve, site], stdout=subprocess.PIPE, text=True)
options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--hide-scrollbars"):
    options.add_argument(argument)
options.add_experimental_option("prefs", {"intl.accept_languages": language})
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
try:
    phone = int(width) < 600
    metrics = {"width": int(width), "height": 640 if phone else 800, "deviceScaleFactor": 2 if phone else 1,
               "mobile": phone}
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)
    if dark:
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
    driver.get(server.stdout.readline().strip())
    WebDriverWait(driver, 20).until(lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))
    if language.startswith("de"):
        driver.find_element(By.ID, "optLanguage1-button").click()
    box = driver.find_element(By.ID, "txtPhi")
    box.click()
    box.send_keys(latitude + Keys.ENTER)
    box.click()  # the focus and the caret where a user leaves them
    height = driver.execute_script("return document.documentElement.scrollHeight")
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {**metrics, "height": height})
    shot = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
    with open(output, "wb") as file:
        file.write(base64.b64decode(shot["data"]))
finally:
    driver.quit()
    server.terminate()
