/* Tells whether the X pointer shows a cursor: XFixes hands out the image the
   server draws, and an image with no opaque pixel is an invisible cursor.
   Prints "visible" or "hidden" and the pointer's position. */
#include <stdio.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) return 2;
  int event, error;
  if (!XFixesQueryExtension(display, &event, &error)) return 2;
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) return 2;
  int opaque = 0;
  for (int i = 0; i < image->width * image->height; ++i)
    if (image->pixels[i] >> 24) opaque = 1;
  printf("%s %d %d\n", opaque ? "visible" : "hidden", image->x, image->y);
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
