// The OpenGL state the scene needs before its first frame: the scene's start
// (scene.h) and the host's resize use it, and the render tests set up their
// own frames with it.
#pragma once

namespace Drelmu {

// The projection for a client area of width x height: a 90-degree vertical
// field of view, near plane 0.1, far 3000; then the modelview, left current
// and at the identity; and the viewport. Nothing is cleared.
void SetProjection(int width, int height);

// A clear of the colour buffer: the picture goes black (its trails with it).
void ClearPicture();

// A new size's set-up (the saver form's SetupProjection and every host's
// resize): SetProjection, then ClearPicture.
void SetProjectionAndClear(int width, int height);

// Clear colour black and transparent, and blending SRC_ALPHA /
// ONE_MINUS_SRC_ALPHA as the only capability.
void SetupBlending();

// The first clear, of colour and depth.
void ClearAll();

// All of it: blending, the projection, the first clear. (A scene's start
// resets its timeline between the projection and the clear, and the host
// starts its meter beside it; neither touches OpenGL.)
void SetupSceneGL(int width, int height);

}  // namespace Drelmu
