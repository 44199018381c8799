# Debian for the packages: the time their files take, and debootstrapped
# bookworm roots to install them in as a board owner would. Sourced after
# common.sh.
#
#   export_source_date_epoch     exports SOURCE_DATE_EPOCH
#   debian_root NAME [PACKAGE...]
#       makes build/roots/NAME if it is not there yet: minbase for the Debian
#       architecture NAME, of $debian_root_suite, or for NAME SUITE-ARCH
#       (trixie-amd64) of that suite, with the named packages; named packages
#       that an earlier call did not ask for are installed into it with
#       apt-get. One root per name, shared by every script.
#   in_root NAME COMMAND...      runs COMMAND as root in it (chroot), with
#       the PC's /proc, /sys and a /dev of the few usual nodes
#   copy_root NAME FOLDER        copies the root to FOLDER, for a check that
#       changes it: with root_copy=FOLDER set, in_root NAME runs there
#
# The ARM programs of an armhf or arm64 root run under qemu-user through a
# binfmt_misc of a user namespace of their own: the PC's binfmt_misc (and
# every process outside) stays as it is. The roots need root (or sudo) and a
# kernel with a binfmt_misc per user namespace (Linux 6.7 or later).

# The time that every file of a package and the banner's stamp take
# (reproducible-builds.org's SOURCE_DATE_EPOCH, which GCC, CPack and gzip -n
# honour): as set, else the time of the commit checked out, else the date of
# the changelog's latest entry.
export_source_date_epoch() {
  if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) ||
      SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*>  //p' "$root/packaging/changelog" | head -n 1)" +%s) ||
      return
  fi
  export SOURCE_DATE_EPOCH
}

debian_root_mirror=http://deb.debian.org/debian
debian_root_suite=bookworm

debian_root() {
  local name=$1 arch=${1##*-} suite=$debian_root_suite dir=$root/build/roots/$1 log=$root/build/roots/$1.log
  [ "$arch" = "$name" ] || suite=${name%-*}
  shift
  need_packages debootstrap qemu-user-static || return
  mkdir -p "$root/build/roots" || return
  (
    flock 9 || exit
    if [ ! -e "$dir/.made" ]; then
      note "making the $suite $arch root build/roots/$name (debootstrap, once) ..."
      as_root rm -rf "$dir" || exit
      local include=()
      [ $# -eq 0 ] || include=("--include=$(IFS=,; echo "$*")")
      # First stage on the PC, second stage in the root itself (under qemu for
      # ARM); container=lxc: no device nodes can be made in a user namespace.
      { as_root debootstrap --foreign --variant=minbase --arch="$arch" "${include[@]}" \
          "$suite" "$dir" "$debian_root_mirror" &&
        in_root "$name" env container=lxc /debootstrap/debootstrap --second-stage; } >"$log" 2>&1 ||
        { tail -n 20 "$log" >&2; exit 1; }
      as_root touch "$dir/.made" || exit
    fi
    local pkg missing=()
    for pkg in "$@"; do
      dpkg-query --admindir="$dir/var/lib/dpkg" -W -f='${Status}' "$pkg" 2>/dev/null |
        grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && exit 0
    note "installing ${missing[*]} into build/roots/$name ..."
    { in_root "$name" apt-get update -qq &&
      in_root "$name" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
      >>"$log" 2>&1 || { tail -n 20 "$log" >&2; exit 1; }
  ) 9>"$root/build/roots/$name.lock"
}

copy_root() {
  as_root rm -rf "$2" && as_root cp -a "$root/build/roots/$1" "$2"
}

# The user namespace maps the PC's ids 0..65535 to themselves, so that files
# the root's dpkg makes belong to the same ids inside and outside; its mount
# namespace holds the binfmt_misc, /proc, /sys and /dev of the run. The
# binfmt entries are the ones Debian's qemu-user-static ships (with the F
# flag: the emulator is opened once, outside the chroot).
in_root() {
  local dir=$root/build/roots/$1 gate pid status=0
  shift
  gate=$(mktemp -d) && mkfifo "$gate/pid" "$gate/go" || return
  as_root unshare --user --mount -- sh -c '
    echo $$ >"$1/pid" && read -r go <"$1/go" || exit 1
    dir=$2; shift 2
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc &&
      cat /usr/lib/binfmt.d/qemu-arm.conf >/proc/sys/fs/binfmt_misc/register &&
      cat /usr/lib/binfmt.d/qemu-aarch64.conf >/proc/sys/fs/binfmt_misc/register &&
      mount --rbind /proc "$dir/proc" && mount --rbind /sys "$dir/sys" &&
      mount -t tmpfs -o mode=0755 tmpfs "$dir/dev" || exit 1
    for node in null zero full random urandom tty; do
      touch "$dir/dev/$node" && mount --bind "/dev/$node" "$dir/dev/$node" || exit 1
    done
    ln -s /proc/self/fd "$dir/dev/fd"
    exec chroot "$dir" "$@"
  ' in_root "$gate" "${root_copy:-$dir}" "$@" &
  read -r pid <"$gate/pid" &&
    as_root sh -c "echo '0 0 65536' >/proc/$pid/uid_map && echo '0 0 65536' >/proc/$pid/gid_map" || status=1
  echo go >"$gate/go"
  wait $! || status=$?
  rm -rf "$gate"
  return $status
}
