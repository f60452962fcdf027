#!/usr/bin/env python3
"""Writes Data/Geometry/geosphere.obj: a unit icosphere (an icosahedron whose
faces are subdivided and pushed onto the sphere), every face counter-clockwise
seen from outside, with one normal and one spherical texture coordinate per
vertex.

Usage: make_geosphere.py [output path] [subdivisions (default 2)]
"""
import math
import os
import sys


def icosahedron():
    t = (1.0 + math.sqrt(5.0)) / 2.0
    verts = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0),
             (0, -1, t), (0, 1, t), (0, -1, -t), (0, 1, -t),
             (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11),
             (1, 5, 9), (5, 11, 4), (11, 10, 2), (10, 7, 6), (7, 1, 8),
             (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9),
             (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    return [normalise(v) for v in verts], faces


def normalise(v):
    length = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / length, v[1] / length, v[2] / length)


def subdivide(verts, faces):
    cache = {}

    def midpoint(i, j):
        key = (min(i, j), max(i, j))
        if key not in cache:
            a, b = verts[i], verts[j]
            verts.append(normalise(((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2)))
            cache[key] = len(verts) - 1
        return cache[key]

    result = []
    for a, b, c in faces:
        ab, bc, ca = midpoint(a, b), midpoint(b, c), midpoint(c, a)
        result += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
    return result


def outward(verts, face):
    """True when the face runs counter-clockwise seen from outside."""
    a, b, c = (verts[i] for i in face)
    u = (b[0] - a[0], b[1] - a[1], b[2] - a[2])
    v = (c[0] - a[0], c[1] - a[1], c[2] - a[2])
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    centre = ((a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3)
    return n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2] > 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "Data", "Geometry", "geosphere.obj")
    levels = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    verts, faces = icosahedron()
    for _ in range(levels):
        faces = subdivide(verts, faces)
    faces = [f if outward(verts, f) else (f[0], f[2], f[1]) for f in faces]
    assert all(outward(verts, f) for f in faces)

    with open(out, "w", newline="\n") as f:
        f.write("# Unit icosphere, %d vertices, %d faces, counter-clockwise seen from outside.\n"
                % (len(verts), len(faces)))
        f.write("# Written by scripts/make_geosphere.py.\n")
        for x, y, z in verts:
            f.write("v %.6f %.6f %.6f\n" % (x, y, z))
        for x, y, z in verts:
            u = 0.5 + math.atan2(z, x) / (2 * math.pi)
            v = 0.5 + math.asin(max(-1.0, min(1.0, y))) / math.pi
            f.write("vt %.6f %.6f\n" % (u, v))
        for x, y, z in verts:
            f.write("vn %.6f %.6f %.6f\n" % (x, y, z))
        for a, b, c in faces:
            f.write("f %d/%d/%d %d/%d/%d %d/%d/%d\n" % (a + 1, a + 1, a + 1, b + 1, b + 1, b + 1, c + 1, c + 1, c + 1))


if __name__ == "__main__":
    main()
