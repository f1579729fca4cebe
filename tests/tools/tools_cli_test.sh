#!/usr/bin/env bash
# drelm-shapes and drelm-render as a user runs them: a library made from a
# model, checked, taken to text and back, joined with the shipped one, picked
# from and drawn as a sheet; a bad model named with exit code 1, a model
# given as the output refused and left as it was; a textured model named
# from its own folder takes its texture's colours; drelm-render started
# through a link finds the library beside the program itself; a leading
# "~/" of every file is HOME, and with HOME unset the messages say so.
#   tools_cli_test.sh DRELM-SHAPES DRELM-RENDER SHIPPED-LIBRARY MODEL
set -uo pipefail
shapes=$1 render=$2 shipped=$3 model=$4
work=$(mktemp -d /tmp/drelm-tools-cli.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect() {  # expect CODE COMMAND...: runs it, keeps its output in $work/out and $work/err
  local want=$1; shift
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [[ $got == "$want" ]] || fail "$* exited $got, not $want: $(cat "$work/err")"
}

expect 0 "$shapes" from-mesh "$model" "$model" --seed 4 --rotate y30 "$work/mine.dat"
grep -qx "$work/mine.dat: 2 shapes" "$work/out" || fail "from-mesh said: $(cat "$work/out")"
[[ $(stat -c %s "$work/mine.dat") == 11520 ]] || fail "mine.dat is not two records"
expect 0 "$shapes" info "$work/mine.dat"
[[ $(tail -1 "$work/out") == usable ]] || fail "info: $(cat "$work/out")"

expect 0 "$shapes" to-text "$work/mine.dat" "$work/mine.txt"
[[ $(wc -l <"$work/mine.txt") == 721 ]] || fail "the text is not 360 + 1 + 360 lines"
expect 0 "$shapes" from-text "$work/mine.txt" "$work/back.dat"
cmp -s "$work/mine.dat" "$work/back.dat" || fail "from-text of to-text is not the library"

expect 0 "$shapes" cat "$shipped" "$work/mine.dat" "$work/all.dat"
count=$(( $(stat -c %s "$work/all.dat") / 5760 ))
expect 0 "$shapes" pick "$work/all.dat" "$((count - 1)),$((count - 2))" "$work/two.dat"
expect 0 "$shapes" pick "$work/mine.dat" 1,0 "$work/swapped.dat"
cmp -s "$work/two.dat" "$work/swapped.dat" || fail "pick of the joined library is not the model's shapes"

expect 0 "$render" --shapes "$work/all.dat" --size 64x48 --sheet "$work/sheet.png"
columns=1
while (( columns * columns < count )); do columns=$((columns + 1)); done
rows=$(( (count + columns - 1) / columns ))
size=$(identify -format '%wx%h' "$work/sheet.png" 2>&1)
[[ $size == "$((columns * 64))x$((rows * 48))" ]] || fail "the sheet of $count shapes is $size"

# A copy of the program in a folder of its own, run through a link elsewhere:
# the default library is the one beside the program, not beside the link.
mkdir "$work/bin" "$work/links"
cp "$render" "$work/bin/drelm-render"
ln -s "$work/bin/drelm-render" "$work/links/drelm-render"
cp "$work/mine.dat" "$work/links/DRELM2S.DAT"  # beside the link: not to be read
expect 1 "$work/links/drelm-render" --frames 1 --size 8x8 "$work/beside.png"
[[ $(cat "$work/err") == "Can not load the file \"$work/bin/DRELM2S.DAT\"" ]] || fail "no library beside: $(cat "$work/err")"
cp "$shipped" "$work/bin/DRELM2S.DAT"
expect 0 "$work/links/drelm-render" --frames 1 --size 8x8 "$work/beside.png"
[[ -s $work/beside.png ]] || fail "nothing drawn from the library beside the program"

# A model named from its own folder, without one, finds the texture beside
# it: a TGA of 2 x 1 pixels, yellow and blue, on the cube's faces.
mkdir "$work/textured"
printf '\0\0\2\0\0\0\0\0\0\0\0\0\2\0\1\0\30\0\0\377\377\377\0\0' >"$work/textured/halves.tga"
printf 'newmtl a\nKd 0 1 0\nmap_Kd halves.tga\n' >"$work/textured/cube.mtl"
{
  printf 'mtllib cube.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n'
  printf 'vt 0.25 0.5\nvt 0.75 0.5\nusemtl a\nf 1/1 2/1 3/2 4/2\nf 5/1 8/2 7/2 6/1\nf 1/1 5/1 6/1 2/1\n'
  printf 'f 2/1 6/1 7/2 3/2\nf 3/2 7/2 8/2 4/2\nf 4/2 8/2 5/1 1/1\n'
} >"$work/textured/cube.obj"
(cd "$work/textured" && "$shapes" from-mesh cube.obj cube.obj cube.dat >"$work/out" 2>"$work/err") ||
  fail "from-mesh of a textured model in its folder: $(cat "$work/err")"
[[ ! -s $work/err ]] || fail "from-mesh of a textured model in its folder said: $(cat "$work/err")"
expect 0 "$shapes" info "$work/textured/cube.dat"
grep -q 'mean #[0-9a-f]*, red 0\.\.255, green 0\.\.255, blue 0\.\.255, 2 distinct' "$work/out" ||
  fail "the textured model's colours are not the texture's: $(cat "$work/out")"

# The output forgotten: the last model is not taken for it.
cp "$model" "$work/model.obj"
expect 2 "$shapes" from-mesh "$work/model.obj" "$work/model.obj"
cmp -s "$model" "$work/model.obj" || fail "from-mesh wrote over the model it was given as OUT"
grep -q "^drelm-shapes: the output \"$work/model.obj\" is one of the models; it is left as it was" "$work/err" ||
  fail "OUT as a model: $(cat "$work/err")"

expect 1 "$shapes" from-mesh "$work/missing.obj" "$work/out.dat"
grep -qx "$work/missing.obj: the file does not exist" "$work/err" || fail "missing model: $(cat "$work/err")"
[[ ! -e $work/out.dat ]] || fail "a bad model left a library"

# A file's leading "~/" (or a lone "~") is HOME, in every argument that names
# one, as a host's settings pass it on unexpanded; a "~" anywhere else is part
# of the name. Each line: a command and the file it must have written.
home=$work/home
mkdir -p "$home/sub" "$work/cwd/sub/~"
cp "$model" "$home/model.obj"
cp "$shipped" "$home/shipped.dat"
while IFS='|' read -r args written; do
  [[ -z $args ]] && continue
  rm -f "$written"
  # shellcheck disable=SC2086
  (cd "$work/cwd" && HOME=$home eval "$args") >"$work/out" 2>"$work/err" ||
    fail "$args: $(cat "$work/err")"
  [[ -s $written ]] || fail "$args wrote no $written"
done <<TABLE
"\$shapes" make '~/made.dat'|$home/made.dat
"\$shapes" cat '~/made.dat' '~/shipped.dat' '~/sub/joined.dat'|$home/sub/joined.dat
"\$shapes" pick '~/sub/joined.dat' 1,0 '~/picked.dat'|$home/picked.dat
"\$shapes" to-text '~/picked.dat' '~/picked.txt'|$home/picked.txt
"\$shapes" from-text '~/picked.txt' '~/back.dat'|$home/back.dat
"\$shapes" from-mesh '~/model.obj' '~/model.obj' '~/mesh.dat'|$home/mesh.dat
"\$shapes" make 'sub/~/literal.dat'|$work/cwd/sub/~/literal.dat
"\$render" --shapes '~/shipped.dat' --frames 1 --size 8x8 '~/frame.png'|$home/frame.png
"\$render" --shapes='~/made.dat' --size 16x12 --sheet='~/sheet.png'|$home/sheet.png
"\$render" --shapes '~/made.dat' --size 16x12 --sheet '~/sub/sheet.png'|$home/sub/sheet.png
TABLE
expect 0 env HOME="$home" "$shapes" info '~/made.dat'
[[ $(tail -1 "$work/out") == usable ]] || fail "info ~/made.dat: $(cat "$work/out")"
expect 1 env HOME="$home" "$shapes" info '~user/made.dat'
grep -qF 'cannot read "~user/made.dat"' "$work/err" || fail "~user: $(cat "$work/err")"

# With HOME unset, a file in the home folder is named as missing for want of
# it, in the saver's words. Each line: a command and its line on stderr.
while IFS='|' read -r args said; do
  [[ -z $args ]] && continue
  # shellcheck disable=SC2086
  (cd "$work/cwd" && eval "env -u HOME $args") >"$work/out" 2>"$work/err"
  rc=$?
  [[ $rc == 1 ]] || fail "$args with HOME unset exited $rc, not 1"
  grep -qxF "$said" "$work/err" || fail "$args with HOME unset said: $(cat "$work/err")"
done <<TABLE
"\$shapes" info '~/x.dat'|drelm-shapes: cannot read "~/x.dat": HOME is not set
"\$shapes" make '~/x.dat'|drelm-shapes: cannot write "~/x.dat": HOME is not set
"\$shapes" cat "\$shipped" '~' "\$work/x.dat"|drelm-shapes: cannot read "~": HOME is not set
"\$shapes" from-mesh '~/model.obj' "\$work/x.dat"|~/model.obj: HOME is not set
"\$shapes" from-mesh "\$model" '~/x.dat'|drelm-shapes: cannot write "~/x.dat": HOME is not set
"\$render" --shapes '~/x.dat' --frames 1 "\$work/x.png"|Can not load the file "~/x.dat": HOME is not set
"\$render" --shapes '~/x.dat' --sheet "\$work/x.png"|Can not load the file "~/x.dat": HOME is not set
"\$render" --shapes "\$shipped" --frames 1 --size 8x8 '~/x.png'|drelm-render: cannot write "~/x.png": HOME is not set
TABLE

(( failures == 0 )) && echo "tools: all checks passed"
exit $((failures > 0))
