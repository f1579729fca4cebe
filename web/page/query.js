// The page's query parameters, read and checked before anything is drawn.
// The numbers take drelm-render's ranges and its spelling (decimal digits,
// an optional fraction for fps), so a run of frames the page accepts is one
// drelm-render can draw, and no value can reach the scene as a count that
// wraps or a size the browser shrinks behind our back. Every value that is
// refused is named in a line of its own, in drelm-render's words. fps=0,
// which no run can take, hides the frame-rate figure instead, as the hosts'
// --no-fps does.
(function () {
  'use strict';
  // drelm-render's limits: frames 1 to 100000000, sides 1 to 8192 pixels,
  // fps from 0.001 to 1000000, seeds and ticks a 32-bit word.
  var limits = window.drelmLimits = {
    frames: 100000000, side: 8192, minFps: 0.001, maxFps: 1000000, word: 4294967295
  };

  function whole(text, lo, hi) {
    if (!/^\d{1,18}$/.test(text)) return null;
    var v = Number(text);
    return v >= lo && v <= hi ? v : null;
  }

  window.drelmQuery = function (search) {
    var params = new URLSearchParams(search);
    var problems = [];
    var q = {
      seed: -1, frames: 0, fps: 60, figure: true, start: 0, size: null,
      library: params.get('library') || 'DRELM2S.DAT', timing: params.has('timing'), problems: problems
    };

    function take(name, parse, want) {
      if (!params.has(name)) return null;
      var text = params.get(name), v = parse(text);
      if (v === null) problems.push('bad ' + name + ' "' + text + '" (want ' + want + ')');
      return v;
    }
    function wholeWord(text) { return whole(text, 0, limits.word); }
    var word = 'a whole number from 0 to ' + limits.word;

    var seed = take('seed', wholeWord, word);
    if (seed !== null) q.seed = seed;
    var frames = take('frames', function (t) { return whole(t, 1, limits.frames); },
      'a whole number from 1 to ' + limits.frames);
    if (frames !== null) q.frames = frames;
    // fps=0 is no rate a run can take: it hides the figure.
    if (params.get('fps') === '0') q.figure = false;
    var fps = !q.figure ? null : take('fps', function (t) {
      if (!/^\d{1,18}(\.\d{1,18})?$/.test(t)) return null;
      var v = Number(t);
      return v >= limits.minFps && v <= limits.maxFps ? v : null;
    }, 'a number from ' + limits.minFps + ' to ' + limits.maxFps);
    if (fps !== null) q.fps = fps;
    var start = take('start', wholeWord, word);
    if (start !== null) q.start = start;
    q.size = take('size', function (t) {
      var m = /^(\d+)x(\d+)$/.exec(t);
      if (!m) return null;
      var w = whole(m[1], 1, limits.side), h = whole(m[2], 1, limits.side);
      return w !== null && h !== null ? [w, h] : null;
    }, 'WxH, 1 to ' + limits.side + ' each');
    return q;
  };
})();
