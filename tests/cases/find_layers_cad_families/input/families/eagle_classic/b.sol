G04 EAGLE: solder side copper*
%FSLAX46Y46*%
%MOMM*%
%ADD10C,0.1*%
D10*
X0Y0D03*
M02*
