# shellcheck shell=bash disable=SC2034
# What the scripts of scripts/, bench/ and tools/ share. Sourced, not run:
#   . "$(dirname "$0")/lib/common.sh"            from scripts/
#   . "$(dirname "$0")/../scripts/lib/common.sh" from bench/ and tools/
# Sets root (the repository, an absolute path) and script (the caller's path
# in it, for its messages); changes no folder and runs nothing.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
script=${script#"$root"/}

# A line from the script on stderr, and the same as a failure (status 1).
note() { echo "$script: $*" >&2; }
fail() { note "$@"; exit 1; }
# The usage line on stderr, status 2.
usage() { echo "usage: $script $*" >&2; exit 2; }

# A command as root: through sudo when not root already.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# apt-get as root; it waits for another apt or dpkg to finish instead of failing.
apt_get() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@"
}

# Installs those of the named Debian packages that are missing. One script
# at a time: apt-get update fails at once while another one reads the lists.
need_packages() {
  local missing
  missing_packages "$@" || return 0
  (
    flock 9 || exit
    missing_packages "$@" || exit 0
    echo "Installing ${missing[*]}" >&2
    apt_get update -qq >&2 || exit
    apt_get install -y -qq --no-install-recommends "${missing[@]}" >&2
  ) 9>"${TMPDIR:-/tmp}/tovanel-packages-$(id -u).lock"
}
# Sets missing to those of the named packages that are not installed; fails
# when there are none.
missing_packages() {
  local pkg
  missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -gt 0 ]
}

# Warnings are errors under CI, warnings on a developer's machine: werror
# prints ON or OFF, werror_option the cmake option.
werror() {
  if [ -n "${CI:-}" ]; then echo ON; else echo OFF; fi
}
werror_option() { echo "-DTOVANEL_WERROR=$(werror)"; }

# How many jobs a build or a test run takes: JOBS when set, else one a core
# up to 8 (more gain little and take the memory of that many compilers).
job_count() {
  local cores
  cores=$(nproc)
  echo "${JOBS:-$((cores < 8 ? cores : 8))}"
}

# The Pi's architectures, for scripts/cross and scripts/cross-test:
# arch_words for their usage lines; add_arch WORD appends the architectures
# that WORD names to the array arches and fails for any other word.
all_arches=(armv6 armhf arm64)
arch_words="armv6|armhf|arm64|all"
add_arch() {
  case "$1" in
  all) arches+=("${all_arches[@]}") ;;
  armv6 | armhf | arm64) arches+=("$1") ;;
  *) return 1 ;;
  esac
}

# in_parallel [--at-most N] JOB LOG NAME...
# Runs `JOB NAME` for every NAME side by side (N at a time when given), the
# output of each in LOG with % replaced by the NAME. Then, NAME by NAME in
# order, reports each: `JOB_passed NAME LOG` or `JOB_failed NAME LOG` where
# the caller defines them, else a line "== NAME: passed (log: LOG)", or
# "== NAME: FAILED" and the log's last 60 lines on stderr. Sets
# parallel_passed and parallel_failed to the counts; fails when one failed.
in_parallel() {
  local at_most=0
  if [ "$1" = --at-most ]; then at_most=$2; shift 2; fi
  local job=$1 pattern=$2 name log i pids=()
  shift 2
  local names=("$@")
  for name in "${names[@]}"; do
    log=${pattern//'%'/$name}
    mkdir -p "$(dirname "$log")"
    while [ "$at_most" -gt 0 ] && [ "$(jobs -rp | wc -l)" -ge "$at_most" ]; do wait -n || true; done
    "$job" "$name" >"$log" 2>&1 &
    pids+=($!)
  done
  parallel_passed=0 parallel_failed=0
  for i in "${!names[@]}"; do
    name=${names[$i]} log=${pattern//'%'/${names[$i]}}
    if wait "${pids[$i]}"; then
      parallel_passed=$((parallel_passed + 1))
      if declare -F "${job}_passed" >/dev/null; then "${job}_passed" "$name" "$log"; else echo "== $name: passed (log: $log)"; fi
    else
      parallel_failed=$((parallel_failed + 1))
      if declare -F "${job}_failed" >/dev/null; then
        "${job}_failed" "$name" "$log"
      else
        echo "== $name: FAILED (log: $log)" >&2
        tail -n 60 "$log" >&2
      fi
    fi
  done
  [ $parallel_failed -eq 0 ]
}

# at_exit COMMAND: runs COMMAND (a line of shell) when the script ends, after
# those given before; in place of a trap on EXIT, which would replace theirs.
exit_steps=()
at_exit() {
  exit_steps+=("$1")
  trap run_exit_steps EXIT
}
run_exit_steps() {
  local step
  for step in "${exit_steps[@]}"; do eval "$step"; done
}

# scratch_dir VAR: sets VAR to a fresh folder that is removed when the script
# ends (not called in $(...), whose shell would remove it at once).
scratch_dir() {
  local dir
  dir=$(mktemp -d)
  printf -v "$1" %s "$dir"
  at_exit "rm -rf $(printf %q "$dir")"
}

# The PC's own build, shared by every script that runs tovanel-sim or the
# budget drivers: the default build type (-O2), warnings as errors under CI;
# made without its tests, which scripts/test adds and runs there.
pc_build=$root/build/pc
# What a PC's build of the project takes: the compiler and build tools, the
# header of the GPIO library, tovanel-sim's pictures and films (libpng,
# giflib) and its live board's terminfo (ncurses).
pc_packages=(g++ cmake make libbcm2835-dev libpng-dev libgif-dev libncurses-dev)

# build_pc TARGET...: configures the PC's build and builds the targets, with
# a line on stderr when there is anything to build. Two scripts may do it at
# once: a lock in the folder lets one build at a time.
build_pc() {
  need_packages "${pc_packages[@]}" || return
  mkdir -p "$pc_build" || return
  # Each step says when it fails: in $(build_sim) set -e does not hold.
  (
    if ! flock -n 9; then
      note "waiting for another script's build in ${pc_build#"$root"/} ..."
      flock 9 || exit
    fi
    what="$script: building $* in ${pc_build#"$root"/} ..."
    # Configured every time (a few tenths of a second once it has been):
    # targets that the CMake files gained since are known to the build. The
    # tests stay as the folder has them.
    tests=()
    if [ ! -f "$pc_build/CMakeCache.txt" ]; then
      echo "$what" >&2
      what="" tests=(-DTOVANEL_TESTS=OFF)
    fi
    cmake -S "$root" -B "$pc_build" "$(werror_option)" "${tests[@]}" >/dev/null || exit
    # make's output says whether it did anything: a build that has nothing to
    # do prints only the "Built target" lines. Its errors come on stderr.
    cmake --build "$pc_build" -j"$(job_count)" --target "$@" | {
      while IFS= read -r line; do
        if [ -n "$what" ] && [[ "$line" != *"Built target "* ]]; then
          echo "$what" >&2
          what=""
        fi
      done
    }
    exit "${PIPESTATUS[0]}"
  ) 9>"$pc_build/.lock"
}

# build_sim: builds tovanel-sim (build_pc) and prints its path.
build_sim() {
  build_pc tovanel-sim || return
  echo "$pc_build/sim/tovanel-sim"
}

# build_version DIR: the version the build folder DIR was configured with,
# the project's (project() in CMakeLists.txt).
build_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"
}
