#!/usr/bin/env bash
# Times vcdload (VcdFile::load) against GTKWave on the same dumps, in
# alternating runs, with /usr/bin/time for wall time and peak memory, and
# prints the medians and their ratios.
#   compare.sh [runs] [dump folder]      (defaults: 5, /tmp/vyrex-bench)
# VCDLOAD names the load program (default build-vcd-rel/bench/vcdload next
# to this folder). BEFORE may name a second one, an earlier build: it then
# runs in turn with the two others, and its figures and the ratio of
# VCDLOAD's time to its own are printed too. GTKWave runs under one Xvfb for the whole script, so its
# figures leave out the X server's start; a Tcl script makes it quit as soon
# as the dump is loaded.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a "$0" "$@"
fi
runs=${1:-5}
dumps=${2:-/tmp/vyrex-bench}
vcdload=${VCDLOAD:-$here/../build-vcd-rel/bench/vcdload}
[ -x "$vcdload" ] || { echo "no load program at $vcdload (build with -DVYREX_BENCH=ON)" >&2; exit 1; }
before=${BEFORE:-}
[ -z "$before" ] || [ -x "$before" ] || { echo "no load program at $before" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo exit > "$work/quit.tcl"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() { # label file command...
    local label=$1 file=$2
    shift 2
    /usr/bin/time -f "%e %M" -o "$work/t" "$@" >"$work/$label.out" 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    read -r s kb < "$work/t"
    echo "$s" >> "$work/$label-$file.s"
    echo "$kb" >> "$work/$label-$file.kb"
}

printf '%-16s %10s %10s %10s %10s %8s %8s\n' dump "vyrex s" "vyrex MB" "gtkwave s" "gtkwave MB" "time x" "mem x"
for dump in "$dumps"/*.vcd; do
    file=$(basename "$dump" .vcd)
    for i in $(seq "$runs"); do
        # The two builds take turns at going first, so neither always runs
        # right after GTKWave.
        if [ -n "$before" ] && [ $((i % 2)) = 1 ]; then measure before "$file" "$before" "$dump"; fi
        measure vyrex "$file" "$vcdload" "$dump"
        if [ -n "$before" ] && [ $((i % 2)) = 0 ]; then measure before "$file" "$before" "$dump"; fi
        measure gtkwave "$file" gtkwave -S "$work/quit.tcl" "$dump"
    done
    vs=$(median < "$work/vyrex-$file.s"); vk=$(median < "$work/vyrex-$file.kb")
    gs=$(median < "$work/gtkwave-$file.s"); gk=$(median < "$work/gtkwave-$file.kb")
    echo "$vs" > "$work/median-$file"
    awk -v f="$file" -v vs="$vs" -v vk="$vk" -v gs="$gs" -v gk="$gk" 'BEGIN {
        printf "%-16s %10.2f %10.1f %10.2f %10.1f %8.2f %8.2f\n", f, vs, vk / 1024, gs, gk / 1024, vs / gs, vk / gk }'
    echo "  vcdload: $(cat "$work/vyrex.out")"
    if [ -n "$before" ]; then
        bs=$(median < "$work/before-$file.s"); bk=$(median < "$work/before-$file.kb")
        awk -v bs="$bs" -v bk="$bk" -v vs="$vs" -v vk="$vk" 'BEGIN {
            printf "  before: %.2f s %.1f MB; vyrex / before: time %.3f, memory %.3f\n", bs, bk / 1024, vs / bs, vk / bk }'
        echo "  before: $(cat "$work/before.out")"
    fi
done
for kind in scalar vector; do
    if [ -f "$work/median-$kind-20" ] && [ -f "$work/median-$kind-200" ]; then
        awk -v k="$kind" -v a="$(cat "$work/median-$kind-20")" -v b="$(cat "$work/median-$kind-200")" \
            'BEGIN { printf "%s: the 200 MB load takes %.1f x the 20 MB load\n", k, b / a }'
    fi
done
