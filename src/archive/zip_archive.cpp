#include "archive/zip_archive.h"

#include <zip.h>

#include <fstream>
#include <memory>

#include "base/log.h"
#include "base/memory_files.h"

namespace {

// The most bytes the members of one archive may hold: boards' films, not a disk's worth.
constexpr zip_uint64_t max_archive_bytes = 1ull << 30;

// True when a member's path stays inside the archive: relative, without ".." among its parts.
bool stays_inside(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

struct archive_closer {
  void operator()(zip_t* z) const { zip_discard(z); }
};

}  // namespace

bool looks_like_zip_archive(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  in.read(magic, 4);
  return in.gcount() == 4 && magic[0] == 'P' && magic[1] == 'K' &&
         ((magic[2] == 3 && magic[3] == 4) || (magic[2] == 5 && magic[3] == 6));
}

bool load_zip_archive(const std::string& path) {
  if (is_memory_directory(path)) return true;
  int error = 0;
  std::unique_ptr<zip_t, archive_closer> archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
  if (!archive) {
    log_error("add_board: can't read archive %s", path.c_str());
    return false;
  }
  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  zip_uint64_t total = 0;
  for (zip_int64_t k = 0; k < count; ++k) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(k), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) {
      log_error("add_board: can't read archive %s", path.c_str());
      return false;
    }
    std::string name = st.name;
    if (!stays_inside(name)) {
      log_error("add_board: %s in %s leaves the archive", name.c_str(), path.c_str());
      return false;
    }
    if (name.back() == '/' || name.back() == '\\') continue;  // a folder
    total += st.size;
    if (st.size > max_archive_bytes || total > max_archive_bytes) {
      log_error("add_board: the members of %s are too large", path.c_str());
      return false;
    }
    std::string contents(static_cast<std::size_t>(st.size), '\0');
    zip_file_t* member = zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(k), 0);
    zip_int64_t got = member ? zip_fread(member, contents.data(), st.size) : -1;
    if (member) zip_fclose(member);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
      log_error("add_board: can't read archive %s", path.c_str());
      return false;
    }
    std::time_t modified = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
    register_memory_file(path + "/" + name, std::move(contents), modified);
  }
  register_memory_directory(path);
  return true;
}
