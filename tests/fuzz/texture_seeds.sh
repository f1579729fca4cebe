#!/usr/bin/env bash
# Writes the texture target's seeds of the formats other than PNG into
# corpus/texture: a few pixels each, in the layouts models' textures come in
# (baseline, progressive and grey JPEG; raw, run-length and colour-mapped
# TGA; BMP of 24, 32 and few bits a pixel). ImageMagick makes them; the
# files are kept in the tree, so this runs only to make them anew.
set -euo pipefail
cd "$(dirname "$0")/corpus/texture"
# Red with one blue pixel, 2 x 2; a gradient of 4 x 2.
spot() { convert -strip -size 2x2 xc:red -fill blue -draw 'point 1,0' "$@"; }
ramp() { convert -strip -size 4x2 gradient:red-blue "$@"; }
ramp -quality 90 -sampling-factor 2x2 jpeg-baseline-4x2.jpg
ramp -quality 90 -interlace JPEG jpeg-progressive-4x2.jpg
ramp -colorspace Gray jpeg-grey-4x2.jpg
spot -alpha off -compress None tga-rgb-2x2.tga
convert -strip -size 3x2 gradient:yellow-green -alpha set -compress RLE tga-rle-rgba-3x2.tga
spot -type Palette tga-palette-2x2.tga
spot BMP3:bmp-rgb-2x2.bmp
ramp -type Palette BMP3:bmp-palette-4x2.bmp
spot -alpha set BMP:bmp-rgba-2x2.bmp
