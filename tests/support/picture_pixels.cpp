// The pixels of the PNG files that Chromium and gerbv write, for the picture check; built by
// tests/checks/picture_gerbv.sh with zlib (Debian package zlib1g-dev).
//   picture_pixels compare GOT.png WANT.png [flop]: "EDGES DIFFER STRAYS" of the lit pixels
//     (a colour channel above half), WANT turned over left to right with "flop": the lit pixels
//     of WANT beside an unlit one, the pixels lit in one image only, and those of them that
//     have no pixel of the other's value one pixel away in the other image and of their own
//     value one pixel away in their own (a stray, not a moved edge).
//   picture_pixels pixel FILE.png X Y: "R G B" of the pixel.
//   picture_pixels diff GOT.png WANT.png OUT.png: where they differ, white, shrunk by 4, for
//     a person looking into a failure.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct image {
  int w = 0, h = 0, channels = 0;
  std::vector<std::uint8_t> px;  // rows of w * channels bytes
};

std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

image read_png(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
  if (data.size() < 8 || std::memcmp(data.data(), "\x89PNG\r\n\x1a\n", 8) != 0) {
    std::fprintf(stderr, "%s is not a PNG file\n", path);
    std::exit(2);
  }
  image im;
  std::vector<unsigned char> idat;
  for (std::size_t pos = 8; pos + 12 <= data.size();) {
    std::uint32_t len = be32(&data[pos]);
    const unsigned char* kind = &data[pos + 4];
    const unsigned char* body = &data[pos + 8];
    if (std::memcmp(kind, "IHDR", 4) == 0) {
      im.w = int(be32(body));
      im.h = int(be32(body + 4));
      int depth = body[8], colour = body[9];
      im.channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
      if (depth != 8 || im.channels == 0 || body[12] != 0) {
        std::fprintf(stderr, "%s: unsupported PNG form\n", path);
        std::exit(2);
      }
    } else if (std::memcmp(kind, "IDAT", 4) == 0) {
      idat.insert(idat.end(), body, body + len);
    }
    pos += 12 + len;
  }
  std::size_t stride = std::size_t(im.w) * im.channels;
  std::vector<unsigned char> raw((stride + 1) * im.h);
  uLongf size = raw.size();
  if (uncompress(raw.data(), &size, idat.data(), idat.size()) != Z_OK || size != raw.size()) {
    std::fprintf(stderr, "%s: bad image data\n", path);
    std::exit(2);
  }
  im.px.assign(stride * im.h, 0);
  int c = im.channels;
  for (int y = 0; y < im.h; ++y) {
    unsigned char filter = raw[y * (stride + 1)];
    const unsigned char* src = &raw[y * (stride + 1) + 1];
    std::uint8_t* line = &im.px[y * stride];
    const std::uint8_t* prev = y ? &im.px[(y - 1) * stride] : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      int a = i >= std::size_t(c) ? line[i - c] : 0, b = prev ? prev[i] : 0,
          d = prev && i >= std::size_t(c) ? prev[i - c] : 0;
      int pred = 0;
      switch (filter) {
        case 1: pred = a; break;
        case 2: pred = b; break;
        case 3: pred = (a + b) / 2; break;
        case 4: {
          int p = a + b - d, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - d);
          pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : d;
          break;
        }
        default: break;
      }
      line[i] = std::uint8_t(src[i] + pred);
    }
  }
  return im;
}

std::vector<char> lit(const image& im, bool flop) {
  std::vector<char> out(std::size_t(im.w) * im.h);
  int colour = im.channels >= 3 ? 3 : 1;
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      const std::uint8_t* p = &im.px[(std::size_t(y) * im.w + x) * im.channels];
      int m = 0;
      for (int k = 0; k < colour; ++k) m = p[k] > m ? p[k] : m;
      out[std::size_t(y) * im.w + (flop ? im.w - 1 - x : x)] = m > 127;
    }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "compare") == 0) {
    image ga = read_png(argv[2]), gb = read_png(argv[3]);
    if (ga.w != gb.w || ga.h != gb.h) {
      std::printf("size %dx%d against %dx%d\n", ga.w, ga.h, gb.w, gb.h);
      return 1;
    }
    bool flop = argc >= 5 && std::strcmp(argv[4], "flop") == 0;
    std::vector<char> a = lit(ga, false), b = lit(gb, flop);
    int w = ga.w, h = ga.h;
    auto at = [&](const std::vector<char>& v, int x, int y) { return v[std::size_t(y) * w + x]; };
    auto near = [&](const std::vector<char>& v, int x, int y, char value) {
      for (int j = y > 0 ? y - 1 : 0; j <= (y + 1 < h ? y + 1 : h - 1); ++j)
        for (int i = x > 0 ? x - 1 : 0; i <= (x + 1 < w ? x + 1 : w - 1); ++i)
          if (at(v, i, j) == value) return true;
      return false;
    };
    long edges = 0, differ = 0, strays = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (at(b, x, y) && ((y > 0 && !at(b, x, y - 1)) || (y + 1 < h && !at(b, x, y + 1)) ||
                            (x > 0 && !at(b, x - 1, y)) || (x + 1 < w && !at(b, x + 1, y))))
          ++edges;
        if (at(a, x, y) == at(b, x, y)) continue;
        ++differ;
        if (!(near(b, x, y, at(a, x, y)) && near(a, x, y, at(b, x, y)))) {
          // The first few strays, for a person looking into a failure.
          if (++strays <= 10) std::fprintf(stderr, "stray at %d,%d\n", x, y);
        }
      }
    std::printf("%ld %ld %ld\n", edges, differ, strays);
    return 0;
  }
  if (argc == 5 && std::strcmp(argv[1], "diff") == 0) {
    // A grey picture of the two, shrunk by 4: white where both are lit, mid grey where one is.
    image ga = read_png(argv[2]), gb = read_png(argv[3]);
    std::vector<char> a = lit(ga, false), b = lit(gb, false);
    int w = ga.w / 4, h = ga.h / 4;
    std::vector<unsigned char> raw;
    for (int y = 0; y < h; ++y) {
      raw.push_back(0);
      for (int x = 0; x < w; ++x) {
        int v = 0;
        for (int j = 0; j < 4; ++j)
          for (int i = 0; i < 4; ++i) {
            std::size_t k = std::size_t(4 * y + j) * ga.w + 4 * x + i;
            v = std::max(v, a[k] != b[k] ? 2 : a[k] ? 1 : 0);
          }
        raw.push_back(v == 2 ? 255 : v == 1 ? 50 : 0);
      }
    }
    std::vector<unsigned char> z(compressBound(raw.size()));
    uLongf zs = z.size();
    compress(z.data(), &zs, raw.data(), raw.size());
    std::FILE* f = std::fopen(argv[4], "wb");
    auto chunk = [&](const char* kind, const unsigned char* body, std::uint32_t len) {
      unsigned char n[4] = {std::uint8_t(len >> 24), std::uint8_t(len >> 16), std::uint8_t(len >> 8), std::uint8_t(len)};
      std::fwrite(n, 1, 4, f);
      uLong crc = crc32(0, reinterpret_cast<const Bytef*>(kind), 4);
      crc = crc32(crc, body, len);
      std::fwrite(kind, 1, 4, f);
      std::fwrite(body, 1, len, f);
      unsigned char c[4] = {std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8), std::uint8_t(crc)};
      std::fwrite(c, 1, 4, f);
    };
    std::fwrite("\x89PNG\r\n\x1a\n", 1, 8, f);
    unsigned char hdr[13] = {std::uint8_t(w >> 24), std::uint8_t(w >> 16), std::uint8_t(w >> 8), std::uint8_t(w),
                             std::uint8_t(h >> 24), std::uint8_t(h >> 16), std::uint8_t(h >> 8), std::uint8_t(h),
                             8, 0, 0, 0, 0};
    chunk("IHDR", hdr, 13);
    chunk("IDAT", z.data(), std::uint32_t(zs));
    chunk("IEND", nullptr, 0);
    std::fclose(f);
    return 0;
  }
  if (argc == 5 && std::strcmp(argv[1], "pixel") == 0) {
    image im = read_png(argv[2]);
    int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    if (x < 0 || y < 0 || x >= im.w || y >= im.h) return 1;
    const std::uint8_t* p = &im.px[(std::size_t(y) * im.w + x) * im.channels];
    if (im.channels >= 3)
      std::printf("%d %d %d\n", p[0], p[1], p[2]);
    else
      std::printf("%d %d %d\n", p[0], p[0], p[0]);
    return 0;
  }
  std::fprintf(stderr, "usage: picture_pixels compare GOT WANT [flop] | pixel FILE X Y\n");
  return 2;
}
