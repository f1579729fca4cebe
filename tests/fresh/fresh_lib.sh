# The fresh-machine tests' Debian roots: this machine has every package the
# suite ever installed, so only a root that has none of them shows what a
# newcomer's machine does. A test sources this file first: it runs the test
# in a mount namespace of its own where it can (the roots' mounts go with it,
# however it ends), takes tests/e2e/lib.sh's checks, WORK and on_cleanup
# (which undoes the mounts even when the test is killed), and skips the test
# where no root can be made.
#
# Arguments (lib.sh's ARG):
#   --release CODENAME  the Debian release of the roots (bookworm, trixie),
#                       this machine's own by default: its apt sources with
#                       the suites renamed (bookworm-updates becomes
#                       trixie-updates, and so on)
#   --cache DIR         where the roots are made and kept:
#     DIR/base-RELEASE-KEY.tar  a root made by mmdebstrap from those sources
#                       with git, make, sudo and ca-certificates added; KEY is
#                       a hash of the sources, the apt settings taken along
#                       and mmdebstrap's version
#     DIR/archives-RELEASE/  every package any root of the release
#                       downloaded, handed to the next root so that each is
#                       downloaded once
#     DIR/roots/        the roots of the tests that run, removed at their end
#
# Skipped (77, with the reason) where no root can be made: not root, no
# mmdebstrap, no archive reachable, no mounts.
#   fresh_root NAME               extracts the base (made first if it is not
#                                 there) into FRESH_ROOT, with /proc and /dev
#                                 mounted until the test ends
#   in_root USER COMMAND          runs bash -c COMMAND in FRESH_ROOT as USER
#                                 (root, or one made by add_user) with a login's
#                                 clean environment and no display
#   add_user NAME [sudo]          an ordinary user, allowed sudo if asked
#   source_bundle DIR             a git bundle of DIR's HEAD, for clone_into
#   clone_into USER               USER's clean clone of it in ~/drelm
#   archives_in, archives_out     hand the shared downloads to FRESH_ROOT's apt
#                                 and take its new ones back
#   apt_figures LOG               "N packages, SIZE to download" from apt's
#                                 own lines in LOG
#   installed_packages, manual_packages
#                                 FRESH_ROOT's packages, and those of them
#                                 installed by name
#   FRESH_RELEASE, FRESH_HOST_RELEASE, FRESH_DEBIAN
#                                 the roots' release, this machine's, and the
#                                 roots' "Debian N" (for the log's lines)

if [[ -z ${DRELM_FRESH_NS:-} ]] && unshare --mount --propagation private true 2>/dev/null; then
  DRELM_FRESH_NS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/root_devices.sh"

FRESH_CACHE=$(realpath -m "${ARG[cache]:?--cache DIR is needed}")
FRESH_HOST_RELEASE=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
FRESH_RELEASE=${ARG[release]:-$FRESH_HOST_RELEASE}
case $FRESH_RELEASE in
  bookworm) FRESH_DEBIAN="Debian 12" ;;
  trixie) FRESH_DEBIAN="Debian 13" ;;
  *) FRESH_DEBIAN="Debian $FRESH_RELEASE" ;;
esac
# The machine's apt sources, in either format (debian.sources on an installed
# Debian 12; a root made by mmdebstrap has them as 0000debian.sources), with
# this machine's suites renamed for the roots' release: what a machine of
# that release, installed from the same mirror, would have. Debian's keyring
# is named by its .gpg file, which Debian 12's keyring package has and 13's
# keeps beside the .pgp one Debian 13 may name.
FRESH_SOURCES=()
mkdir -p "$WORK/sources"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -f $list ]] && grep -qE '^[[:space:]]*(deb[[:space:]]|Types:)' "$list" || continue
  awk -v from="$FRESH_HOST_RELEASE" -v to="$FRESH_RELEASE" '
    { gsub(/\/usr\/share\/keyrings\/debian-archive-keyring\.pgp/, "/usr/share/keyrings/debian-archive-keyring.gpg") }
    function renamed(suite) { return from != "" && (suite == from || index(suite, from "-") == 1) ? to substr(suite, length(from) + 1) : suite }
    tolower($1) == "suites:" { line = $1; for (i = 2; i <= NF; i++) line = line " " renamed($i); print line; next }
    $1 == "deb" || $1 == "deb-src" {
      i = 2
      if ($i ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
      $(i + 1) = renamed($(i + 1)); print; next }
    { print }' "$list" >"$WORK/sources/$(basename "$list")"
  FRESH_SOURCES+=("$WORK/sources/$(basename "$list")")
done
FRESH_INCLUDE=git,make,sudo,ca-certificates
FRESH_ROOT=
# The apt settings of this machine that reach its archive (proxies, checks
# of the archive's dates, which indexes to fetch): the Acquire statements of
# its apt configuration go into the roots' apt configuration too, and nothing
# else of it: a hook of a program this machine has (appstreamcli refresh
# after apt update) would fail in a root that lacks the program.
FRESH_APT_CONF=$WORK/acquire.conf
for conf in /etc/apt/apt.conf /etc/apt/apt.conf.d/*; do
  [[ -f $conf ]] || continue
  # Statement by statement (a key and its value or block, up to the ";" at
  # the top level), past comments and whatever a quoted value holds.
  awk -v file="$conf" '
    { text = text $0 "\n" }
    END {
      n = length(text)
      for (i = 1; i <= n; i++) {
        c = substr(text, i, 1)
        if (quoted) { statement = statement c; if (c == "\"") quoted = 0; continue }
        if (c == "\"") { quoted = 1; statement = statement c; continue }
        if (c == "#" || (c == "/" && substr(text, i + 1, 1) == "/")) { while (i <= n && substr(text, i, 1) != "\n") i++; continue }
        if (c == "/" && substr(text, i + 1, 1) == "*") { k = index(substr(text, i + 2), "*/"); i = k ? i + k + 2 : n; continue }
        statement = statement c
        if (c == "{") depth++
        else if (c == "}") depth--
        else if (c == ";" && depth == 0) {
          sub(/^[[:space:]]+/, "", statement)
          if (statement ~ /^Acquire([[:space:]]|::|\{)/) { if (!named++) print "// from " file; print statement }
          statement = ""
        }
      }
    }' "$conf"
done >"$FRESH_APT_CONF"

fresh_skip() {
  say "SKIP: $*"
  exit 77
}

fresh_can_run() {
  (($(id -u) == 0)) || fresh_skip "making a Debian root (mmdebstrap, chroot, mounts) needs root; this is uid $(id -u)"
  command -v mmdebstrap >/dev/null || fresh_skip "mmdebstrap is not installed (Debian's mmdebstrap)"
  ((${#FRESH_SOURCES[@]})) || fresh_skip "there are no apt sources to make a root from (/etc/apt/sources.list.d/)"
  # The first archive apt fetches this machine's suite from, which has the
  # roots' release too.
  local uri
  uri=$(apt-get indextargets --no-release-info --format '$(RELEASE) $(REPO_URI)' 2>/dev/null |
    awk -v suite="$FRESH_HOST_RELEASE" '$1 == suite { print $2; exit }')
  [[ -n $FRESH_HOST_RELEASE && -n $uri ]] ||
    fresh_skip "no apt source names this machine's suite (${FRESH_HOST_RELEASE:-none in /etc/os-release})"
  grep -qE "^[[:space:]]*(deb(-src)?[[:space:]].*[[:space:]]$FRESH_RELEASE[[:space:]]|[Ss]uites:.*[[:space:]]$FRESH_RELEASE([[:space:]]|$))" \
    "${FRESH_SOURCES[@]}" || fresh_skip "this machine's apt sources name no suite $FRESH_HOST_RELEASE to make $FRESH_RELEASE of"
  # apt's own downloader, with this machine's apt settings (a proxy among them).
  if ! /usr/lib/apt/apt-helper -o APT::Sandbox::User=root download-file "${uri%/}/dists/$FRESH_RELEASE/InRelease" \
    "$WORK/InRelease" >"$WORK/reach.log" 2>&1; then
    fresh_skip "the package archive $uri is not reachable for $FRESH_RELEASE: $(grep -E '^(Err|E):' "$WORK/reach.log" |
      tail -n 2 | tr '\n' ' ')"
  fi
  mkdir -p "$WORK/mount"
  mount -t tmpfs fresh "$WORK/mount" 2>"$WORK/mount.log" ||
    fresh_skip "a root needs /proc and /dev mounted in it, and mounting fails here: $(cat "$WORK/mount.log")"
  umount "$WORK/mount"
}

# The base root's tarball, FRESH_TARBALL, made once for these sources and
# settings; two tests that want it at once make it once (the lock).
FRESH_ARCHIVES=$FRESH_CACHE/archives-$FRESH_RELEASE
fresh_base() {
  local key tarball part
  key=$({ cat "${FRESH_SOURCES[@]}" "$FRESH_APT_CONF"; echo "$FRESH_INCLUDE $FRESH_RELEASE"; mmdebstrap --version; } |
    sha256sum | cut -c1-16)
  tarball=$FRESH_CACHE/base-$FRESH_RELEASE-$key.tar part=$FRESH_CACHE/making-$FRESH_RELEASE-$key.tar
  mkdir -p "$FRESH_ARCHIVES"
  (
    flock 9
    [[ -f $tarball ]] && exit 0
    rm -f "$FRESH_CACHE/base-$FRESH_RELEASE"-*.tar
    say "# making the $FRESH_DEBIAN base root $tarball with mmdebstrap (once for these apt sources)"
    local started=$SECONDS opts=()
    [[ -s $FRESH_APT_CONF ]] && opts+=(--aptopt="$FRESH_APT_CONF")
    # The downloads go to the shared archive and come from it (mmdebstrap's
    # own recipe); the package lists stay, as on an installed machine.
    mmdebstrap --mode=root --include="$FRESH_INCLUDE" "${opts[@]}" --skip=cleanup/apt/lists \
      --skip=essential/unlink \
      --setup-hook='mkdir -p "$1"/var/cache/apt/archives/' \
      --setup-hook="sync-in $FRESH_ARCHIVES /var/cache/apt/archives/" \
      --customize-hook="sync-out /var/cache/apt/archives $FRESH_ARCHIVES" \
      "$FRESH_RELEASE" "$part" "${FRESH_SOURCES[@]}" >"$WORK/mmdebstrap.log" 2>&1 ||
      { say "mmdebstrap failed:"; tail -n 20 "$WORK/mmdebstrap.log"; rm -f "$part"; exit 1; }
    mv "$part" "$tarball"
    say "# the $FRESH_DEBIAN base root took $((SECONDS - started)) s"
  ) 9>"$FRESH_CACHE/lock-$FRESH_RELEASE" || exit 1
  FRESH_TARBALL=$tarball
}

# A mount in the root, undone at the end however the test ends.
fresh_mount() {
  mount "$@" || { say "mount $* failed"; exit 1; }
  on_cleanup umount -l "${!#}"
}

fresh_root() {
  fresh_base
  mkdir -p "$FRESH_CACHE/roots"
  FRESH_ROOT=$(mktemp -d "$FRESH_CACHE/roots/$1.XXXXXX")
  # Removed last, never across a mount left behind (--one-file-system).
  on_cleanup rm -rf --one-file-system "$FRESH_ROOT"
  tar -xf "$FRESH_TARBALL" -C "$FRESH_ROOT" || { say "the base root would not unpack"; exit 1; }
  cp -L /etc/resolv.conf "$FRESH_ROOT/etc/resolv.conf"
  # As an installed machine has it, so that sudo finds its own host.
  printf '127.0.1.1\t%s\n' "$(hostname)" >>"$FRESH_ROOT/etc/hosts"
  fresh_mount -t proc proc "$FRESH_ROOT/proc"
  root_devices "$FRESH_ROOT" fresh_mount
  say "# a fresh root in $FRESH_ROOT"
}

add_user() {
  chroot "$FRESH_ROOT" useradd --create-home --shell /bin/bash "$1" || exit 1
  if [[ ${2:-} == sudo ]]; then
    echo "$1 ALL=(ALL) NOPASSWD: ALL" >"$FRESH_ROOT/etc/sudoers.d/$1"
    chmod 440 "$FRESH_ROOT/etc/sudoers.d/$1"
  fi
}

# The clones are of the source's HEAD, through a bundle: what is not
# committed is not in them.
source_bundle() {
  FRESH_BUNDLE=$WORK/drelm.bundle
  local branch
  branch=$(git -C "$1" symbolic-ref -q --short HEAD)
  # The branch by its full name: a short one may also name a folder of the tree.
  git -C "$1" bundle create "$FRESH_BUNDLE" HEAD ${branch:+"refs/heads/$branch"} >/dev/null 2>&1 || exit 1
  say "# the clones are of $1 at $(git -C "$1" rev-parse HEAD) (its HEAD: what is not committed is not in them)"
}
clone_into() {
  cp "$FRESH_BUNDLE" "$FRESH_ROOT/tmp/drelm.bundle" && chmod 644 "$FRESH_ROOT/tmp/drelm.bundle" &&
    in_root "$1" "git -c init.defaultBranch=main -c advice.detachedHead=false clone -q /tmp/drelm.bundle drelm"
}

in_root() {
  local user=$1 home=/root
  shift
  [[ $user == root ]] || home=/home/$user
  chroot "$FRESH_ROOT" /usr/sbin/runuser -u "$user" -- /usr/bin/env -i HOME="$home" USER="$user" LOGNAME="$user" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 TERM=dumb \
    /bin/bash -c "cd && $*" </dev/null
}

# Hard links where the cache and the root share a file system, copies
# elsewhere; a file already there is kept.
archives_in() { cp -l -n "$FRESH_ARCHIVES"/*.deb "$FRESH_ROOT/var/cache/apt/archives/" 2>/dev/null ||
  cp -n "$FRESH_ARCHIVES"/*.deb "$FRESH_ROOT/var/cache/apt/archives/" 2>/dev/null; true; }
archives_out() { cp -l -n "$FRESH_ROOT"/var/cache/apt/archives/*.deb "$FRESH_ARCHIVES/" 2>/dev/null ||
  cp -n "$FRESH_ROOT"/var/cache/apt/archives/*.deb "$FRESH_ARCHIVES/" 2>/dev/null; true; }

# apt-get's "N newly installed" and "Need to get [CACHED/]SIZE" lines, or
# those of apt 3's summary (Debian 13's apt): "Installing: N" and
# "Download size: [CACHED / ]SIZE".
apt_figures() {
  local count size
  count=$(grep -oE '[0-9]+ newly installed|^  Upgrading: [0-9]+, Installing: [0-9]+' "$1" |
    sed -E 's/^([0-9]+) newly installed$/\1/; s/.*Installing: ([0-9]+)$/\1/' | awk '{ n += $1 } END { print n + 0 }')
  size=$(grep -oE '^(Need to get|  Download size:) [^ ]+( [kMG]?B)?( ?/ ?[^ ]+ [kMG]?B)?' "$1" |
    sed -E 's/^(Need to get|  Download size:) //; s/^.*\/ ?//' | paste -sd+ -)
  printf '%s packages, %s to download\n' "$count" "${size:-nothing}"
}

# The packages installed in the root, and those asked for by name (not
# pulled in by another).
installed_packages() { chroot "$FRESH_ROOT" dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }'; }
manual_packages() { chroot "$FRESH_ROOT" apt-mark showmanual; }

fresh_can_run
