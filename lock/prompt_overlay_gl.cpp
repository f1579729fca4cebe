// The prompt over the frame (prompt_overlay.h). The picture is premultiplied,
// so it is blended with GL_ONE and the texture replaces the colour.
#include "lock/prompt_overlay.h"

namespace Lock {

namespace {

// Capped at 1 << 14 (16384); for example 300 gives 512.
int PowerOfTwoAtLeast(int size) {
  int power = 1;
  while (power < size && power < (1 << 14)) power <<= 1;
  return power;
}

}  // namespace

void TPromptOverlay::Upload(const TPromptPicture& picture) {
  width_ = picture.Width;
  height_ = picture.Height;
  if (width_ <= 0 || height_ <= 0) return;
  int wantWidth = PowerOfTwoAtLeast(width_), wantHeight = PowerOfTwoAtLeast(height_);
  if (!texture_) glGenTextures(1, &texture_);
  glPushAttrib(GL_TEXTURE_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The texture only grows, each side on its own: 300x100 makes 512x128, then 600x50 makes
  // 1024x128; only the picture's corner is filled and sampled.
  if (wantWidth > textureWidth_ || wantHeight > textureHeight_) {
    textureWidth_ = wantWidth > textureWidth_ ? wantWidth : textureWidth_;
    textureHeight_ = wantHeight > textureHeight_ ? wantHeight : textureHeight_;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth_, textureHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // No mipmaps are made, so the minifying filter must not use them or the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  // RGBA bytes make every row a multiple of four; a row length of 0 takes rows as width_ long.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, picture.Rgba.data());
  glPopClientAttrib();
  glPopAttrib();
}

void TPromptOverlay::Draw(int width, int height) const {
  if (!texture_ || width_ <= 0 || height_ <= 0 || width <= 0 || height <= 0) return;
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_TRANSFORM_BIT | GL_VIEWPORT_BIT |
               GL_CURRENT_BIT);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Pixels, y down, as the picture's rows are.
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_BLEND);
  // Premultiplied colour is added whole; the frame beneath keeps one minus alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Centred with integer halves: a 500-pixel picture on a 1920-pixel drawable starts at 710.
  float left = static_cast<float>((width - width_) / 2), top = static_cast<float>((height - height_) / 2);
  float right = left + width_, bottom = top + height_;
  // Texture coordinates stop at the picture's edge, for example 300/512 = 0.586.
  float s = static_cast<float>(width_) / textureWidth_, t = static_cast<float>(height_) / textureHeight_;
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(left, top);
  glTexCoord2f(s, 0);
  glVertex2f(right, top);
  glTexCoord2f(s, t);
  glVertex2f(right, bottom);
  glTexCoord2f(0, t);
  glVertex2f(left, bottom);
  glEnd();
  // Modelview is popped first since it is current; the attribute pop then restores the caller's
  // matrix mode.
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopAttrib();
}

void TPromptOverlay::Release() {
  if (texture_) glDeleteTextures(1, &texture_);
  texture_ = 0;
  // Sizes are zeroed too, so the next Upload allocates storage for the new texture name it
  // generates.
  textureWidth_ = textureHeight_ = width_ = height_ = 0;
}

}  // namespace Lock
