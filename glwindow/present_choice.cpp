// The rules of present_choice.h: a promise keeps the back buffer, owning is
// the fallback wherever framebuffer objects exist, and a force wins where it
// can be honoured (owning needs framebuffer objects).
#include "glwindow/present_choice.h"

#include <cstdlib>
#include <cstring>

namespace CgWindow {

TPresentForce PresentForceFrom(const char* value) {
  if (!value) return TPresentForce::Auto;
  if (std::strcmp(value, "direct") == 0) return TPresentForce::Direct;
  if (std::strcmp(value, "owned") == 0) return TPresentForce::Owned;
  return TPresentForce::Auto;
}

TPresentWay ChoosePresentWay(const TPresentFacts& facts) {
  if (facts.Framebuffers == TFramebuffers::Gl11Only || facts.Force == TPresentForce::Direct) return TPresentWay::Direct;
  if (facts.Force == TPresentForce::Owned) return TPresentWay::Owned;
  // A buffer age is a promise frame by frame: direct until a frame's age
  // says otherwise (WayAfterSwap).
  return facts.Promise == TSwapPromise::Undefined ? TPresentWay::Owned : TPresentWay::Direct;
}

bool WatchesBufferAge(const TPresentFacts& facts) {
  return facts.Promise == TSwapPromise::BufferAge && facts.Framebuffers != TFramebuffers::Gl11Only &&
         facts.Force == TPresentForce::Auto;
}

TPresentWay WayAfterSwap(const TPresentFacts& facts, int bufferAge) {
  if (!WatchesBufferAge(facts)) return ChoosePresentWay(facts);
  return bufferAge == 1 ? TPresentWay::Direct : TPresentWay::Owned;
}

bool HasGlExtension(const char* extensions, const char* name) {
  if (!extensions) return false;
  size_t length = std::strlen(name);
  for (const char* p = std::strstr(extensions, name); p; p = std::strstr(p + length, name))
    if ((p == extensions || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
  return false;
}

TFramebuffers FramebuffersOf(const char* version, const char* extensions) {
  // "3.0 Mesa 22.3.6", "4.6 (Compatibility Profile) Mesa ...", "1.1.0": the
  // major number leads. An OpenGL ES string ("OpenGL ES 3.2") is never ours.
  if (version && std::atoi(version) >= 3) return TFramebuffers::Core;
  if (HasGlExtension(extensions, "GL_ARB_framebuffer_object")) return TFramebuffers::Arb;
  if (HasGlExtension(extensions, "GL_EXT_framebuffer_object")) return TFramebuffers::Ext;
  return TFramebuffers::Gl11Only;
}

}  // namespace CgWindow
