"""The pixels of a PNG file, for the checks that compare what gerbv or a browser drew.

  decode_png(path) -> (width, height, channels, rows): rows of unfiltered bytes
  lit_rows(path) -> rows of booleans, True where a pixel is lit
  compare(a, b) -> (edge pixels, pixels that differ, pixels that differ with no equal
                    neighbour), or None when the two images differ in size
  verdict(result, max_moved) -> (ok, text)

Reads the 8-bit, non-interlaced grey, grey-alpha, RGB and RGBA files that gerbv and Chromium
write; standard library only.
"""
import struct
import zlib

SIGNATURE = b'\x89PNG\r\n\x1a\n'
CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}


def decode_png(path):
    """Width, height, channels per pixel and the rows of bytes with their filters undone."""
    data = open(path, 'rb').read()
    if data[:8] != SIGNATURE:
        raise ValueError(path + ' is not a PNG file')
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    if header is None:
        raise ValueError(path + ' has no IHDR chunk')
    width, height, depth, color, _, _, interlace = header
    channels = CHANNELS.get(color)
    if depth != 8 or interlace or channels is None:
        raise ValueError('%s: unsupported PNG form (depth %d, color %d)' % (path, depth, color))
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def lit_rows(path, threshold=40):
    """Rows of booleans: True where a colour channel of the pixel lies above `threshold`
    (gerbv draws on black)."""
    width, _, channels, rows = decode_png(path)
    colour = 3 if channels >= 3 else 1
    return [[max(line[x * channels:x * channels + colour]) > threshold for x in range(width)]
            for line in rows]


def compare(a, b):
    """(edge pixels, pixels that differ, pixels that differ with no equal neighbour) of two
    images of lit pixels, `b` the expected one; None when they differ in size."""
    if len(a) != len(b) or len(a[0]) != len(b[0]):
        return None
    h, w = len(a), len(a[0])
    edges = differ = stray = 0
    for y in range(h):
        for x in range(w):
            # lit pixels of the expected image beside an unlit one
            edges += b[y][x] and not all(b[j][i] for j, i in ((y - 1, x), (y + 1, x), (y, x - 1),
                                                             (y, x + 1)) if 0 <= j < h and 0 <= i < w)
            if a[y][x] == b[y][x]:
                continue
            differ += 1
            # a moved edge: the other image has the same value one pixel away
            near = lambda img, v: any(img[j][i] == v
                                      for j in range(max(0, y - 1), min(h, y + 2))
                                      for i in range(max(0, x - 1), min(w, x + 2)))
            if not (near(b, a[y][x]) and near(a, b[y][x])):
                stray += 1
    return edges, differ, stray


def verdict(result, max_moved):
    """True when no differing pixel lies away from an edge and at most `max_moved` of the
    edge pixels differ; and a line that says what was found."""
    if result is None:
        return False, 'the images differ in size'
    edges, differ, stray = result
    ok = edges > 0 and stray == 0 and differ <= max_moved * edges
    return ok, '%d edge pixels, %d differ, %d with no equal neighbour' % (edges, differ, stray)
