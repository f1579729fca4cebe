#!/usr/bin/perl
# Writes a small shape library for the tests: N shapes of 360 points
# (a sphere, a cube's edges, a ring, a helix... in turn), bright colours.
#   x11_make_library.pl FILE [SHAPES]
use strict;
use warnings;
use POSIX qw(floor);

my ($file, $count) = @ARGV;
$count ||= 4;
open(my $out, '>:raw', $file) or die "cannot write $file: $!";
my $pi = 3.14159265358979;
for my $k (0 .. $count - 1) {
  my $kind = $k % 4;
  for my $i (0 .. 359) {
    my ($x, $y, $z);
    my $t = $i / 360;
    if ($kind == 0) {    # sphere: a spiral over its surface
      my $h = 1 - 2 * ($i + 0.5) / 360;
      my $r = sqrt(1 - $h * $h);
      my $a = $i * 2.39996;
      ($x, $y, $z) = (200 * $r * cos($a), 200 * $h, 200 * $r * sin($a));
    } elsif ($kind == 1) {    # cube: its twelve edges
      my $edge = $i % 12;
      my $s = -1 + 2 * (floor($i / 12) / 29);
      my @c = ([-1, -1], [-1, 1], [1, -1], [1, 1]);
      my ($p, $q) = @{ $c[$edge % 4] };
      my @v = $edge < 4 ? ($s, $p, $q) : $edge < 8 ? ($p, $s, $q) : ($p, $q, $s);
      ($x, $y, $z) = map { 150 * $_ } @v;
    } elsif ($kind == 2) {    # ring
      my $a = 2 * $pi * $t;
      ($x, $y, $z) = (250 * cos($a), 40 * sin(6 * $a), 250 * sin($a));
    } else {                  # helix
      my $a = 6 * $pi * $t;
      ($x, $y, $z) = (120 * cos($a), -250 + 500 * $t, 120 * sin($a));
    }
    my ($r, $g, $b) = (255, 128 + int(127 * $t), 64 * $kind);
    print $out pack('l<l<l<CCCC', int($x), int($y), int($z), $r, $g, $b, 0);
  }
}
close($out);
