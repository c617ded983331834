#!/usr/bin/env bash
# Long randomized runs of the markup controls under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/, the folder of the sanitizer pass of
# ./test.sh): new seeds every time, MINUTES per control, seed after seed of
# STEPS steps. A failure is printed with its seed and steps, shrunk to the few
# steps it needs (each try in a process of its own), and the run stops. Run
# it before closing work on a control.
#
#   tools/randomized.sh [--minutes M] [--steps N] [--seed S] [CONTROL ...]
#        CONTROL: label listbox checklist treeview delegate (default: all); M default 10
#   tools/randomized.sh --replay CONTROL SEED 'STEPS'   replays steps (verbose: every event)
#   tools/randomized.sh --shrink CONTROL SEED 'STEPS'   shrinks a failing step list
#
# PARAM_RANDOM_TOLERATE=rule,... counts those invariants without failing (faults
# already known and reported, to look past them); PARAM_RANDOM_WATCHDOG=SECONDS
# (default 60) is how long one step may take before it counts as a hang.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/build.sh

minutes=10 steps=400 seed= mode=run
while [ $# -gt 0 ]; do
  case $1 in
    --minutes) minutes=$2; shift 2 ;;
    --steps) steps=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --replay) mode=replay; shift; break ;;
    --shrink) mode=shrink; shift; break ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) break ;;
  esac
done

dir=build-asan
param_configure "$dir" -DCMAKE_BUILD_TYPE=Debug -DPARAM_SANITIZE=ON -DPARAM_BUILD_TOOLS=OFF
cmake --build "$dir" -j "$(nproc)" --target paramrandom
runner=$dir/tests/paramrandom

export QT_QPA_PLATFORM=offscreen LC_ALL=C
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

case $mode in
  replay) PARAM_RANDOM_VERBOSE=1 exec "$runner" replay "$@" ;;
  shrink) exec "$runner" shrink "$@" ;;
esac

controls=("$@")
[ ${#controls[@]} -gt 0 ] || controls=(label listbox checklist treeview delegate)
# New seeds each time, far from the fixed seeds of ./test.sh.
[ -n "$seed" ] || seed=$(( ( $(date +%s) % 100000 ) * 1000 + RANDOM % 1000 ))
status=0
for control in "${controls[@]}"; do
  echo "== $control: $minutes minutes from seed $seed, $steps steps per seed"
  log=$(mktemp)
  if "$runner" soak "$control" $((minutes * 60)) "$seed" "$steps" >"$log" 2>&1; then
    grep -a '^control' "$log"
  else
    grep -av 'does not support\|XDG_RUNTIME_DIR' "$log" | tail -40
    failed_seed=$(sed -n 's/^control [a-z]*, seed \([0-9]*\).*/\1/p' "$log" | head -1)
    failed_steps=$(sed -n 's/^steps: //p' "$log" | head -1)
    if [ -z "$failed_steps" ]; then  # a crash, a sanitizer report or a hang: the steps of its seed
      failed_seed=$(sed -n "s/^running control [a-z]* seed \([0-9]*\)$/\1/p" "$log" | tail -1)
      [ -n "$failed_seed" ] || failed_seed=$seed
      failed_steps=$("$runner" steps "$failed_seed" "$steps" 2>/dev/null | tail -1)
    fi
    echo "== shrinking (control $control, seed $failed_seed)"
    "$runner" shrink "$control" "$failed_seed" "$failed_steps" 2>/dev/null | grep -av 'does not support' || true
    status=1
  fi
  rm -f "$log"
done
exit $status
