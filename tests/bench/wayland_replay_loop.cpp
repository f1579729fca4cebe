// The yardstick of the Wayland benchmark: a front door's own frames (a trace
// its preloaded recorder kept, gl_trace.h) replayed with direct GL calls and
// no logic on a layer-shell overlay of every output, each through an EGL
// context of its own in the compatibility profile with an exact 8-bit
// config, as drelm --wayland draws, each surface drawn when its frame
// callback asks for the next frame; no framework, no input, no idle watch, no
// delay. Its buffers have the output's physical pixels (the output's scale
// as the buffer scale), as the saver's do where the compositor has no
// fractional scales; DRELM_PRESENT=owned draws in a picture of its own, as
// the saver does where it owns its picture.
//   drelm_wayland_replay TRACE SECONDS
// prints the frames per second of each output over SECONDS after a second to
// settle, one line each in the order the compositor announced the outputs,
// and the renderer's name on stderr (and a line there for an output whose
// size is not the trace's: the frames are drawn at the output's size, from
// the trace's calls, all the same).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "glwindow/owned_picture.h"
#include "rtl/tick.h"
#include "saver/scene_gl.h"
#include "tests/bench/gl_trace.h"
// The layer-shell header names an argument "namespace".
#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace

namespace {

struct TOutput {
  wl_output* output = nullptr;
  wl_surface* surface = nullptr;
  zwlr_layer_surface_v1* layer = nullptr;
  wl_egl_window* window = nullptr;
  EGLSurface egl = EGL_NO_SURFACE;
  EGLContext context = EGL_NO_CONTEXT;
  int width = 0, height = 0;  // surface coordinates
  int scale = 1;
  bool wanted = true;
  uint32_t frames = 0;
  size_t next = 0;  // the trace's frame it draws next
  // DRELM_PRESENT=owned: drawn in a picture of its own and copied before
  // the swap, as the saver presents where it owns its picture.
  CgWindow::TOwnedPicture picture;
};

wl_compositor* g_compositor = nullptr;
zwlr_layer_shell_v1* g_layerShell = nullptr;
std::vector<std::unique_ptr<TOutput>> g_outputs;

void OutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                    int32_t) {}
void OutputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void OutputDone(void*, wl_output*) {}
void OutputScale(void* data, wl_output*, int32_t factor) { static_cast<TOutput*>(data)->scale = factor > 0 ? factor : 1; }
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputDone, OutputScale, nullptr, nullptr};

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  if (!std::strcmp(interface, wl_compositor_interface.name)) {
    g_compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (!std::strcmp(interface, zwlr_layer_shell_v1_interface.name)) {
    g_layerShell = static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
  } else if (!std::strcmp(interface, wl_output_interface.name)) {
    auto output = std::make_unique<TOutput>();
    output->output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, version < 2 ? 1 : 2));
    wl_output_add_listener(output->output, &kOutputListener, output.get());
    g_outputs.push_back(std::move(output));
  }
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
  auto* output = static_cast<TOutput*>(data);
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  output->width = static_cast<int>(width);
  output->height = static_cast<int>(height);
}
void LayerClosed(void*, zwlr_layer_surface_v1*) {
  std::fprintf(stderr, "the compositor closed a surface\n");
  std::exit(1);
}
const zwlr_layer_surface_v1_listener kLayerListener = {LayerConfigure, LayerClosed};

void FrameDone(void* data, wl_callback* callback, uint32_t) {
  wl_callback_destroy(callback);
  static_cast<TOutput*>(data)->wanted = true;
}
const wl_callback_listener kFrameListener = {FrameDone};

// The saver's surface: overlay, all four edges, exclusive zone -1, opaque.
void MakeSurface(TOutput& output) {
  output.surface = wl_compositor_create_surface(g_compositor);
  output.layer = zwlr_layer_shell_v1_get_layer_surface(g_layerShell, output.surface, output.output,
                                                       ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "drelm-bench");
  zwlr_layer_surface_v1_set_anchor(output.layer,
                                   ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                       ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  zwlr_layer_surface_v1_set_size(output.layer, 0, 0);
  zwlr_layer_surface_v1_set_exclusive_zone(output.layer, -1);
  zwlr_layer_surface_v1_add_listener(output.layer, &kLayerListener, &output);
  wl_region* opaque = wl_compositor_create_region(g_compositor);
  wl_region_add(opaque, 0, 0, INT_MAX, INT_MAX);
  wl_surface_set_opaque_region(output.surface, opaque);
  wl_region_destroy(opaque);
  wl_surface_commit(output.surface);
}

EGLConfig Exact888(EGLDisplay display) {
  const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                               EGL_RED_SIZE,     8,              EGL_GREEN_SIZE,      8,
                               EGL_BLUE_SIZE,    8,              EGL_DEPTH_SIZE,      16,
                               EGL_NONE};
  EGLConfig configs[64];
  EGLint count = 0;
  if (!eglChooseConfig(display, attributes, configs, 64, &count)) return nullptr;
  for (EGLint i = 0; i < count; ++i) {
    EGLint r = 0, g = 0, b = 0;
    eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &r);
    eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &g);
    eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &b);
    if (r == 8 && g == 8 && b == 8) return configs[i];
  }
  return nullptr;
}

int Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TRACE SECONDS\n", argv[0]);
    return 2;
  }
  uint32_t seconds = static_cast<uint32_t>(std::atoi(argv[2]));
  GlTrace::TTrace trace;
  std::string error;
  if (!GlTrace::Read(argv[1], trace, error)) return Fail(error.c_str());
  wl_display* wayland = wl_display_connect(nullptr);
  if (!wayland) return Fail("no Wayland display");
  wl_registry* registry = wl_display_get_registry(wayland);
  wl_registry_add_listener(registry, &kRegistryListener, nullptr);
  wl_display_roundtrip(wayland);
  wl_display_roundtrip(wayland);  // what the outputs say of themselves
  if (!g_compositor || !g_layerShell || g_outputs.empty()) return Fail("no compositor, layer shell or output");

  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay display = getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, wayland, nullptr)
                                          : EGL_NO_DISPLAY;
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor) || !eglBindAPI(EGL_OPENGL_API))
    return Fail("no EGL with desktop OpenGL");
  EGLConfig config = Exact888(display);
  if (!config) return Fail("no 8-bit config");
  const EGLint profile[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};

  const char* present = std::getenv("DRELM_PRESENT");
  bool owned = present && std::strcmp(present, "owned") == 0;
  CgWindow::TPresentGl gl;
  for (auto& output : g_outputs) MakeSurface(*output);
  wl_display_roundtrip(wayland);
  for (auto& output : g_outputs) {
    if (output->width <= 0 || output->height <= 0) return Fail("a surface was not configured");
    wl_surface_set_buffer_scale(output->surface, output->scale);
    output->width *= output->scale;
    output->height *= output->scale;
    output->window = wl_egl_window_create(output->surface, output->width, output->height);
    output->egl =
        eglCreateWindowSurface(display, config, reinterpret_cast<EGLNativeWindowType>(output->window), nullptr);
    output->context = eglCreateContext(display, config, EGL_NO_CONTEXT, profile);
    if (output->context == EGL_NO_CONTEXT) return Fail("no compatibility profile context");
    if (output->egl == EGL_NO_SURFACE || !eglMakeCurrent(display, output->egl, output->egl, output->context))
      return Fail("no EGL window surface");
    eglSwapInterval(display, 0);
    if (owned) {
      if (!gl.GetString) CgWindow::LoadPresentGl(gl, [](const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); });
      if (gl.Framebuffers == CgWindow::TFramebuffers::Gl11Only || !output->picture.Create(gl, output->width, output->height))
        return Fail("no picture of its own");
    }
    // The state the front door set before its frames: blending,
    // projection, the first clear (the scene's own set-up, once).
    Drelmu::SetupSceneGL(output->width, output->height);
    if (output->width != trace.Width || output->height != trace.Height)
      std::fprintf(stderr, "an output of %dx%d draws frames recorded at %dx%d\n", output->width, output->height,
                   trace.Width, trace.Height);
  }
  std::fprintf(stderr, "%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  // Each scene's state lives in its own context: making its surface current
  // sets nothing again, as in the saver.
  TOutput* current = g_outputs.back().get();
  constexpr uint32_t kSettleMs = 1000;
  uint32_t start = Rtl::GetTickCount(), now = start, measured = start + kSettleMs;
  while (now - start < kSettleMs + seconds * 1000u) {
    for (auto& output : g_outputs) {
      if (!output->wanted) continue;
      if (current != output.get()) {
        eglMakeCurrent(display, output->egl, output->egl, output->context);
        current = output.get();
      }
      GlTrace::ReplayFrame(trace, output->next);
      output->next = output->next + 1 == trace.FrameEnds.size() ? 0 : output->next + 1;
      output->wanted = false;
      wl_callback_add_listener(wl_surface_frame(output->surface), &kFrameListener, output.get());
      output->picture.CopyToBackBuffer();
      eglSwapBuffers(display, output->egl);
      output->picture.Bind();
      if (now - start >= kSettleMs) ++output->frames;
    }
    if (wl_display_dispatch(wayland) < 0) return Fail("the compositor went away");
    now = Rtl::GetTickCount();
    if (now - start < kSettleMs) measured = now;
  }
  for (auto& output : g_outputs) std::printf("%.1f\n", output->frames * 1000.0 / (now - measured));
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  for (auto& output : g_outputs) {
    eglDestroySurface(display, output->egl);
    eglDestroyContext(display, output->context);
    wl_egl_window_destroy(output->window);
    zwlr_layer_surface_v1_destroy(output->layer);
    wl_surface_destroy(output->surface);
  }
  eglTerminate(display);
  wl_display_disconnect(wayland);
  return 0;
}
