# The Debian 13 (trixie) root the debian13 tests share: today's hosts (sway
# 1.10, labwc, Wayfire, KWin 6, mutter 48, XScreenSaver 6.09, Xfce's and
# MATE's screen savers, Wine 10) with drelm built there from this source
# tree, made once and kept under the build tree, so that the tests of
# tests/e2e run inside it as they run on this machine.
#   DEBIAN13_CACHE/root/      the root, made by mmdebstrap with the packages
#                             of debian13_packages.txt; its .drelm-key is a
#                             hash of that list, the archive and mmdebstrap's
#                             version. /drelm/src holds the source tree and
#                             /drelm/build the tree built from it
#   DEBIAN13_CACHE/archives/  the packages it downloaded, for the next one
#   debian13_root             makes what is missing (under a lock, so that
#                             tests that start together make it once), copies
#                             the source tree in and builds the tests'
#                             programs there
#   debian13_ready            for a test: the root as debian13_root left it,
#                             entered (made first where it is not there)
#   debian13_private          re-runs the script in a mount namespace of its
#                             own: the first line of every script here
#   debian13_enter            this process's own mounts of /proc, /dev, /sys
#                             and a /tmp of its own in the root, gone with it
#   in_debian13 COMMAND...    runs COMMAND in the root as root with a clean
#                             environment (E2E_* and DRELM_E2E_KEEP kept)
# A machine that cannot make it (not root, no mmdebstrap, no archive, no
# mounts) skips with the reason (exit 77); the reason stays in
# DEBIAN13_CACHE/skipped so that every test of the label says the same.
set -uo pipefail

DEBIAN13_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$DEBIAN13_HERE/../support/root_devices.sh"
DEBIAN13_PACKAGES=$DEBIAN13_HERE/debian13_packages.txt
DEBIAN13_SUITE=trixie
# The targets the tests run: drelm and its shape tool, and the tests' own
# helpers (virtual input, the GL and swap counters, the X-side probe, the
# stand-in idle monitor, mutter's input).
DEBIAN13_TARGETS=(drelm drelm-shapes drelm_shape_library drelm_wayland_vinput drelm_wayland_gl_counter drelm_fake_idle_monitor
  drelm_wayland_mutter_input drelm_x11_probe drelm_swap_counter drelm_swap_shim drelm_wayland_idle_inhibitor
  drelm_wayland_hide_globals drelm_wayland_key_client drelm_lock_prompt_check drelm_wayland_fake_logind)

debian13_say() { printf '%s\n' "$*"; }
debian13_skip() {
  debian13_say "SKIP: $*"
  mkdir -p "$DEBIAN13_CACHE" && printf '%s\n' "$*" >"$DEBIAN13_CACHE/skipped"
  exit 77
}

# The archive this machine's apt fetches Debian from (its first source of
# this machine's suite), asked for trixie instead: the same mirror and its
# settings, another suite.
debian13_archive() {
  local suite
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  apt-get indextargets --no-release-info --format '$(RELEASE) $(REPO_URI)' 2>/dev/null |
    awk -v suite="$suite" '$1 == suite && $2 !~ /security/ { print $2; exit }'
}

debian13_can_run() {
  (($(id -u) == 0)) || debian13_skip "a Debian 13 root (mmdebstrap, chroot, mounts) needs root; this is uid $(id -u)"
  command -v mmdebstrap >/dev/null || debian13_skip "mmdebstrap is not installed (Debian's mmdebstrap)"
  command -v unshare >/dev/null || debian13_skip "unshare is not installed (util-linux)"
  DEBIAN13_ARCHIVE=$(debian13_archive)
  [[ -n $DEBIAN13_ARCHIVE ]] || debian13_skip "no apt source of this machine names a Debian archive to take trixie from"
  local log
  log=$(mktemp)
  if ! /usr/lib/apt/apt-helper -o APT::Sandbox::User=root download-file \
    "${DEBIAN13_ARCHIVE%/}/dists/$DEBIAN13_SUITE/InRelease" "$log.release" >"$log" 2>&1; then
    local said
    said=$(grep -E '^(Err|E):' "$log" | tail -n 2 | tr '\n' ' ')
    rm -f "$log" "$log.release"
    debian13_skip "the archive ${DEBIAN13_ARCHIVE%/} has no $DEBIAN13_SUITE here: $said"
  fi
  rm -f "$log" "$log.release"
}

debian13_key() {
  { grep -v '^#' "$DEBIAN13_PACKAGES"; echo "$DEBIAN13_ARCHIVE $DEBIAN13_SUITE"; mmdebstrap --version; } |
    sha256sum | cut -c1-16
}

# The packages of the list, comma-separated for mmdebstrap.
debian13_include() { grep -v '^#' "$DEBIAN13_PACKAGES" | tr -s ' \n' ',,' | sed 's/^,//; s/,$//'; }

# mmdebstrap's root with every package of the list, made in a folder beside
# the last one and put in its place once whole. The wlroots protocols (layer
# shell, the tests' virtual pointer) come as files of a Rust crate's source
# package, unpacked rather than installed.
debian13_make() {
  local root=$1 key=$2 part=$1.part started=$SECONDS
  debian13_say "# making the Debian 13 root $root (mmdebstrap, $DEBIAN13_SUITE from ${DEBIAN13_ARCHIVE%/})"
  mkdir -p "$DEBIAN13_CACHE/archives"
  rm -rf --one-file-system "$part"
  mmdebstrap --mode=root --variant=apt --include="$(debian13_include)" \
    --aptopt='Acquire::Check-Valid-Until "false"' --skip=cleanup/apt/lists \
    --setup-hook='mkdir -p "$1"/var/cache/apt/archives/' \
    --setup-hook="sync-in $DEBIAN13_CACHE/archives /var/cache/apt/archives/" \
    --customize-hook='chroot "$1" sh -ec "cd /tmp && apt-get download -q librust-wayland-protocols-wlr-dev >/dev/null &&
      dpkg-deb -x librust-wayland-protocols-wlr-dev_*.deb wlr && mkdir -p /usr/local/share/wlr-protocols &&
      cp -r wlr/usr/share/cargo/registry/wayland-protocols-wlr-*/wlr-protocols/unstable /usr/local/share/wlr-protocols/ &&
      mv librust-wayland-protocols-wlr-dev_*.deb /var/cache/apt/archives/ && rm -rf wlr"' \
    --customize-hook="sync-out /var/cache/apt/archives $DEBIAN13_CACHE/archives" \
    "$DEBIAN13_SUITE" "$part" "deb ${DEBIAN13_ARCHIVE%/} $DEBIAN13_SUITE main" >"$DEBIAN13_CACHE/mmdebstrap.log" 2>&1 ||
    { debian13_say "mmdebstrap failed; its last lines:"; tail -n 20 "$DEBIAN13_CACHE/mmdebstrap.log"
      rm -rf --one-file-system "$part"; return 1; }
  rm -rf "$part"/var/cache/apt/archives/*.deb
  cp -L /etc/resolv.conf "$part/etc/resolv.conf"
  echo "$key" >"$part/.drelm-key"
  rm -rf --one-file-system "$root"
  mv "$part" "$root"
  debian13_say "# the root took $((SECONDS - started)) s: $(chroot "$root" dpkg-query -W | wc -l) packages, $(du -sm --one-file-system "$root" | cut -f1) MB"
}

# The root made where it is missing or was made from another list, the
# source tree copied in over the last copy (times kept, so that ninja builds
# only what changed) and the programs built.
debian13_root() {
  local key root=$DEBIAN13_CACHE/root
  debian13_can_run
  rm -f "$DEBIAN13_CACHE/skipped"
  key=$(debian13_key)
  mkdir -p "$DEBIAN13_CACHE"
  exec 8>"$DEBIAN13_CACHE/lock"
  flock 8
  if [[ $(cat "$root/.drelm-key" 2>/dev/null) != "$key" ]]; then
    debian13_make "$root" "$key" || exit 1
  fi
  mkdir -p "$root/drelm/src"
  tar -C "$DEBIAN13_SOURCE" --exclude='./build' --exclude='./.*' -cf - . | tar -C "$root/drelm/src" -xf - ||
    { debian13_say "the source tree would not copy into the root"; exit 1; }
  DEBIAN13_ROOT=$root
  debian13_enter
  in_debian13 "cmake -S /drelm/src -B /drelm/build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDRELM_WLR_PROTOCOLS_DIR=/usr/local/share/wlr-protocols >/drelm/configure.log 2>&1 &&
    cmake --build /drelm/build -j ${DEBIAN13_JOBS:-4} --target ${DEBIAN13_TARGETS[*]} >/drelm/build.log 2>&1" ||
    { debian13_say "drelm does not build in the root; the last lines:"
      tail -n 30 "$root/drelm/configure.log" "$root/drelm/build.log"; exit 1; }
  echo "$key" >"$root/.drelm-built"
  grep -E '^-- (Wayland backend|Platform)' "$root/drelm/configure.log"
  # Shared from here on: a test holds the lock shared while it runs, so a
  # root is never made anew under a running test.
  flock -s 8
}

# For a test of the label: the root as the label's first test left it,
# entered; made and built first where it is not there (a test run alone).
debian13_ready() {
  local root=$DEBIAN13_CACHE/root
  if [[ -f $DEBIAN13_CACHE/skipped && ! -f $root/.drelm-built ]]; then
    debian13_skip "$(cat "$DEBIAN13_CACHE/skipped")"
  fi
  if [[ -f $root/.drelm-built && -x $root/drelm/build/drelm ]]; then
    exec 8>"$DEBIAN13_CACHE/lock"
    flock -s 8
    DEBIAN13_ROOT=$root
    debian13_enter
  else
    debian13_root
  fi
}

debian13_mount() {
  mount "$@" || { debian13_say "mount $* failed"; exit 1; }
}

# The root's /proc, /dev (the few devices the hosts use, ptys and shared
# memory of its own), /sys read-only and a /tmp of this test's own. The
# script runs in a mount namespace of its own (debian13_private), so the
# mounts are this process's alone and go with it however it ends.
debian13_enter() {
  local root=$DEBIAN13_ROOT
  [[ -n ${DEBIAN13_ENTERED:-} ]] && return 0
  DEBIAN13_ENTERED=1
  # A mount point of its own, as an installed system's / is: a test that
  # makes a mount namespace inside (mate-screensaver's) needs one.
  debian13_mount --bind "$root" "$root"
  debian13_mount -t proc proc "$root/proc"
  root_devices "$root" debian13_mount
  debian13_mount --rbind -o ro /sys "$root/sys"
  debian13_mount -t tmpfs -o mode=1777 tmp "$root/tmp"
}

# Run first by every script of the label: the script again, in a mount
# namespace of its own.
debian13_private() {
  [[ -n ${DEBIAN13_NS:-} ]] && return 0
  unshare --mount --propagation private true 2>/dev/null ||
    debian13_skip "a mount namespace of its own cannot be made here (unshare --mount --propagation private)"
  DEBIAN13_NS=1 exec unshare --mount --propagation private bash "$0" "$@"
}

# The tests' own settings pass into the root; nothing else of this
# machine's environment does. No TMPDIR (the tests' folders go to /tmp
# anyway): Debian 13's Wine 10.0 wineserver aborts at its start where TMPDIR
# is set ("free(): invalid pointer").
in_debian13() {
  local keep=() name
  for name in $(compgen -e); do
    [[ $name == E2E_* || $name == DRELM_E2E_KEEP ]] && keep+=("$name=${!name}")
  done
  chroot "$DEBIAN13_ROOT" /usr/bin/env -i HOME=/root USER=root LOGNAME=root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin XDG_CACHE_HOME=/var/cache/drelm-tests \
    "${keep[@]}" /bin/bash -c "cd /tmp && $*" </dev/null 8>&-
}
