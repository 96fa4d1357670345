// Fuzz target: panels laid out from the input's bytes. A few hand-written boards (a rectangle,
// one with round corners, a disc drawn as one whole circle, an L-shaped one with a cut-out)
// are placed by place and grid lines, turned, in a frame with or without a gap, with tabs,
// a mill, mouse bites, V-score lines, fiducials and tooling holes, all of their numbers taken
// from the bytes. A run may refuse the job; a run that makes a panel must keep every
// coordinate of its films and drill files inside the frame's outer rectangle, and no V-score
// line may pass through a placed board.
#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/ordered_work.h"
#include "frame/vscore_lines.h"
#include "fuzz_support.h"
#include "job/model.h"
#include "layout/panel_layout.h"
#include "paths/output_file.h"

namespace {

// One board of the target: its name and its three files, inch 2.4 as EAGLE writes them.
struct fixture {
  const char* name;
  const char* edge;
  const char* top;
  const char* drill;
};

#define FILM_HEAD "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0040*%\nD10*\nG01*\n"
#define COPPER_HEAD "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0500*%\nD10*\n"

const fixture fixtures[] = {
    {"rect", FILM_HEAD "X0Y0D02*\nX10000Y0D01*\nX10000Y6000D01*\nX0Y6000D01*\nX0Y0D01*\nM02*\n",
     COPPER_HEAD "X2000Y2000D03*\nX8000Y4000D03*\nX2000Y2000D02*\nX8000Y2000D01*\nM02*\n",
     "M48\nINCH\nT1C0.030\n%\nT1\nX0.2Y0.2\nX0.8Y0.4\nM30\n"},
    {"round",
     FILM_HEAD "G75*\nX1000Y0D02*\nX7000Y0D01*\nG03X8000Y1000I0J1000D01*\nG01X8000Y4000D01*\n"
               "G03X7000Y5000I-1000J0D01*\nG01X1000Y5000D01*\nG03X0Y4000I0J-1000D01*\n"
               "G01X0Y1000D01*\nG03X1000Y0I1000J0D01*\nM02*\n",
     COPPER_HEAD "X4000Y2500D03*\nM02*\n", "M48\nINCH\nT1C0.040\n%\nT1\nX0.4Y0.25\nM30\n"},
    {"disc", FILM_HEAD "G75*\nX5000Y2500D02*\nG03X5000Y2500I-2500J0D01*\nM02*\n",
     COPPER_HEAD "X2500Y2500D03*\nM02*\n", "M48\nINCH\nT1C0.030\n%\nT1\nX0.25Y0.25\nM30\n"},
    {"ell",
     FILM_HEAD "X0Y0D02*\nX9000Y0D01*\nX9000Y3000D01*\nX4000Y3000D01*\nX4000Y7000D01*\n"
               "X0Y7000D01*\nX0Y0D01*\nX1000Y1000D02*\nX2000Y1000D01*\nX2000Y2000D01*\n"
               "X1000Y2000D01*\nX1000Y1000D01*\nM02*\n",
     COPPER_HEAD "X3000Y1500D03*\nX2000Y5000D03*\nM02*\n",
     "M48\nINCH\nT1C0.030\n%\nT1\nX0.3Y0.15\nX0.2Y0.5\nM30\n"},
};

std::string number(FuzzedDataProvider& in, int low, int high) {
  return std::to_string(in.ConsumeIntegralInRange<int>(low, high));
}

// A job file of one to three boards and a few place and grid lines, in a frame.
std::string make_job(FuzzedDataProvider& in) {
  std::string job = "all_layers\n";
  const bool gap = in.ConsumeBool();
  const char* rails[] = {"", " all", " x", " y"};
  job += "frame " + number(in, 1, 400) + rails[in.ConsumeIntegralInRange<int>(0, 3)];
  if (gap) job += " gap " + number(in, 1, 400);
  job += "\n";
  if (in.ConsumeBool()) job += in.ConsumeBool() ? "vscore\n" : "vscore outline\n";
  if (gap && in.ConsumeBool()) {
    const int width = in.ConsumeIntegralInRange<int>(1, 400);
    job += "tabs " + std::to_string(width);
    if (in.ConsumeBool()) job += " " + number(in, 1, 6);
    if (in.ConsumeBool()) job += " max " + number(in, 1, 800);
    job += "\n";
    if (in.ConsumeBool()) {
      const int d = in.ConsumeIntegralInRange<int>(1, 60);
      job += "mouse_bites " + std::to_string(d) + " " + number(in, d, 120);
      if (in.ConsumeBool()) job += " " + number(in, 0, 1200);
      job += "\n";
    }
  }
  if (gap && in.ConsumeBool()) job += "mill " + number(in, 1, 300) + "\n";
  if (in.ConsumeBool()) job += "fiducials " + number(in, 1, 120) + " " + number(in, 1, 200) + " " + number(in, 0, 800) + "\n";
  if (in.ConsumeBool()) job += "tooling_holes " + number(in, 1, 200) + " " + number(in, 0, 800) + "\n";
  if (in.ConsumeBool()) job += "allow_overlap\n";
  const int boards = in.ConsumeIntegralInRange<int>(1, 3);
  std::vector<std::string> names;
  for (int b = 0; b < boards; ++b) {
    const fixture& f = fixtures[in.ConsumeIntegralInRange<std::size_t>(0, std::size(fixtures) - 1)];
    if (std::find(names.begin(), names.end(), f.name) != names.end()) continue;
    names.push_back(f.name);
    job += std::string("board ") + f.name + "\nlayer outline edge.gbr\nlayer top top.gbr\n" +
           "layer drill " + f.name + ".drl\n";
    if (in.ConsumeBool()) job += "origin corner\n";
    job += "/board\n";
  }
  const char* turns[] = {"", " rotate 90", " rotate 180", " rotate 270"};
  const int lines = in.ConsumeIntegralInRange<int>(1, 4);
  for (int k = 0; k < lines; ++k) {
    const std::string& name = names[in.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
    if (in.ConsumeBool()) {
      job += "grid " + name + " " + number(in, 1, 6) + " " + number(in, 1, 6);
      if (in.ConsumeBool()) job += " space " + number(in, -100, 600) + " " + number(in, -100, 600);
      if (in.ConsumeBool()) job += " at " + number(in, -3000, 3000) + " " + number(in, -3000, 3000);
    } else {
      job += "place " + name + " " + number(in, -3000, 3000) + " " + number(in, -3000, 3000) + " 0";
    }
    job += turns[in.ConsumeIntegralInRange<int>(0, 3)];
    job += "\n";
  }
  job += "output out\n";
  return job;
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every X and Y word of a panel film or drill file, in the panel's integers, the one that a
// block leaves out carried from the block before: false when one lies outside `f`.
bool coordinates_inside(const std::string& text, const film_box& f, bool drill) {
  std::int64_t x = 0, y = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '%' || line[0] == ';' || line.rfind("G04", 0) == 0) continue;
    if (drill && (line[0] == 'T' || line[0] == 'M' || line.rfind("INCH", 0) == 0 ||
                  line.rfind("METRIC", 0) == 0))
      continue;
    bool seen = false;
    for (std::size_t k = 0; k < line.size(); ++k) {
      if (line[k] != 'X' && line[k] != 'Y') continue;
      std::size_t used = 0;
      long long v = std::stoll(line.substr(k + 1), &used);
      (line[k] == 'X' ? x : y) = v;
      seen = true;
      k += used;
    }
    // Centres of flashes and ends of draws: a unit of slack for the rounding of arcs' chords.
    if (seen && (x < f.xmin - 1 || x > f.xmax + 1 || y < f.ymin - 1 || y > f.ymax + 1))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string job_text = make_job(in);
  const std::filesystem::path dir = fuzz::scratch_dir() / "layout";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  fuzz::write_file(dir / "job.txt", job_text);
  for (const fixture& f : fixtures) {
    fuzz::write_file(dir / f.name / "edge.gbr", f.edge);
    fuzz::write_file(dir / f.name / "top.gbr", f.top);
    fuzz::write_file(dir / f.name / (std::string(f.name) + ".drl"), f.drill);
  }
  set_worker_threads(1);
  fuzz::reset_tool_state();
  auto j = std::make_unique<job>();
  try {
    j->load((dir / "job.txt").string());
  } catch (const pkg_exception&) {
    return 0;
  }
  const int errors_before = error_count();
  try {
    j->run();
  } catch (const pkg_exception&) {
    __builtin_trap();  // the run reports its own exceptions
  }
  if (error_count() != errors_before) {
    discard_outputs();
    return 0;
  }
  if (!j->frame) __builtin_trap();  // every job has a frame line
  const film_box& f = j->frame->outer;
  // F is kept in nanometres; the files are in the panel's unit.
  const film_box panel{j->format.from_nm(f.xmin), j->format.from_nm(f.ymin),
                       j->format.from_nm(f.xmax), j->format.from_nm(f.ymax)};
  for (const auto& entry : std::filesystem::directory_iterator(dir / "out", ec)) {
    const std::string name = entry.path().filename().string();
    const bool film = name.ends_with(".gbr"), drill = name.ends_with(".drl");
    if (!film && !drill) continue;
    std::optional<std::string> text = read_file(entry.path());
    if (!text || !coordinates_inside(*text, panel, drill)) __builtin_trap();
  }
  // No V-score line passes through the inside of a placed board's box.
  if (j->vscore) {
    panel_layout layout = lay_out_panel(j->places);
    for (const vscore_line& l : vscore_lines(*j->frame, layout.boxes)) {
      if (board_cut_by(l, layout.boxes)) __builtin_trap();
    }
  }
  discard_outputs();
  return 0;
}
