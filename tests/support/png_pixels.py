"""The pixels of a PNG file, for the checks that compare what gerbv or a browser drew.

  decode_png(path) -> (width, height, channels, rows): rows of unfiltered bytes
  lit_rows(path) -> rows of booleans, True where a pixel is lit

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
