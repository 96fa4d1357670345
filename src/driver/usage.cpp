#include "driver/usage.h"

void print_usage(std::ostream& out) {
  out << "usage: panelize [-d] [-v] [jobfile]\n"
         "       panelize -h | --help | --version\n"
         "\n"
         "Merges the top and bottom films and the drill files of the boards that the job file\n"
         "places into one panel, written to the output directory beside the job file.\n"
         "\n"
         "  -d          create the debug log db_log.txt in the current directory\n"
         "  -v          on success, print one line on the panel made\n"
         "  -h, --help  print this help and exit\n"
         "  --version   print the version and exit\n"
         "\n"
         "Job file, one keyword a line (offsets in thousandths of an inch, or 25.4mm, 1.5in):\n"
         "  output NAME          output directory below the job file's directory (panel)\n"
         "  board NAME [SOURCE]  open the block of board NAME, the directory of its files\n"
         "    layer NAME FILE    a layer file: top and bottom make the films, drill the holes\n"
         "    find_layers        name the board's other layers from its directory's files\n"
         "    origin corner      place the board's lower-left corner at the offsets\n"
         "    origin file        place the board's own coordinates at the offsets (default)\n"
         "    drill_format I.D inch|mm [leading|trailing]  the format of its drill file\n"
         "  /board               close the board block\n"
         "  place NAME X Y [N] [rotate DEG]  place board NAME at X, Y, turned by DEG\n"
         "                       (0, 90, 180, 270) counter-clockwise; N is carried along\n"
         "  grid NAME COLS ROWS [space SX [SY]] [at X Y] [rotate DEG]  COLS x ROWS copies\n"
         "                       of board NAME, stepped by its box and the space, the first\n"
         "                       at X, Y, each turned by DEG\n"
         "  hole_offset X Y      added to every hole of the panel drill file\n"
         "  panel_offset X Y     read and kept; changes nothing\n"
         "  map                  also write map.svg, a picture of the panel\n"
         "  drill_header         begin the panel drill file with a header of its format\n"
         "  allow_overlap        let placements whose boards share area stand\n"
         "  all_layers           put every layer of the placed boards on the panel\n"
         "  panel_format inch|mm I.D  write the panel files in that unit and format\n"
         "  % ...                a comment, with % as the very first character\n"
         "\n"
         "The manual page tells the rest: man panelize (doc/panelize.1 in the sources).\n";
}

void print_version(std::ostream& out, const char* version) {
  out << "panelize " << version << "\n";
}
