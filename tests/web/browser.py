"""The page as a user's browser shows it: the built site served from
127.0.0.1 by a small local server, headless Chromium drawing WebGL on the
processor (SwiftShader), driven over its remote-debugging protocol.
Every process started here is ended on the way out, failure or not."""

import base64
import functools
import http.server
import json
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

WINDOW = (800, 600)
# How long a wait for the page may take before it counts as failed, as in
# the end-to-end tests' lib.sh: a busy machine is slow, and a generous limit
# costs time only when a check fails.
PATIENCE = int(os.environ.get('E2E_PATIENCE', '60'))


class Failure(Exception):
    pass


class Server:
    """The site's folder at /, a folder of test files at /fixtures/."""

    def __init__(self, site, fixtures):
        site, fixtures = os.path.abspath(site), os.path.abspath(fixtures)

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                  **{'.wasm': 'application/wasm', '.js': 'text/javascript'})

            def translate_path(self, path):
                if path.startswith('/fixtures/'):
                    return os.path.join(fixtures, os.path.basename(path.split('?')[0]))
                return super().translate_path(path)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=site))
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, query=''):
        return 'http://127.0.0.1:%d/%s' % (self.port, query)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix='drelm-web-')
        args = ['chromium', '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--ignore-gpu-blocklist', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-extensions', '--mute-audio',
                '--hide-scrollbars', '--force-device-scale-factor=1', '--remote-allow-origins=*',
                '--window-size=%d,%d' % WINDOW, '--user-data-dir=' + self.profile, '--remote-debugging-port=0',
                'about:blank']
        if os.geteuid() == 0:
            args.insert(1, '--no-sandbox')
        self.log = open(os.path.join(self.profile, 'chromium.log'), 'w')
        self.process = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        self.ws = None
        self.next_id = 0
        self.console = []
        try:
            self._connect()
        except BaseException:
            self.close()
            raise

    def _connect(self):
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        wait_for(lambda: os.path.exists(port_file) and open(port_file).read().count('\n') >= 1, 60,
                 'Chromium to open its debugging port', self)
        port = int(open(port_file).read().split('\n')[0])
        targets = json.load(urllib.request.urlopen('http://127.0.0.1:%d/json/list' % port, timeout=10))
        page = next(t for t in targets if t['type'] == 'page')
        self.ws = websocket.create_connection(page['webSocketDebuggerUrl'], timeout=60, suppress_origin=True)
        self.call('Runtime.enable')
        self.call('Page.enable')

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({'id': ident, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get('method') == 'Runtime.consoleAPICalled':
                self.console.append(' '.join(str(a.get('value', '')) for a in message['params']['args']))
            if message.get('id') == ident:
                if 'error' in message:
                    raise Failure('%s: %s' % (method, message['error']))
                return message.get('result', {})

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=True)
        if 'exceptionDetails' in result:
            raise Failure('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def open(self, url):
        self.call('Page.navigate', url=url)
        wait_for(lambda: self.evaluate('window.drelm ? window.drelm.state : ""') not in ('', 'loading'), 60,
                 'the page to start its scene', self)

    def before_every_page(self, script):
        """Runs the script in each page opened from now on, before the page's own."""
        self.call('Page.addScriptToEvaluateOnNewDocument', source=script)

    def page(self):
        return self.evaluate('JSON.stringify(window.drelm)') and json.loads(self.evaluate('JSON.stringify(window.drelm)'))

    def frames_later(self, count, timeout=60):
        """Waits until the page has drawn count more frames."""
        start = self.evaluate('window.drelm.frames')
        wait_for(lambda: self.evaluate('window.drelm.frames') >= start + count, timeout,
                 '%d more frames' % count, self)

    def screenshot(self, clip=None):
        """The page's pixels as an Image (x, y from the top left)."""
        params = {'format': 'png'}
        if clip:
            params['clip'] = dict(x=clip[0], y=clip[1], width=clip[2], height=clip[3], scale=1)
        png = base64.b64decode(self.call('Page.captureScreenshot', **params)['data'])
        return Image.from_png(png)

    def drop(self, path, x=WINDOW[0] // 2, y=WINDOW[1] // 2):
        """Drops the file on the page as a user dragging it from a file manager."""
        data = {'items': [], 'files': [os.path.abspath(path)], 'dragOperationsMask': 1}
        for kind in ('dragEnter', 'dragOver', 'drop'):
            self.call('Input.dispatchDragEvent', type=kind, x=x, y=y, data=data)

    def close(self):
        try:
            if self.ws:
                self.ws.close()
        except Exception:
            pass
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Image:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @staticmethod
    def from_png(png):
        size = subprocess.run(['identify', '-format', '%w %h', 'png:-'], input=png, capture_output=True, check=True)
        width, height = map(int, size.stdout.split())
        raw = subprocess.run(['convert', 'png:-', '-alpha', 'off', '-depth', '8', 'rgb:-'], input=png,
                             capture_output=True, check=True).stdout
        return Image(width, height, raw)

    @staticmethod
    def from_file(path):
        with open(path, 'rb') as f:
            return Image.from_png(f.read())

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def count(self, test, box=None, exclude=()):
        """Pixels in box (x0, y0, x1, y1, exclusive) but in none of the boxes
        to exclude whose colour passes test."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)

        def excluded(x, y):
            return any(e[0] <= x < e[2] and e[1] <= y < e[3] for e in exclude)
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(*self.at(x, y)) and not excluded(x, y))


def lit(r, g, b):
    return max(r, g, b) > 40


def red(r, g, b):
    return r > 120 and g < 60 and b < 60


def wait_for(condition, timeout, what, browser=None):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.1)
    detail = ''
    if browser and browser.ws:
        try:
            detail = ' (page: %s; console: %s)' % (browser.evaluate('JSON.stringify(window.drelm)'),
                                                  browser.console[-5:])
        except Exception:
            pass
    raise Failure('timed out waiting for %s%s' % (what, detail))
