// The page's side of Drelm: loads the shape library, sizes the canvas, runs
// one frame of the scene per animation frame, takes dropped libraries, and
// goes full screen on a click. Query parameters, for trying things and for
// the tests:
//   seed=S        the random choices' seed (default: from the clock)
//   frames=N      draw N frames on a simulated clock and stop, as
//                 drelm-render --frames N does; with fps=F (default 60) and
//                 start=T (the tick at the start, default 0)
//   size=WxH      a canvas of W x H pixels instead of the whole window
//   library=URL   the shape library to load instead of DRELM2S.DAT
//   timing        print the frame's own work (meter, timeline,
//                 interpolation, batching) once a second
// window.drelm tells a test how the page stands.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById('scene');
  var messageLine = document.getElementById('message');
  var page = window.drelm = { state: 'loading', frames: 0, message: '', bad: false, library: '', timing: '' };

  function show(text, bad) {
    page.message = text;
    page.bad = !!bad;
    messageLine.textContent = text;
    messageLine.className = bad ? 'bad' : '';
  }

  function number(name, fallback) {
    if (!params.has(name)) return fallback;
    var v = Number(params.get(name));
    return isFinite(v) ? v : fallback;
  }
  var seed = number('seed', -1);
  var simulatedFrames = Math.max(0, Math.floor(number('frames', 0)));
  var simulatedFps = number('fps', 60) > 0 ? number('fps', 60) : 60;
  var startTick = simulatedFrames ? Math.max(0, Math.floor(number('start', 0))) : -1;
  var libraryUrl = params.get('library') || 'DRELM2S.DAT';
  var timing = params.has('timing');
  var fixed = /^(\d+)x(\d+)$/.exec(params.get('size') || '');
  if (fixed) {
    document.body.classList.add('fixed');
    canvas.style.width = fixed[1] + 'px';
    canvas.style.height = fixed[2] + 'px';
  }

  // The drawing buffer's size in device pixels.
  function canvasSize() {
    if (fixed) return [Number(fixed[1]), Number(fixed[2])];
    var ratio = window.devicePixelRatio || 1;
    return [Math.max(1, Math.round(canvas.clientWidth * ratio)), Math.max(1, Math.round(canvas.clientHeight * ratio))];
  }
  function fitCanvas() {
    var size = canvasSize();
    if (canvas.width === size[0] && canvas.height === size[1]) return false;
    canvas.width = size[0];
    canvas.height = size[1];
    return true;
  }

  function copyString(text) {
    var length = Module.lengthBytesUTF8(text) + 1;
    var pointer = Module._malloc(length);
    Module.stringToUTF8(text, pointer, length);
    return pointer;
  }
  // Hands a library to the scene; a usable one plays at once.
  function useLibrary(name, bytes) {
    var data = Module._malloc(Math.max(1, bytes.length));
    Module.HEAPU8.set(bytes, data);
    var namePointer = copyString(name);
    var usable = Module._drelm_library(namePointer, data, bytes.length);
    Module._free(namePointer);
    Module._free(data);
    show(Module.UTF8ToString(Module._drelm_message()), !usable);
    if (usable) page.library = name;
    return !!usable;
  }

  var timed = { frames: 0, total: 0, max: 0, since: 0 };
  function account(work, now) {
    timed.frames++;
    timed.total += work;
    timed.max = Math.max(timed.max, work);
    if (now - timed.since < 1000) return;
    page.timing = 'frame work: mean ' + (timed.total / timed.frames).toFixed(3) + ' ms, max ' +
      timed.max.toFixed(3) + ' ms over ' + timed.frames + ' frames';
    console.log(page.timing);
    timed = { frames: 0, total: 0, max: 0, since: now };
  }

  function frame(now) {
    if (fitCanvas()) Module._drelm_resize(canvas.width, canvas.height);
    var work = Module._drelm_frame();
    page.frames++;
    page.fps = Module._drelm_fps();
    if (timing) account(work, now);
    requestAnimationFrame(frame);
  }

  function start() {
    fitCanvas();
    Module._drelm_start(canvas.width, canvas.height, seed, startTick);
    if (simulatedFrames) {
      Module._drelm_simulate(simulatedFrames, simulatedFps);
      page.frames = simulatedFrames;
      page.state = 'done';
      return;
    }
    page.state = 'running';
    timed.since = performance.now();
    requestAnimationFrame(frame);
  }

  function begin() {
    fetch(libraryUrl).then(function (response) {
      if (!response.ok) throw new Error(response.statusText);
      return response.arrayBuffer();
    }).then(function (buffer) {
      var name = libraryUrl.split('/').pop();
      if (useLibrary(name, new Uint8Array(buffer))) start();
      else page.state = 'failed';
    }).catch(function () {
      // The saver's own words for a library it cannot open.
      show('Can not load the file "' + libraryUrl + '"', true);
      page.state = 'failed';
    });
  }

  document.addEventListener('dragover', function (e) {
    e.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', function () { document.body.classList.remove('dragging'); });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    document.body.classList.remove('dragging');
    var file = e.dataTransfer && e.dataTransfer.files[0];
    if (!file || page.state === 'loading') return;
    file.arrayBuffer().then(function (buffer) {
      // A library that was unusable at load time leaves no scene running:
      // a good one dropped now starts it.
      if (useLibrary(file.name, new Uint8Array(buffer)) && page.state === 'failed') start();
    });
  });

  canvas.addEventListener('click', function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen();
  });
  document.getElementById('hide').addEventListener('click', function () {
    document.getElementById('note').style.display = 'none';
  });

  window.Module = { canvas: canvas, showMessage: show, onRuntimeInitialized: begin };
})();
