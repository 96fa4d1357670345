#include "rail_text/panel_text.h"

#include "base/log.h"
#include "frame/rail_marks.h"
#include "job/input_time.h"
#include "job/model.h"
#include "lengths/units.h"
#include "rail_text/rail_text.h"

namespace {

// Millimetres with two decimals, halves away from zero.
std::string millimetres_text(std::int64_t nm) {
  std::int64_t e2 = nm_to_length(nm, length_unit::mm, 2);
  std::string fraction = std::to_string((e2 < 0 ? -e2 : e2) % 100);
  return (e2 < 0 ? "-" : "") + std::to_string((e2 < 0 ? -e2 : e2) / 100) + "." +
         std::string(2 - fraction.size(), '0') + fraction;
}

text_values values_of(const job& j) {
  text_values v;
  const std::size_t slash = j.jobfile.find_last_of("/\\");
  v.job = slash == std::string::npos ? j.jobfile : j.jobfile.substr(slash + 1);
  v.date = utc_text(newest_input_time(j), "%Y-%m-%d");
  std::vector<const board*> seen;
  for (const place& p : j.places) {
    if (std::find(seen.begin(), seen.end(), p.board) != seen.end()) continue;
    seen.push_back(p.board);
    v.boards += (v.boards.empty() ? "" : ", ") + p.board->name;
  }
  v.count = std::to_string(j.places.size());
  const film_box& f = j.frame->outer;
  v.panel_size = millimetres_text(f.xmax - f.xmin) + " x " + millimetres_text(f.ymax - f.ymin) + " mm";
  return v;
}

}  // namespace

void read_text_line(job& j, const std::vector<std::string>& words) {
  rail_text_request r;
  if (const std::string* bad = read_text_words(words, j.unit, &r)) {
    log_error("load job: bad text %s", bad->c_str());
    return;
  }
  j.texts.push_back(std::move(r));
}

void check_text_lines(const job& j) {
  if (!j.texts.empty() && !j.frame) log_error("load job: text needs frame");
}

bool set_rail_texts(job& j) {
  j.drawn_texts.clear();
  if (j.texts.empty()) return true;
  const text_values values = values_of(j);
  const panel_frame& frame = *j.frame;
  const film_box& f = frame.outer;
  const bool x_rails = frame.rails != frame_rails::y, y_rails = frame.rails != frame_rails::x;
  // The text is laid out in thousandths of an inch, the frame's nanometres brought to them
  // and the strokes' points brought back.
  std::vector<rail_keep_out> keep_outs;
  if (j.fiducials) {
    for (const rail_mark& m : fiducial_marks(frame, j.fiducials->distance))
      keep_outs.push_back({nm_to_mils(m.x), nm_to_mils(m.y),
                           nm_to_mils(std::max(j.fiducials->diameter, j.fiducials->opening))});
  }
  if (j.tooling_holes) {
    for (const rail_mark& m : tooling_marks(frame, j.tooling_holes->distance))
      keep_outs.push_back({nm_to_mils(m.x), nm_to_mils(m.y), nm_to_mils(j.tooling_holes->diameter)});
  }
  for (const rail_text_request& r : j.texts) {
    std::string unknown;
    std::optional<std::string> text = expand_text(r.text, values, &unknown);
    if (!text) {
      log_error("text: unknown variable %s", unknown.c_str());
      return false;
    }
    const std::string rail_name = !r.rail.empty() ? r.rail : x_rails ? "lower" : "left";
    const bool along_x = rail_name == "lower" || rail_name == "upper";
    if (along_x ? !x_rails : !y_rails) {
      log_error("text: the frame has no %s rail", rail_name.c_str());
      return false;
    }
    if (!j.panel_board.find_layer(r.layer) || kind_of_layer(r.layer) != layer_kind::film) {
      log_error("text: the panel has no film %s", r.layer.c_str());
      return false;
    }
    const std::int64_t w = frame.width;
    film_box rail = f;
    if (rail_name == "lower") rail.ymax = f.ymin + w;
    if (rail_name == "upper") rail.ymin = f.ymax - w;
    if (rail_name == "left") rail.xmax = f.xmin + w;
    if (rail_name == "right") rail.xmin = f.xmax - w;
    rail = {nm_to_mils(rail.xmin), nm_to_mils(rail.ymin), nm_to_mils(rail.xmax),
            nm_to_mils(rail.ymax)};
    char missing = '\0';
    const bool mirrored = r.layer.rfind("bottom", 0) == 0;
    std::optional<drawn_text> drawn = set_on_rail(*text, r, rail, along_x, mirrored, keep_outs, &missing);
    if (missing != '\0') {
      log_error("text: no glyph for %c in %s", missing, text->c_str());
      return false;
    }
    if (!drawn) {
      log_error("text: %s does not fit on the %s rail", text->c_str(), rail_name.c_str());
      return false;
    }
    for (auto& stroke : drawn->strokes)
      for (auto& q : stroke) q = {mils_to_nm(q.x), mils_to_nm(q.y)};
    j.drawn_texts.push_back(std::move(*drawn));
  }
  return true;
}
