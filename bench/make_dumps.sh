#!/usr/bin/env bash
# Writes four VCD dumps with vvp for the load benchmark:
#   scalar-20.vcd, scalar-200.vcd  256 one-bit registers in 4 modules, random toggles
#   vector-20.vcd, vector-200.vcd  300 registers of 8..64 bits in 6 modules
#                                  (counters, random every cycle, random every 4th)
# The sizes are about 20 MB and 200 MB. Usage: make_dumps.sh [folder]
# (default /tmp/vyrex-bench). The dumps are big: keep them out of the work tree.
set -euo pipefail
out=${1:-/tmp/vyrex-bench}
mkdir -p "$out"
cd "$out"

xorshift='function [63:0] xs; input [63:0] x; reg [63:0] y;
  begin y = x ^ (x << 13); y = y ^ (y >> 7); xs = y ^ (y << 17); end
endfunction'

# Random sources and the clock live in tb; only the modules below it and the
# clock are dumped, so the dumps hold just the signals named above.
testbench() { # kind
    local kind=$1
    echo '`timescale 1ns/1ps'
    if [ "$kind" = scalar ]; then
        for k in 0 1 2 3; do
            echo "module sc$k;"
            for i in $(seq 0 63); do echo "  reg s$i = 0;"; done
            echo "  always @(posedge tb.clk) begin"
            for i in $(seq 0 63); do echo "    s$i <= tb.x$k[$i];"; done
            echo "  end"
            echo "endmodule"
        done
    else
        widths=(8 12 16 24 32 48 64)
        for k in 0 1 2 3 4 5; do
            echo "module vc$k;"
            for i in $(seq 0 49); do
                w=${widths[$(( (i + k) % 7 ))]}
                echo "  reg [$((w - 1)):0] v$i = 0;"
            done
            echo "  always @(posedge tb.clk) begin"
            for i in $(seq 0 49); do
                w=${widths[$(( (i + k) % 7 ))]}
                src="tb.x$(( (i + k) % 4 ))"
                case $(( i % 3 )) in
                    0) echo "    v$i <= v$i + 1;" ;;
                    1) echo "    v$i <= $src[$(( w - 1 )):0] ^ $i;" ;;
                    2) echo "    if (tb.cyc[1:0] == $(( i % 4 ))) v$i <= $src[63:$(( 64 - w ))];" ;;
                esac
            done
            echo "  end"
            echo "endmodule"
        done
    fi
    cat <<VERILOG
module tb;
  reg clk = 0;
  reg [31:0] cyc = 0;
  reg [63:0] x0 = 64'h9E3779B97F4A7C15, x1 = 64'hBF58476D1CE4E5B9,
             x2 = 64'h94D049BB133111EB, x3 = 64'h2545F4914F6CDD1D;
  $xorshift
  always #5 clk = ~clk;
  always @(posedge clk) begin
    cyc <= cyc + 1;
    x0 <= xs(x0); x1 <= xs(x1); x2 <= xs(x2); x3 <= xs(x3);
  end
VERILOG
    if [ "$kind" = scalar ]; then
        for k in 0 1 2 3; do echo "  sc$k u$k();"; done
    else
        for k in 0 1 2 3 4 5; do echo "  vc$k u$k();"; done
    fi
    cat <<'VERILOG'
  initial begin
    $dumpfile(`DUMP);
    $dumpvars(0, tb.clk);
    $dumpvars(0, tb.u0, tb.u1, tb.u2, tb.u3);
`ifdef VECTOR
    $dumpvars(0, tb.u4, tb.u5);
`endif
    #(`CYCLES * 10) $finish;
  end
endmodule
VERILOG
}

dump() { # kind cycles file
    local define=""
    [ "$1" = vector ] && define="-DVECTOR"
    iverilog $define -DCYCLES="$2" -DDUMP="\"$3\"" -o "$1.vvp" "$1.v"
    vvp -n "$1.vvp" >/dev/null
}

for kind in scalar vector; do
    testbench $kind > $kind.v
    # Measure the bytes per cycle on a short run, then size the real ones.
    dump $kind 2000 probe.vcd
    perCycle=$(( $(stat -c %s probe.vcd) / 2000 ))
    rm -f probe.vcd
    for mb in 20 200; do
        cycles=$(( mb * 1000000 / perCycle ))
        echo "$kind-$mb.vcd: $cycles cycles" >&2
        dump $kind $cycles $kind-$mb.vcd
    done
done
ls -l "$out"/*.vcd
