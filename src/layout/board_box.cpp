#include "layout/board_box.h"

#include "job/model.h"

const film_box& placing_box(const board& b) { return b.box; }
