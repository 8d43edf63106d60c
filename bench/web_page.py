#!/usr/bin/python3
"""The page in headless Chromium: from navigation until the answer of a calculation typed at
once (a latitude typed into the box and Enter pressed as soon as the box is on the screen and takes
them, both results shown), against the floor, a page of the same look whose computation is plain
JavaScript (bench/floor/page.mjs in place of the page's script: the textbook formulas in doubles,
the numbers written by Intl.NumberFormat); on a cold cache (cleared before each load) and a warm one
(the browser's cache of the load before). The service worker is bypassed in both, so that both
pages take their files the same way. Then one calculation on a page that is ready: from the click
to both results shown (the frame after the click). Last, what a first visit costs the host: the
bytes of the bodies that a server which lets browsers keep files ten minutes (as static hosts do)
sends from the navigation until the service worker has stored the site and controls the page, in
a browser of its own (the worker at work), against the bytes of the site's files.

    web_page.py SITE SERVE ROUNDS [EARLIER_SITE]    prints the medians and the ratios; with
    EARLIER_SITE, another build of the site (an earlier version) takes its turns in the same rounds

WEB_PAGE_FIREFOX_TOOLS=TOOLS (the web tests' npm tools, with puppeteer-core) measures the calculation
typed at once in Firefox ESR too, through its WebDriver BiDi, with no service worker at all (Firefox
has no switch that bypasses one) and, cold, its HTTP cache switched off for each load.

WEB_PAGE_NETWORK="LATENCY_MS,KBIT_S" has Chromium hold each request back that long and take the
bodies at that rate (its network emulation; "150,1600" is the usual "fast 3G"), for the page and
the floor alike, the files sent in gzip as hosts send them; only the page's loads of the first
part, not the first visit of the last.
"""
import os
import pathlib
import re
import shutil
import statistics
import sys
import tempfile

from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "web"))
from browser import FirefoxPage, Server, chromium  # noqa: E402  (the tests' helpers, found above)

site, serve, rounds = pathlib.Path(sys.argv[1]), sys.argv[2], int(sys.argv[3])
earlier = pathlib.Path(sys.argv[4]) if len(sys.argv) > 4 else None
network = os.environ.get("WEB_PAGE_NETWORK")
firefox_tools = os.environ.get("WEB_PAGE_FIREFOX_TOOLS")
work = pathlib.Path(tempfile.mkdtemp())
shutil.copytree(site, work / "site")
pages = ["index.html", "floor.html"]
if earlier is not None:
    # Another build of the site (an earlier version), measured in the same rounds.
    shutil.copytree(earlier, work / "site" / "earlier")
    pages.append("earlier/index.html")
page = (site / "index.html").read_text()
floor = re.sub(r'<link rel="(?:modulepreload|preload)"[^>]*>\n', "", page)
floor = re.sub(r'<script type="module" async src="[^"]*"></script>\n', "", floor)
floor, scripts = re.subn(r'<script type="module" src="[^"]*"></script>',
                         '<script type="module" src="floor.mjs"></script>', floor)
assert scripts == 1 and ".wasm" not in floor and "start." not in floor
(work / "site" / "floor.html").write_text(floor)
shutil.copy(pathlib.Path(__file__).resolve().parent / "floor" / "page.mjs", work / "site" / "floor.mjs")

server = Server(serve, work / "site", compress=bool(network))
address = server.address
driver = chromium("en-US")
driver.execute_cdp_cmd("Network.enable", {})
driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
if network:
    latency, kbits = (float(x) for x in network.split(","))
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": False, "latency": latency, "downloadThroughput": kbits * 125, "uploadThroughput": kbits * 125})

# Run in each page before its own scripts: the typist and the watch. Once a frame with the box has
# been drawn, the typist tries, in each frame and whenever the box gets a listener of keys (a
# script that has just run), to type the latitude and press Enter; the page has taken them
# once a listener has handled the key (prevented its default). The watch notes when, after that,
# the zone area's box (the later of the two results) is written, and the frame that shows it.
PROBE = """
if (location.pathname.endsWith('.html')) {
  const probe = window.tarvikProbe = { pressed: null, typed: null, written: null, shown: null };
  const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
  Object.defineProperty(HTMLInputElement.prototype, 'value', {
    ...value,
    set(text) {
      value.set.call(this, text);
      if (this.id === 'lblZ' && probe.pressed !== null && probe.written === null) {
        probe.written = performance.now();
        requestAnimationFrame(() => { probe.shown = performance.now(); });
      }
    },
  });
  let onScreen = false;
  const type = () => {
    const box = document.getElementById('txtPhi');
    if (probe.typed !== null || box === null) return;
    value.set.call(box, '52.5');
    const enter = new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', bubbles: true, cancelable: true });
    probe.pressed = performance.now();
    box.dispatchEvent(enter);
    if (enter.defaultPrevented) probe.typed = probe.pressed;
    else probe.pressed = null;
  };
  const listen = EventTarget.prototype.addEventListener;
  EventTarget.prototype.addEventListener = function (kind, ...rest) {
    listen.call(this, kind, ...rest);
    if (kind === 'keydown' && this.id === 'txtPhi' && onScreen) queueMicrotask(type);
  };
  const frame = () => {
    if (probe.typed !== null) return;
    if (onScreen) type();
    else onScreen = document.getElementById('txtPhi') !== null;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}
"""

driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})

TIMES = """
    const probe = window.tarvikProbe;
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    return [probe.typed, probe.written, probe.shown, paint.startTime];"""


LOADED = ("return window.tarvikProbe.shown !== null && document.body.dataset.ready === 'true' && "
          "document.readyState === 'complete' && performance.getEntriesByName('first-contentful-paint').length > 0")


def load(name, cold):
    if cold:
        driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    driver.get("about:blank")
    driver.get(address + name)
    WebDriverWait(driver, 20).until(lambda d: d.execute_script(LOADED))
    return driver.execute_script(TIMES)


def firefox_load(name, cold):
    # Cold: Firefox's HTTP cache switched off for the load (puppeteer's setCacheEnabled).
    firefox.cache(not cold)
    firefox.goto("about:blank")
    firefox.goto(address + name)
    firefox.wait(LOADED)
    return firefox.script(TIMES)


def typed_at_once(engine, load):
    times = {}
    for cache in ("cold", "warm"):
        for name in pages:
            load(name, cold=False)  # the first load of each is left out
        for round in range(rounds):
            # In turns, each round starting with another page.
            for k in range(len(pages)):
                name = pages[(round + k) % len(pages)]
                times.setdefault((cache, name), []).append(load(name, cold=cache == "cold"))
    for cache in ("cold", "warm"):
        medians = {}
        for name in pages:
            rows = times[(cache, name)]
            medians[name] = [statistics.median(row[i] for row in rows) for i in range(4)]
        floor = medians["floor.html"]
        for name in pages:
            if name == "floor.html":
                continue
            page = medians[name]
            print(f"{engine}, {cache} cache, a calculation typed at once, median of {rounds}, {name}: shown at "
                  f"{page[2]:.1f} ms, floor {floor[2]:.1f} ms, ratio {page[2] / floor[2]:.3f}; typed at {page[0]:.1f} / "
                  f"{floor[0]:.1f} ms, results written at {page[1]:.1f} / {floor[1]:.1f} ms (ratio "
                  f"{page[1] / floor[1]:.3f}), first contentful paint {page[3]:.1f} / {floor[3]:.1f} ms", flush=True)


try:
    typed_at_once("Chromium", load)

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
    if firefox_tools:
        firefox = FirefoxPage("en-US", tools=firefox_tools, service_workers=False)
        try:
            firefox.preload(PROBE)
            typed_at_once("Firefox", firefox_load)
        finally:
            firefox.quit()
finally:
    driver.quit()
    server.stop()
    shutil.rmtree(work)
