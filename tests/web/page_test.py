#!/usr/bin/python3
"""The page in headless Chromium, as a visitor sees it.

usage: page_test.py CASE SITE_DIR DRELM_RENDER
  draws      the scene fills the window: lit points and the red figure in the
             upper left corner, which fps=0 hides; the frame's own work is
             printed
  drops      a library dropped on the page plays at once
  bad-files  a file that is no usable library shows the tools' message and
             the scene goes on with the library it had
  agrees     frames on a simulated clock match drelm-render's
  parameters a query value out of range is refused, a size is kept within
             what WebGL draws, and a long run of frames leaves the page
             responsive while a line tells how far it is
  downloads  with packages built, make web's downloads.js links each beside
             the page with its name and size; without them, the page says
             how to build them
  phone      on a phone held upright (390 x 844) the whole shape shows:
             lit pixels reach well towards both sides, none at the edges

Exit code 77 (skipped) when the site is not built (`make web`)."""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import PATIENCE, WINDOW, Browser, Failure, Image, Server, lit, red, wait_for  # noqa: E402

POINTS = 360


def check(condition, what):
    if not condition:
        raise Failure(what)
    print('ok: ' + what)


def shape_text(centre, colour, spread):
    """One shape of 360 points about centre, within spread units."""
    lines = []
    for i in range(POINTS):
        d = (i % 7 - 3) * spread // 3, (i // 7 % 7 - 3) * spread // 3, (i // 49 % 7 - 3) * spread // 3
        lines.append('%d %d %d %d %d %d' % ((centre[0] + d[0], centre[1] + d[1], centre[2] + d[2]) + colour))
    return '\n'.join(lines) + '\n'


def record(x, y, z, colour=(255, 255, 255)):
    """One binary shape record with every point at (x, y, z)."""
    return struct.pack('<iiiBBBB', x, y, z, *colour, 0) * POINTS


def note_box(browser):
    """Where the page's note covers the scene, as (x0, y0, x1, y1)."""
    return browser.evaluate('(function(r){return [r.left, r.top, r.right, r.bottom].map(Math.round)})'
                            '(document.getElementById("note").getBoundingClientRect())')


def case_draws(site, render, fixtures):
    browser = Browser()
    try:
        browser.open(SERVER.url('?timing'))
        browser.frames_later(90)
        page = browser.page()
        check(page['state'] == 'running' and page['library'] == 'DRELM2S.DAT', 'the shipped library plays')
        size = browser.evaluate('[document.getElementById("scene").width, document.getElementById("scene").height]')
        window = browser.evaluate('[innerWidth, innerHeight]')
        check(size == window, 'the canvas has the window\'s size (%s)' % size)
        shot = browser.screenshot()
        note = note_box(browser)
        w, h = shot.width, shot.height
        corner = (0, 0, w // 6, h // 10)
        scene = shot.count(lit, exclude=[corner, note])
        check(scene > 300, 'the points light %d pixels' % scene)
        figure = shot.count(red, corner)
        check(figure > 40, 'the red figure lights %d pixels in the upper left corner' % figure)
        check(page['fps'] > 1, 'the figure shows the browser\'s measured rate (%.1f fps)' % page['fps'])
        wait_for(lambda: browser.evaluate('window.drelm.timing') != '', PATIENCE, 'the timing line', browser)
        print('figure: ' + browser.evaluate('window.drelm.timing') + ' at %dx%d' % tuple(size))
        # A click asks for full screen; the scene follows the canvas's new size.
        browser.call('Input.dispatchMouseEvent', type='mousePressed', x=300, y=300, button='left', clickCount=1)
        browser.call('Input.dispatchMouseEvent', type='mouseReleased', x=300, y=300, button='left', clickCount=1)
        wait_for(lambda: browser.evaluate('document.fullscreenElement !== null'), PATIENCE, 'full screen', browser)
        browser.frames_later(10)
        shot = browser.screenshot()
        check(shot.count(red, (0, 0, shot.width // 6, shot.height // 10)) > 40, 'full screen still shows the figure')
    finally:
        browser.close()

    # fps=0 hides the figure: a green cluster at the centre, which reaches
    # nowhere near the corner, with the figure and without it.
    with open(os.path.join(fixtures, 'centre.txt'), 'w') as f:
        f.write(shape_text((0, 0, 0), (0, 255, 0), 3) + '\n' + shape_text((0, 0, 0), (0, 200, 0), 2))
    browser = Browser()
    try:
        for query, figure_shown in (('', True), ('&fps=0', False)):
            browser.open(SERVER.url('?library=/fixtures/centre.txt' + query))
            wait_for(lambda: browser.evaluate('window.drelm.library') == 'centre.txt', PATIENCE, 'the cluster', browser)
            browser.frames_later(60)
            shot = browser.screenshot()
            w, h = shot.width, shot.height
            centre = shot.count(lit, (w // 2 - 40, h // 2 - 40, w // 2 + 40, h // 2 + 40))
            figure = shot.count(red, (0, 0, w // 6, h // 10))
            check(centre > 20, '%s: the cluster lights %d pixels at the centre' % (query or 'no fps', centre))
            if figure_shown:
                check(figure > 40, 'without fps=0 the figure lights %d pixels' % figure)
            else:
                check(figure == 0, 'fps=0 hides the figure (%d red pixels in its corner)' % figure)
    finally:
        browser.close()


def case_drops(site, render, fixtures):
    # Two tight green clusters at the centre: nothing lights beyond a small
    # box about it, where the shipped shapes reach far out.
    dropped = os.path.join(fixtures, 'cluster.txt')
    with open(dropped, 'w') as f:
        f.write('# two small green clusters\n' + shape_text((0, 0, 0), (0, 255, 0), 3) + '\n' +
                shape_text((0, 0, 0), (0, 200, 0), 2))
    browser = Browser()
    try:
        browser.open(SERVER.url())
        browser.frames_later(60)
        w, h = browser.evaluate('[innerWidth, innerHeight]')
        centre = (w // 2 - 40, h // 2 - 40, w // 2 + 40, h // 2 + 40)

        def outside(shot):
            note = note_box(browser)
            return shot.count(lit, exclude=[centre, (0, 0, w // 6, h // 10), note])
        before = outside(browser.screenshot())
        check(before > 300, 'the shipped shapes light %d pixels away from the centre' % before)
        browser.drop(dropped)
        wait_for(lambda: browser.evaluate('window.drelm.library') == 'cluster.txt', PATIENCE, 'the dropped library',
                 browser)
        page = browser.page()
        check(page['message'] == 'cluster.txt: 2 shapes' and not page['bad'], 'the page names the dropped library')
        browser.frames_later(60)  # the old trails fade under the veil
        shot = browser.screenshot()
        after = outside(shot)
        check(after < 20, 'after the drop only %d pixels light away from the centre' % after)
        green = shot.count(lambda r, g, b: g > 60 and g > 2 * r and g > 2 * b, centre)
        check(green > 20, 'the green clusters light %d pixels at the centre' % green)
    finally:
        browser.close()


BAD_FILES = [
    # name, contents, what the page must say
    ('short.dat', bytes(100), ['short.dat: 0 complete shapes (100 bytes)',
                               'warning: the file ends in a partial record of 100 bytes', 'not usable']),
    ('one.dat', record(1, 2, 3), ['one.dat: 1 complete shape (5760 bytes)', 'warning: fewer than two shapes']),
    ('far.dat', record(-150000, 0, 0) + record(150000, 0, 0),
     ['warning: point 0 x differs by 300000 between shapes 0 and 1', 'not usable']),
    ('bad.txt', b'1 2 3 4 5\n', ['bad.txt:1: expected 6 numbers "x y z r g b", found 5']),
    ('big.txt', b'# a comment\n1 2 3 4 5 256\n', ['big.txt:2: blue 256 is out of range (0 to 255)']),
    ('short.txt', ''.join(shape_text((0, 0, 0), (9, 9, 9), 3).splitlines(True)[1:]).encode(), ['short.txt:', 'has 359 points']),
    ('comment.txt', b'# nothing here\n', ['comment.txt: no shapes']),
]


def case_bad_files(site, render, fixtures):
    for name, contents, _ in BAD_FILES:
        with open(os.path.join(fixtures, name), 'wb') as f:
            f.write(contents)
    browser = Browser()
    try:
        browser.open(SERVER.url())
        for name, _, expected in BAD_FILES:
            browser.drop(os.path.join(fixtures, name))
            wait_for(lambda: browser.evaluate('window.drelm.bad'), PATIENCE, 'the message for ' + name, browser)
            page = browser.page()
            text = browser.evaluate('document.getElementById("message").textContent')
            for part in expected:
                check(part in text, '%s: the page says %r' % (name, part))
            check(page['library'] == 'DRELM2S.DAT', '%s: the shipped library goes on playing' % name)
            browser.frames_later(5)
            # The next drop must set the flag anew.
            browser.evaluate('window.drelm.bad = false')
        shot = browser.screenshot()
        check(shot.count(lit) > 300, 'the scene is still drawn')
        # A library the page cannot fetch or use at load time.
        for query, expected in [('?library=missing.dat', 'Can not load the file "missing.dat"'),
                                ('?library=fixtures/one.dat', 'warning: fewer than two shapes')]:
            browser.open(SERVER.url(query))
            page = browser.page()
            check(page['state'] == 'failed' and expected in page['message'],
                  '%s: the page says %r and draws nothing' % (query, expected))
    finally:
        browser.close()


# size, frames, fps, seed, start tick
AGREEMENT = [
    ((320, 240), 40, 60, 7, 1000),
    ((300, 200), 150, 30, 3, 4294966000),  # the tick counter wraps during the run
]


def figure_clearance(width, height):
    """How far, in pixels, the figure's bar edges lie from the nearest pixel
    centre. The bars are about a pixel wide, so whether an edge covers a
    centre it passes within a sixteenth of a pixel of depends on the
    rasteriser's sub-pixel precision (4 bits in SwiftShader, 8 in llvmpipe),
    and a whole column of the figure may differ between two correct
    renderers. The comparison is made at sizes clear of that."""
    xs = [-0.875 + 0.05 * (-0.6 * k + e) for k in (1, 2, 3) for e in (-0.25, -0.15, 0.15, 0.25)]
    ys = [0.95 + 0.05 * e for e in (-0.45, -0.35, -0.05, 0.05, 0.35, 0.45)]

    def off(v, size):
        f = (v + 1) / 2 * size - 0.5
        return abs(f - round(f))
    return min([off(x, width) for x in xs] + [off(y, height) for y in ys])


def compare(page, rendered):
    """The render tests' tolerance: each channel's mean difference over the
    picture within 3 levels, over every 4 x 4 block within 24."""
    if (page.width, page.height) != (rendered.width, rendered.height):
        raise Failure('sizes differ: %dx%d and %dx%d' % (page.width, page.height, rendered.width, rendered.height))
    total = [0, 0, 0]
    worst = 0
    for by in range(0, page.height - 3, 4):
        for bx in range(0, page.width - 3, 4):
            block = [0, 0, 0]
            for y in range(by, by + 4):
                for x in range(bx, bx + 4):
                    a, b = page.at(x, y), rendered.at(x, y)
                    for k in range(3):
                        block[k] += a[k] - b[k]
                        total[k] += abs(a[k] - b[k])
            worst = max(worst, max(abs(v) // 16 for v in block))
    means = [t // (page.width * page.height) for t in total]
    return means, worst


def case_agrees(site, render, fixtures):
    browser = Browser()
    try:
        for (w, h), frames, fps, seed, start in AGREEMENT:
            check(figure_clearance(w, h) > 1 / 16, '%dx%d: the figure\'s edges lie clear of pixel centres' % (w, h))
            out = os.path.join(fixtures, 'render-%d.png' % seed)
            subprocess.run([render, '--size', '%dx%d' % (w, h), '--frames', str(frames), '--fps', str(fps), '--seed',
                            str(seed), '--start-tick', str(start), '--shapes', os.path.join(site, 'DRELM2S.DAT'),
                            out], check=True)
            browser.open(SERVER.url('?size=%dx%d&frames=%d&fps=%d&seed=%d&start=%d' % (w, h, frames, fps, seed,
                                                                                      start)))
            wait_for(lambda: browser.evaluate('window.drelm.state') == 'done', 120, 'the run of frames', browser)
            page = browser.page()
            check(page['frames'] == frames, 'the page drew %d simulated frames' % frames)
            check(browser.evaluate('document.getElementById("progress").textContent') == '%d frames drawn' % frames,
                  'the page says it drew them')
            print('%d frames in %d slices' % (frames, page['slices']))
            shot = browser.screenshot((0, 0, w, h))
            rendered = Image.from_file(out)
            check(shot.count(lit) > 100, 'the page\'s frame shows points (%d lit pixels)' % shot.count(lit))
            means, worst = compare(shot, rendered)
            print('%dx%d, frame %d at %g fps: mean difference %s, worst 4x4 block %d' % (w, h, frames, fps, means,
                                                                                        worst))
            check(max(means) <= 3 and worst <= 24, 'the page\'s frame matches drelm-render\'s')
    finally:
        browser.close()


# query, what the page says as it refuses it (drelm-render's ranges), each
# refused value a line of its own
WHOLE = '(want a whole number from %d to %d)'
REFUSED = [
    ('frames=1e12', 'bad frames "1e12" ' + WHOLE % (1, 100000000)),
    ('frames=100000001', 'bad frames "100000001" ' + WHOLE % (1, 100000000)),
    ('frames=-5', 'bad frames "-5"'),
    ('frames=0', 'bad frames "0"'),
    ('frames=0x10', 'bad frames "0x10"'),
    ('frames=%2B5', 'bad frames "+5"'),
    ('frames=10&fps=0.0001', 'bad fps "0.0001" (want a number from 0.001 to 1000000)'),
    ('frames=10&fps=00', 'bad fps "00"'),
    ('frames=10&fps=1e9', 'bad fps "1e9"'),
    ('frames=10&fps=NaN', 'bad fps "NaN"'),
    ('frames=10&start=-1', 'bad start "-1" ' + WHOLE % (0, 4294967295)),
    ('frames=10&start=4294967296', 'bad start "4294967296"'),
    ('seed=1e12', 'bad seed "1e12" ' + WHOLE % (0, 4294967295)),
    ('seed=-1', 'bad seed "-1"'),
    ('size=99999x99999', 'bad size "99999x99999" (want WxH, 1 to 8192 each)'),
    ('size=8193x100', 'bad size "8193x100"'),
    ('size=0x100', 'bad size "0x100"'),
    ('size=-320x240', 'bad size "-320x240"'),
    ('size=320', 'bad size "320"'),
    ('frames=1e12&size=99999x99999', 'bad frames "1e12" ' + WHOLE % (1, 100000000) + '\n'
     'bad size "99999x99999" (want WxH, 1 to 8192 each)'),
]

# A smaller WebGL than SwiftShader's: the viewport at most 4096 x 400, the
# drawing buffer's renderbuffer at most 640 a side; both smaller than the
# window.
SMALL_WEBGL = """(function () {
  var get = WebGLRenderingContext.prototype.getParameter;
  WebGLRenderingContext.prototype.getParameter = function (name) {
    if (name === this.MAX_VIEWPORT_DIMS) return new Int32Array([4096, 400]);
    if (name === this.MAX_RENDERBUFFER_SIZE) return 640;
    return get.call(this, name);
  };
})();"""

LONG_RUN = 3000000


def progress(browser):
    """The frames the progress line says are drawn, and of how many."""
    text = browser.evaluate('document.getElementById("progress").textContent')
    m = re.match(r'^frame (\d+) of (\d+)$', text)
    if not m:
        raise Failure('the progress line says %r' % text)
    return int(m.group(1)), int(m.group(2))


def case_parameters(site, render, fixtures):
    browser = Browser()
    try:
        for query, expected in REFUSED:
            browser.open(SERVER.url('?' + query))
            page = browser.page()
            check(page['state'] == 'refused' and page['bad'] and page['frames'] == 0,
                  '%s: refused, nothing drawn' % query)
            check(expected in page['message'], '%s: the page says %r' % (query, expected))
        shot = browser.screenshot()
        check(shot.count(lit, exclude=[note_box(browser)]) == 0, 'a refused page draws nothing')

        # A run far longer than a test waits for: the page answers, animation
        # frames come, a click is taken and the line tells how far it is
        # while the run goes on.
        browser.open(SERVER.url('?frames=%d&size=160x120&seed=5' % LONG_RUN))
        check(browser.evaluate('window.drelm.state') == 'simulating', 'a run of %d frames is taken' % LONG_RUN)
        wait_for(lambda: progress(browser)[0] > 0, 60, 'the first frames of the run', browser)
        first = progress(browser)
        check(first[1] == LONG_RUN, 'the line says %d of %d frames are drawn' % first)
        between = browser.evaluate('new Promise(function (done) { var at = window.drelm.frames;'
                                   ' requestAnimationFrame(function () { requestAnimationFrame(function () {'
                                   ' done(window.drelm.frames - at); }); }); })')
        check(between >= 1, 'animation frames come during the run, %d frames of the run between two' % between)
        wait_for(lambda: progress(browser)[0] > first[0], 60, 'the line to move on', browser)
        check(progress(browser)[0] > first[0], 'the line moves on: %d of %d' % progress(browser))
        x0, y0, x1, y1 = browser.evaluate('(function(r){return [r.left, r.top, r.right, r.bottom].map(Math.round)})'
                                          '(document.getElementById("hide").getBoundingClientRect())')
        for kind in ('mousePressed', 'mouseReleased'):
            browser.call('Input.dispatchMouseEvent', type=kind, x=(x0 + x1) // 2, y=(y0 + y1) // 2, button='left',
                         clickCount=1)
        wait_for(lambda: browser.evaluate('getComputedStyle(document.getElementById("note")).display') == 'none',
                 60, 'the note to hide on a click', browser)
        check(browser.evaluate('window.drelm.state') == 'simulating', 'a click hides the note while the run goes on')
        shot = browser.screenshot((0, 0, 160, 120))
        check(shot.count(lit) > 20, 'the frames drawn so far show (%d lit pixels)' % shot.count(lit))
    finally:
        browser.close()

    browser = Browser()
    try:
        browser.before_every_page(SMALL_WEBGL)
        for query in ('size=641x100', 'size=100x401'):
            browser.open(SERVER.url('?' + query))
            page = browser.page()
            expected = 'size "%s" is more than this browser draws (at most 640x400)' % query[5:]
            check(page['state'] == 'refused' and page['message'] == expected,
                  '%s beyond the context\'s limits: the page says %r' % (query, expected))
        browser.open(SERVER.url('?size=640x400&frames=2'))
        wait_for(lambda: browser.evaluate('window.drelm.state') in ('done', 'refused'), 60, 'a run at the limits',
                 browser)
        check(browser.page()['state'] == 'done', 'a size at the context\'s limits is drawn')
        browser.open(SERVER.url())
        window = browser.evaluate('[innerWidth, innerHeight]')
        check(browser.page()['state'] == 'running' and window[0] > 640 and window[1] > 400,
              'the page runs in its %dx%d window' % tuple(window))
        size = browser.evaluate('[document.getElementById("scene").width, document.getElementById("scene").height]')
        check(size == [640, 400], 'its drawing buffer is kept within the context\'s limits (%s)' % size)
        browser.frames_later(10)
        check(browser.screenshot().count(lit) > 300, 'and the scene is drawn')
    finally:
        browser.close()


DOWNLOADS_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts',
                                'web-downloads.sh')
VERSION = '9.8.7'
# file, its size in bytes, the link's text, the size the page shows
PACKAGES = [
    ('drelm-%s-setup.exe' % VERSION, 1536 * 1024, 'Windows installer', '1.5 MB'),
    ('drelm_%s_amd64.deb' % VERSION, 3000, 'Debian and Ubuntu package', '3 KB'),
    ('drelm-%s-win64.zip' % VERSION, 1024 * 1024, 'zip', '1.0 MB'),
]


def case_downloads(site, render, fixtures):
    global SERVER
    SERVER.close()
    copy = os.path.join(fixtures, 'site')
    shutil.copytree(site, copy)
    built = os.path.join(fixtures, 'built')
    os.mkdir(built)
    for name, size, _, _ in PACKAGES:
        with open(os.path.join(built, name), 'wb') as f:
            f.write(b'\x5a' * size)
    links = ('Array.from(document.querySelectorAll("#downloads a"))'
             '.map(function (a) { return [a.textContent, a.getAttribute("href")]; })')
    line = 'document.getElementById("downloads").textContent'
    note = 'document.getElementById("note").textContent'
    browser = Browser()
    try:
        for packages in (True, False):
            if not packages:
                for name, _, _, _ in PACKAGES:
                    os.remove(os.path.join(built, name))
            subprocess.run(['bash', DOWNLOADS_SCRIPT, copy, built, VERSION], check=True)
            SERVER = Server(copy, fixtures)
            browser.open(SERVER.url())
            for name in ('sudo apt install ./drelm_%s_amd64.deb' % VERSION, 'drelm-%s-setup.exe' % VERSION):
                check(name in browser.evaluate(note), 'the note names %s' % name)
            if packages:
                expected = [[label, name] for name, _, label, _ in PACKAGES]
                check(browser.evaluate(links) == expected, 'the page links %s' % expected)
                text = browser.evaluate(line)
                for name, size, label, shown in PACKAGES:
                    check('%s (%s)' % (label, shown) in text, 'the page says "%s (%s)"' % (label, shown))
                    fetched = browser.evaluate('fetch("%s").then(function (r) { return r.arrayBuffer(); })'
                                               '.then(function (b) { return b.byteLength; })' % name)
                    check(fetched == size, '%s is beside the page (%d bytes)' % (name, fetched))
            else:
                check(browser.evaluate(links) == [], 'with no packages built the page links none')
                check('make package' in browser.evaluate(line), 'and says how to build them')
                gone = [n for n, _, _, _ in PACKAGES if os.path.exists(os.path.join(copy, n))]
                check(gone == [], 'the packages no longer built are taken from the site (%s left)' % gone)
            SERVER.close()
    finally:
        browser.close()
        SERVER = Server(site, fixtures)


PHONE = (390, 844)


def case_phone(site, render, fixtures):
    browser = Browser()
    try:
        w, h = PHONE
        browser.call('Emulation.setDeviceMetricsOverride', width=w, height=h, deviceScaleFactor=1, mobile=True)
        # A few moments of the shipped shapes on the simulated clock; the
        # note is hidden so the whole width shows.
        for frames in (60, 400, 900):
            browser.open(SERVER.url('?seed=5&frames=%d' % frames))
            wait_for(lambda: browser.evaluate('window.drelm.state') == 'done', 120, '%d frames' % frames, browser)
            browser.evaluate('document.getElementById("note").style.display = "none"')
            size = browser.evaluate('[document.getElementById("scene").width, '
                                    'document.getElementById("scene").height]')
            check(size == [w, h], 'the canvas fills the phone\'s %dx%d' % tuple(size))
            shot = browser.screenshot()
            # The frame-rate figure's corner, at the top left, is left out.
            edge, top = w // 40, h // 8
            left = shot.count(lit, (edge, top, w // 3, h))
            right = shot.count(lit, (w - w // 3, top, w - edge, h))
            at_edges = shot.count(lit, (0, top, edge, h)) + shot.count(lit, (w - edge, top, w, h))
            check(left > 20 and right > 20, '%d frames: lit pixels towards both sides (%d left, %d right)'
                  % (frames, left, right))
            check(at_edges == 0, '%d frames: none within %d pixels of the sides (%d)' % (frames, edge, at_edges))
    finally:
        browser.close()


CASES = {'draws': case_draws, 'drops': case_drops, 'bad-files': case_bad_files, 'agrees': case_agrees,
         'parameters': case_parameters,
         'downloads': case_downloads, 'phone': case_phone}


def main():
    global SERVER
    if len(sys.argv) != 4 or sys.argv[1] not in CASES:
        print(__doc__, file=sys.stderr)
        return 2
    case, site, render = sys.argv[1:]
    if not os.path.exists(os.path.join(site, 'drelm.wasm')):
        print('skipped: the page is not built in %s (make web)' % site)
        return 77
    fixtures = tempfile.mkdtemp(prefix='drelm-web-fixtures-')
    SERVER = Server(site, fixtures)
    try:
        CASES[case](site, render, fixtures)
    except Failure as e:
        print('FAILED: %s' % e)
        return 1
    finally:
        SERVER.close()
        subprocess.run(['rm', '-rf', fixtures])
    return 0


if __name__ == '__main__':
    sys.exit(main())
