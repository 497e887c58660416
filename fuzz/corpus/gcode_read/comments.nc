N10 G1 X1 F100 (move) ; comment
G1 X1 F100 (unclosed
%

x .5 y-2.5 1e5
