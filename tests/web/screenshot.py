#!/usr/bin/python3
"""A screenshot of the page in headless Chromium after one calculation, the whole page at a phone's
width or a desktop's.

    screenshot.py SITE SERVE OUTPUT.png LANGUAGE(en-US|de-DE|...) WIDTH LATITUDE [dark]

The captions are German where LANGUAGE is German; the numbers follow LANGUAGE.
"""
import base64
import sys

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser import Server, chromium, wait_until_ready

site, serve, output, language, width, latitude = sys.argv[1:7]
server = Server(serve, site)
driver = chromium(language, dark=sys.argv[7:] == ["dark"], arguments=["--hide-scrollbars"])
try:
    phone = int(width) < 600
    metrics = {"width": int(width), "height": 640 if phone else 800, "deviceScaleFactor": 2 if phone else 1,
               "mobile": phone}
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)
    driver.get(server.address)
    wait_until_ready(driver)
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
    server.stop()
