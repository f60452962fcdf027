#!/usr/bin/python3
"""Reads exported files with readers that share no code with Orvex: every DXF
with ezdxf (strict), the Esri and Surfer grids with GDAL, and compares them
with what the exporting test expects (a JSON file named on the command line).
Prints one line per problem and exits with 1 when there is any."""

import json
import sys

import ezdxf
from osgeo import gdal

gdal.UseExceptions()
problems = []


def problem(text):
    problems.append(text)


def close(a, b, tol=1e-4):
    """Coordinates written with five decimals, compared to 1e-4."""
    return all(abs(x - y) <= tol for x, y in zip(a, b))


def close_relative(a, b, tol=1e-9):
    return all(abs(x - y) <= tol * max(1.0, abs(x), abs(y)) for x, y in zip(a, b))


def same_points(got, want, what):
    if len(got) != len(want):
        problem(f"{what}: {len(got)} points, expected {len(want)}")
        return
    for i, (g, w) in enumerate(zip(got, want)):
        if not close(g, w):
            problem(f"{what}: point {i} is {g}, expected {w}")
            return


def check_dxf(entry):
    path = entry["path"]
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # any refusal of the strict reader
        problem(f"{path}: ezdxf refuses the file: {error}")
        return
    auditor = doc.audit()
    for error in auditor.errors:
        problem(f"{path}: audit: {error.message}")
    msp = doc.modelspace()
    handles = [e.dxf.handle for e in msp]
    if len(set(handles)) != len(handles) or any(int(h, 16) == 0 for h in handles):
        problem(f"{path}: handles not unique or 0: {handles}")

    faces = msp.query("3DFACE")
    want = entry.get("faces", 0)
    if isinstance(want, int):
        if len(faces) != want:
            problem(f"{path}: {len(faces)} 3DFACE entities, expected {want}")
    else:
        got = sorted([tuple(tuple(v) for v in (f.dxf.vtx0, f.dxf.vtx1, f.dxf.vtx2)) for f in faces])
        expected = sorted([tuple(tuple(v) for v in t) for t in want])
        if len(got) != len(expected):
            problem(f"{path}: {len(got)} 3DFACE entities, expected {len(expected)}")
        else:
            for g, w in zip(got, expected):
                same_points(g, w, f"{path}: 3DFACE")

    polylines = msp.query("POLYLINE")
    want_lines = entry.get("polylines", [])
    if len(polylines) != len(want_lines):
        problem(f"{path}: {len(polylines)} POLYLINE entities, expected {len(want_lines)}")
    for k, (pl, want_points) in enumerate(zip(polylines, want_lines)):
        if pl.is_closed:
            problem(f"{path}: cut polyline {k} is closed")
        if not pl.is_3d_polyline:
            problem(f"{path}: polyline {k} is not a 3D polyline")
        same_points([tuple(v.dxf.location) for v in pl.vertices], want_points, f"{path}: polyline {k}")

    lines = msp.query("LINE")
    want_segments = entry.get("lines", [])
    if len(lines) != len(want_segments):
        problem(f"{path}: {len(lines)} LINE entities, expected {len(want_segments)}")
    for k, (line, (start, end)) in enumerate(zip(lines, want_segments)):
        same_points([tuple(line.dxf.start), tuple(line.dxf.end)], [start, end], f"{path}: LINE {k}")


def band_of(path):
    ds = gdal.Open(path)
    band = ds.GetRasterBand(1)
    return ds, band.ReadAsArray().tolist(), band.GetMaskBand().ReadAsArray().tolist()


def check_grids(spec):
    source, values, mask = band_of(spec["source"])
    masked = sorted([r, c] for r, row in enumerate(mask) for c, m in enumerate(row) if m == 0)
    if masked != sorted(spec["blank_nodes"]):
        problem(f"{spec['source']}: GDAL masks {masked} of the source, expected {spec['blank_nodes']}")
    for path, driver in spec["exports"]:
        try:
            ds, got, got_mask = band_of(path)
        except Exception as error:
            problem(f"{path}: GDAL refuses the file: {error}")
            continue
        if ds.GetDriver().ShortName != driver:
            problem(f"{path}: read by {ds.GetDriver().ShortName}, expected {driver}")
        if (ds.RasterXSize, ds.RasterYSize) != (source.RasterXSize, source.RasterYSize):
            problem(f"{path}: size {ds.RasterXSize} x {ds.RasterYSize}, expected "
                    f"{source.RasterXSize} x {source.RasterYSize}")
            continue
        if not close_relative(ds.GetGeoTransform(), source.GetGeoTransform()):
            problem(f"{path}: extent {ds.GetGeoTransform()}, expected {source.GetGeoTransform()}")
        if got_mask != mask:
            now = sorted([r, c] for r, row in enumerate(got_mask) for c, m in enumerate(row) if m == 0)
            problem(f"{path}: masked nodes {now}, expected {masked}")
        for r, row in enumerate(values):
            for c, v in enumerate(row):
                if mask[r][c] and abs(got[r][c] - v) > 1e-5 * max(1.0, abs(v)):
                    problem(f"{path}: node ({r}, {c}) reads {got[r][c]}, expected {v}")


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        spec = json.load(f)
    for entry in spec["dxf"]:
        check_dxf(entry)
    check_grids(spec["grids"])
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
