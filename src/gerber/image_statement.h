// Image statements: parameters that would move, mirror, scale, rotate, invert or repeat a
// film's image, which the panel film does not carry over.
#pragma once

/// True when `text` is an image statement (OF, SF, MI, IR, IJ, IO, IP, AS, SR, LM, LR, LS) in
/// any form other than the one that leaves the image as it is (`OFA0B0`, `SFA1B1`, `MIA0B0`,
/// `IR0`, `IOA0B0`, `IPPOS`, `ASAXBY`, `SRX1Y1` or `SR`, `LMN`, `LR0`, `LS1`, numbers in any
/// spelling); every image justification `IJ` moves the image.
bool is_image_transform(const char* text);
