# Shape fixtures of the end-to-end tests as drelm-shapes from-text reads them:
# one shape of 360 points per name in SHAPES (sphere, cube, ring, helix), in
# bright colours, so that a drawn frame stands out from the black.
#   awk -v shapes="sphere cube ring helix" -f shapes.awk > shapes.txt
function point(x, y, z, t, kind) {
  # Whole numbers, as the text form wants them; int() truncates toward zero.
  printf "%d %d %d 255 %d %d\n", int(x), int(y), int(z), 128 + int(127 * t), 64 * kind
}
BEGIN {
  pi = 3.14159265358979
  n = split(shapes, names, " ")
  for (k = 1; k <= n; k++) {
    if (k > 1) print ""
    kind = (names[k] == "sphere") ? 0 : (names[k] == "cube") ? 1 : (names[k] == "ring") ? 2 : (names[k] == "helix") ? 3 : -1
    if (kind < 0) { print "shapes.awk: unknown shape " names[k] > "/dev/stderr"; exit 2 }
    print "# " names[k]
    for (i = 0; i < 360; i++) {
      t = i / 360
      if (kind == 0) {  # a spiral over the surface: the points spread evenly
        h = 1 - 2 * (i + 0.5) / 360; r = sqrt(1 - h * h); a = i * 2.39996
        point(200 * r * cos(a), 200 * h, 200 * r * sin(a), t, kind)
      } else if (kind == 1) {  # the twelve edges, thirty points each
        edge = i % 12; s = -1 + 2 * (int(i / 12) / 29)
        p = (edge % 4 < 2) ? -1 : 1; q = (edge % 2) ? 1 : -1
        if (edge < 4) point(150 * s, 150 * p, 150 * q, t, kind)
        else if (edge < 8) point(150 * p, 150 * s, 150 * q, t, kind)
        else point(150 * p, 150 * q, 150 * s, t, kind)
      } else if (kind == 2) {  # a wavy ring
        a = 2 * pi * t
        point(250 * cos(a), 40 * sin(6 * a), 250 * sin(a), t, kind)
      } else {  # three turns of a helix
        a = 6 * pi * t
        point(120 * cos(a), -250 + 500 * t, 120 * sin(a), t, kind)
      }
    }
  }
}
