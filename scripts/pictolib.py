"""Tiny anti-aliased vector rasteriser and PNG writer (python3 standard library only).

Shapes are lists of closed polygons (lists of (x, y) points, y downwards, pixel
(i, j) covering [i, i+1) x [j, j+1)). Coverage is computed exactly across each
sub-scanline and with several sub-scanlines per pixel row, so edges come out
smooth. Colours are (r, g, b) or (r, g, b, a) with components 0..255, or a
function (x, y) -> colour for gradients.
"""

import math
import struct
import zlib


# ----------------------------------------------------------------- geometry

def area(poly):
    s = 0.0
    n = len(poly)
    for i in range(n):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % n]
        s += x0 * y1 - x1 * y0
    return 0.5 * s


def oriented(poly, positive=True):
    a = area(poly)
    if (a >= 0) == positive:
        return list(poly)
    return list(reversed(poly))


def circle(cx, cy, r, n=None):
    if n is None:
        n = max(16, int(6 * r) + 12)
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)]


def ellipse(cx, cy, rx, ry, rot=0.0, n=None):
    if n is None:
        n = max(16, int(6 * max(rx, ry)) + 12)
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return pts


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def rrect(x0, y0, x1, y1, r):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    if r <= 0:
        return rect(x0, y0, x1, y1)
    pts = []
    for cx, cy, a0 in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for k in range(7):
            a = math.radians(a0 + 90 * k / 6)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc(cx, cy, r, a0, a1, n=None, ry=None):
    """Points on an arc from angle a0 to a1 (degrees, 0 = +x, 90 = down)."""
    if ry is None:
        ry = r
    if n is None:
        n = max(6, int(abs(a1 - a0) / 8))
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def stroke(points, width, closed=False, cap="round"):
    """A polyline as polygons of equal orientation: one quad per segment plus
    round joins (and round caps); fill them with the non-zero rule."""
    hw = width / 2.0
    polys = []
    pts = list(points)
    if closed:
        pts = pts + [pts[0]]
    n = len(pts)
    for i in range(n - 1):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy)
        if ln < 1e-9:
            continue
        ux, uy = dx / ln, dy / ln
        nx, ny = -uy * hw, ux * hw
        ex0 = ey0 = ex1 = ey1 = 0.0
        if not closed and cap == "square":
            if i == 0:
                ex0, ey0 = -ux * hw, -uy * hw
            if i == n - 2:
                ex1, ey1 = ux * hw, uy * hw
        polys.append(oriented([(x0 + nx + ex0, y0 + ny + ey0), (x1 + nx + ex1, y1 + ny + ey1),
                               (x1 - nx + ex1, y1 - ny + ey1), (x0 - nx + ex0, y0 - ny + ey0)]))
    joints = pts[1:-1] if not closed else pts[:-1]
    if width > 0:
        for (x, y) in joints:
            polys.append(oriented(circle(x, y, hw, max(12, int(8 * hw) + 8))))
        if not closed and cap == "round":
            for (x, y) in (pts[0], pts[-1]):
                polys.append(oriented(circle(x, y, hw, max(12, int(8 * hw) + 8))))
    return polys


def dashed(points, dash, gap):
    """Splits a polyline into dash pieces."""
    out = []
    cur = [points[0]]
    on = True
    left = dash
    for i in range(len(points) - 1):
        (x0, y0), (x1, y1) = points[i], points[i + 1]
        seg = math.hypot(x1 - x0, y1 - y0)
        t = 0.0
        while seg - t > 1e-9:
            step = min(left, seg - t)
            t += step
            left -= step
            p = (x0 + (x1 - x0) * t / seg, y0 + (y1 - y0) * t / seg)
            if on:
                cur.append(p)
            if left <= 1e-9:
                if on:
                    out.append(cur)
                on = not on
                left = dash if on else gap
                cur = [p]
    if on and len(cur) > 1:
        out.append(cur)
    return out


def arrow(x0, y0, x1, y1, shaft, head_len, head_w):
    """A fat arrow from (x0, y0) to the tip (x1, y1) as one polygon."""
    dx, dy = x1 - x0, y1 - y0
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy, ux
    bx, by = x1 - ux * head_len, y1 - uy * head_len
    s, h = shaft / 2.0, head_w / 2.0
    return [(x0 + nx * s, y0 + ny * s), (bx + nx * s, by + ny * s), (bx + nx * h, by + ny * h), (x1, y1),
            (bx - nx * h, by - ny * h), (bx - nx * s, by - ny * s), (x0 - nx * s, y0 - ny * s)]


def arrowhead(x0, y0, x1, y1, head_len, head_w):
    """Triangle with its tip at (x1, y1) pointing away from (x0, y0)."""
    dx, dy = x1 - x0, y1 - y0
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy, ux
    bx, by = x1 - ux * head_len, y1 - uy * head_len
    h = head_w / 2.0
    return [(bx + nx * h, by + ny * h), (x1, y1), (bx - nx * h, by - ny * h)]


def transform(polys, sx=1.0, sy=None, tx=0.0, ty=0.0, rot=0.0, cx=0.0, cy=0.0):
    """Rotation (degrees) about (cx, cy), then scale, then translation."""
    if sy is None:
        sy = sx
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    out = []
    for poly in polys:
        q = []
        for (x, y) in poly:
            x, y = x - cx, y - cy
            x, y = x * c - y * s + cx, x * s + y * c + cy
            q.append((x * sx + tx, y * sy + ty))
        out.append(q)
    return out


def _as_polys(shape):
    if not shape:
        return []
    if isinstance(shape[0], tuple):
        return [shape]
    return shape


# --------------------------------------------------------------- raster

def mix(c0, c1, t):
    c0 = tuple(c0) + (255,) * (4 - len(c0))
    c1 = tuple(c1) + (255,) * (4 - len(c1))
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def lerp_color(c0, c1, t):
    return mix(c0, c1, max(0.0, min(1.0, t)))


def vgrad(y0, c0, y1, c1):
    return lambda x, y: lerp_color(c0, c1, (y - y0) / (y1 - y0))


def lgrad(x0, y0, c0, x1, y1, c1):
    dx, dy = x1 - x0, y1 - y0
    d2 = dx * dx + dy * dy
    return lambda x, y: lerp_color(c0, c1, ((x - x0) * dx + (y - y0) * dy) / d2)


def rgrad(cx, cy, r, c0, c1):
    return lambda x, y: lerp_color(c0, c1, math.hypot(x - cx, y - cy) / r)


class Canvas:
    """Premultiplied RGBA floats (0..1). `scale` multiplies all coordinates, so
    a picture designed on one grid can be drawn at another size."""

    def __init__(self, w, h, scale=1.0, sub=16):
        self.w, self.h = w, h
        self.scale = scale
        self.sub = sub
        self.px = [0.0] * (w * h * 4)

    # coverage of a set of polygons, as {row: list of (x, coverage)} in a flat array
    def coverage(self, polys, rule="nonzero"):
        w, h, sub, s = self.w, self.h, self.sub, self.scale
        edges = []
        ymin, ymax = 1e30, -1e30
        for poly in polys:
            n = len(poly)
            for i in range(n):
                x0, y0 = poly[i][0] * s, poly[i][1] * s
                x1, y1 = poly[(i + 1) % n][0] * s, poly[(i + 1) % n][1] * s
                if y0 == y1:
                    continue
                d = 1
                if y0 > y1:
                    x0, y0, x1, y1 = x1, y1, x0, y0
                    d = -1
                edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0), d))
                ymin, ymax = min(ymin, y0), max(ymax, y1)
        cov = {}
        if not edges:
            return cov
        r0 = max(0, int(math.floor(ymin)))
        r1 = min(h - 1, int(math.floor(ymax)))
        wgt = 1.0 / sub
        for row in range(r0, r1 + 1):
            acc = [0.0] * (w + 1)
            diff = [0.0] * (w + 2)
            active = [e for e in edges if e[0] < row + 1 and e[1] > row]
            if not active:
                continue
            for k in range(sub):
                y = row + (k + 0.5) / sub
                xs = []
                for (ey0, ey1, ex0, slope, d) in active:
                    if ey0 <= y < ey1:
                        xs.append((ex0 + (y - ey0) * slope, d))
                if not xs:
                    continue
                xs.sort()
                wind = 0
                for i in range(len(xs) - 1):
                    wind += xs[i][1]
                    inside = (wind != 0) if rule == "nonzero" else (wind % 2 != 0)
                    if not inside:
                        continue
                    a, b = xs[i][0], xs[i + 1][0]
                    if a < 0:
                        a = 0.0
                    if b > w:
                        b = float(w)
                    if b <= a:
                        continue
                    ia, ib = int(a), int(b)
                    if ia == ib:
                        acc[ia] += (b - a) * wgt
                    else:
                        acc[ia] += (ia + 1 - a) * wgt
                        diff[ia + 1] += wgt
                        diff[ib] -= wgt
                        if ib < w:
                            acc[ib] += (b - ib) * wgt
            run = 0.0
            line = None
            for x in range(w):
                run += diff[x]
                c = acc[x] + run
                if c > 1e-6:
                    if line is None:
                        line = []
                    line.append((x, min(1.0, c)))
            if line:
                cov[row] = line
        return cov

    def _paint(self, cov, color, opacity=1.0, erase=False):
        px = self.px
        w = self.w
        s = self.scale
        fn = color if callable(color) else None
        if not fn and not erase:
            c = tuple(color) + (255,) * (4 - len(color))
        for row, line in cov.items():
            for (x, k) in line:
                i = (row * w + x) * 4
                if erase:
                    f = 1.0 - k * opacity
                    px[i] *= f
                    px[i + 1] *= f
                    px[i + 2] *= f
                    px[i + 3] *= f
                    continue
                if fn:
                    c = fn((x + 0.5) / s, (row + 0.5) / s)
                    c = tuple(c) + (255,) * (4 - len(c))
                a = c[3] / 255.0 * k * opacity
                if a <= 0:
                    continue
                inv = 1.0 - a
                px[i] = c[0] / 255.0 * a + px[i] * inv
                px[i + 1] = c[1] / 255.0 * a + px[i + 1] * inv
                px[i + 2] = c[2] / 255.0 * a + px[i + 2] * inv
                px[i + 3] = a + px[i + 3] * inv

    def fill(self, shape, color, rule="nonzero", opacity=1.0, keep=False):
        polys = _as_polys(shape)
        if rule == "nonzero" and not keep:
            polys = [oriented(p) for p in polys]
        self._paint(self.coverage(polys, rule), color, opacity)

    def erase(self, shape, rule="nonzero", opacity=1.0):
        polys = [oriented(p) for p in _as_polys(shape)]
        self._paint(self.coverage(polys, rule), None, opacity, erase=True)

    def line(self, points, width, color, cap="round", closed=False, opacity=1.0):
        self.fill(stroke(points, width, closed, cap), color, opacity=opacity)

    def outlined(self, shape, fill, outline, ow=1.0, opacity=1.0):
        """Fills shape and puts an outline of width ow around its outside."""
        polys = [oriented(p) for p in _as_polys(shape)]
        grown = list(polys)
        for p in polys:
            grown += stroke(p, 2 * ow, closed=True)
        self.fill(grown, outline, opacity=opacity)
        self.fill(polys, fill, opacity=opacity)

    def layer(self):
        return Canvas(self.w, self.h, self.scale, self.sub)

    def draw(self, other, opacity=1.0):
        px, op = self.px, other.px
        for i in range(0, len(px), 4):
            a = op[i + 3] * opacity
            if a <= 0:
                continue
            inv = 1.0 - a
            px[i] = op[i] * opacity + px[i] * inv
            px[i + 1] = op[i + 1] * opacity + px[i + 1] * inv
            px[i + 2] = op[i + 2] * opacity + px[i + 2] * inv
            px[i + 3] = a + px[i + 3] * inv

    def map_pixels(self, fn):
        """fn(r, g, b, a) -> (r, g, b, a) on straight 0..1 colours."""
        px = self.px
        for i in range(0, len(px), 4):
            a = px[i + 3]
            if a <= 0:
                continue
            r, g, b, a2 = fn(px[i] / a, px[i + 1] / a, px[i + 2] / a, a)
            px[i], px[i + 1], px[i + 2], px[i + 3] = r * a2, g * a2, b * a2, a2

    def rgba_bytes(self, background=None):
        """Rows of straight RGBA (or RGB over background) bytes."""
        rows = []
        px = self.px
        for y in range(self.h):
            row = bytearray()
            for x in range(self.w):
                i = (y * self.w + x) * 4
                a = px[i + 3]
                if background is not None:
                    bg = background
                    r = px[i] + bg[0] / 255.0 * (1 - a)
                    g = px[i + 1] + bg[1] / 255.0 * (1 - a)
                    b = px[i + 2] + bg[2] / 255.0 * (1 - a)
                    row += bytes((_b(r), _b(g), _b(b)))
                elif a <= 1e-6:
                    row += b"\0\0\0\0"
                else:
                    row += bytes((_b(px[i] / a), _b(px[i + 1] / a), _b(px[i + 2] / a), _b(a)))
            rows.append(bytes(row))
        return rows

    def save(self, path, background=None):
        write_png(path, self.w, self.h, self.rgba_bytes(background), background is None)


def _b(v):
    v = int(round(v * 255.0))
    return 0 if v < 0 else 255 if v > 255 else v


def write_png(path, w, h, rows, alpha):
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + r for r in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6 if alpha else 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def read_png(path):
    """Decodes the PNGs this module writes (8-bit RGB/RGBA, filter 0) back into
    (w, h, alpha, rows of RGBA tuples) for the contact sheet."""
    with open(path, "rb") as f:
        data = f.read()
    pos = 8
    idat = b""
    w = h = ct = 0
    while pos < len(data):
        ln, = struct.unpack(">I", data[pos:pos + 4])
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + ln]
        if tag == b"IHDR":
            w, h, _, ct = struct.unpack(">IIBB", body[:10])
        elif tag == b"IDAT":
            idat += body
        pos += 12 + ln
    raw = zlib.decompress(idat)
    n = 4 if ct == 6 else 3
    stride = w * n + 1
    rows = []
    for y in range(h):
        r = raw[y * stride + 1:(y + 1) * stride]
        rows.append([tuple(r[x * n:x * n + n]) + ((255,) if n == 3 else ()) for x in range(w)])
    return w, h, ct == 6, rows
