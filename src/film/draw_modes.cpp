#include "film/draw_modes.h"

#include <cstring>

#include "lengths/quarter_turn.h"

namespace {

// The value of one field of a set of modes: 0 interpolation, 1 quadrant, 2 draw code.
std::int64_t value_of(const draw_modes& m, int field) {
  return field == 0 ? m.interpolation : field == 1 ? m.quadrant : m.draw_code;
}

void set_field(draw_modes& m, int field, std::int64_t value) {
  if (field == 0)
    m.interpolation = static_cast<int>(value);
  else if (field == 1)
    m.quadrant = static_cast<int>(value);
  else
    m.draw_code = value;
}

bool inherited(const draw_modes& m, int field) {
  return field == 2 ? m.draw_code < 0 : value_of(m, field) == 0;
}

// A field's value as a block reads it: a film moves by a block with coordinates before it
// states a draw code, as by D02.
std::int64_t as_read(const draw_modes& m, int field) {
  std::int64_t v = value_of(m, field);
  return field == 2 && v == 0 ? 2 : v;
}

}  // namespace

bool mode_restore::same(assumption::field field) {
  bool film_inherited = inherited(film_, field);
  bool panel_inherited = inherited(panel_, field);
  if (film_inherited && panel_inherited) {
    // Once noted, it holds until a block states the mode, which ends the inheritance.
    if (!assumed_same_[field]) assumptions_.push_back({field, assumption::same, 0});
    assumed_same_[field] = true;
    return true;
  }
  if (panel_inherited) {
    std::int64_t v = value_of(film_, field);
    assumptions_.push_back({field, assumption::panel_is, v});
    set_field(panel_, field, v);
    return true;
  }
  if (film_inherited) {
    std::int64_t v = value_of(panel_, field);
    assumptions_.push_back({field, assumption::film_is, v});
    set_field(film_, field, v);
    return true;
  }
  return as_read(film_, field) == as_read(panel_, field);
}

void mode_restore::step() {
  in_step_ = film_.x_source == point_source::stated && film_.y_source == point_source::stated &&
             same(assumption::interpolation) && same(assumption::quadrant) &&
             same(assumption::draw_code);
}

char* mode_restore::restore_any(char* begin, char* end, const block_motion& block,
                                bool collapsed, const char* text) {
  // The move, where there is one, leaves D02 in force; the block's draw code is compared
  // with that.
  bool move = moves_to_origin(block, text);
  if (block.interpolation) film_.interpolation = panel_.interpolation = block.interpolation;
  if (block.quadrant_mode) film_.quadrant = panel_.quadrant = block.quadrant_mode;
  bool states_draw_code = block.draw_code >= 1 && block.draw_code <= 3;
  if (collapsed) {
    if (states_draw_code) film_.draw_code = block.draw_code;
  } else {
    if (states_draw_code)
      film_.draw_code = panel_.draw_code = block.draw_code;
    else if (!block.draw_code && (block.has_x || block.has_y) && !same(assumption::draw_code))
      end = write_draw_code(end);
    if (!same(assumption::interpolation) || !same(assumption::quadrant))
      end = write_mode_before(begin, end, block);
    take_point(block);
  }
  // A collapsed block leaves the panel's point where the film's is, in the panel's units.
  if (block.has_x) film_.x_source = point_source::stated;
  if (block.has_y) film_.y_source = point_source::stated;
  if (move) end = write_move_before(begin, end);
  step();
  return end;
}

void mode_restore::take_turned(bool from_x, std::int64_t value) {
  turned_axis axis = turned_axis_of(from_x, turns_);
  if (axis.negated) value = -value;
  if (axis.to_x) {
    panel_.x = value + x_shift_;
    panel_.x_source = point_source::stated;
  } else {
    panel_.y = value + y_shift_;
    panel_.y_source = point_source::stated;
  }
}

bool mode_restore::collapse_is_neutral(const block_motion& block) {
  // The block's own G codes put film and panel in step for their modes either way.
  bool interpolation_ok = block.interpolation || same(assumption::interpolation);
  bool quadrant_ok = block.quadrant_mode || same(assumption::quadrant);
  bool states_draw_code = block.draw_code >= 1 && block.draw_code <= 3;
  bool draw_code_ok;
  if (!states_draw_code) {
    draw_code_ok = same(assumption::draw_code);
  } else if (panel_.draw_code < 0) {
    assumptions_.push_back({assumption::draw_code, assumption::panel_is, block.draw_code});
    panel_.draw_code = block.draw_code;
    draw_code_ok = true;
  } else {
    draw_code_ok = as_read(panel_, assumption::draw_code) == block.draw_code;
  }
  return interpolation_ok && quadrant_ok && draw_code_ok;
}

char* mode_restore::write_draw_code(char* end) {
  std::int64_t code = film_.draw_code > 0 ? film_.draw_code : 2;
  panel_.draw_code = code;
  *end++ = 'D';
  *end++ = '0';
  *end++ = static_cast<char>('0' + code);
  return end;
}

char* mode_restore::write_mode_before(char* begin, char* end, const block_motion& block) {
  bool moves_by_draw_code = block.draw_code == 0 && (block.has_x || block.has_y);
  // The draw code in force is the film's; nothing can be taken for one still inherited.
  if (moves_by_draw_code && film_.draw_code < 0) broken_ = true;
  bool draws = block.draw_code == 1 || (moves_by_draw_code && film_.draw_code == 1);
  if (!draws || block.failed) return end;
  static const char* const interpolation_codes[] = {"G01*\n", "G01*\n", "G02*\n", "G03*\n"};
  const char* statement;
  if (panel_.interpolation != film_.interpolation) {
    statement = interpolation_codes[film_.interpolation & 3];
    panel_.interpolation = film_.interpolation;
  } else if (film_.interpolation != 1) {
    // Only an arc reads the quadrant mode.
    statement = film_.quadrant == 75 ? "G75*\n" : "G74*\n";
    panel_.quadrant = film_.quadrant;
  } else {
    return end;
  }
  size_t length = std::strlen(statement);
  std::memmove(begin + length, begin, static_cast<size_t>(end - begin));
  std::memcpy(begin, statement, length);
  return end + length;
}

bool mode_restore::holds_for(const draw_modes& film, const draw_modes& panel) const {
  if (broken_) return false;
  for (const assumption& a : assumptions_) {
    bool holds;
    if (a.what == assumption::x || a.what == assumption::y) {
      bool x = a.what == assumption::x;
      point_source film_source = x ? film.x_source : film.y_source;
      point_source panel_source = x ? panel.x_source : panel.y_source;
      holds = a.how == assumption::film_stated
                  ? film_source == point_source::stated
                  : panel_source != point_source::inherited && (x ? panel.x : panel.y) == a.value;
    } else {
      std::int64_t f = as_read(film, a.what);
      std::int64_t p = as_read(panel, a.what);
      std::int64_t v = a.what == assumption::draw_code && a.value == 0 ? 2 : a.value;
      holds = a.how == assumption::same ? f == p : a.how == assumption::panel_is ? p == v : f == v;
    }
    if (!holds) return false;
  }
  return true;
}

draw_modes mode_restore::after(const draw_modes& read, const draw_modes& incoming) {
  draw_modes out = read;
  for (int field = 0; field < 3; ++field) {
    if (inherited(read, field)) set_field(out, field, value_of(incoming, field));
  }
  if (read.x_source == point_source::inherited) {
    out.x_source = incoming.x_source;
    out.x = incoming.x;
  }
  if (read.y_source == point_source::inherited) {
    out.y_source = incoming.y_source;
    out.y = incoming.y;
  }
  return out;
}
