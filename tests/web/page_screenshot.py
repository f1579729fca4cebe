#!/usr/bin/python3
"""Takes the README's picture of the page: build/web/ served from 127.0.0.1,
drawn by headless Chromium at 960 x 540 on a simulated clock (the same frame
every time), written to docs/web.png.

usage: tests/web/page_screenshot.py [SITE_DIR [OUT]]"""

import base64
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server, wait_for  # noqa: E402


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else 'build/web'
    out = sys.argv[2] if len(sys.argv) > 2 else 'docs/web.png'
    server = Server(site, tempfile.gettempdir())
    browser = Browser()
    try:
        browser.call('Emulation.setDeviceMetricsOverride', width=960, height=540, deviceScaleFactor=1, mobile=False)
        browser.open(server.url('?frames=260&seed=5'))
        # The run is drawn a slice per animation frame.
        wait_for(lambda: browser.evaluate('window.drelm.state') == 'done', 120, 'the run of frames', browser)
        png = base64.b64decode(browser.call('Page.captureScreenshot', format='png')['data'])
        with open(out, 'wb') as f:
            f.write(png)
        print(out)
    finally:
        browser.close()
        server.close()


if __name__ == '__main__':
    main()
