#!/usr/bin/env bash
# CI's "faults" stage: the command line on a real small file system (a 10 MB tmpfs mounted here, so run
# as root), full, interrupted and killed, checking each time that nothing good was lost and that no
# failure exited 0:
#   - a full disk under `size`, `report` and `design-table` (the last good files byte-identical);
#   - kill -9 of `size` and of a design table at three moments (the old set or table, or the whole new);
#   - Ctrl-C and SIGTERM of a design table (exit 130 and 143, the old table, no working files);
#   - four `size` runs at once in one work folder (all complete, one whole set);
#   - `design-table` on a read-only installation by an ordinary user (the table in the user's folder);
#   - output into /dev/full and into a file on the full disk (the command fails).
# One shell function per check (check_*), run in the order of CHECKS; add yours to CHECKS.
# Environment: TARNSIZE_BIN (default build/bin: the built program and installation data).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BIN=${TARNSIZE_BIN:-$ROOT/build/bin}
CLI=$BIN/tarnsize-cli
[ -x "$CLI" ] || { echo "ci-faults: $CLI is not built" >&2; exit 1; }
[ "$(id -u)" = 0 ] || { echo "ci-faults: run as root (it mounts a tmpfs)" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

SCRATCH=$(mktemp -d)
DISK=$SCRATCH/disk # the 10 MB file system
mkdir "$DISK"
mount -t tmpfs -o size=10m tarnsize-faults "$DISK"
cleanup() {
  umount "$DISK" 2>/dev/null || umount -l "$DISK" 2>/dev/null || true
  rm -rf "$SCRATCH"
}
trap cleanup EXIT

fail() { echo "ci-faults: $CHECK: $*" >&2; exit 1; }
note() { echo "ci-faults: $CHECK: $*" >&2; }
digest() { # the files' SHA-256 sums, "missing" for a file that is not there
  local f
  for f in "$@"; do if [ -f "$f" ]; then sha256sum "$f" | awk '{printf "%s ", $1}'; else printf 'missing '; fi; done
}
RUN_FILES=(temp.out temp.tsf rain.tsf tss.tsf)
set_digest() { (cd "$1" && for f in "${RUN_FILES[@]}"; do digest "$f"; done); }
staging_left() { find "$1" -maxdepth 1 \( -name '.run-*' -o -name '.scenarios-*' -o -name '.new-*' \) | grep -c . || true; }

# Fills the tmpfs so that about $1 KB stay free; `unfill` gives the room back.
fill() {
  rm -f "$DISK/filler"
  local avail keep=$(($1 * 1024))
  avail=$(df -B1 --output=avail "$DISK" | tail -1)
  if [ "$avail" -gt "$keep" ]; then head -c $((avail - keep)) /dev/zero >"$DISK/filler" 2>/dev/null || true; fi
}
unfill() { rm -f "$DISK/filler"; }

# Projects on the tmpfs: a one-year station (CO1443, quick) and the 31-year one (CO3005, a table of
# some seconds), each in metric and (for a different table or set) US units or another area.
new_project() { # new_project FILE STATION AREA [UNITS]
  "$CLI" new "$1" --station "$2" --area "$3" --imperviousness 80 --target 80 ${4:+--units "$4"} >/dev/null
}
setup() {
  mkdir -p "$DISK/projects"
  new_project "$DISK/projects/short.bzp" 1443 1
  new_project "$DISK/projects/short2.bzp" 1443 2
  new_project "$DISK/projects/long.bzp" 3005 1
  new_project "$DISK/projects/long-us.bzp" 3005 1 US
}

# Runs a command and sets RC to its exit code (never stops the script).
run() { set +e; "$@"; RC=$?; set -e; }

check_full_disk_size() {
  local work=$DISK/size good whole failed=0 keep
  "$CLI" size "$DISK/projects/short.bzp" --work-dir "$work" >/dev/null
  good=$(set_digest "$work")
  "$CLI" size "$DISK/projects/short2.bzp" --work-dir "$SCRATCH/size-alone" >/dev/null
  whole=$(set_digest "$SCRATCH/size-alone")
  for keep in 0 16 64 160 410 800; do
    fill "$keep"
    run "$CLI" size "$DISK/projects/short2.bzp" --work-dir "$work" >"$SCRATCH/out" 2>"$SCRATCH/err"
    unfill
    if [ "$RC" = 0 ]; then # a run that had room: its whole set, never a cut one
      [ "$(set_digest "$work")" = "$whole" ] || fail "$keep KB free: exit 0 with a set that is not the run's"
      "$CLI" size "$DISK/projects/short.bzp" --work-dir "$work" >/dev/null # the first set again
    else
      failed=$((failed + 1))
      grep -q "No space left on device" "$SCRATCH/err" || fail "$keep KB free: exit $RC without the cause: $(cat "$SCRATCH/err")"
      [ "$(set_digest "$work")" = "$good" ] || fail "$keep KB free: the last good run's files changed"
    fi
    [ "$(staging_left "$work")" = 0 ] || fail "$keep KB free: staging left behind"
  done
  [ "$failed" -gt 0 ] || fail "no run met a full disk"
  note "$failed of 6 runs on a full disk failed with \"No space left on device\", the last good set kept"
}

check_full_disk_report() {
  local work=$DISK/report pdf=$DISK/r.pdf good failed=0 keep
  "$CLI" report "$DISK/projects/short.bzp" --detailed -o "$pdf" --work-dir "$work" >/dev/null
  pdfinfo "$pdf" >/dev/null || fail "the first report is not a whole PDF"
  good=$(digest "$pdf")
  for keep in 0 100 300 500 700 1000; do
    fill "$keep"
    run "$CLI" report "$DISK/projects/short.bzp" --detailed -o "$pdf" --work-dir "$work" >"$SCRATCH/out" 2>"$SCRATCH/err"
    unfill
    if [ "$RC" = 0 ]; then
      pdfinfo "$pdf" >/dev/null 2>&1 || fail "$keep KB free: exit 0 with a cut PDF"
      good=$(digest "$pdf")
    else
      failed=$((failed + 1))
      grep -q "No space left on device" "$SCRATCH/err" || fail "$keep KB free: exit $RC without the cause: $(cat "$SCRATCH/err")"
      [ "$(digest "$pdf")" = "$good" ] || fail "$keep KB free: the earlier PDF changed"
      ! grep -q "^Wrote" "$SCRATCH/out" || fail "$keep KB free: says Wrote"
    fi
  done
  [ "$failed" -gt 0 ] || fail "no report met a full disk"
  note "$failed of 6 reports on a full disk failed naming the cause, the earlier PDF kept"
}

check_full_disk_design_table() {
  local work=$DISK/table good failed=0 keep
  "$CLI" design-table "$DISK/projects/short.bzp" --tbl-only --work-dir "$work" >/dev/null 2>&1
  good=$(digest "$work/CO1443.tbl")
  for keep in 0 8 32 128; do
    fill "$keep"
    run "$CLI" design-table "$DISK/projects/short.bzp" --tbl-only --work-dir "$work" >"$SCRATCH/out" 2>"$SCRATCH/err"
    unfill
    if [ "$RC" = 0 ]; then
      [ "$(digest "$work/CO1443.tbl")" = "$good" ] || fail "$keep KB free: exit 0 with another table"
    else
      failed=$((failed + 1))
      [ "$(digest "$work/CO1443.tbl")" = "$good" ] || fail "$keep KB free: the old table changed"
    fi
    [ "$(staging_left "$work")" = 0 ] || fail "$keep KB free: staging left behind"
  done
  [ "$failed" -gt 0 ] || fail "no table met a full disk"
  note "$failed of 4 tables on a full disk failed, the old table kept"
}

# Seconds (decimal) a command takes.
time_of() { local s e; s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N); awk -v s="$s" -v e="$e" 'BEGIN { printf "%.3f", e - s }'; }
scaled() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a * b }'; } # scaled A B: A x B

# kill_at MOMENT_S COMMAND...: starts the command, kills it with SIGKILL after MOMENT_S seconds.
kill_at() {
  local at=$1
  shift
  "$@" >/dev/null 2>&1 &
  sleep "$at"
  kill -9 $! 2>/dev/null || true
  wait $! 2>/dev/null || true
}

# Each kill runs the project whose results the folder does not hold, so that the old and the new
# differ: afterwards the folder must hold one of the two, whole.
check_kill_size() {
  local work=$DISK/kill-size took at moment now target
  declare -A set project
  project[a]=$DISK/projects/short.bzp
  project[b]=$DISK/projects/short2.bzp
  for target in a b; do
    "$CLI" size "${project[$target]}" --work-dir "$SCRATCH/kill-size-$target" >/dev/null
    set[$target]=$(set_digest "$SCRATCH/kill-size-$target")
  done
  took=$(time_of "$CLI" size "${project[a]}" --work-dir "$work")
  now=a
  for moment in 0.15 0.6 0.97; do # early, within the run, about the replacement of the files
    target=$([ "$now" = a ] && echo b || echo a)
    at=$(scaled "$took" "$moment")
    kill_at "$at" "$CLI" size "${project[$target]}" --work-dir "$work"
    case "$(set_digest "$work")" in
      "${set[$now]}") note "killed at $at s of $took s: the old set" ;;
      "${set[$target]}") note "killed at $at s of $took s: the whole new set"; now=$target ;;
      *) fail "killed at $at s: neither the old set nor the whole new one" ;;
    esac
  done
  "$CLI" size "${project[a]}" --work-dir "$work" >/dev/null
  [ "$(staging_left "$work")" = 0 ] || fail "the next run left the killed runs' staging folders"
  [ "$(set_digest "$work")" = "${set[a]}" ] || fail "the next run's set is not whole"
}

check_kill_design_table() {
  local work=$DISK/kill-table took at moment now target
  declare -A table project
  project[a]=$DISK/projects/long.bzp
  project[b]=$DISK/projects/long-us.bzp
  took=$(time_of "$CLI" design-table "${project[b]}" --tbl-only --work-dir "$work")
  table[b]=$(digest "$work/CO3005.tbl")
  "$CLI" design-table "${project[a]}" --tbl-only --work-dir "$work" >/dev/null 2>&1
  table[a]=$(digest "$work/CO3005.tbl")
  [ "${table[a]}" != "${table[b]}" ] || fail "the metric and the US table are the same"
  now=a
  for moment in 0.1 0.5 0.97; do
    target=$([ "$now" = a ] && echo b || echo a)
    at=$(scaled "$took" "$moment")
    kill_at "$at" "$CLI" design-table "${project[$target]}" --tbl-only --work-dir "$work"
    case "$(digest "$work/CO3005.tbl")" in
      "${table[$now]}") note "killed at $at s of $took s: the old table" ;;
      "${table[$target]}") note "killed at $at s of $took s: the whole new table"; now=$target ;;
      *) fail "killed at $at s: neither the old table nor the whole new one" ;;
    esac
  done
  local old=${table[$now]}
  # Ctrl-C and SIGTERM: the program stops the table itself.
  local signal code
  for signal in INT:130 TERM:143; do
    code=${signal#*:}
    signal=${signal%%:*}
    target=$([ "$now" = a ] && echo b || echo a) # a table that would differ from the old one
    "$CLI" design-table "${project[$target]}" --tbl-only --work-dir "$work" >/dev/null 2>&1 &
    sleep "$(scaled "$took" 0.4)"
    kill -s "$signal" $!
    run wait $!
    [ "$RC" = "$code" ] || fail "SIG$signal: exit $RC, not $code"
    [ "$(digest "$work/CO3005.tbl")" = "$old" ] || fail "SIG$signal: the old table changed"
    for f in "${RUN_FILES[@]}"; do [ ! -e "$work/$f" ] || fail "SIG$signal: $f left behind"; done
    [ "$(staging_left "$work")" = 0 ] || fail "SIG$signal: staging left behind"
    note "SIG$signal: exit $code, the old table kept, no working files"
  done
}

check_one_work_folder() {
  local work=$DISK/shared alone=$SCRATCH/shared-alone i pids=()
  "$CLI" size "$DISK/projects/short.bzp" --json --work-dir "$alone" >"$SCRATCH/alone.json"
  for i in 1 2 3 4; do
    "$CLI" size "$DISK/projects/short.bzp" --json --work-dir "$work" >"$SCRATCH/shared$i.json" 2>"$SCRATCH/shared$i.err" &
    pids+=($!)
  done
  for i in 1 2 3 4; do
    wait "${pids[$((i - 1))]}" || fail "run $i of 4 failed: $(cat "$SCRATCH/shared$i.err")"
    cmp -s "$SCRATCH/shared$i.json" "$SCRATCH/alone.json" || fail "run $i of 4 printed another result"
  done
  [ "$(set_digest "$work")" = "$(set_digest "$alone")" ] || fail "the shared folder's set is not one run's"
  note "4 runs at once in one folder: all exit 0, one whole set"
}

check_read_only_installation() {
  # A copy of the built program folder (programs, engine, installation data), read-only as a package
  # installs it, run by an ordinary user.
  local install=$SCRATCH/ro-install home=$SCRATCH/ro-home out shipped
  mkdir -p "$install" "$home"
  cp -a "$BIN/." "$install/"
  rm -rf "$install"/Rainfall/temp* "$install"/Rainfall/.working-files "$install"/Rainfall/.run*
  shipped=$(digest "$install/CO1443.tbl")
  chmod -R a-w "$install"
  chmod -R a+rX "$install"
  chmod a+rx "$SCRATCH"
  cp "$DISK/projects/short.bzp" "$home/short.bzp"
  chown -R nobody "$home"
  run setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$home" XDG_DATA_HOME="$home/data" \
    "$install/tarnsize-cli" design-table "$home/short.bzp" --tbl-only >"$SCRATCH/ro.out" 2>"$SCRATCH/ro.err"
  [ "$RC" = 0 ] || fail "exit $RC: $(cat "$SCRATCH/ro.err")"
  out=$(cat "$SCRATCH/ro.out")
  case "$out" in "$home"/data/*CO1443.tbl) ;; *) fail "the table went to $out" ;; esac
  [ "$(wc -l <"$out")" = 75 ] || fail "the table $out is not whole"
  [ "$(digest "$install/CO1443.tbl")" = "$shipped" ] || fail "the installation's table changed"
  note "an ordinary user's table on a read-only installation: $out"
}

check_output_into_a_full_device() {
  local args
  for args in "stations" "size $DISK/projects/short.bzp --work-dir $DISK/out" "size $DISK/projects/short.bzp --json --work-dir $DISK/out"; do
    # shellcheck disable=SC2086 # the arguments as words
    run "$CLI" $args >/dev/full 2>"$SCRATCH/err"
    [ "$RC" != 0 ] || fail "tarnsize-cli $args >/dev/full exited 0"
  done
  fill 0
  run "$CLI" size "$DISK/projects/short.bzp" --json --work-dir "$SCRATCH/out" >"$DISK/out.json" 2>"$SCRATCH/err"
  unfill
  [ "$RC" != 0 ] || fail "size --json into a file on a full disk exited 0"
  note "output into /dev/full and onto a full disk: every command failed"
}

CHECKS=${CHECKS:-full_disk_size full_disk_report full_disk_design_table kill_size kill_design_table one_work_folder read_only_installation output_into_a_full_device}
start=$SECONDS
CHECK=setup
setup
for CHECK in $CHECKS; do
  t=$SECONDS
  "check_$CHECK"
  echo "ci-faults: $CHECK passed in $((SECONDS - t)) s" >&2
done
echo "ci-faults: all checks passed in $((SECONDS - start)) s" >&2
