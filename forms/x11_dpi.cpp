// The density of an X display, as desktops announce it: the Xft.dpi entry of
// the X resources (the RESOURCE_MANAGER property on the root window that
// xrdb writes and GNOME, KDE and Xfce set from their scale), read once when
// first asked. Without one, 96, the density the forms are designed at. The
// scene needs none of this: it is drawn in the screen's own pixels.
#include "forms/x11_display.h"
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "forms/dpi_scale.h"

namespace Forms::X11 {

namespace {

int ReadXftDpi() {
  const char* resources = XResourceManagerString(Dpy());
  if (!resources) return kDesignDpi;
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  if (!db) return kDesignDpi;
  char* type = nullptr;
  XrmValue value{};
  double dpi = 0;
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr && type && std::strcmp(type, "String") == 0)
    dpi = std::strtod(value.addr, nullptr);
  XrmDestroyDatabase(db);
  // Some desktops write a fraction (120.5); nothing sensible lies outside.
  return std::isfinite(dpi) && dpi >= 1 && dpi <= 10000 ? static_cast<int>(std::lround(dpi)) : kDesignDpi;
}

}  // namespace

int Dpi() {
  static const int dpi = ReadXftDpi();
  return dpi;
}

int FormDpi(const TForm& form) { return form.Definition().Scaled ? Dpi() : kDesignDpi; }

}  // namespace Forms::X11
