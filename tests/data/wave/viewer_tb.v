// Test bench for the waveform viewer tests: two top-level modules, a nested
// instance, a task scope, vectors, x and z.
`timescale 1ns/1ps

module counter(input clk, input rst, output reg [7:0] count);
  always @(posedge clk)
    if (rst) count <= 8'd0;
    else count <= count + 8'd1;
endmodule

module tb;
  reg clk = 1'b0;
  reg rst = 1'b1;
  reg flag;                  // x until the end
  reg [3:0] Zbus = 4'bzzzz;  // z, then a value
  wire [7:0] count;

  counter dut(.clk(clk), .rst(rst), .count(count));

  always #5 clk = ~clk;

  task settle;
    input integer cycles;
    reg [7:0] left;
    begin
      left = cycles;
      while (left != 0) begin
        @(posedge clk);
        left = left - 1;
      end
    end
  endtask

  initial begin
    $dumpfile("viewer.vcd");
    $dumpvars(0);
    #12 rst = 1'b0;
    Zbus = 4'b1010;
    settle(8);
    flag = 1'b1;
    #20 $finish;
  end
endmodule

module aux;
  reg beat = 1'b0;
  always #7 beat = ~beat;
endmodule
