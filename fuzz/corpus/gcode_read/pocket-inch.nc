%
(stand-in cad mill: Path.Pocket, post linuxcnc, units inch)
G20 G90 G17
M6 T1
S12000 M3
G0 Z0.6
G0 X0.5 Y0.5
G1 Z0.2 F7.874
G1 X3.5 F23.622
G1 Y1.5
G1 X0.5
G2 X0.5 Y1 I0 J-0.25
G1 Y0.5
G0 Z0.6
M30
%
