// The outputs of the X screen through RandR: its monitors (those the outputs
// make and those a user set with xrandr --setmonitor), and the refresh rate
// of the CRTC under a window, from its mode's timings (a virtual frame
// buffer has none and reports 0, unknown). Asked once, when the saver
// starts; the screen's monitors are taken as they are then.
#include "forms/x11_display.h"
#include <X11/extensions/Xrandr.h>

#include "forms/platform.h"

namespace Forms::X11 {

namespace {

bool HasRandr() {
  int event, error;
  return XRRQueryExtension(Dpy(), &event, &error);
}

double ModeRate(const XRRModeInfo& mode) {
  if (!mode.hTotal || !mode.vTotal) return 0;
  double rate = static_cast<double>(mode.dotClock) / (static_cast<double>(mode.hTotal) * mode.vTotal);
  if (mode.modeFlags & RR_Interlace) rate *= 2;
  if (mode.modeFlags & RR_DoubleScan) rate /= 2;
  return rate;
}

}  // namespace

}  // namespace Forms::X11

namespace Forms::Platform {

using namespace Forms::X11;

std::vector<TMonitor> Monitors() {
  std::vector<TMonitor> monitors;
  int count = 0;
  XRRMonitorInfo* list = HasRandr() ? XRRGetMonitors(Dpy(), Root(), True, &count) : nullptr;
  for (int i = 0; i < count; ++i)
    monitors.push_back({{list[i].x, list[i].y, list[i].x + list[i].width, list[i].y + list[i].height}, list[i].primary != 0});
  if (list) XRRFreeMonitors(list);
  if (monitors.empty()) monitors.push_back({{0, 0, ScreenWidth(), ScreenHeight()}, true});
  return monitors;
}

double RefreshRate(TForm& form) {
  if (!form.HandleAllocated() || !HasRandr()) return 0;
  Display* dpy = Dpy();
  TNativeWindow* window = Find(static_cast<Window>(form.Handle()));
  int cx = 0, cy = 0;
  Window child;
  XTranslateCoordinates(dpy, static_cast<Window>(form.Handle()), Root(), window ? window->Width / 2 : 0,
                        window ? window->Height / 2 : 0, &cx, &cy, &child);
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(dpy, Root());
  if (!res) return 0;
  double rate = 0;
  for (int c = 0; c < res->ncrtc && rate == 0; ++c) {
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(dpy, res, res->crtcs[c]);
    if (!crtc) continue;
    bool under = crtc->mode != None && cx >= crtc->x && cy >= crtc->y &&
                 cx < crtc->x + static_cast<int>(crtc->width) && cy < crtc->y + static_cast<int>(crtc->height);
    for (int m = 0; under && m < res->nmode; ++m)
      if (res->modes[m].id == crtc->mode) rate = ModeRate(res->modes[m]);
    XRRFreeCrtcInfo(crtc);
  }
  XRRFreeScreenResources(res);
  return rate;
}

}  // namespace Forms::Platform
