// Random jobs run with one thread and with several: the panel files, the message and the exit
// status must not depend on the number of threads. Each run is a child process, as the tool
// is, with errors fatal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "job_child.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

// What one run left: exit status, standard error and every file below its directory.
struct outcome {
  int status = -1;
  std::string err;
  std::map<std::string, std::string> files;
};

// Runs the job of `dir` in a child process with `threads` threads and tiny film pieces.
outcome run_job_in(const fs::path& dir, int threads) {
  fs::path err_path = dir / ".stderr";
  outcome o;
  o.status = run_job_child(dir, err_path, threads, 97);
  o.err = file_text(err_path);
  fs::remove(err_path);
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file())
      o.files[fs::relative(entry.path(), dir).string()] = file_text(entry.path());
  }
  return o;
}

// Writes random boards, films, drill files and a job into a directory.
class random_job {
 public:
  /// With `with_format` false, the same job without its panel_format line, if it has one.
  explicit random_job(unsigned seed, bool with_format = true)
      : rng_(seed), with_format_(with_format) {}

  /// The panel_format line's words of the job last written; empty when it has none.
  const std::string& format() const { return format_; }

  void write(const fs::path& dir) {
    int boards = 1 + pick(4);
    // Random placements overlap; the panel is made all the same.
    std::string job = "output panel\nallow_overlap\n";
    if (pick(2)) job += "drill_header\n";
    // Half the jobs ask for a panel format, each wide enough for every placement.
    static const char* const formats[] = {"inch 2.6", "inch 5.3", "inch 3.4",
                                          "mm 4.6",   "mm 3.3",   "mm 6.6"};
    const char* format = formats[pick(6)];
    format_ = pick(2) && with_format_ ? format : "";
    if (!format_.empty()) job += "panel_format " + format_ + "\n";
    for (int b = 0; b < boards; ++b) {
      std::string name = "b" + std::to_string(b);
      fs::create_directories(dir / name);
      mm_ = pick(2) == 0;
      write_file(dir / name / "top.gbr", film());
      mm_ = pick(2) == 0;
      write_file(dir / name / "bottom.gbr", film());
      write_file(dir / name / "holes.drl", drills());
      job += "board " + name + "\nlayer top top.gbr\nlayer bottom bottom.gbr\n"
             "layer drill holes.drl\n";
      if (pick(4) == 0) job += "origin corner\n";
      job += "/board\n";
    }
    int places = 1 + pick(6);
    for (int p = 0; p < places; ++p) {
      job += "place b" + std::to_string(pick(boards)) + " " + std::to_string(pick(8000)) + " " +
             std::to_string(pick(8000) - 2000) + " " + std::to_string(p) + "\n";
    }
    write_file(dir / "job.txt", job);
    // A third of the jobs go wrong somewhere, so that the first message is compared too.
    if (pick(3) == 0) spoil(dir, boards);
  }

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  static void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  // A coordinate inside a board of about 3 by 2 inches, in the film's own units.
  std::string coordinate(char letter, int inches_e4) {
    long long v = mm_ ? static_cast<long long>(inches_e4) * 2540 : inches_e4;
    return letter + std::to_string(v);
  }

  std::string film() {
    std::string f = mm_ ? "%FSLAX46Y46*%\n%MOMM*%\n" : "%FSLAX24Y24*%\n%MOIN*%\n";
    f += mm_ ? "%ADD10C,0.254*%\n%ADD11R,1.0X0.5*%\n%ADD12P,1.2X6*%\n"
             : "%ADD10C,0.010*%\n%ADD11R,0.040X0.020*%\n%ADD12P,0.050X6*%\n";
    f += "%AMRR*0 a rounded pad*21,1,$1,$2,0,0,0*1,1,$3,0,0*%\n";
    f += mm_ ? "%ADD13RR,1.0X0.6X0.3*%\n" : "%ADD13RR,0.04X0.02X0.01*%\n";
    int x = 10000, y = 10000;
    int blocks = 50 + pick(400);
    for (int i = 0; i < blocks; ++i) {
      switch (pick(16)) {
        case 0: f += pick(2) ? "G02*\n" : "G03*\n"; break;
        case 1: f += "G01*\n"; break;
        case 2: f += pick(2) ? "G75*\n" : "G74*\n"; break;
        case 3: f += pick(2) ? "%LPC*%\n" : "%LPD*%\n"; break;
        case 4: f += "G04 comment X1Y1*\n"; break;
        case 5: f += "D1" + std::to_string(pick(4)) + "*\n"; break;
        case 6: f += "G36*\n"; break;
        case 7: f += "G37*\n"; break;
        default: {
          // Steps of any size, and often less than a thousandth of an inch.
          x = std::clamp(x + (pick(3) == 0 ? pick(9) - 4 : pick(3000) - 1500), 0, 30000);
          y = std::clamp(y + (pick(3) == 0 ? pick(9) - 4 : pick(3000) - 1500), 0, 20000);
          std::string block;
          if (pick(8) == 0) block += pick(2) ? "G02" : "G03";
          if (pick(6) != 0) block += coordinate('X', x);
          if (pick(6) != 0) block += coordinate('Y', y);
          if (pick(3) == 0) block += coordinate('I', pick(300)) + coordinate('J', pick(300));
          static const char* const codes[] = {"D01", "D01", "D02", "D03", ""};
          block += codes[pick(5)];
          f += block + "*\n";
        }
      }
    }
    return f + "M02*\n";
  }

  std::string drills() {
    std::string d;
    switch (pick(3)) {
      case 0:  // thousandths of an inch, as the tool has always read them
        d = "M48\nINCH,LZ\nT01C0.028\nT02C0.040\n%\nG90\nT01\n";
        for (int i = 0; i < 20; ++i) {
          if (i == 10) d += "T02\n";
          d += "X" + std::to_string(1000 + pick(2000)) + "Y" + std::to_string(1000 + pick(1000)) +
               "\n";
        }
        break;
      case 1:  // 2.4 inch, leading zeros omitted, with its digits declared
        d = "M48\n;FILE_FORMAT=2:4\nINCH,TZ\nT1F00S00C0.0280\n%\nT01\n";
        for (int i = 0; i < 20; ++i)
          d += "X" + std::to_string(10000 + pick(20000)) + "Y" + std::to_string(pick(20000)) + "\n";
        break;
      default:  // decimal millimetres with a slot
        d = "M48\nFMAT,2\nMETRIC\nT1C0.800\n%\nG90\nG05\nT1\n";
        for (int i = 0; i < 20; ++i)
          d += "X" + std::to_string(30 + pick(40)) + "." + std::to_string(pick(100)) + "Y" +
               std::to_string(10 + pick(30)) + ".5\n";
        d += "X40.0Y20.0G85X45.0Y20.0\n";
        break;
    }
    return d + "T0\nM30\n";
  }

  // Puts one fault into one file of the job.
  void spoil(const fs::path& dir, int boards) {
    fs::path board = dir / ("b" + std::to_string(pick(boards)));
    const char* const films[] = {"top.gbr", "bottom.gbr"};
    fs::path film = board / films[pick(2)];
    std::string text = file_text(film);
    std::size_t at = text.find('\n', text.size() / 2) + 1;
    switch (pick(5)) {
      case 0: text.insert(at, "D77*\n"); break;           // an aperture never defined
      case 1: text.insert(at, "%ADD14Q,1*%\n"); break;    // a shape that does not exist
      case 2: text.insert(at, "N12X1Y1D01*\n"); break;    // a word the panel cannot take
      case 3: text += "%ADD15C,0.1"; break;               // a parameter left open
      default: {
        fs::path drill = board / "holes.drl";
        std::string d = file_text(drill);
        d.insert(d.find("T0\n"), "X1Y2Z3\n");             // a hole line of no format
        write_file(drill, d);
        return;
      }
    }
    write_file(film, text);
  }

  std::mt19937 rng_;
  bool with_format_;
  std::string format_;
  bool mm_ = false;
};

// The tool lines and the holes of a panel drill file, the holes in thousandths of an inch as
// its `format` ("mm 4.6"; empty for thousandths) writes them.
struct drill_file_marks {
  int tools = 0;
  std::vector<double> coordinates;  // X, Y, and the slot's end X, Y, line by line
  std::vector<int> per_line;        // coordinates of each line
};

// How often `word` stands in `text`.
std::size_t count_of(const std::string& text, const std::string& word) {
  std::size_t n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    ++n;
  return n;
}

drill_file_marks read_marks(const std::string& text, const std::string& format) {
  double per_mil = 1;
  if (!format.empty()) {
    double decimals = format.back() - '0';
    per_mil = std::pow(10.0, decimals) / 1000 * (format[0] == 'm' ? 25.4 : 1);
  }
  drill_file_marks m;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() > 1 && line[0] == 'T' && line.find('C') != std::string::npos) ++m.tools;
    if (line.empty() || line[0] != 'X') continue;
    int n = 0;
    for (std::size_t at = 0; (at = line.find_first_of("XY", at)) != std::string::npos; ++n)
      m.coordinates.push_back(std::stod(line.substr(++at)) / per_mil);
    m.per_line.push_back(n);
  }
  return m;
}

class ThreadCount : public scratch_test {};

}  // namespace

TEST_F(ThreadCount, RandomJobsGiveTheSameFilesAndMessages) {
  int failing = 0;
  int formatted_jobs = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    fs::path one = dir_ / ("one-" + std::to_string(seed));
    fs::path many = dir_ / ("many-" + std::to_string(seed));
    random_job job(seed);
    job.write(one);
    random_job(seed).write(many);
    outcome a = run_job_in(one, 1);
    outcome b = run_job_in(many, 7);
    ASSERT_EQ(a.status, b.status) << "seed " << seed << ": " << a.err << " / " << b.err;
    EXPECT_EQ(a.err, b.err) << "seed " << seed;
    EXPECT_EQ(a.files, b.files) << "seed " << seed;
    // A panel format changes no message, no tool, no hole and no flash: each hole lies where
    // the panel of thousandths puts it, within the thousandth that panel rounds or truncates to.
    if (!job.format().empty()) {
      fs::path plain = dir_ / ("plain-" + std::to_string(seed));
      random_job(seed, false).write(plain);
      outcome c = run_job_in(plain, 1);
      ++formatted_jobs;
      EXPECT_EQ(a.status, c.status) << "seed " << seed << ": " << a.err;
      EXPECT_EQ(a.err, c.err) << "seed " << seed;
      if (a.status == 0 && c.status == 0) {
        drill_file_marks f = read_marks(a.files["panel/holes.drl"], job.format());
        drill_file_marks d = read_marks(c.files["panel/holes.drl"], "");
        EXPECT_EQ(f.tools, d.tools) << "seed " << seed;
        ASSERT_EQ(f.per_line, d.per_line) << "seed " << seed;
        for (std::size_t i = 0; i < d.coordinates.size(); ++i)
          EXPECT_NEAR(f.coordinates[i], d.coordinates[i], 1.000001)
              << "seed " << seed << " coordinate " << i;
        // Films in any format flash what the boards flash.
        for (const char* film : {"panel/top.gbr", "panel/bottom.gbr"})
          EXPECT_EQ(count_of(a.files[film], "D03*"), count_of(c.files[film], "D03*"))
              << "seed " << seed << " " << film;
      }
    }
    if (a.status == 0) {
      EXPECT_EQ(a.err, "") << "seed " << seed;
      EXPECT_EQ(a.files.count("panel/top.gbr"), 1u) << "seed " << seed;
    } else {
      ++failing;
      EXPECT_EQ(a.status, 1) << "seed " << seed;
      EXPECT_EQ(a.files.count("panel/top.gbr"), 0u) << "seed " << seed;
    }
  }
  // Both kinds of run were compared.
  EXPECT_GT(failing, 3);
  EXPECT_LT(failing, 37);
  EXPECT_GT(formatted_jobs, 8);
}
