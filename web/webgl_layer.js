// WebGL 1 under the page's batch of triangles: one context on the page's
// canvas, one shader that takes clip coordinates and colours as they come,
// one buffer refilled every frame. The drawing buffer is preserved, so the
// veil darkens the last frame instead of a cleared one and trails remain.
mergeInto(LibraryManager.library, {
  $DrelmWebGl: {
    gl: null,
    buffer: null,
    context: function () {
      if (DrelmWebGl.gl) return DrelmWebGl.gl;
      var gl = Module['canvas'].getContext('webgl', {
        alpha: false, depth: false, stencil: false, antialias: false,
        preserveDrawingBuffer: true, premultipliedAlpha: false
      });
      if (!gl) throw new Error('no WebGL');
      function shader(type, source) {
        var s = gl.createShader(type);
        gl.shaderSource(s, source);
        gl.compileShader(s);
        return s;
      }
      var program = gl.createProgram();
      gl.attachShader(program, shader(gl.VERTEX_SHADER,
        'attribute vec4 position; attribute vec4 colour; varying vec4 shade;' +
        'void main() { gl_Position = position; shade = colour; }'));
      gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
        '#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n' +
        'varying vec4 shade; void main() { gl_FragColor = shade; }'));
      gl.bindAttribLocation(program, 0, 'position');
      gl.bindAttribLocation(program, 1, 'colour');
      gl.linkProgram(program);
      gl.useProgram(program);
      DrelmWebGl.buffer = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, DrelmWebGl.buffer);
      gl.enableVertexAttribArray(0);
      gl.enableVertexAttribArray(1);
      gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 32, 0);
      gl.vertexAttribPointer(1, 4, gl.FLOAT, false, 32, 16);
      DrelmWebGl.gl = gl;
      return gl;
    }
  },
  // The page's script asks for the context before the scene starts, to size
  // its canvas within the limits the context reports.
  $DrelmWebGl__postset: "Module['drelmContext'] = function () { return DrelmWebGl.context(); };",
  drelm_webgl_viewport__deps: ['$DrelmWebGl'],
  drelm_webgl_viewport: function (x, y, width, height) {
    DrelmWebGl.context().viewport(x, y, width, height);
  },
  drelm_webgl_clear__deps: ['$DrelmWebGl'],
  drelm_webgl_clear: function (mask, r, g, b, a) {
    var gl = DrelmWebGl.context();
    gl.clearColor(r, g, b, a);
    gl.clear(mask);
  },
  drelm_webgl_blend__deps: ['$DrelmWebGl'],
  drelm_webgl_blend: function (enabled, source, destination) {
    var gl = DrelmWebGl.context();
    if (enabled) gl.enable(gl.BLEND); else gl.disable(gl.BLEND);
    gl.blendFunc(source, destination);
  },
  drelm_webgl_draw__deps: ['$DrelmWebGl'],
  drelm_webgl_draw: function (vertices, count) {
    var gl = DrelmWebGl.context();
    gl.bufferData(gl.ARRAY_BUFFER, HEAPF32.subarray(vertices >> 2, (vertices >> 2) + count * 8), gl.STREAM_DRAW);
    gl.drawArrays(gl.TRIANGLES, 0, count);
  }
});
