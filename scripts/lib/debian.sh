# Debian for the packages: the time their files take, and roots of the
# releases that Raspberry Pi OS stands on (made with mmdebstrap) to install
# them in as a board owner would. Sourced after common.sh.
#
#   export_source_date_epoch     exports SOURCE_DATE_EPOCH
#   debian_releases              the releases: bookworm (Debian 12), trixie (13)
#   debian_release               the release of the roots below: bookworm
#       unless the caller sets another one of debian_releases
#   release_option WORD          sets debian_release from a --release=NAME
#       word of a script's arguments; fails for any other word
#   A root's NAME is the Debian architecture ARCH of debian_release, or
#   SUITE-ARCH (trixie-amd64) of that suite, or SUITE-ARCH-USE
#   (trixie-amd64-fresh): a root of its own for a check that must not see
#   the packages the shared one has gathered.
#   root_dir NAME                build/roots/NAME, the root's folder
#   debian_root NAME [PACKAGE...]
#       makes the root if it is not there yet: minbase of the suite for the
#       architecture, with the named packages; named packages that an earlier
#       call did not ask for are installed into it with apt-get. One root per
#       suite and architecture, shared by every script; a call waits for
#       another one's making of the same root.
#   lintian_root                 the amd64 root of debian_release with lintian
#   in_root NAME COMMAND...      runs COMMAND as root in it (chroot), with
#       the PC's /proc, /sys and a /dev of the few usual nodes
#   copy_root NAME FOLDER        copies the root to FOLDER, for a check that
#       changes it: with root_copy=FOLDER set, in_root NAME runs there
#   release_lintian DEB...       lintian --pedantic of the release (run in
#       its amd64 root) on the packages: its words, and a failure for any tag
#   lintian_of_releases DEB...   release_lintian of each release, side by
#       side, and a line for each one that finds nothing
#
# The ARM programs of an armhf or arm64 root run under qemu-user through a
# binfmt_misc of a user namespace of their own: the PC's binfmt_misc (and
# every process outside) stays as it is. mmdebstrap makes a root in such a
# namespace too (in_namespace): the PC's apt downloads and the PC's dpkg-deb
# unpacks the essential packages, whose scripts and the rest run in the
# root. The roots need root (or sudo) and a kernel with a binfmt_misc per
# user namespace (Linux 6.7 or later).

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
debian_releases=(bookworm trixie)
debian_release=bookworm
release_words="--release=$(IFS='|'; echo "${debian_releases[*]}")"

release_option() {
  local name=${1#--release=}
  [ "$name" != "$1" ] && [[ " ${debian_releases[*]} " == *" $name "* ]] || return 1
  debian_release=$name
}

root_dir() {
  case $1 in
  *-*) echo "$root/build/roots/$1" ;;
  *) echo "$root/build/roots/$debian_release-$1" ;;
  esac
}

debian_root() {
  local name=$1 arch dir log suite
  dir=$(root_dir "$name") log=$dir.log
  IFS=- read -r suite arch _ <<<"${dir##*/}"
  shift
  # arch-test: mmdebstrap's check that this PC runs the architecture's programs.
  need_packages mmdebstrap arch-test qemu-user-static || return
  mkdir -p "$root/build/roots" || return
  (
    flock 9 || exit
    if [ ! -e "$dir/.made" ]; then
      note "making the $suite $arch root ${dir#"$root"/} (mmdebstrap, once) ..."
      # Made in a folder of its own and renamed when whole: a root whose
      # making was cut short is never taken for one, and made anew.
      as_root rm -rf "$dir" "$dir.new" || exit
      # apt's lists stay, for later calls.
      local include=()
      [ $# -eq 0 ] || include=(--include="$(IFS=,; echo "$*")")
      in_namespace mmdebstrap --mode=root --variant=minbase --architectures="$arch" \
        --skip=cleanup/apt/lists "${include[@]}" "$suite" "$dir.new" "$debian_root_mirror" >"$log" 2>&1 &&
        as_root touch "$dir.new/.lists-read" "$dir.new/.made" && as_root mv "$dir.new" "$dir" ||
        { tail -n 20 "$log" >&2; exit 1; }
    fi
    local pkg missing=()
    for pkg in "$@"; do
      dpkg-query --admindir="$dir/var/lib/dpkg" -W -f='${Status}' "$pkg" 2>/dev/null |
        grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && exit 0
    note "installing ${missing[*]} into ${dir#"$root"/} ..."
    # apt's lists of an earlier call serve again (reading them anew takes
    # half a minute under qemu); read anew when they no longer do.
    install_named() { in_root "$name" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; }
    { { [ -e "$dir/.lists-read" ] && install_named; } ||
      { in_root "$name" apt-get update -qq && as_root touch "$dir/.lists-read" && install_named; }; } \
      >>"$log" 2>&1 || { tail -n 20 "$log" >&2; exit 1; }
  ) 9>"$dir.lock"
}

copy_root() {
  as_root rm -rf "$2" && as_root cp -a "$(root_dir "$1")" "$2"
}

# A unit with no init.d script beside it: bookworm's lintian still tags it,
# trixie's has dropped the tag (a unit alone is Debian's rule now) and takes
# an override of it for an error; the demo's package holds no such override.
bookworm_lintian_args=(--suppress-tags package-supports-alternative-init-but-no-init.d-script)

lintian_root() { debian_root amd64 lintian; }

release_lintian() {
  local dir tmp deb status=0 args=(--pedantic --info --fail-on error,warning,info,pedantic)
  [ "$debian_release" != bookworm ] || args+=("${bookworm_lintian_args[@]}")
  lintian_root || return
  dir=$(root_dir amd64)
  tmp=$(as_root mktemp -d "$dir/tmp/lintian.XXXXXX") || return
  as_root cp "$@" "$tmp/" || return
  for deb in "$@"; do
    in_root amd64 lintian "${args[@]}" "${tmp#"$dir"}/${deb##*/}" \
      >"$tmp/lintian.txt" 2>&1 || status=1
    # The root runs it as root, which it warns of.
    grep -v 'root privileges' "$tmp/lintian.txt" || true
  done
  as_root rm -rf "$tmp"
  return $status
}

lintian_of_releases() {
  local logs status=0
  lintian_debs=("$@")
  logs=$(mktemp -d) || return
  in_parallel lintian_of_release "$logs/%.log" "${debian_releases[@]}" || status=1
  rm -rf "$logs"
  return $status
}
lintian_of_release() { debian_release=$1 release_lintian "${lintian_debs[@]}"; }
lintian_of_release_passed() { echo "lintian of $1: clean"; }
lintian_of_release_failed() { cat "$2"; }

# The user namespace maps the PC's ids 0..65535 to themselves, so that files
# the root's dpkg makes belong to the same ids inside and outside; its mount
# namespace holds the binfmt_misc, /proc, /sys and /dev of the run. The
# binfmt entries are the ones Debian's qemu-user-static ships (with the F
# flag: the emulator is opened once, outside the chroot).
#   in_namespace COMMAND...   runs COMMAND there, on the PC's own files
#   in_root NAME COMMAND...   runs COMMAND chrooted in the root
in_namespace() { in_emulating_namespace "" "$@"; }
in_root() {
  local dir
  dir=$(root_dir "$1")
  shift
  in_emulating_namespace "${root_copy:-$dir}" "$@"
}
in_emulating_namespace() {
  local gate pid status=0
  gate=$(mktemp -d) && mkfifo "$gate/pid" "$gate/go" || return
  as_root unshare --user --mount -- sh -c '
    echo $$ >"$1/pid" && read -r go <"$1/go" || exit 1
    dir=$2; shift 2
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc &&
      cat /usr/lib/binfmt.d/qemu-arm.conf >/proc/sys/fs/binfmt_misc/register &&
      cat /usr/lib/binfmt.d/qemu-aarch64.conf >/proc/sys/fs/binfmt_misc/register || exit 1
    [ -n "$dir" ] || exec "$@"
    mount --rbind /proc "$dir/proc" && mount --rbind /sys "$dir/sys" &&
      mount -t tmpfs -o mode=0755 tmpfs "$dir/dev" || exit 1
    for node in null zero full random urandom tty; do
      touch "$dir/dev/$node" && mount --bind "/dev/$node" "$dir/dev/$node" || exit 1
    done
    ln -s /proc/self/fd "$dir/dev/fd"
    exec chroot "$dir" "$@"
  ' in_root "$gate" "$1" "${@:2}" &
  read -r pid <"$gate/pid" &&
    as_root sh -c "echo '0 0 65536' >/proc/$pid/uid_map && echo '0 0 65536' >/proc/$pid/gid_map" || status=1
  echo go >"$gate/go"
  wait $! || status=$?
  rm -rf "$gate"
  return $status
}
