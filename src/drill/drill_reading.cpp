#include "drill/drill_reading.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "drill/commented_tools.h"
#include "drill/drill_format.h"
#include "drill/drill_statement.h"
#include "drill/format_statements.h"
#include "drill/hit_line.h"
#include "drill/hole_fit.h"
#include "panel_drill/hole_placement.h"
#include "drill/tool_line.h"
#include "base/message_place.h"
#include "base/text_input.h"

namespace {

// Where a routed slot stands: G00 to its start, M15 down, G01 to its end, M16 or M17 up, G05.
enum class route_step { none, at_start, plunged, cut, retracted };

// True for the line "G81" alone.
bool classify_g81(const char* text) {
  if (!starts_with(text, "G81")) return false;
  for (const char* p = text + 3; *p; ++p)
    if (!is_space(*p)) return false;
  return true;
}

// One reading of one drill file, for one placement: the steps it takes, recorded.
class drill_reader {
 public:
  drill_reader(const drill_source& b, drill_reading* out)
      : films_(b.box),
        panel_(b.panel),
        move_(b.move),
        out_(out),
        capture_(&pending_) {
    if (b.declared) {
      format_ = *b.declared;
      declared_by_job_ = true;
    }
  }

  // Reads one line; false when the pass ends.
  bool line(const char* text);
  // Reads the end of the file; false when it leaves a route unfinished.
  bool finish();
  // Counts the line about to be read.
  void next_line() { ++line_; }
  // The line that the reader reads, 1 for the first.
  long current_line() const { return line_; }
  // The first line with a coordinate read by the default rule for undeclared digits that lies
  // outside the board's films; 0 when there is none.
  long default_outside() const { return default_outside_; }
  // The first line with a coordinate read in a declared format that lies outside the board's
  // films; 0 when there is none.
  long declared_outside() const { return declared_outside_; }
  // Keeps the messages reported after the last step.
  void close() {
    if (!pending_.empty()) step(drill_step::nothing, "");
  }

 private:
  bool units(const char* text);
  bool comment(const char* text);
  bool adopt(const drill_format& f, const char* text);
  bool tool(const char* text);
  // Defines tool `number` of diameter `size` (in `unit`; `dia` in inches) at line `text`.
  bool define_tool(int number, float dia, const std::optional<decimal_length>& size,
                   length_unit unit, const char* text, bool unplated);
  bool hit_or_slot(const char* text);
  bool repeat(const char* text);
  bool route_move(const char* text);
  bool route_line(drill_statement kind, const char* text);
  bool resolve(const point_words& w, hit* h);
  // Reports a line whose point could not be `read`, or that comes before a tool is
  // selected; true when it places a hole.
  bool placed(bool read, const char* text);
  bool unsupported(const char* text);
  // Adds a step; it carries the messages reported since the step before it.
  drill_step& step(drill_step::kind what, const char* text);
  // The run of holes and slots of the tool selected last.
  drill& holes();
  // Notes the line of a coordinate that lies outside the board's films.
  void check_fit(std::int64_t value, bool is_x, bool by_default);

  const film_box& films_;
  const panel_format panel_;
  const hole_move move_;
  drill_reading* out_;
  std::vector<log_record> pending_;
  log_capture capture_;
  drill_format format_;
  bool declared_by_job_ = false;
  bool tool_defined_ = false;
  bool hit_read_ = false;
  bool selected_ = false;  // a tool line has selected a tool
  bool format_1_ = false;  // FMAT,1 was read
  std::set<int> defined_;  // tools defined by their C parameter
  std::map<int, commented_tool> commented_;  // tools defined in the header's comments
  // The file's last position in the panel's unit, for a hit that writes only one coordinate.
  bool have_last_ = false;
  std::int64_t last_x_ = 0;
  std::int64_t last_y_ = 0;
  // The same position in thousandths of an inch, for the fit to the board's films.
  std::int64_t last_mils_x_ = 0;
  std::int64_t last_mils_y_ = 0;
  bool last_x_by_default_ = false;
  bool last_y_by_default_ = false;
  route_step route_ = route_step::none;
  hit route_start_;
  std::string route_text_;  // the route's last line, for a route the file leaves unfinished
  long route_line_ = 0;
  long line_ = 0;
  long default_outside_ = 0;
  long declared_outside_ = 0;
};

bool drill_reader::line(const char* text) {
  drill_statement kind = classify_drill_line(text);
  // G81 is the older command set's drill mode, G05 of the newer.
  if (format_1_ && classify_g81(text)) kind = drill_statement::drill_mode;
  // A code that the older command set reads otherwise would be read wrong.
  else if (format_1_ && !same_in_both_formats(text)) return unsupported(text);
  if (route_ != route_step::none) return route_line(kind, text);
  switch (kind) {
    case drill_statement::format_1:
      format_1_ = true;
      return true;
    case drill_statement::passed_over:
    case drill_statement::drill_mode:
    case drill_statement::retract:
      return true;
    case drill_statement::comment: return comment(text);
    case drill_statement::units: return units(text);
    case drill_statement::tool: return tool(text);
    case drill_statement::hit: return hit_or_slot(text);
    case drill_statement::repeat: return repeat(text);
    case drill_statement::route_move: return route_move(text);
    case drill_statement::plunge:
    case drill_statement::route_cut:
    case drill_statement::unsupported:
      return unsupported(text);
    case drill_statement::unknown:
      log_error("drill_pass: unknown code %c", text[0]);
      return true;
  }
  return true;
}

bool drill_reader::unsupported(const char* text) {
  log_error("drill_pass: unsupported statement %s", text);
  return false;
}

bool drill_reader::units(const char* text) {
  if (declared_by_job_) return true;
  drill_format f = format_;
  if (read_unit_statement(text, &f) != declaration::read) {
    log_error("drill_pass: unsupported units %s", text);
    return false;
  }
  return adopt(f, text);
}

bool drill_reader::comment(const char* text) {
  if (std::optional<commented_tool> t = read_commented_tool(text + 1)) {
    commented_[t->number] = *t;
    return true;
  }
  if (declared_by_job_) return true;
  drill_format f = format_;
  switch (read_format_comment(text, &f)) {
    case declaration::none: return true;
    case declaration::malformed: return unsupported(text);
    case declaration::read: return adopt(f, text);
  }
  return true;
}

// A declaration may not change how numbers already read were meant: the coordinates once a
// hit is read, the units once a diameter is.
bool drill_reader::adopt(const drill_format& f, const char* text) {
  drill_format as_before = f;
  as_before.unit_declared = format_.unit_declared;
  bool changes = !(as_before == format_);
  if (changes && (hit_read_ || (tool_defined_ && f.unit != format_.unit))) return unsupported(text);
  format_ = f;
  return true;
}

bool drill_reader::tool(const char* text) {
  tool_line t = read_tool_line(text);
  if (t.what == tool_line::kind::none) return true;
  if (t.what == tool_line::kind::definition) {
    float dia = format_.unit == length_unit::mm ? mm_to_inches(t.exact_dia) : t.dia;
    if (!define_tool(t.number, dia, t.exact_size, format_.unit, text, false)) return false;
    defined_.insert(t.number);
  } else if (t.what == tool_line::kind::selection) {
    // A tool that only the header's comments define is defined where it is first selected.
    if (auto c = commented_.find(t.number); c != commented_.end() && !defined_.contains(t.number)) {
      const commented_tool& ct = c->second;
      decimal_length size = ct.size;
      length_unit unit = ct.mils ? length_unit::inch : length_unit::mm;
      double value = static_cast<double>(size.digits);
      for (int d = 0; d < size.decimals; ++d) value /= 10;
      float dia = ct.mils ? static_cast<float>(value / 1000) : mm_to_inches(value);
      std::optional<decimal_length> exact;
      if (!ct.mils || size.decimals + 3 <= 9) {
        exact = size;
        if (ct.mils) exact->decimals += 3;
      }
      if (!define_tool(t.number, dia, exact, unit, text, ct.unplated)) return false;
      defined_.insert(t.number);
      out_->unplated_tools |= ct.unplated;
    }
    step(drill_step::select, text).number = t.number;
  } else {
    log_error("drill_pass: bad tool format %s", text);
    return false;
  }
  selected_ = true;
  return true;
}

bool drill_reader::define_tool(int number, float dia, const std::optional<decimal_length>& exact,
                               length_unit unit, const char* text, bool unplated) {
  if (!(dia > 0) || !std::isfinite(dia)) {
    log_error("drill_pass: bad tool format %s", text);
    return false;
  }
  // A panel format of its own writes the diameter as the file gave it, in the panel's unit.
  if (panel_.given && (!exact || exact->digits <= 0)) {
    log_error("drill_pass: bad tool format %s", text);
    return false;
  }
  std::int64_t size = 0;
  if (panel_.given) {
    // Converted as the films convert aperture sizes; kept with `size_decimals` decimals, in
    // which a diameter of kilometres cannot be held.
    decimal_length in_panel = decimal_length_in(*exact, unit, panel_.unit);
    size = in_panel.digits;
    for (int d = in_panel.decimals; d < size_decimals; ++d) {
      if (size > INT64_MAX / 10) {
        log_error("drill_pass: bad tool format %s", text);
        return false;
      }
      size *= 10;
    }
  }
  log_debug("drill %d, dia %.3f", number, static_cast<double>(dia));
  drill_step& s = step(drill_step::define, text);
  s.number = number;
  s.dia = dia;
  s.size = size;
  s.unplated = unplated;
  tool_defined_ = true;
  return true;
}

drill_step& drill_reader::step(drill_step::kind what, const char* text) {
  out_->steps.emplace_back();
  drill_step& s = out_->steps.back();
  s.what = what;
  s.text = text;
  if (what == drill_step::define || what == drill_step::select) s.line = line_;
  s.logs.swap(pending_);
  return s;
}

drill& drill_reader::holes() {
  // Messages between holes wait for the next tool line, where their order counts.
  if (out_->steps.empty() || out_->steps.back().what != drill_step::holes)
    step(drill_step::holes, "");
  return out_->steps.back().run;
}

// Completes a point from the file's last position and moves it to the panel.
bool drill_reader::resolve(const point_words& w, hit* h) {
  if ((!w.has_x || !w.has_y) && !have_last_) return false;
  if (w.has_x) {
    last_x_ = w.panel_x;
    last_mils_x_ = w.x;
    last_x_by_default_ = w.x_by_default;
  }
  if (w.has_y) {
    last_y_ = w.panel_y;
    last_mils_y_ = w.y;
    last_y_by_default_ = w.y_by_default;
  }
  have_last_ = true;
  if (w.has_x) check_fit(w.x, true, w.x_by_default);
  if (w.has_y) check_fit(w.y, false, w.y_by_default);
  return place_hole(last_x_, last_y_, move_, h);
}

void drill_reader::check_fit(std::int64_t value, bool is_x, bool by_default) {
  long& first = by_default ? default_outside_ : declared_outside_;
  if (first == 0 && !coordinate_fits_board_films(value, is_x, films_)) first = line_;
}

bool drill_reader::placed(bool read, const char* text) {
  if (!read) {
    log_error("drill_pass: bad coordinate format %s", text);
    return false;
  }
  if (!selected_) {
    log_error("drill_pass: no drill selected for line %s", text);
    return false;
  }
  hit_read_ = true;
  return true;
}

bool drill_reader::hit_or_slot(const char* text) {
  hit_line l;
  hit start, end;
  if (!placed(read_hit_line(text, format_, &l, panel_) && resolve(l.start, &start) &&
                  (!l.slot || resolve(l.end, &end)),
              text))
    return false;
  if (l.slot)
    holes().add_slot(start, end);
  else
    holes().add_hole(start);
  return true;
}

// The most holes one repeat line may add: more is no drill file but a fault.
constexpr long max_repeats = 100000;

bool drill_reader::repeat(const char* text) {
  const char* p = text + 1;
  long count = 0;
  while (is_digit(*p) && count <= max_repeats) count = count * 10 + (*p++ - '0');
  point_words step;
  bool read = count >= 1 && count <= max_repeats && !is_digit(*p) &&
              read_move_words(p, format_, &step, panel_) && have_last_;
  if (!placed(read, text)) return false;
  for (long k = 0; k < count; ++k) {
    // Each hole stands one step from the one before, in the file's and in the panel's unit.
    if (step.has_x) {
      last_x_ += step.panel_x;
      last_mils_x_ += step.x;
      check_fit(last_mils_x_, true, last_x_by_default_ || step.x_by_default);
    }
    if (step.has_y) {
      last_y_ += step.panel_y;
      last_mils_y_ += step.y;
      check_fit(last_mils_y_, false, last_y_by_default_ || step.y_by_default);
    }
    hit h;
    if (!place_hole(last_x_, last_y_, move_, &h)) {
      log_error("drill_pass: bad coordinate format %s", text);
      return false;
    }
    holes().add_hole(h);
  }
  return true;
}

bool drill_reader::route_move(const char* text) {
  point_words w;
  if (!placed(read_move_words(after_code(text), format_, &w, panel_) && resolve(w, &route_start_), text))
    return false;
  route_ = route_step::at_start;
  route_text_ = text;
  route_line_ = line_;
  return true;
}

// Inside a route only the steps of one straight slot follow one another.
bool drill_reader::route_line(drill_statement kind, const char* text) {
  if (kind == drill_statement::comment) return true;
  if (route_ == route_step::at_start && kind == drill_statement::plunge) {
    route_ = route_step::plunged;
  } else if (route_ == route_step::plunged && kind == drill_statement::route_cut) {
    point_words w;
    hit end;
    // The route's first move selected the tool, so only the point can be refused.
    if (!placed(read_move_words(after_code(text), format_, &w, panel_) && resolve(w, &end), text))
      return false;
    holes().add_slot(route_start_, end);
    route_ = route_step::cut;
  } else if (route_ == route_step::cut && kind == drill_statement::retract) {
    route_ = route_step::retracted;
  } else if (route_ == route_step::retracted && kind == drill_statement::drill_mode) {
    route_ = route_step::none;
  } else if (route_ == route_step::retracted && kind == drill_statement::route_move) {
    return route_move(text);
  } else if (route_ == route_step::retracted && kind == drill_statement::passed_over) {
    return true;
  } else {
    return unsupported(text);
  }
  route_text_ = text;
  route_line_ = line_;
  return true;
}

bool drill_reader::finish() {
  if (route_ == route_step::plunged || route_ == route_step::cut) {
    // The message quotes the route's last line and points at it.
    message_place where(out_->path, out_->board, [this] { return route_line_; });
    return unsupported(route_text_.c_str());
  }
  return true;
}

}  // namespace

drill_reading read_drill_file(std::istream& in, const drill_source& b, const std::string& path) {
  drill_reading reading;
  reading.path = path;
  reading.board = b.board;
  drill_reader reader(b, &reading);
  message_place where(path, b.board, [&reader] { return reader.current_line(); });
  std::string line;
  bool whole = true;
  while (whole && read_text_line(in, line)) {
    reader.next_line();
    whole = reader.line(line.c_str());
  }
  // One literal each, so that the messages can be found whole in the sources.
  if (whole && reader.finish()) {
    long outside = reader.default_outside() ? reader.default_outside() : reader.declared_outside();
    message_place first_outside(path, b.board, [outside] { return outside; });
    if (reader.default_outside() != 0) {
      log_error("drill_pass: holes of %s lie outside the board's films; declare the file's format with drill_format",
                path.c_str());
    } else if (reader.declared_outside() != 0) {
      log_error("drill_pass: holes of %s lie outside the board's films; check its format",
                path.c_str());
    }
  }
  reader.close();
  return reading;
}
