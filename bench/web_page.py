#!/usr/bin/python3
"""The page in headless Chromium: from navigation to a calculator that answers (the WebAssembly
module instantiated, a, f, b and e shown, the page loaded), against the same page without
WebAssembly (b and e written in its HTML, no script), the floor; on a cold cache (cleared before
each load) and a warm one (the browser's cache of the load before). The service worker is bypassed
in both, so that both pages take their files the same way. Then one calculation: from the click
to both results shown (the frame after the click). Last, what a first visit costs the host: the
bytes of the bodies that a server which lets browsers keep files ten minutes (as static hosts do)
sends from the navigation until the service worker has stored the site and controls the page, in
a browser of its own (the worker at work), against the bytes of the site's files.

    web_page.py SITE SERVE ROUNDS    prints the medians and the ratios
"""
import pathlib
import re
import shutil
import statistics
import sys
import tempfile

from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "web"))
from browser import Server, chromium  # noqa: E402  (the tests' helpers, found above)

site, serve, rounds = pathlib.Path(sys.argv[1]), sys.argv[2], int(sys.argv[3])
work = pathlib.Path(tempfile.mkdtemp())
shutil.copytree(site, work / "site")
page = (site / "index.html").read_text()
floor = (page.replace('id="lblB" class="value pair" readonly tabindex="-1" value=""',
                      'id="lblB" class="value pair" readonly tabindex="-1" value="6356078.9628193"')
             .replace('id="lblE" class="value" readonly tabindex="-1" value=""',
                      'id="lblE" class="value" readonly tabindex="-1" value="0.0816968312203958"')
             .replace("<body>", '<body data-ready="true">'))
floor = re.sub(r'<link rel="(?:modulepreload|preload)"[^>]*>\n', "", floor)
floor = re.sub(r'<script type="module" src="[^"]*"></script>\n', "", floor)
assert floor.count("6356078.9628193") == 1 and ".mjs" not in floor and ".wasm" not in floor
(work / "site" / "floor.html").write_text(floor)

server = Server(serve, work / "site")
address = server.address
driver = chromium("en-US")
driver.execute_cdp_cmd("Network.enable", {})
driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})

READY = """
    const navigation = performance.getEntriesByType('navigation')[0];
    const mark = performance.getEntriesByName('tarvik-ready')[0];
    return Math.max(navigation.loadEventEnd, mark ? mark.startTime : 0);"""


def load(name, cold):
    if cold:
        driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    driver.get("about:blank")
    driver.get(address + name)
    WebDriverWait(driver, 20).until(lambda d: d.execute_script(
        "return document.body.dataset.ready === 'true' && document.readyState === 'complete' && "
        "performance.getEntriesByType('navigation')[0].loadEventEnd > 0"))
    return driver.execute_script(READY)


try:
    times = {}
    for cache in ("cold", "warm"):
        for name in ("index.html", "floor.html"):
            load(name, cold=False)  # the first load of each is left out
        for round in range(rounds):
            # Alternating, each round starting with the other page.
            order = ("index.html", "floor.html") if round % 2 == 0 else ("floor.html", "index.html")
            for name in order:
                times.setdefault((cache, name), []).append(load(name, cold=cache == "cold"))
    for cache in ("cold", "warm"):
        page_ms = statistics.median(times[(cache, "index.html")])
        floor_ms = statistics.median(times[(cache, "floor.html")])
        print(f"{cache} cache: page {page_ms:.1f} ms, floor {floor_ms:.1f} ms, ratio {page_ms / floor_ms:.3f} "
              f"(median of {rounds})")

    load("index.html", cold=False)
    clicks = []
    for round in range(rounds):
        clicks.append(driver.execute_async_script("""
            const [round, done] = arguments;
            const box = document.getElementById('txtPhi');
            box.value = String(10 + round) + '.5';
            const start = performance.now();
            document.getElementById('Command1').click();
            const handled = performance.now() - start;
            requestAnimationFrame(() => setTimeout(() => done([handled, performance.now() - start]), 0));""", round))
    print(f"one calculation: the click's handler {statistics.median(c[0] for c in clicks):.3f} ms, to both results "
          f"painted {statistics.median(c[1] for c in clicks):.2f} ms (median of {rounds})")

    # Each visit on a server of its own: a port of its own, an origin that the browser has never seen.
    files = sum(f.stat().st_size for f in site.iterdir() if f.is_file())
    visitor = chromium("en-US")
    try:
        sent = []
        for round in range(rounds):
            log = work / f"sent-{round}"
            keeping = Server(serve, site, max_age=600, log=log)
            try:
                visitor.get(keeping.address)
                WebDriverWait(visitor, 20).until(lambda d: d.execute_script(
                    "return navigator.serviceWorker.controller !== null"))
            finally:
                keeping.stop()
            sent.append(sum(int(line.split(" ")[2]) for line in log.read_text().splitlines()))
    finally:
        visitor.quit()
    print(f"first visit, until the worker controls the page: {statistics.median(sent):.0f} bytes sent (most "
          f"{max(sent)}) for a site of {files} bytes, ratio {statistics.median(sent) / files:.3f} (median of {rounds})")
finally:
    driver.quit()
    server.stop()
    shutil.rmtree(work)
