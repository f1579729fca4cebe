// The page's side of Drelm: loads the shape library, sizes the canvas, runs
// one frame of the scene per animation frame, takes dropped libraries, and
// goes full screen on a click. Query parameters (read and checked by
// query.js), for trying things and for the tests:
//   seed=S        the random choices' seed (default: from the clock)
//   frames=N      draw N frames on a simulated clock and stop, as
//                 drelm-render --frames N does; with fps=F (default 60) and
//                 start=T (the tick at the start, default 0)
//   fps=0         hide the frame-rate figure (shown otherwise)
//   size=WxH      a canvas of W x H pixels instead of the whole window
//   library=URL   the shape library to load instead of DRELM2S.DAT
//   timing        print the frame's own work (meter, timeline,
//                 interpolation, batching) once a second
// A value out of range is refused and nothing is drawn. window.drelm tells a
// test how the page stands.
(function () {
  'use strict';
  var query = window.drelmQuery(location.search);
  var canvas = document.getElementById('scene');
  var messageLine = document.getElementById('message');
  var progressLine = document.getElementById('progress');
  var page = window.drelm = {
    state: 'loading', frames: 0, slices: 0, message: '', bad: false, library: '', timing: ''
  };

  // The packages beside the page (downloads.js, written by make web), each
  // a link with its size; without any, how to build them.
  function offerDownloads(packages) {
    var line = document.getElementById('downloads');
    if (!packages.length) {
      line.innerHTML = 'The packages are built from the source: <code>make package</code>, then ' +
        '<code>make web</code> puts them beside this page.';
      return;
    }
    line.textContent = 'Download: ';
    packages.forEach(function (p, i) {
      if (i) line.appendChild(document.createTextNode(', '));
      var link = document.createElement('a');
      link.href = p.href;
      link.textContent = p.label;
      line.appendChild(link);
      line.appendChild(document.createTextNode(' (' + sizeText(p.bytes) + ')'));
    });
  }
  function sizeText(bytes) {
    if (bytes >= 1024 * 1024) return (bytes / (1024 * 1024)).toFixed(1) + ' MB';
    return Math.max(1, Math.round(bytes / 1024)) + ' KB';
  }
  offerDownloads(window.drelmDownloads || []);
  // The packages' names in the note carry the version make web wrote
  // beside the list.
  if (window.drelmVersion) {
    Array.prototype.forEach.call(document.querySelectorAll('#note .version'), function (span) {
      span.textContent = window.drelmVersion;
    });
  }

  function show(text, bad) {
    page.message = text;
    page.bad = !!bad;
    messageLine.textContent = text;
    messageLine.className = bad ? 'bad' : '';
  }

  var seed = query.seed;
  var simulatedFrames = query.frames;
  var simulatedFps = query.fps;
  var startTick = simulatedFrames ? query.start : -1;
  var libraryUrl = query.library;
  var timing = query.timing;
  var fixed = query.size;
  // The largest drawing buffer the scene asks for: drelm-render's limit and
  // what this browser's WebGL draws (set once the context exists).
  var maxSize = [window.drelmLimits.side, window.drelmLimits.side];
  if (fixed) {
    document.body.classList.add('fixed');
    canvas.style.width = fixed[0] + 'px';
    canvas.style.height = fixed[1] + 'px';
  }

  // The drawing buffer's size in device pixels, within what WebGL draws: a
  // larger canvas would be given a smaller buffer than the scene was told.
  function canvasSize() {
    if (fixed) return fixed;
    var ratio = window.devicePixelRatio || 1;
    return [Math.min(maxSize[0], Math.max(1, Math.round(canvas.clientWidth * ratio))),
            Math.min(maxSize[1], Math.max(1, Math.round(canvas.clientHeight * ratio)))];
  }
  function fitCanvas() {
    var size = canvasSize();
    if (canvas.width === size[0] && canvas.height === size[1]) return false;
    canvas.width = size[0];
    canvas.height = size[1];
    return true;
  }

  // The context's own limits: the viewport and the renderbuffer that holds
  // the drawing buffer. False when the browser gives the page no WebGL.
  function takeContextLimits() {
    var gl;
    try {
      gl = Module.drelmContext();
    } catch (e) {
      return false;
    }
    var viewport = gl.getParameter(gl.MAX_VIEWPORT_DIMS);
    var buffer = gl.getParameter(gl.MAX_RENDERBUFFER_SIZE);
    maxSize = [Math.min(maxSize[0], viewport[0], buffer), Math.min(maxSize[1], viewport[1], buffer)];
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

  // A run of frames on the simulated clock, drawn a slice per animation
  // frame so the page stays responsive however long the run: frames one at
  // a time until the slice has had its share of the animation frame, at
  // least one a slice. The frames are those of one long run: the clock, the
  // meter and the kept drawing buffer carry over from slice to slice.
  var kSliceMs = 10;
  function simulateSlice() {
    var sliceStart = performance.now();
    page.slices++;
    do {
      Module._drelm_simulate(1, simulatedFps);
      page.frames++;
    } while (page.frames < simulatedFrames && performance.now() - sliceStart < kSliceMs);
    if (page.frames < simulatedFrames) {
      progressLine.textContent = 'frame ' + page.frames + ' of ' + simulatedFrames;
      requestAnimationFrame(simulateSlice);
      return;
    }
    progressLine.textContent = simulatedFrames + (simulatedFrames === 1 ? ' frame' : ' frames') + ' drawn';
    page.state = 'done';
  }

  function start() {
    fitCanvas();
    Module._drelm_show_figure(query.figure ? 1 : 0);
    Module._drelm_start(canvas.width, canvas.height, seed, startTick);
    if (simulatedFrames) {
      page.frames = 0;
      page.state = 'simulating';
      progressLine.textContent = 'frame 0 of ' + simulatedFrames;
      requestAnimationFrame(simulateSlice);
      return;
    }
    page.state = 'running';
    timed.since = performance.now();
    requestAnimationFrame(frame);
  }

  function refuse(problems) {
    show(problems.join('\n'), true);
    page.state = 'refused';
  }

  function begin() {
    if (!takeContextLimits()) {
      return refuse(['This browser gives the page no WebGL to draw with']);
    }
    if (fixed && (fixed[0] > maxSize[0] || fixed[1] > maxSize[1]))
      query.problems.push('size "' + fixed[0] + 'x' + fixed[1] + '" is more than this browser draws (at most ' +
                          maxSize[0] + 'x' + maxSize[1] + ')');
    if (query.problems.length) return refuse(query.problems);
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
    // A library taken during a run of frames would change the run's frames;
    // a refused page has no scene to play it in.
    if (!file || page.state === 'loading' || page.state === 'simulating' || page.state === 'refused') return;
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

  window.Module = { canvas: canvas, onRuntimeInitialized: begin };
})();
