// The OpenGL state a new saver form sets up before its first frame, in the
// form's order, for code that hosts the scene without the form (the offscreen
// renderer and its tests). The saver form performs the same steps itself.
#pragma once

namespace SceneGL {

// The projection for a client area of width x height: a 90-degree vertical
// field of view, near plane 0.1, far 3000; then the modelview, left current
// and at the identity; the viewport; and a clear of the colour buffer.
void SetupProjection(int width, int height);

// Clear colour black and transparent, blending SRC_ALPHA / ONE_MINUS_SRC_ALPHA
// as the only capability, the projection, and a clear of colour and depth.
// (The form starts its frame-rate meter and timeline between the projection
// and the final clear; neither touches OpenGL.)
void SetupSceneGL(int width, int height);

}  // namespace SceneGL
