// The OpenGL 1.1 entry points of the page's build: the scene's gl* and
// gluPerspective calls land in the batch made current here, as they land in
// libGL's current context on the desktop. With none current they do nothing.
#pragma once
#include "web/gl_batch.h"

namespace Web {

void MakeCurrent(TBatch* batch);

}  // namespace Web
