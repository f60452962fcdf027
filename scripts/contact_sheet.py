#!/usr/bin/env python3
"""Writes a contact sheet of the pictures in a folder: each picture at its own
size on a toolbar-coloured strip and enlarged on a checkerboard.

    python3 scripts/contact_sheet.py resources /tmp/sheet.png [zoom] [min-max width] [columns]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pictolib import read_png, write_png


def main():
    src, dst = sys.argv[1], sys.argv[2]
    zoom = int(sys.argv[3]) if len(sys.argv) > 3 else 6
    lo, hi = (int(v) for v in (sys.argv[4] if len(sys.argv) > 4 else "0-100").split("-"))
    cols = int(sys.argv[5]) if len(sys.argv) > 5 else 8
    names = sorted(n for n in os.listdir(src) if n.endswith(".png") and n != "SPLASH.png")
    pics = [(n, read_png(os.path.join(src, n))) for n in names]
    pics = [(n, p) for (n, p) in pics if lo <= p[0] <= hi]
    cell_w = max(p[0] for _, p in pics) * zoom + 16
    mh = max(p[1] for _, p in pics)
    cell_h = mh * zoom + 24 + 2 * (mh + 10)
    rows_n = (len(pics) + cols - 1) // cols
    W, H = cols * cell_w, rows_n * cell_h
    img = [[(255, 255, 255, 255)] * W for _ in range(H)]
    for k, (name, (w, h, _, rows)) in enumerate(pics):
        ox, oy = (k % cols) * cell_w + 8, (k // cols) * cell_h + 8
        for y in range(h * zoom):
            for x in range(w * zoom):
                bg = (200, 200, 200) if ((x // 8) + (y // 8)) % 2 else (240, 240, 240)
                r, g, b, a = rows[y // zoom][x // zoom]
                a /= 255.0
                img[oy + y][ox + x] = (int(r * a + bg[0] * (1 - a)), int(g * a + bg[1] * (1 - a)),
                                       int(b * a + bg[2] * (1 - a)), 255)
        for bgi, bg in enumerate(((246, 245, 244), (53, 53, 53))):
            by = oy + h * zoom + 6 + bgi * (h + 10)
            for y in range(h + 6):
                for x in range(w + 6):
                    img[by + y][ox + x] = bg + (255,)
            for y in range(h):
                for x in range(w):
                    r, g, b, a = rows[y][x]
                    a /= 255.0
                    img[by + 3 + y][ox + 3 + x] = (int(r * a + bg[0] * (1 - a)), int(g * a + bg[1] * (1 - a)),
                                                   int(b * a + bg[2] * (1 - a)), 255)
        print(k, name)
    write_png(dst, W, H, [bytes(v for px in row for v in px) for row in img], True)


if __name__ == "__main__":
    main()
