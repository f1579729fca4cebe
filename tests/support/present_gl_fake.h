// The GL the context seam looks up by name, faked for tests on the
// recording GL: every call that changes state is recorded among the
// scene's (GlRecorder::RecordOther, "glBindFramebuffer(36160, 1)"), names
// are handed out in order, and the version and extension strings are the
// test's (a GL 1.1 driver with none by default).
#pragma once
#include <string>

namespace PresentGlFake {

extern std::string Version;     // GL_VERSION ("1.1")
extern std::string Extensions;  // GL_EXTENSIONS ("")
// Names Lookup answers with null, as a driver without them would.
extern std::string Missing;     // space-separated

void Reset();
// The fake's entry point of that name, or null.
void* Lookup(const char* name);

}  // namespace PresentGlFake
