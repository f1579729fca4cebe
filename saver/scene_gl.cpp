// The GL set-up behind the scene: blending for the veil and the glow, a
// perspective whose aspect is divided in extended precision, and clears that
// run only at start-up and on a resize, never per frame.
#include "saver/scene_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace Drelmu {

void SetProjection(int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The ratio is divided in extended precision and passed as a double.
  gluPerspective(90, static_cast<double>(static_cast<long double>(width) / static_cast<long double>(height)), 0.1, 3000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, width, height);
}

void ClearPicture() { glClear(GL_COLOR_BUFFER_BIT); }

void SetProjectionAndClear(int width, int height) {
  SetProjection(width, height);
  ClearPicture();
}

void SetupBlending() {
  glClearColor(0, 0, 0, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void ClearAll() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void SetupSceneGL(int width, int height) {
  SetupBlending();
  SetProjectionAndClear(width, height);
  ClearAll();
}

}  // namespace Drelmu
