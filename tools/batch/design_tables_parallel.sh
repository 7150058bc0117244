#!/usr/bin/env bash
# Design tables for many rainfall stations with GNU parallel: one independent run per station.
#   tools/batch/design_tables_parallel.sh STATIONS.txt OUT_DIR [tarnsize-cli new options...]
# STATIONS.txt holds one station id per line (see `tarnsize-cli stations`). For each station the
# script writes OUT_DIR/projects/ID.bzp (a new project on that station with the given options, by
# default 1 ha, 100 % impervious, target 80 % TSS removal), runs its design table in its own work
# folder OUT_DIR/work/ID and saves OUT_DIR/tables/ID.pdf (and ID-detailed.pdf). A log of every job
# (exit code, time) goes to OUT_DIR/jobs.log; the script fails when any station failed.
# Environment: TARNSIZE_CLI (default: tarnsize-cli on PATH), JOBS (default: number of cores), and
# PARALLEL, GNU parallel's own options, e.g. PARALLEL="--sshloginfile hosts.txt --workdir ." to
# spread the stations over several hosts that share OUT_DIR.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 STATIONS.txt OUT_DIR [tarnsize-cli new options...]" >&2
  exit 2
fi
stations=$1
out=$2
shift 2
new_options=("$@")
[ ${#new_options[@]} -gt 0 ] || new_options=(--area 1 --imperviousness 100 --target 80)
cli=${TARNSIZE_CLI:-tarnsize-cli}
mkdir -p "$out/projects" "$out/tables" "$out/work"
export cli out
export NEW_OPTIONS="${new_options[*]}"
# Each job: the project, the design table, the detailed table from the same .tbl file.
parallel --jobs "${JOBS:-0}" --env cli --env out --env NEW_OPTIONS --halt never --joblog "$out/jobs.log" --tagstring '{}' '
  "$cli" new "$out/projects/{}.bzp" --station {} $NEW_OPTIONS --force &&
  "$cli" design-table "$out/projects/{}.bzp" --work-dir "$out/work/{}" -o "$out/tables/{}.pdf" &&
  "$cli" design-table "$out/projects/{}.bzp" --detailed --work-dir "$out/work/{}" -o "$out/tables/{}-detailed.pdf"
' :::: "$stations"
