; gEDA: plated holes
M48
METRIC
T1C0.8
%
T1
X1.0Y1.0
M30
