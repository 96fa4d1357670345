#include "gerber/image_statement.h"

#include <gtest/gtest.h>

// Every image statement in the forms that leave the image alone, and in forms that change it.
TEST(ImageStatement, RefusesEveryFormButTheIdentity) {
  const char* const identities[] = {
      "OFA0B0", "OFA0.0000B0.0000", "OFA0.00000B0.00000", "OF", "OFA-0B+0.", "OFB0",
      "SFA1B1", "SFA1.00000B1.00000", "SFA1", "MIA0B0", "MI", "MIB0", "IR0", "IR0.0",
      "IPPOS", "ASAXBY", "SRX1Y1", "SR", "SRX1Y1I0.5J2.0", "SRI1J1", "LMN", "LR0", "LR-0.0",
      "LS1", "LS1.000", "IOA0B0", "IOA0.000B-0.0", "IO",
  };
  for (const char* text : identities) EXPECT_FALSE(is_image_transform(text)) << text;
  const char* const transforms[] = {
      "OFA0.5B0", "OFA0B-1", "OFB0A0", "OFA", "OFA0B0X", "SFA2B1", "SFA1B0.5", "SFA1B1 ",
      "MIA1B0", "MIA0B1", "MIA1", "IR90", "IR180", "IR270", "IR", "IPNEG", "IPPOS ", "ASAYBX",
      "SRX2Y1", "SRX1Y3I0J1.0", "SRX0Y0", "LMX", "LMY", "LMXY", "LR45", "LS0.5", "LS", "LS1X",
      // a justification moves the image's corner or centre to the origin, whatever its offset
      "IJA0B0", "IJALBL", "IJACBC", "IJA0.5", "IJ", "IOA0.5B0", "IOB-1", "IOA0B0X",
      // a number in exponent or hexadecimal form is none the image statement can hold
      "SRX1E0Y1", "SRX0X1Y1", "IR0E0", "LS1e0", "OFA0x0B0", "SFA1B1E0",
  };
  for (const char* text : transforms) EXPECT_TRUE(is_image_transform(text)) << text;
  // Other parameters are no image statements.
  for (const char* text : {"IN board", "LNtop", "LPC", "MOMM", "FSLAX24Y24", "TF.Part,Single",
                           "ADD10C,0.01", "AMBOX", "KO", "PF name"})
    EXPECT_FALSE(is_image_transform(text)) << text;
}
