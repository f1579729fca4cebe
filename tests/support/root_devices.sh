# The /dev of a Debian root that the tests run programs in (the fresh
# machine's roots and the Debian 13 hosts' root): a tmpfs of its own with
# the few devices a build, apt and the hosts use, its own ptys and shared
# memory, as an installed system has them. Sourced by tests/fresh/fresh_lib.sh
# and tests/debian13/debian13_lib.sh, each with its own mount function (which
# fails the test on a failed mount, and undoes it at the end where it must).
#   root_devices ROOT MOUNT   mounts ROOT/dev with MOUNT (called as mount is)
root_devices() {
  local root=$1 mount_with=$2 node
  "$mount_with" -t tmpfs -o mode=755,nosuid dev "$root/dev"
  for node in null zero full random urandom tty; do
    touch "$root/dev/$node"
    "$mount_with" --bind "/dev/$node" "$root/dev/$node"
  done
  mkdir -p "$root/dev/pts" "$root/dev/shm"
  "$mount_with" -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
  "$mount_with" -t tmpfs -o mode=1777 shm "$root/dev/shm"
  ln -s pts/ptmx "$root/dev/ptmx"
  ln -s /proc/self/fd "$root/dev/fd"
  ln -s /proc/self/fd/0 "$root/dev/stdin"
  ln -s /proc/self/fd/1 "$root/dev/stdout"
  ln -s /proc/self/fd/2 "$root/dev/stderr"
}
