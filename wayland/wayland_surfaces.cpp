// One output's surface, whatever role it is given (wayland_shell_roles.cpp
// for the saver's): made with the front door's view on it, opaque as a
// whole, its buffers at the output's physical pixels
// (wayland/buffer_scale.h): where the compositor offers fractional scales,
// through a viewport onto the surface's size, else with the output's
// integer scale as the surface's buffer scale (the surface's preferred one
// where the compositor says it: wl_compositor version 6, whose events only
// a libwayland of 1.22 or later knows); a surface wider or taller than the
// largest buffer is covered through a viewport at any scale, and without
// one its role asks for the size the largest buffer fills. Each is pending
// state that the front door's next swap commits with the first buffer of
// the new size. A new size and a new scale are planned once, after the
// events that came together are dispatched: the compositor sends a scale
// change with the surface's new size, and a plan at each would draw one
// frame at the old size times the new scale and clear the picture twice.
// The surface's user data is its output's record, so that input on it
// finds its view at once; the frame callback's data is the record too.
#include <algorithm>
#include <climits>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wayland/buffer_scale.h"
#include "wayland/wayland_backend.h"

namespace Wayland {

namespace {

TSurfaceScale ScaleOf(const TOutput& output) {
  TSurfaceScale scale;
  scale.Fractional = output.viewport && output.fractional;
  scale.Viewporter = output.viewport != nullptr;
  scale.Preferred120 = output.preferred120;
  scale.PreferredBufferScale = output.preferredBufferScale;
  // A buffer scale needs wl_surface version 3.
  if (wl_surface_get_version(output.surface) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) scale.OutputScale = output.scale;
  return scale;
}

// A surface the largest buffer cannot fill, where no viewport stretches
// it, asks its role for the size that buffer fills, until its output is
// small enough again: the compositor then configures it at that size.
void AskForAFit(TOutput& output, const TBufferPlan& plan) {
  if (plan.FitWidth > 0 && !output.askedFit) {
    output.role->AskSize(output, plan.FitWidth, plan.FitHeight);
    output.askedFit = true;
    return;
  }
  const int scale = std::max(output.scale, 1), largest = kLargestBufferSide / scale;
  if (output.askedFit && output.modeWidth > 0 && output.modeWidth / scale <= largest &&
      output.modeHeight / scale <= largest) {
    output.role->AskSize(output, 0, 0);
    output.askedFit = false;
  }
}

// Tells the surface how its buffers map onto it, and the view their size.
void PlanBuffers(TOutput& output) {
  TBufferPlan plan = PlanBuffer(output.width, output.height, ScaleOf(output));
  const bool takesScale = wl_surface_get_version(output.surface) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION;
  if (plan.Viewport) {
    wp_viewport_set_destination(output.viewport, output.width, output.height);
    if (takesScale) wl_surface_set_buffer_scale(output.surface, 1);
  } else {
    if (output.viewport) wp_viewport_set_destination(output.viewport, -1, -1);  // the buffer scale maps it
    if (takesScale) wl_surface_set_buffer_scale(output.surface, plan.BufferScale);
  }
  AskForAFit(output, plan);
  output.view->Configured(plan.Width, plan.Height);
}

void PreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
  auto* output = static_cast<TOutput*>(data);
  int preferred = static_cast<int>(std::min<uint32_t>(scale, INT_MAX));
  if (preferred == output->preferred120) return;
  output->preferred120 = preferred;
  Rescaled(*output);
}
const wp_fractional_scale_v1_listener kFractionalListener = {PreferredScale};

#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
void SurfaceEnter(void*, wl_surface*, wl_output*) {}
void SurfaceLeave(void*, wl_surface*, wl_output*) {}
void PreferredBufferScale(void* data, wl_surface*, int32_t factor) {
  auto* output = static_cast<TOutput*>(data);
  if (factor <= 0 || factor == output->preferredBufferScale) return;
  output->preferredBufferScale = factor;
  Rescaled(*output);
}
void PreferredBufferTransform(void*, wl_surface*, uint32_t) {}
const wl_surface_listener kSurfaceListener = {SurfaceEnter, SurfaceLeave, PreferredBufferScale,
                                              PreferredBufferTransform};
void ListenToSurface(TOutput& output) { wl_surface_add_listener(output.surface, &kSurfaceListener, &output); }
#else
void ListenToSurface(TOutput&) {}
#endif

void FrameDone(void* data, wl_callback* callback, uint32_t) {
  auto* output = static_cast<TOutput*>(data);
  wl_callback_destroy(callback);
  output->frame = nullptr;
  output->view->FrameDone();
}
const wl_callback_listener kFrameListener = {FrameDone};

}  // namespace

TCoverSurfaces& CoverSurfaces() {
  class TSurfaces final : public TCoverSurfaces {
   public:
    void MakeSurface(TCoveredOutput& output) override { CreateSurface(static_cast<TOutput&>(output)); }
    void DestroySurface(TCoveredOutput& output) override { Wayland::DestroySurface(static_cast<TOutput&>(output)); }
  };
  static TSurfaces surfaces;
  return surfaces;
}

void CreateSurface(TOutput& output) {
  TState& state = State();
  output.surface = wl_compositor_create_surface(state.compositor);
  wl_surface_set_user_data(output.surface, &output);
  output.view = &state.events->SurfaceMade(output, output.surface);
  ListenToSurface(output);
  // A viewport stretches a buffer over a surface larger than the largest
  // buffer; fractional scales need both, the scale said and the viewport
  // to show it.
  if (state.viewporter) output.viewport = wp_viewporter_get_viewport(state.viewporter, output.surface);
  if (state.viewporter && state.fractionalScale) {
    output.fractional = wp_fractional_scale_manager_v1_get_fractional_scale(state.fractionalScale, output.surface);
    wp_fractional_scale_v1_add_listener(output.fractional, &kFractionalListener, &output);
  }
  output.role = state.role;
  output.role->Give(output);
  wl_region* opaque = wl_compositor_create_region(state.compositor);
  wl_region_add(opaque, 0, 0, INT_MAX, INT_MAX);
  wl_surface_set_opaque_region(output.surface, opaque);
  wl_region_destroy(opaque);
  // Committed without a buffer: the compositor answers with its configure
  // (unless it configures unasked).
  if (!output.role->ConfiguredUnasked()) wl_surface_commit(output.surface);
}

void DestroySurface(TOutput& output) {
  if (!output.surface) return;
  SurfaceLeft(output);
  State().events->SurfaceGone(*output.view);
  if (output.frame) wl_callback_destroy(output.frame);
  output.role->Take(output);
  if (output.fractional) wp_fractional_scale_v1_destroy(output.fractional);
  if (output.viewport) wp_viewport_destroy(output.viewport);
  wl_surface_destroy(output.surface);
  output.surface = nullptr;
  output.view = nullptr;
  output.role = nullptr;
  output.frame = nullptr;
  output.fractional = nullptr;
  output.viewport = nullptr;
  output.preferred120 = 0;
  output.askedFit = output.replan = false;
  output.preferredBufferScale = 0;
  output.width = output.height = 0;
}

// The size the compositor gave, or the output's own where it left it to us
// (its mode is in pixels, the surface in the compositor's coordinates).
void Configure(TOutput& output, int width, int height) {
  if (width <= 0) width = output.modeWidth > 0 ? output.modeWidth / output.scale : 640;
  if (height <= 0) height = output.modeHeight > 0 ? output.modeHeight / output.scale : 480;
  output.width = width;
  output.height = height;
  State().cover.Configured(output);
  output.replan = true;
}

void Closed(TOutput& output) { State().cover.Closed(output); }

void Rescaled(TOutput& output) {
  // Before its first configure the surface has no size to scale.
  if (output.surface && output.width > 0) output.replan = true;
}

void PlanChangedBuffers() {
  for (auto& output : State().outputs)
    if (output->surface && output->replan) {
      output->replan = false;
      PlanBuffers(*output);
    }
}

void RequestFrame(TOutput& output) {
  if (!output.surface || output.frame) return;
  output.frame = wl_surface_frame(output.surface);
  wl_callback_add_listener(output.frame, &kFrameListener, &output);
}

}  // namespace Wayland
