#!/usr/bin/env bash
# Velmora's start-up beside a bare Qt window of the same size and widgets, under a virtual X
# server: the medians of the time to the first painted window, the CPU time and the resident
# memory by then, and Velmora's ratio to the bare window. With --instructions, also the
# instructions each executes up to its first paint, counted by callgrind (steady on a busy
# machine, where times are not).
#   benchmarks/startup.sh [--runs N] [--instructions] [BUILD_DIR]
# BUILD_DIR (default build/bench) must be an optimised build of velmora, bare_window,
# startup_timer and firstpaintprobe.
set -euo pipefail

runs=30
instructions=false
build=build/bench
while [ $# -gt 0 ]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --instructions) instructions=true; shift ;;
        -*) echo "usage: $0 [--runs N] [--instructions] [BUILD_DIR]" >&2; exit 2 ;;
        *) build=$1; shift ;;
    esac
done
build=$(realpath "$build")
probe=$build/benchmarks/libfirstpaintprobe.so
programs=("$build/benchmarks/bare_window" "$build/app/velmora")
for file in "$probe" "${programs[@]}" "$build/benchmarks/startup_timer"; do
    [ -e "$file" ] || { echo "$file is missing: build it first" >&2; exit 1; }
done

if [ -z "${STARTUP_BENCHMARK_INSIDE:-}" ]; then
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    export STARTUP_BENCHMARK_INSIDE=1
    args=(--runs "$runs")
    $instructions && args+=(--instructions)
    exec "$(dirname "$0")/../tests/run_in_xvfb.sh" "$0" "${args[@]}" "$build"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
cd "$work"

"$build/benchmarks/startup_timer" --probe "$probe" --runs "$runs" "${programs[@]}"

if $instructions; then
    echo "instructions executed up to the first paint (callgrind):"
    declare -a counts
    for program in "${programs[@]}"; do
        name=$(basename "$program")
        FIRST_PAINT_PROBE_FD=3 LD_PRELOAD=$probe valgrind --tool=callgrind \
            --callgrind-out-file="$work/$name.callgrind" "$program" 3>"$work/$name.probe" \
            >/dev/null 2>"$work/$name.valgrind" || { cat "$work/$name.valgrind" >&2; exit 1; }
        count=$(awk '/^totals:/ { print $2 }' "$work/$name.callgrind")
        counts+=("$count")
        printf '%14s %16s\n' "$name" "$count"
    done
    awk -v bare="${counts[0]}" -v velmora="${counts[1]}" \
        'BEGIN { printf "%14s %16.3f\n", "ratio", velmora / bare }'
fi
