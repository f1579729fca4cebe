// Code built against opengl32 and glu32 calls GL through import pointers
// (__imp_glBegin ...). These point them at the recorder's functions, so the
// same scene library runs against the recorder on Windows too.
#include <GL/gl.h>
#include <GL/glu.h>

extern "C" {
#define GL_FUNCTION(fn, function, ...) decltype(&function) __imp_##function = function;
#include "tests/support/gl_functions.inc"
#undef GL_FUNCTION
}
