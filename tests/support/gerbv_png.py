"""gerbv's drawing of films and drill files, for the checks that compare pixels.

  render(out, args, window, dpi, cwd=None) -> rows of booleans, True where gerbv lit a pixel
  write_project(path, layers) -> path of a gerbv project of white layers, each turned and moved

`window` is (X, Y, width, height) in inches: the lower-left corner and the size drawn. The
image is black where nothing is drawn; standard library only, gerbv from Debian's package.
"""
import math
import os
import subprocess

from png_pixels import lit_rows


def render(out, args, window, dpi, cwd=None):
    """Runs gerbv on `args` (files, a project `-p FILE`, colours) into the PNG `out`."""
    x0, y0, w, h = window
    cmd = ["gerbv", "-x", "png", "-o", out, "-O%.4fx%.4f" % (x0, y0), "-W%.4fx%.4f" % (w, h),
           "-D%d" % dpi, "-B0", "-b#000000"] + args
    done = subprocess.run(cmd, cwd=cwd, capture_output=True, text=True, timeout=300)
    path = os.path.join(cwd, out) if cwd else out
    if done.returncode != 0 or not os.path.exists(path):
        raise RuntimeError("gerbv failed: %s\n%s" % (" ".join(cmd), done.stderr))
    return lit_rows(path)


def write_project(path, layers):
    """A gerbv project of (file, X inch, Y inch, degrees) layers, all drawn white, each turned
    counter-clockwise about its own origin by its degrees, then moved; the first layer listed
    is the first drawn."""
    with open(path, "w") as out:
        out.write('(gerbv-file-version! "2.0A")\n')
        for n, (film, x, y, turn) in enumerate(layers):
            out.write('(define-layer! %d (cons \'filename "%s")(cons \'visible #t)'
                      '(cons \'color #(65535 65535 65535))(cons \'translate #(%.4f %.4f))'
                      '(cons \'rotation #(%.17g)))\n'
                      % (len(layers) - 1 - n, film, x, y, math.radians(turn)))
    return path
