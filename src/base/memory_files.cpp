#include "base/memory_files.h"

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <set>

namespace {

struct memory_entry {
  std::string contents;  // with a '*' behind the file's bytes
  std::time_t modified = 0;
};

// Filled while the job is loaded, on one thread; only read after that.
std::map<std::string, memory_entry>& files() {
  static std::map<std::string, memory_entry> registered;
  return registered;
}

std::set<std::string>& directories() {
  static std::set<std::string> registered;
  return registered;
}

// Reads bytes that another object keeps, with seeking for the readers that cut films.
class view_buffer : public std::streambuf {
 public:
  explicit view_buffer(std::string_view bytes) {
    char* begin = const_cast<char*>(bytes.data());  // never written through
    setg(begin, begin, begin + bytes.size());
  }

 protected:
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
    if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
    off_type base = dir == std::ios_base::beg   ? 0
                    : dir == std::ios_base::cur ? gptr() - eback()
                                                : egptr() - eback();
    off_type at = base + off;
    if (at < 0 || at > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + at, egptr());
    return pos_type(at);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
    return seekoff(off_type(pos), std::ios_base::beg, which);
  }
};

}  // namespace

void register_memory_file(const std::string& path, std::string contents, std::time_t modified) {
  contents += '*';
  files()[path] = memory_entry{std::move(contents), modified};
}

std::optional<std::string_view> memory_file(const std::string& path) {
  auto it = files().find(path);
  if (it == files().end()) return std::nullopt;
  const std::string& c = it->second.contents;
  return std::string_view(c.data(), c.size() - 1);
}

bool hold_file_in_memory(const std::string& path, std::size_t most_bytes) {
  if (files().count(path)) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uintmax_t>(st.st_size) > most_bytes)
    return false;
  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in.is_open()) return false;
  std::string contents(static_cast<std::size_t>(st.st_size), '\0');
  in.read(contents.data(), static_cast<std::streamsize>(contents.size()));
  // A file that changed size meanwhile, or failed to read, stays on disk.
  if (in.gcount() != static_cast<std::streamsize>(contents.size()) ||
      in.peek() != std::char_traits<char>::eof())
    return false;
  register_memory_file(path, std::move(contents), st.st_mtime);
  return true;
}

std::size_t reading_weight(const std::string& path) {
  auto it = files().find(path);
  return it == files().end() ? static_cast<std::size_t>(-1) : it->second.contents.size() - 1;
}

std::time_t memory_file_time(const std::string& path) {
  auto it = files().find(path);
  return it == files().end() ? 0 : it->second.modified;
}

void register_memory_directory(const std::string& dir) { directories().insert(dir); }

bool is_memory_directory(const std::string& dir) { return directories().contains(dir); }

std::vector<std::string> memory_directory(const std::string& dir) {
  std::vector<std::string> names;
  std::string prefix = dir + "/";
  for (auto it = files().lower_bound(prefix); it != files().end(); ++it) {
    if (!it->first.starts_with(prefix)) break;
    names.push_back(it->first.substr(prefix.size()));
  }
  return names;
}

input_stream::input_stream() : std::istream(nullptr) {}

input_stream::~input_stream() = default;

bool input_stream::open(const std::string& path) {
  if (std::optional<std::string_view> bytes = memory_file(path)) {
    buffer_ = std::make_unique<view_buffer>(*bytes);
  } else {
    auto file = std::make_unique<std::filebuf>();
    if (!file->open(path, std::ios::in | std::ios::binary)) return false;
    buffer_ = std::move(file);
  }
  rdbuf(buffer_.get());
  clear();
  open_ = true;
  return true;
}
