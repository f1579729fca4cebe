#!/usr/bin/env bash
# --help, --version and a wrong argument alike in every Linux program and
# subcommand, run as a user runs them: --help prints the usage on stdout and
# ends with 0, --version prints "PROGRAM VERSION" and ends with 0, and a
# wrong argument prints the usage on stderr and ends with 2. None needs a
# display, so DISPLAY is unset. The Windows modes' arguments keep their own
# table (x11_args.sh).
#   x11_help.sh DRELM DRELM-SHAPES DRELM-RENDER VERSION
set -uo pipefail
drelm=$1 shapes=$2 render=$3 version=$4
work=$(mktemp -d /tmp/drelm-help.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# PROGRAM|ARGUMENTS|what: help (usage on stdout, 0), version, wrong (usage on stderr, 2)
while IFS='|' read -r program args what; do
  [[ -z $program ]] && continue
  case $program in
    drelm) exe=$drelm usage='^usage: drelm ' ;;
    drelm-shapes) exe=$shapes usage='^usage: drelm-shapes ' ;;
    drelm-render) exe=$render usage='^usage: drelm-render ' ;;
  esac
  # shellcheck disable=SC2086
  (cd "$work" && env -u DISPLAY timeout 20 "$exe" $args >"$work/out" 2>"$work/err" </dev/null)
  code=$?
  line="$program $args"
  case $what in
    help)
      [[ $code == 0 ]] || fail "$line ended with $code, not 0"
      grep -q "$usage" "$work/out" || fail "$line printed no usage on stdout: $(head -c 200 "$work/out")"
      [[ ! -s $work/err ]] || fail "$line wrote on stderr: $(cat "$work/err")" ;;
    version)
      [[ $code == 0 ]] || fail "$line ended with $code, not 0"
      [[ $(cat "$work/out") == "$program $version" ]] || fail "$line printed \"$(cat "$work/out")\""
      [[ ! -s $work/err ]] || fail "$line wrote on stderr: $(cat "$work/err")" ;;
    wrong)
      [[ $code == 2 ]] || fail "$line ended with $code, not 2"
      grep -q "$usage" "$work/err" || fail "$line printed no usage on stderr: $(head -c 200 "$work/err")"
      [[ ! -s $work/out ]] || fail "$line wrote on stdout: $(cat "$work/out")" ;;
  esac
done <<'TABLE'
drelm|--help|help
drelm|-help|help
drelm|--root --help|help
drelm|--version|version
drelm|-version|version
drelm|--root --bogus|wrong
drelm|--window-id junk|wrong
drelm|--root --delay|wrong
drelm|--no-fps|wrong
drelm|--lock --help|help
drelm|--lock --root|wrong
drelm-shapes|--help|help
drelm-shapes|info --help|help
drelm-shapes|from-mesh --help|help
drelm-shapes|pick --help|help
drelm-shapes|--version|version
drelm-shapes|from-mesh --version|version
drelm-shapes||wrong
drelm-shapes|--bogus|wrong
drelm-shapes|info|wrong
drelm-shapes|from-mesh model.obj out.dat --bogus x|wrong
drelm-render|--help|help
drelm-render|--version|version
drelm-render|--frames 1 --version|version
drelm-render||wrong
drelm-render|--bogus out.png|wrong
drelm-render|--frames 0 out.png|wrong
TABLE

(( failures == 0 )) && echo "help: all checks passed"
(( failures == 0 ))
