#!/usr/bin/env python3
"""Draws every picture compiled into Orvex (toolbar pictures, cursors, the
splash picture and the application icon) into resources/ as PNG files.

    python3 scripts/draw_resources.py [output-folder]

Only the python3 standard library is used. The PNGs are committed, so the
build does not run this script; run it again after changing a picture.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pictolib import (Canvas, arc, arrow, arrowhead, circle, dashed, ellipse, lgrad, lerp_color, rect, rrect,
                      rgrad, stroke, transform, vgrad)

# ----------------------------------------------------------------- palette
INK = (46, 52, 64)            # outlines and line work
INK_SOFT = (94, 92, 100)
WHITE = (255, 255, 255)
PAPER = (250, 250, 248)
GREY_L = (222, 221, 218)
GREY = (154, 153, 150)
GREY_D = (119, 118, 123)
BLUE = (53, 132, 228)
BLUE_L = (153, 193, 241)
BLUE_D = (26, 95, 180)
GREEN = (46, 194, 126)
GREEN_D = (38, 162, 105)
RED = (224, 27, 36)
RED_L = (246, 97, 81)
ORANGE = (255, 120, 0)
YELLOW = (246, 211, 45)
YELLOW_D = (229, 165, 10)
SAND = (236, 205, 140)
OCHRE = (205, 150, 80)
BROWN = (152, 106, 68)
BROWN_D = (99, 69, 44)
SLATE = (120, 140, 160)
TOOLBAR_BG = (219, 218, 217)  # background of the two RGB tool pictures: the
TOOLBAR_TOP = (231, 230, 229)  # docking toolbar's default gradient behind a
TOOLBAR_BOT = (208, 207, 206)  # 15-pixel tool, so they sit in it seamlessly


def glossy(c, top=0.35):
    """A vertical gradient from a lighter top to the colour (in 15-unit boxes)."""
    light = lerp_color(c, WHITE, top)
    return lambda x, y: lerp_color(light, c, y / 15.0)


# ------------------------------------------------------------ shared parts

def camera(cv, x, y, s=1.0):
    """A photo camera whose body spans about 11 x 8 units from (x, y) (top-left)."""
    def P(px, py):
        return (x + px * s, y + py * s)
    body = rrect(*P(0, 2), *P(11, 9), 1.5 * s)
    bump = rrect(*P(3, 0), *P(7, 3), 0.8 * s)
    cv.outlined([bump, body], glossy(INK_SOFT, 0.45), INK, 1.0 * min(1.0, s))
    lx, ly = P(5.5, 5.5)
    cv.fill(circle(lx, ly, 2.9 * s), INK)
    cv.fill(circle(lx, ly, 2.1 * s), rgrad(lx - 0.8 * s, ly - 0.8 * s, 2.4 * s, (200, 225, 255), BLUE_D))
    cv.fill(circle(lx - 0.7 * s, ly - 0.7 * s, 0.55 * s), (255, 255, 255, 220))
    cv.fill(rect(*P(8.6, 3.2), *P(9.8, 4.0)), YELLOW)


def badge(cv, cx, cy, r, colour, sign):
    cv.fill(circle(cx, cy, r + 0.9), WHITE)
    cv.fill(circle(cx, cy, r), glossy(colour, 0.3))
    k = r - 1.0
    cv.line([(cx - k, cy), (cx + k, cy)], 1.5, WHITE, cap="butt")
    if sign == "+":
        cv.line([(cx, cy - k), (cx, cy + k)], 1.5, WHITE, cap="butt")


def target(cv, cx, cy, r, w=1.2):
    cv.fill(circle(cx, cy, r + w / 2 + 0.6), (255, 255, 255, 200))
    cv.fill([circle(cx, cy, r + w / 2), circle(cx, cy, r - w / 2)], RED, rule="evenodd")
    cv.fill(circle(cx, cy, r * 0.35 + 0.3), RED)
    g = r + w / 2 + 1.5
    for (dx, dy) in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        cv.line([(cx + dx * (r * 0.55), cy + dy * (r * 0.55)), (cx + dx * g, cy + dy * g)], 1.0, INK, cap="butt")


def document(cv, x0, y0, x1, y1, fold, ow=1.0, lines=0):
    page = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
    cv.outlined(page, lgrad(x0, y0, WHITE, x1, y1, (236, 236, 232)), INK, ow)
    cv.fill([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], GREY_L)
    cv.line([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], ow, INK, cap="butt")
    for i in range(lines):
        ly = math.floor(y0 + fold + (i + 1) * (y1 - y0 - fold) / (lines + 1.5)) + 0.5
        cv.line([(x0 + 2 * ow + 0.5, ly), (x1 - 2 * ow - 0.5 - (2 if i == lines - 1 else 0), ly)], ow, GREY, cap="butt")


def folder(cv, x0, y0, x1, y1, ow=1.0, open_=True):
    h = y1 - y0
    tab = [(x0, y0), (x0 + (x1 - x0) * 0.38, y0), (x0 + (x1 - x0) * 0.48, y0 + h * 0.16),
           (x1 - 1 * ow, y0 + h * 0.16), (x1 - ow, y1), (x0, y1)]
    cv.outlined(tab, YELLOW_D, INK, ow)
    if open_:
        front = [(x0 + (x1 - x0) * 0.18, y0 + h * 0.38), (x1 + ow * 0.6, y0 + h * 0.38), (x1 - (x1 - x0) * 0.12, y1), (x0, y1)]
    else:
        front = rect(x0, y0 + h * 0.3, x1 - ow, y1)
    cv.outlined(front, vgrad(y0 + h * 0.38, (255, 225, 120), y1, YELLOW), INK, ow)


def floppy(cv, x0, y0, s, ow=1.0):
    def P(px, py):
        return (x0 + px * s, y0 + py * s)
    body = [P(0, 0.8), P(0.8, 0), P(10.2, 0), P(12, 1.8), P(12, 11.2), P(11.2, 12), P(0.8, 12), P(0, 11.2)]
    cv.outlined(body, glossy(BLUE, 0.3), INK, ow)
    cv.fill(rect(*P(2.5, 0), *P(9.0, 4.2)), lerp_color(GREY_L, WHITE, 0.3))
    cv.line([P(2.5, 0), P(2.5, 4.2), P(9.0, 4.2), P(9.0, 0)], ow * 0.9, INK, cap="butt")
    cv.fill(rect(*P(6.5, 0.9), *P(8.0, 3.3)), INK_SOFT)
    cv.fill(rect(*P(2.0, 6.5), *P(10.0, 12)), PAPER)
    cv.line([P(2.0, 12), P(2.0, 6.5), P(10.0, 6.5), P(10.0, 12)], ow * 0.9, INK, cap="butt")
    cv.line([P(3.5, 8.7), P(8.5, 8.7)], ow * 0.8, GREY, cap="butt")


def gear(cv, cx, cy, r_out, r_in, teeth, hole, fill, ow=1.0):
    pts = []
    n = teeth * 4
    for i in range(n):
        a = 2 * math.pi * (i - 0.5) / n
        r = r_out if (i % 4) in (1, 2) else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    # smooth the tooth corners a little
    cv.outlined(pts, fill, INK, ow)
    cv.fill(circle(cx, cy, hole + ow), INK)
    cv.fill(circle(cx, cy, hole), WHITE)


# A small terrain patch used by the five render-mode pictures and the normals
# picture: a 3 x 3 grid of vertices in a gentle perspective with heights.
def _mesh():
    tl, tr, br, bl = (3.0, 3.2), (13.2, 2.2), (12.8, 12.8), (1.6, 12.2)
    hts = [[0.0, 0.6, 0.2], [0.4, 2.0, 0.8], [0.1, 0.7, 0.0]]
    verts = {}
    for j in range(3):
        for i in range(3):
            u, v = i / 2.0, j / 2.0
            x = (tl[0] * (1 - u) + tr[0] * u) * (1 - v) + (bl[0] * (1 - u) + br[0] * u) * v
            y = (tl[1] * (1 - u) + tr[1] * u) * (1 - v) + (bl[1] * (1 - u) + br[1] * u) * v
            verts[(i, j)] = (x, y - hts[j][i], hts[j][i])
    tris = []
    for j in range(2):
        for i in range(2):
            a, b, c, d = (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)
            if (i + j) % 2 == 0:
                tris += [(a, b, c), (a, c, d)]
            else:
                tris += [(a, b, d), (b, c, d)]
    return verts, tris


def _edges(tris):
    es = set()
    for t in tris:
        for k in range(3):
            a, b = t[k], t[(k + 1) % 3]
            es.add((min(a, b), max(a, b)))
    return sorted(es)


def mesh_faces(cv, verts, tris):
    # shade each face by a light from the upper left, using the grid position
    # (i, j) and the height of its corners as 3D coordinates
    light = (-0.55, 0.75, -0.35)
    ln = math.sqrt(sum(c * c for c in light))
    light = tuple(c / ln for c in light)
    for t in tris:
        w = [(k[0] * 2.0, verts[k][2], k[1] * 2.0) for k in t]
        ax, ay, az = (w[1][i] - w[0][i] for i in range(3))
        bx, by, bz = (w[2][i] - w[0][i] for i in range(3))
        nx, ny, nz = ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx
        if ny < 0:
            nx, ny, nz = -nx, -ny, -nz
        nl = math.sqrt(nx * nx + ny * ny + nz * nz) or 1.0
        d = max(0.0, (nx * light[0] + ny * light[1] + nz * light[2]) / nl)
        col = lerp_color((25, 80, 165), (200, 225, 252), (d - 0.2) / 0.8)
        poly = [verts[k][:2] for k in t]
        cv.fill(poly, col)
        cv.line(poly, 0.45, col, closed=True)  # close hairline gaps between faces


def mesh_lines(cv, verts, tris, colour=INK, w=0.95):
    for (a, b) in _edges(tris):
        cv.line([verts[a][:2], verts[b][:2]], w, colour, cap="round")


def mesh_points(cv, verts, r=1.35, colour=INK):
    for v in verts.values():
        cv.fill(circle(v[0], v[1], r + 0.55), WHITE)
        cv.fill(circle(v[0], v[1], r), colour)


def strata(cv, x0, y0, x1, y1, colours, wave=0.8, phase=0.0):
    """Layered ground between y0 and y1, wavy boundaries."""
    n = len(colours)
    for k, col in enumerate(colours):
        ta = k / n
        tb = (k + 1) / n
        top = []
        bot = []
        steps = 24
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            wob = math.sin((x - x0) / (x1 - x0) * math.pi * 2 + phase + k) * wave
            ya = y0 + (y1 - y0) * ta + (wob if k > 0 else 0)
            wob2 = math.sin((x - x0) / (x1 - x0) * math.pi * 2 + phase + k + 1) * wave
            yb = y0 + (y1 - y0) * tb + (wob2 if k < n - 1 else 0)
            top.append((x, ya))
            bot.append((x, yb))
        cv.fill(top + list(reversed(bot)), col)


def four_corners(cv, x0, y0, x1, y1, ln, colour, w=1.2):
    for (cx, cy, dx, dy) in ((x0, y0, 1, 1), (x1, y0, -1, 1), (x1, y1, -1, -1), (x0, y1, 1, -1)):
        cv.line([(cx + dx * ln, cy), (cx, cy), (cx, cy + dy * ln)], w, colour, cap="butt")


def magnifier(cv, cx, cy, r, handle, ow=1.0, inner=None):
    hx, hy = cx + (r + handle) * 0.7071, cy + (r + handle) * 0.7071
    sx, sy = cx + r * 0.7071, cy + r * 0.7071
    cv.line([(sx, sy), (hx, hy)], 2.6 * ow + 0.3, INK, cap="round")
    cv.fill(circle(cx, cy, r + ow), INK)
    cv.fill(circle(cx, cy, r), rgrad(cx - r * 0.4, cy - r * 0.4, r * 1.6, (235, 244, 255), (170, 205, 245)))
    if inner:
        inner(cv)
    cv.fill([circle(cx, cy, r + ow), circle(cx, cy, r)], INK, rule="evenodd")
    cv.line(arc(cx, cy, r * 0.65, 195, 255), 0.8, (255, 255, 255, 230))


def inward_marks(cv, size, colour=INK, ln=2.4, hw=1.9):
    m = size / 2.0
    e = 0.6
    cv.fill([(m - hw, e), (m + hw, e), (m, e + ln)], colour)
    cv.fill([(m - hw, size - e), (m + hw, size - e), (m, size - e - ln)], colour)
    cv.fill([(e, m - hw), (e, m + hw), (e + ln, m)], colour)
    cv.fill([(size - e, m - hw), (size - e, m + hw), (size - e - ln, m)], colour)


def hand_shape(s=1.0, tx=0.0, ty=0.0):
    """An open hand (palm, four fingers, thumb) as capsule polygons, designed in
    a 15 x 15 box; also returns the lines that separate the fingers."""
    fingers = [((4.6, 8.0), (4.6, 3.6), 1.75), ((6.6, 8.0), (6.6, 2.2), 1.8),
               ((8.6, 8.0), (8.6, 2.6), 1.8), ((10.6, 8.4), (10.6, 4.4), 1.7)]
    polys = []
    for (a, b, w) in fingers:
        polys += stroke([a, b], w, cap="round")
    polys.append(rrect(3.8, 6.6, 11.5, 13.8, 2.2))
    polys += stroke([(4.6, 11.2), (2.1, 7.8)], 1.8, cap="round")
    seps = [[(5.6, 4.0), (5.6, 8.1)], [(7.6, 3.4), (7.6, 8.1)], [(9.6, 4.5), (9.6, 8.1)]]
    polys = transform(polys, s, s, tx, ty)
    seps = transform(seps, s, s, tx, ty)
    return polys, seps


def footprint(cx, cy, s, rot, mirror=False):
    """A shoe print centred at (cx, cy), pointing up, as polygons."""
    m = -1 if mirror else 1
    sole = ellipse(0.15 * m, -1.2, 1.55, 2.5)
    heel = ellipse(0.0, 2.7, 1.2, 1.25)
    return transform([sole, heel], s, s, cx, cy, rot)


def question_mark(cv, cx, cy, h, colour, w):
    r = h * 0.24
    pts = arc(cx, cy - h * 0.5 + r, r, 190, 395, 14)
    pts += [(cx, cy + h * 0.12)]
    cv.line(pts + [(cx, cy + h * 0.2)], w, colour, cap="round")
    cv.fill(circle(cx, cy + h * 0.45, w * 0.62), colour)


def pointer_arrow(s=1.0, tx=0.0, ty=0.0):
    pts = [(0, 0), (0, 11.5), (2.7, 8.9), (4.6, 13.2), (6.4, 12.4), (4.6, 8.3), (8.2, 8.3)]
    return transform([pts], s, s, tx, ty)


# ------------------------------------------------------------ the pictures

def butt_arr(cv, left):
    pts = [(1.6, 7.5), (7.4, 1.7), (7.4, 5.0), (13.4, 5.0), (13.4, 10.0), (7.4, 10.0), (7.4, 13.3)]
    if not left:
        pts = [(15 - x, y) for (x, y) in pts]
    cv.outlined(pts, glossy(BLUE, 0.45), INK, 1.0)


def BUTT_ARR_LEFT(cv):
    butt_arr(cv, True)


def BUTT_ARR_RIGHT(cv):
    butt_arr(cv, False)


def BUTT_CAM_PLUS(cv):
    camera(cv, 1.0, 1.5, 1.0)
    badge(cv, 10.9, 10.9, 3.4, GREEN_D, "+")


def BUTT_CAM_MINUS(cv):
    camera(cv, 1.0, 1.5, 1.0)
    badge(cv, 10.9, 10.9, 3.4, RED, "-")


def BUTT_CAM_MOVE(cv):
    for seg in dashed([(6.5, 9.0), (11.5, 4.0)], 1.2, 1.0):
        cv.line(seg, 0.9, INK, cap="butt")
    camera(cv, 0.6, 6.6, 0.72)
    target(cv, 10.6, 4.4, 2.7, 1.2)


def BUTT_TAR_SET(cv):
    target(cv, 7.5, 7.5, 4.3, 1.5)


def BUTT_CENTER_SEL(cv):
    inward_marks(cv, 15)
    cube(cv, 7.5, 7.6, 3.4, ORANGE)


def cube(cv, cx, cy, s, colour):
    # an isometric cube of edge s
    dx, dy = s * 0.866, s * 0.5
    top = [(cx, cy - s), (cx + dx, cy - s + dy), (cx, cy - s + 2 * dy), (cx - dx, cy - s + dy)]
    left = [(cx - dx, cy - s + dy), (cx, cy - s + 2 * dy), (cx, cy + 2 * dy), (cx - dx, cy + dy)]
    right = [(cx, cy - s + 2 * dy), (cx + dx, cy - s + dy), (cx + dx, cy + dy), (cx, cy + 2 * dy)]
    cv.outlined([top, left, right], colour, INK, 0.9)
    cv.fill(top, lerp_color(colour, WHITE, 0.45))
    cv.fill(left, colour)
    cv.fill(right, lerp_color(colour, (0, 0, 0), 0.25))
    cv.line([(cx, cy - s + 2 * dy), (cx, cy + 2 * dy)], 0.6, lerp_color(colour, (0, 0, 0), 0.45), cap="butt")


def BUTT_CENTER_ALL(cv):
    inward_marks(cv, 15)
    cv.outlined(circle(5.4, 6.0, 1.9), rgrad(4.8, 5.4, 2.6, BLUE_L, BLUE_D), INK, 0.9)
    cv.outlined(rect(7.6, 7.8, 10.6, 10.8), glossy(GREEN, 0.3), INK, 0.9)
    cv.outlined([(8.6, 3.6), (11.0, 7.0), (6.6, 7.0)], glossy(ORANGE, 0.3), INK, 0.9)
    cv.outlined(rect(4.0, 9.2, 6.0, 11.2), glossy(YELLOW_D, 0.3), INK, 0.9)


def borehole_column(cv, x0, y0, x1, y1, colours, ow=1.0):
    n = len(colours)
    cv.fill(rect(x0 - ow, y0 - ow, x1 + ow, y1 + ow), INK)
    for k, col in enumerate(colours):
        a = y0 + (y1 - y0) * k / n
        b = y0 + (y1 - y0) * (k + 1) / n
        cv.fill(rect(x0, a, x1, b), col)
        if k:
            cv.line([(x0, a), (x1, a)], 0.6 * ow, INK, cap="butt")


def BUTT_CENTER_BH(cv):
    cv.fill(rect(0, 0, 15, 15), vgrad(0.5, TOOLBAR_TOP, 14.5, TOOLBAR_BOT))
    inward_marks(cv, 15, ln=2.2, hw=1.7)
    borehole_column(cv, 6.0, 3.0, 9.0, 12.0, [YELLOW, OCHRE, GREY, GREEN_D])


def BUTT_CENTER_CRSEC(cv):
    cv.fill(rect(0, 0, 15, 15), vgrad(0.5, TOOLBAR_TOP, 14.5, TOOLBAR_BOT))
    inward_marks(cv, 15, ln=2.2, hw=1.7)
    cv.fill(rect(2.6, 3.6, 12.4, 11.4), INK)
    strata(cv, 3.5, 4.5, 11.5, 10.5, [SAND, OCHRE, BROWN], wave=0.6)


def BUTT_CREATE_BOREHOLE(cv):
    # ground with strata, a derrick on top and the drilled column
    cv.fill(rect(0.5, 6.0, 14.5, 14.5), INK)
    strata(cv, 1.5, 7.0, 13.5, 13.5, [GREEN, SAND, OCHRE, BROWN], wave=0.0)
    cv.fill(rect(6.1, 5.5, 8.9, 14.5), INK)
    borehole_column(cv, 6.8, 6.5, 8.2, 13.5, [RED, RED_L, RED, RED_L], ow=0.0)
    cv.line([(4.2, 6.2), (7.5, 0.8), (10.8, 6.2)], 1.1, INK, cap="butt")
    cv.line([(5.5, 4.0), (9.5, 4.0)], 0.9, INK, cap="butt")


def BUTT_CREATE_CROSSSEC(cv):
    # a section panel with strata and the red section line with its end points on top
    cv.fill(rect(0.8, 5.5, 14.2, 14.4), INK)
    strata(cv, 1.7, 6.4, 13.3, 13.5, [GREEN, SAND, OCHRE, BROWN], wave=0.7)
    cv.line([(2.2, 3.0), (12.8, 3.0)], 1.3, RED, cap="butt")
    for x in (2.2, 12.8):
        cv.line([(x, 3.0), (x, 6.0)], 0.8, RED, cap="butt")
        cv.fill(circle(x, 3.0, 2.0), WHITE)
        cv.fill(circle(x, 3.0, 1.5), RED)


def BUTT_CRSEC_CROSS_TOOL(cv):
    cv.fill(rect(0.8, 6.0, 14.2, 14.2), INK)
    strata(cv, 1.7, 6.9, 13.3, 13.3, [SAND, OCHRE, BROWN], wave=0.6)
    g = 1.6
    for (a, b) in (((7.5, 0.5), (7.5, 7.5 - g)), ((7.5, 7.5 + g), (7.5, 14.5)),
                   ((0.5, 7.5), (7.5 - g, 7.5)), ((7.5 + g, 7.5), (14.5, 7.5))):
        cv.line([a, b], 2.6, WHITE, cap="butt")
    for (a, b) in (((7.5, 0.5), (7.5, 7.5 - g)), ((7.5, 7.5 + g), (7.5, 14.5)),
                   ((0.5, 7.5), (7.5 - g, 7.5)), ((7.5 + g, 7.5), (14.5, 7.5))):
        cv.line([a, b], 1.1, RED, cap="butt")
    cv.fill(circle(7.5, 7.5, 0.9), RED)


def BUTT_CRSEC_LINE_TOOL(cv):
    prof = [(0.8 + i * 13.4 / 20, 8.0 + 2.6 * math.sin(i / 20 * math.pi * 1.6 + 0.4)) for i in range(21)]
    cv.fill(prof + [(14.2, 14.2), (0.8, 14.2)], lerp_color(SAND, WHITE, 0.2))
    cv.line(prof, 1.3, BROWN_D)
    x = 9.2
    y = 8.0 + 2.6 * math.sin((x - 0.8) / 13.4 * math.pi * 1.6 + 0.4)
    cv.line([(x, 0.6), (x, 14.4)], 1.0, RED, cap="butt")
    cv.fill(circle(x, y, 2.0), WHITE)
    cv.fill(circle(x, y, 1.4), RED)
    cv.fill(arrowhead(x, 2.8, x - 4.8, 2.8, 2.6, 4.0), INK)
    cv.fill(arrowhead(x, 2.8, x + 4.8, 2.8, 2.6, 4.0), INK)


def BUTT_DUMP_PROJ(cv):
    # 20 x 20: a project page poured into a tray
    document(cv, 1.5, 1.0, 12.5, 15.0, 3.5, lines=3)
    tray = [(9.0, 14.0), (9.0, 18.6), (18.6, 18.6), (18.6, 14.0)]
    cv.fill(rect(9.0, 14.0, 18.6, 18.6), WHITE)
    cv.line(tray, 1.3, INK, cap="butt")
    cv.fill(arrow(13.8, 5.6, 13.8, 16.6, 3.2, 4.6, 7.6), WHITE)
    cv.fill(arrow(13.8, 6.4, 13.8, 15.4, 1.8, 3.6, 5.6), GREEN_D)


def BUTT_EMPTY_PROJ(cv):
    document(cv, 2.5, 1.0, 12.5, 14.0, 3.5)


def BUTT_OPEN_PROJ(cv):
    folder(cv, 0.9, 2.4, 13.8, 13.0)


def BUTT_SAVE_PROJ(cv):
    floppy(cv, 1.5, 1.5, 1.0)


def BUTT_SAVE_PROJ_AS(cv):
    floppy(cv, 0.8, 3.2, 0.9)
    # a pencil over the upper right corner
    pencil = [(8.0, 10.4), (13.2, 5.2), (14.8, 6.8), (9.6, 12.0), (7.5, 12.5)]
    cv.outlined(pencil, lgrad(8, 8, YELLOW, 14, 6, ORANGE), INK, 0.9)
    cv.fill([(8.0, 10.4), (9.6, 12.0), (7.5, 12.5)], SAND)
    cv.fill(circle(7.9, 12.1, 0.6), INK)
    cv.line([(12.3, 6.1), (13.9, 7.7)], 0.7, INK, cap="butt")


def BUTT_EXAMINE(cv):
    # the walk tool: two shoe prints
    for (cx, cy, rot, mir) in ((4.8, 9.4, -12, False), (10.2, 5.6, 12, True)):
        polys = footprint(cx, cy, 1.05, rot, mir)
        cv.outlined(polys, glossy(BLUE, 0.35), INK, 0.85)


def BUTT_HAND(cv):
    polys, seps = hand_shape()
    cv.outlined(polys, lgrad(3, 3, WHITE, 12, 14, (246, 220, 190)), INK, 1.0)
    for s in seps:
        cv.line(s, 0.8, INK, cap="round")


def BUTT_POINT_ONLY_RENDER(cv):
    v, t = _mesh()
    mesh_points(cv, v, 1.4, BLUE_D)


def BUTT_POINT_LINE_RENDER(cv):
    v, t = _mesh()
    mesh_lines(cv, v, t, INK_SOFT, 0.85)
    mesh_points(cv, v, 1.3, BLUE_D)


def BUTT_LINE_ONLY_RENDER(cv):
    v, t = _mesh()
    mesh_lines(cv, v, t, BLUE_D, 1.0)


def BUTT_FACE_LINE_RENDER(cv):
    v, t = _mesh()
    mesh_faces(cv, v, t)
    mesh_lines(cv, v, t, INK, 0.8)


def BUTT_FACE_ONLY_RENDER(cv):
    v, t = _mesh()
    mesh_faces(cv, v, t)


def BUTT_NORMAL_RENDER(cv):
    band = [(0.4, 10.4), (5.0, 8.6), (9.5, 8.9), (14.6, 7.2), (14.6, 11.6), (9.5, 13.2), (5.0, 12.9), (0.4, 14.4)]
    cv.fill(band, INK)
    v = [(1.0, 11.0), (5.0, 9.3), (9.5, 9.6), (14.0, 8.0)]
    top = [(1.0, 11.0), (5.0, 9.3), (9.5, 9.6), (14.0, 8.0), (14.0, 10.8), (9.5, 12.4), (5.0, 12.1), (1.8, 13.6)]
    cv.fill(top, vgrad(8, BLUE_L, 14, BLUE))
    cv.line(v, 0.9, INK)
    for (x, y, dx) in ((3.2, 10.1, -0.8), (7.5, 9.2, 0.0), (11.8, 8.6, 0.7)):
        cv.fill(arrow(x, y, x + dx * 1.6, y - 7.2, 1.1, 3.0, 3.6), RED)


def BUTT_MOUSE_QUEST(cv):
    polys = pointer_arrow(0.9, 1.5, 1.2)
    cv.outlined(polys, WHITE, INK, 1.0)
    question_mark(cv, 11.0, 7.8, 10.5, BLUE_D, 1.8)


def picture(cv, x0, y0, x1, y1):
    cv.fill(rect(x0 - 1, y0 - 1, x1 + 1, y1 + 1), INK)
    cv.fill(rect(x0, y0, x1, y1), vgrad(y0, (150, 200, 250), y1, (225, 240, 255)))
    w, h = x1 - x0, y1 - y0
    cv.fill(circle(x0 + w * 0.72, y0 + h * 0.3, h * 0.16), YELLOW)
    hill = [(x0, y1), (x0, y0 + h * 0.65), (x0 + w * 0.3, y0 + h * 0.4), (x0 + w * 0.55, y0 + h * 0.7),
            (x0 + w * 0.75, y0 + h * 0.55), (x1, y0 + h * 0.75), (x1, y1)]
    cv.fill(hill, vgrad(y0 + h * 0.4, GREEN, y1, GREEN_D))


def BUTT_RENDER(cv):
    picture(cv, 1.5, 2.5, 13.5, 12.5)


def BUTT_RENDER_QUICK(cv):
    picture(cv, 1.0, 3.5, 11.0, 12.5)
    bolt = [(11.2, 0.4), (7.6, 7.4), (10.2, 7.4), (8.4, 14.6), (14.2, 5.6), (11.4, 5.6), (13.6, 0.4)]
    cv.outlined(bolt, vgrad(0, (255, 240, 120), 14, ORANGE), INK, 0.85)


def BUTT_SCALEBAR_SETT(cv):
    x0, x1, y0, y1 = 1.0, 14.0, 11.0, 13.8
    cv.fill(rect(x0 - 0.8, y0 - 0.8, x1 + 0.8, y1 + 0.8), INK)
    n = 4
    for i in range(n):
        a = x0 + (x1 - x0) * i / n
        b = x0 + (x1 - x0) * (i + 1) / n
        cv.fill(rect(a, y0, b, y1), INK if i % 2 == 0 else WHITE)
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        cv.line([(x, y0 - 0.8), (x, y0 - (2.6 if i % 2 == 0 else 1.8))], 0.9, INK, cap="butt")
    gear(cv, 7.5, 4.6, 4.3, 3.2, 8, 1.3, lgrad(3, 1, GREY_L, 12, 9, GREY), 0.9)


def BUTT_SETT(cv):
    gear(cv, 7.5, 7.5, 6.3, 4.7, 8, 1.9, lgrad(2, 2, GREY_L, 13, 13, GREY), 1.0)


def BUTT_ZOOM_EXTEND_ALL(cv):
    four_corners(cv, 0.8, 0.8, 14.2, 14.2, 3.4, INK)

    def inner(c):
        c.fill(circle(5.3, 6.0, 1.1), BLUE_D)
        c.fill(rect(6.4, 6.6, 8.4, 8.6), GREEN_D)
    magnifier(cv, 6.6, 6.6, 3.4, 3.8, 1.0, inner)


def BUTT_ZOOM_EXTEND_SEL(cv):
    four_corners(cv, 0.8, 0.8, 14.2, 14.2, 3.4, ORANGE, 1.4)

    def inner(c):
        c.fill(rect(5.2, 5.2, 8.0, 8.0), ORANGE)
    magnifier(cv, 6.6, 6.6, 3.4, 3.8, 1.0, inner)


def scs_grid(cv, active):
    o = (7.5, 8.0)
    up, L, R = (0.0, -6.8), (-6.4, 3.3), (6.4, 3.3)

    def P(a, b, c):
        return (o[0] + up[0] * a + L[0] * b + R[0] * c, o[1] + up[1] * a + L[1] * b + R[1] * c)
    planes = [  # (corner vectors as (up, L, R) weights)
        [P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)],
        [P(0, 0, 0), P(1, 0, 0), P(1, 0, 1), P(0, 0, 1)],
        [P(0, 0, 0), P(0, 1, 0), P(0, 1, 1), P(0, 0, 1)],
    ]
    line_c = BLUE if active else GREY_D
    fill_c = [lerp_color(BLUE_L, WHITE, 0.45), lerp_color(BLUE_L, WHITE, 0.2), BLUE_L] if active else \
        [(238, 238, 236), (228, 228, 226), (214, 214, 212)]
    for pl, fc in zip(planes, fill_c):
        cv.fill(pl, fc)
    w = 0.7
    for t in (0.5, 1.0):
        cv.line([P(t, 1, 0), P(t, 0, 0), P(t, 0, 1)], w, line_c, cap="butt")
        cv.line([P(1, t, 0), P(0, t, 0), P(0, t, 1)], w, line_c, cap="butt")
        cv.line([P(1, 0, t), P(0, 0, t), P(0, 1, t)], w, line_c, cap="butt")
    ax = [(RED, P(0, 0, 1)), (GREEN_D, P(1, 0, 0)), (BLUE_D, P(0, 1, 0))] if active else \
        [(GREY_D, P(0, 0, 1)), (GREY_D, P(1, 0, 0)), (GREY_D, P(0, 1, 0))]
    for col, end in ax:
        cv.line([P(0, 0, 0), end], 1.4, col, cap="round")
    if not active:
        cv.line([(2.0, 13.6), (13.0, 1.6)], 2.6, WHITE, cap="round")
        cv.line([(2.0, 13.6), (13.0, 1.6)], 1.2, INK_SOFT, cap="round")


def SCS_RENDER_GRID_A(cv):
    scs_grid(cv, True)


def SCS_RENDER_GRID_P(cv):
    scs_grid(cv, False)


# Stroke digits in a 0..1 x 0..1 box (y down).
DIGITS = {
    "1": [[(0.25, 0.25), (0.6, 0.0), (0.6, 1.0)]],
    "2": [arc(0.5, 0.3, 0.34, 200, 360, 8) + [(0.84, 0.42), (0.1, 1.0), (0.92, 1.0)]],
    "0": [ellipse(0.5, 0.5, 0.38, 0.5, 0, 20) + [ellipse(0.5, 0.5, 0.38, 0.5, 0, 20)[0]]],
    "5": [[(0.85, 0.0), (0.2, 0.0), (0.15, 0.45)] + arc(0.48, 0.66, 0.36, 235, 495, 12)],
}


def digits(cv, text, x, y, w, h, gap, width, colour):
    for ch in text:
        for st in DIGITS[ch]:
            cv.line([(x + px * w, y + py * h) for (px, py) in st], width, colour, cap="round")
        x += w + gap


def scs_font(cv, active):
    ink = INK if active else GREY_D
    axis = BLUE_D if active else GREY_D
    # ruler with ticks and two labels
    cv.line([(1.0, 12.8), (14.0, 12.8)], 1.2, axis, cap="butt")
    for x in (2.2, 7.5, 12.8):
        cv.line([(x, 12.8), (x, 10.6)], 1.0, axis, cap="butt")
    digits(cv, "10", 2.6, 1.4, 4.2, 7.4, 1.6, 1.35, ink)
    if not active:
        cv.line([(2.0, 13.6), (13.0, 1.6)], 2.6, WHITE, cap="round")
        cv.line([(2.0, 13.6), (13.0, 1.6)], 1.2, INK_SOFT, cap="round")


def SCS_RENDER_GRID_FONT_A(cv):
    scs_font(cv, True)


def SCS_RENDER_GRID_FONT_P(cv):
    scs_font(cv, False)


def BUTT_NEW_PROJ(cv):
    # 50 x 50: an empty page with a green plus
    document(cv, 8, 3, 40, 45, 11, ow=2.2, lines=0)
    cv.fill(circle(37, 37, 10.5), WHITE)
    cv.fill(circle(37, 37, 9.0), rgrad(34, 34, 12, (110, 225, 165), GREEN_D))
    cv.line([(32.0, 37), (42.0, 37)], 3.2, WHITE, cap="butt")
    cv.line([(37, 32.0), (37, 42.0)], 3.2, WHITE, cap="butt")


def BUTT_LOAD_PROJ(cv):
    # 50 x 50: an open folder with a page in it
    h = 40.0
    x0, y0, x1, y1 = 3.0, 6.0, 46.0, 44.0
    tab = [(x0, y0), (x0 + 15, y0), (x0 + 19, y0 + 5), (x1 - 2, y0 + 5), (x1 - 2, y1), (x0, y1)]
    cv.outlined(tab, YELLOW_D, INK, 2.0)
    page = [(11, 9), (36, 9), (41, 14), (41, 30), (11, 30)]
    cv.outlined(page, WHITE, INK, 1.6)
    for i in range(3):
        cv.line([(15, 15 + 4.5 * i), (36 - (6 if i == 2 else 0), 15 + 4.5 * i)], 1.6, GREY, cap="butt")
    front = [(x0 + 8, 20), (x1 + 1.5, 20), (x1 - 6, y1), (x0, y1)]
    cv.outlined(front, vgrad(20, (255, 225, 120), y1, YELLOW), INK, 2.0)
    cv.fill(arrow(25.0, 38.5, 25.0, 24.0, 5.0, 7.0, 12.0), WHITE)
    cv.fill(arrow(25.0, 37.0, 25.0, 25.6, 2.8, 5.2, 8.6), BLUE_D)
    del h


def cursor_outlined(cv, polys, ow=1.0):
    cv.outlined(polys, WHITE, (0, 0, 0), ow)


def MOUSE_HAND(cv):
    polys, seps = hand_shape(1.38, 0.6, 1.6)
    cursor_outlined(cv, polys, 1.0)
    for s in seps:
        cv.line(s, 0.9, (0, 0, 0), cap="round")


def MOUSE_ROT(cv):
    c, r = 11.0, 7.4
    polys = []
    for (a0, a1) in ((185, 292), (5, 112)):
        pts = arc(c, c, r, a0, a1, 16)
        end = pts[-1]
        tip = (c + r * math.cos(math.radians(a1 + 42)), c + r * math.sin(math.radians(a1 + 42)))
        polys += stroke(pts, 2.0, cap="butt")
        polys.append(arrowhead(end[0], end[1], tip[0], tip[1], math.hypot(tip[0] - end[0], tip[1] - end[1]), 7.0))
    cursor_outlined(cv, polys, 1.0)
    cv.fill(circle(c, c, 1.6), (0, 0, 0))


def MOUSE_WALK(cv):
    for (cx, cy, rot, mir) in ((7.0, 13.6, -12, False), (14.6, 8.0, 12, True)):
        polys = footprint(cx, cy, 1.55, rot, mir)
        cursor_outlined(cv, polys, 1.0)


# --------------------------------------------------------------- geometric letters

def letters_orvex(cv, x, base, h, sw, colour):
    """'Orvex' in geometric letters drawn as strokes of width sw: a round
    capital O of height h and lower-case letters of x-height 0.62 h.
    Returns the x after the last letter."""
    xh = h * 0.62
    gap = sw * 0.9
    # O
    r = h / 2
    cx = x + r
    cv.fill([ellipse(cx, base - r, r, r, 0, 120), ellipse(cx, base - r, r - sw, r - sw, 0, 120)],
            colour, rule="evenodd")
    x = cx + r + gap * 0.6
    # r: a stem and a shoulder arc starting on the stem's centre line
    sx = x + sw / 2
    rc = xh * 0.42
    cv.fill(stroke([(sx, base), (sx, base - xh * 0.55)], sw, cap="butt"), colour)
    pts = arc(sx + rc, base - xh + sw / 2 + rc, rc, 180, 292, 40)
    cv.fill(stroke([(sx, base - xh * 0.5)] + pts, sw, cap="butt"), colour)
    x = sx + rc + rc * math.cos(math.radians(292)) + sw * 0.5 + gap * 0.7
    # v
    vw = xh * 0.92
    lay = cv.layer()
    lay.fill(stroke([(x + sw * 0.5, base - xh - sw), (x + vw / 2, base - sw * 0.1),
                     (x + vw - sw * 0.5, base - xh - sw)], sw, cap="butt"), colour)
    lay.erase(rect(x - sw, base, x + vw + sw, base + sw * 3))
    lay.erase(rect(x - sw, base - xh - sw * 3, x + vw + sw, base - xh))
    cv.draw(lay)
    x += vw + gap * 0.6
    # e: a ring opened at the lower right, with a bar
    er = xh / 2
    ecx, ecy = x + er, base - er
    lay = cv.layer()
    lay.fill([ellipse(ecx, ecy, er, er, 0, 120), ellipse(ecx, ecy, er - sw, er - sw, 0, 120)], colour, rule="evenodd")
    lay.erase([(ecx, ecy + sw * 0.2), (ecx + er * 1.6, ecy + er * 0.15), (ecx + er * 1.6, ecy + er * 1.0)])
    lay.fill(rect(ecx - er + sw * 0.5, ecy - sw * 0.45, ecx + er - sw * 0.3, ecy + sw * 0.45), colour)
    cv.draw(lay)
    x += 2 * er + gap * 0.8
    # x
    xw = xh * 0.92
    lay = cv.layer()
    lay.fill(stroke([(x + sw * 0.3, base - xh - sw), (x + xw - sw * 0.3, base + sw)], sw, cap="butt") +
             stroke([(x + xw - sw * 0.3, base - xh - sw), (x + sw * 0.3, base + sw)], sw, cap="butt"), colour)
    lay.erase(rect(x - sw * 2, base, x + xw + sw * 2, base + sw * 3))
    lay.erase(rect(x - sw * 2, base - xh - sw * 3, x + xw + sw * 2, base - xh))
    cv.draw(lay)
    x += xw
    return x


# Capitals for the splash picture's subtitle, as strokes in a box 0..1 wide
# (0.5 for I) and 0..1 high, y downwards.
CAPS = {
    "3": [arc(0.48, 0.27, 0.3, 200, 450, 16)[:-1] + [(0.42, 0.5)] + arc(0.45, 0.74, 0.27, 270, 520, 16)],
    "D": [[(0.1, 0.0), (0.1, 1.0), (0.42, 1.0)] + arc(0.42, 0.5, 0.5, 90, -90, 20)[1:-1] + [(0.42, 0.0), (0.1, 0.0)]],
    "S": [arc(0.5, 0.26, 0.26, 335, 90, 16)[:-1] + arc(0.5, 0.74, 0.26, 270, 515, 16)],
    "U": [[(0.12, 0.0), (0.12, 0.62)] + arc(0.5, 0.62, 0.38, 180, 0, 16)[1:] + [(0.88, 0.0)]],
    "B": [[(0.12, 0.5), (0.55, 0.5)] + arc(0.55, 0.25, 0.25, 90, -90, 12)[1:] + [(0.12, 0.0), (0.12, 1.0), (0.6, 1.0)] +
          arc(0.6, 0.75, 0.25, 90, -90, 12)[1:] + [(0.55, 0.5)]],
    "R": [[(0.12, 1.0), (0.12, 0.0), (0.58, 0.0)] + arc(0.58, 0.27, 0.27, -90, 90, 12)[1:] + [(0.12, 0.54)],
          [(0.5, 0.54), (0.9, 1.0)]],
    "F": [[(0.85, 0.0), (0.12, 0.0), (0.12, 1.0)], [(0.12, 0.48), (0.7, 0.48)]],
    "A": [[(0.05, 1.0), (0.5, 0.0), (0.95, 1.0)], [(0.23, 0.62), (0.77, 0.62)]],
    "C": [arc(0.55, 0.5, 0.5, -50, -310, 24)],
    "E": [[(0.85, 0.0), (0.12, 0.0), (0.12, 1.0), (0.85, 1.0)], [(0.12, 0.48), (0.7, 0.48)]],
    "V": [[(0.05, 0.0), (0.5, 1.0), (0.95, 0.0)]],
    "I": [[(0.25, 0.0), (0.25, 1.0)]],
    "W": [[(0.0, 0.0), (0.25, 1.0), (0.5, 0.25), (0.75, 1.0), (1.0, 0.0)]],
}
CAP_WIDTH = {"I": 0.5, "W": 1.3}


def caps_text(cv, text, x, top, h, sw, colour, spacing=0.35):
    w0 = h * 0.72
    for ch in text:
        if ch == " ":
            x += w0 * 0.7
            continue
        cw = w0 * CAP_WIDTH.get(ch, 1.0)
        for st in CAPS[ch]:
            cv.line([(x + px * cw, top + py * h) for (px, py) in st], sw, colour, cap="round")
        x += cw + w0 * spacing
    return x


def SPLASH(cv):
    W, H = 477, 183
    cv.fill(rect(0, 0, W, H), vgrad(0, (22, 36, 58), H, (44, 74, 108)))
    # soft glow behind the name
    cv.fill(ellipse(150, 64, 190, 80), lambda x, y: (90, 140, 200, max(0, int(70 * (1 - math.hypot((x - 150) / 190, (y - 64) / 80))))))
    # geological section along the bottom
    cols = [(120, 160, 90), (226, 196, 128), (200, 140, 78), (150, 102, 66), (110, 118, 130)]
    y_top = 130.0
    bounds = []
    for k in range(len(cols) + 1):
        row = []
        for i in range(61):
            x = W * i / 60
            y = y_top + k * 13 + 5 * math.sin(x / 70 + k * 0.9) + 3 * math.sin(x / 23 + k * 1.7)
            if k == len(cols):
                y = H + 2
            row.append((x, y))
        bounds.append(row)
    for k, col in enumerate(cols):
        poly = bounds[k] + list(reversed(bounds[k + 1]))
        cv.fill(poly, vgrad(y_top + k * 13, lerp_color(col, WHITE, 0.1), y_top + k * 13 + 20, col))
    for k in range(1, len(cols)):
        cv.line(bounds[k], 1.0, (40, 40, 40, 90))
    cv.line(bounds[0], 1.6, (30, 50, 30, 160))
    # a faint triangulated surface floating above the section
    def V(i, j):
        hgt = 9 * math.sin(i * 0.7 + 0.5) * math.cos(j * 0.9) + 5 * math.sin(i * 0.3 + j)
        return (305 + i * 19 + j * 8, 30 + j * 12 - hgt)
    mcol = (170, 205, 240, 75)
    for j in range(5):
        cv.line([V(i, j) for i in range(8)], 1.0, mcol)
    for i in range(8):
        cv.line([V(i, j) for j in range(5)], 1.0, mcol)
    for i in range(7):
        for j in range(4):
            cv.line([V(i, j), V(i + 1, j + 1)], 0.8, mcol)
    for i in range(8):
        for j in range(5):
            cv.fill(circle(*V(i, j), 1.4), (200, 225, 250, 120))
    # boreholes with their derricks
    for (bx, depth) in ((352, 58), (410, 48)):
        ytop = [p for p in bounds[0] if p[0] >= bx][0][1]
        cv.line([(bx, ytop - 4), (bx, ytop + depth)], 4.4, (30, 30, 30))
        for k in range(4):
            cv.line([(bx, ytop + k * depth / 4), (bx, ytop + (k + 1) * depth / 4 - 1)], 2.4,
                    (224, 27, 36) if k % 2 == 0 else (255, 255, 255), cap="butt")
        cv.line([(bx - 9, ytop - 1), (bx, ytop - 24), (bx + 9, ytop - 1)], 1.8, (230, 235, 240))
        cv.line([(bx - 5.5, ytop - 10), (bx + 5.5, ytop - 10)], 1.4, (230, 235, 240))
    # the name, its underline and the subtitle
    shadow = cv.layer()
    letters_orvex(shadow, 33, 85, 72, 14, (0, 0, 0, 110))
    cv.draw(shadow)
    lay = cv.layer()
    end = letters_orvex(lay, 30, 82, 72, 14, WHITE)
    cv.draw(lay)
    cv.line([(31, 95), (end, 95)], 2.4, (246, 211, 45), cap="butt")
    caps_text(cv, "3D SUBSURFACE VIEWER", 32, 104, 11, 1.7, (215, 228, 242))


# --------------------------------------------------------------- application icon

def app_logo(cv):
    """Designed on a 48 x 48 grid: a block of layered ground with a borehole."""
    top = [(24, 5), (44, 15), (24, 25), (4, 15)]
    left = [(4, 15), (24, 25), (24, 44), (4, 34)]
    right = [(24, 25), (44, 15), (44, 34), (24, 44)]
    cv.outlined([top, left, right], INK, INK, 1.6)
    cv.fill(top, vgrad(5, (130, 215, 140), 25, GREEN_D))
    cols = [SAND, OCHRE, BROWN, SLATE]
    for face, shade in ((left, 0.0), (right, 0.25)):
        (ax, ay), (bx, by), (cx, cy), (dx, dy) = face
        for k, col in enumerate(cols):
            t0, t1 = k / 4.0, (k + 1) / 4.0
            w0, w1 = math.sin(k * 1.3) * 1.2 if k else 0, math.sin((k + 1) * 1.3) * 1.2 if k < 3 else 0
            poly = [(ax, ay + (dy - ay) * t0 + w0), (bx, by + (cy - by) * t0 - w0),
                    (bx, by + (cy - by) * t1 - w1), (ax, ay + (dy - ay) * t1 + w1)]
            cv.fill(poly, lerp_color(col, (0, 0, 0), shade))
    cv.line(top + [top[0]], 1.6, INK)
    cv.line([(24, 25), (24, 44)], 1.4, INK)
    cv.line(left + [left[0]], 1.6, INK)
    cv.line(right + [right[0]], 1.6, INK)
    # borehole from the top face down the front edge
    cv.line([(31, 2.5), (31, 30)], 3.2, INK, cap="butt")
    for k in range(4):
        cv.line([(31, 3.2 + k * 6.7), (31, 3.2 + (k + 1) * 6.7 - 0.8)], 1.6, RED if k % 2 == 0 else WHITE, cap="butt")


# --------------------------------------------------------------- table

SIZES = {
    "BUTT_ARR_LEFT": (15, 15), "BUTT_ARR_RIGHT": (15, 15), "BUTT_CAM_MINUS": (15, 15),
    "BUTT_CAM_MOVE": (15, 15), "BUTT_CAM_PLUS": (15, 15), "BUTT_CENTER_ALL": (15, 15),
    "BUTT_CENTER_BH": (15, 15), "BUTT_CENTER_CRSEC": (15, 15), "BUTT_CENTER_SEL": (15, 15),
    "BUTT_CREATE_BOREHOLE": (15, 15), "BUTT_CREATE_CROSSSEC": (15, 15), "BUTT_CRSEC_CROSS_TOOL": (15, 15),
    "BUTT_CRSEC_LINE_TOOL": (15, 15), "BUTT_DUMP_PROJ": (20, 20), "BUTT_EMPTY_PROJ": (15, 15),
    "BUTT_EXAMINE": (15, 15), "BUTT_FACE_LINE_RENDER": (15, 15), "BUTT_FACE_ONLY_RENDER": (15, 15),
    "BUTT_HAND": (15, 15), "BUTT_LINE_ONLY_RENDER": (15, 15), "BUTT_LOAD_PROJ": (50, 50),
    "BUTT_MOUSE_QUEST": (15, 15), "BUTT_NEW_PROJ": (50, 50), "BUTT_NORMAL_RENDER": (15, 15),
    "BUTT_OPEN_PROJ": (15, 15), "BUTT_POINT_LINE_RENDER": (15, 15), "BUTT_POINT_ONLY_RENDER": (15, 15),
    "BUTT_RENDER": (15, 15), "BUTT_RENDER_QUICK": (15, 15), "BUTT_SAVE_PROJ": (15, 15),
    "BUTT_SAVE_PROJ_AS": (15, 15), "BUTT_SCALEBAR_SETT": (15, 15), "BUTT_SETT": (15, 15),
    "BUTT_TAR_SET": (15, 15), "BUTT_ZOOM_EXTEND_ALL": (15, 15), "BUTT_ZOOM_EXTEND_SEL": (15, 15),
    "MOUSE_HAND": (22, 24), "MOUSE_ROT": (22, 22), "MOUSE_WALK": (22, 22),
    "SCS_RENDER_GRID_A": (15, 15), "SCS_RENDER_GRID_P": (15, 15),
    "SCS_RENDER_GRID_FONT_A": (15, 15), "SCS_RENDER_GRID_FONT_P": (15, 15),
    "SPLASH": (477, 183),
}
RGB_ONLY = {"BUTT_CENTER_BH", "BUTT_CENTER_CRSEC", "SPLASH"}
LOGO_SIZES = {"aaaa_logo": 48, "aaaa_logo_32": 32, "aaaa_logo_16": 16}


def render(name):
    w, h = SIZES[name]
    cv = Canvas(w, h, 1.0, sub=4 if name == "SPLASH" else 16)
    globals()[name](cv)
    return cv


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    only = set(sys.argv[2:])
    os.makedirs(out, exist_ok=True)
    for name in SIZES:
        if only and name not in only:
            continue
        cv = render(name)
        cv.save(os.path.join(out, name + ".png"), TOOLBAR_BG if name in RGB_ONLY and name != "SPLASH" else
                ((0, 0, 0) if name == "SPLASH" else None))
    for name, size in LOGO_SIZES.items():
        if only and name not in only:
            continue
        cv = Canvas(size, size, size / 48.0, sub=16)
        app_logo(cv)
        cv.save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
