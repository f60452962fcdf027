#!/usr/bin/python3
"""Reads exported files with readers that share no code with Orvex: every DXF
with ezdxf (strict), the Esri and Surfer grids with GDAL, GOCAD Well markers
split as the GOCAD grammar splits a line, Surpac string files and CSV files
with Python's csv module, and compares them with what the exporting test
expects (a JSON file named on the command line). Every part of the JSON is
optional. Prints one line per problem and exits with 1 when there is any."""

import csv
import json
import re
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
    if "layers" in entry:
        used = sorted({e.dxf.layer for e in msp})
        if used != sorted(entry["layers"]):
            problem(f"{path}: entities on the layers {used}, expected {sorted(entry['layers'])}")
        missing = [name for name in used if name not in doc.layers]
        if missing:
            problem(f"{path}: layers {missing} not in the LAYER table")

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


def gocad_items(line):
    """The items of a GOCAD keyword line: split at blanks, text between double
    quotes one item."""
    return [quoted if quoted or plain == "" else plain
            for quoted, plain in re.findall(r'"([^"]*)"|(\S+)', line)]


def check_well(entry):
    """Every MRKR line is: MRKR, a flag, the name, the elevation."""
    path = entry["path"]
    markers = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            items = gocad_items(line)
            if not items or items[0] != "MRKR":
                continue
            if len(items) != 4:
                problem(f"{path}: marker line {line.strip()!r} has {len(items)} items, expected 4")
                continue
            try:
                markers.append([items[2], float(items[3])])
            except ValueError:
                problem(f"{path}: marker {items[2]!r} has no elevation but {items[3]!r}")
    want = entry["markers"]
    if [m[0] for m in markers] != [w[0] for w in want]:
        problem(f"{path}: marker names {[m[0] for m in markers]}, expected {[w[0] for w in want]}")
    elif not all(abs(m[1] - w[1]) <= 1e-4 for m, w in zip(markers, want)):
        problem(f"{path}: marker elevations {[m[1] for m in markers]}, expected {[w[1] for w in want]}")


def surpac_records(path):
    """The header's fields and the records of a Surpac string file; a record is
    (string number, [x, y, z], descriptions)."""
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f, skipinitialspace=True))
    header, records = rows[0], []
    for row in rows[2:]:
        if len(row) >= 5 and row[4] == "END":
            break
        if len(row) < 5 or row[-1] != "":
            problem(f"{path}: record {row} does not end with ','")
            continue
        try:
            number = int(row[0])
            y, x, z = (float(v) for v in row[1:4])
        except ValueError:
            problem(f"{path}: record {row} has no string number and coordinates")
            continue
        records.append((number, [x, y, z], row[4:-1]))
    return header, records


def on_segment(a, b, cut):
    return any((close(a, p) and close(b, q)) or (close(a, q) and close(b, p)) for p, q in cut)


def check_surpac(entry):
    """Segments of a string run between separator records (string number 0).
    Each step along a segment must be one segment of the unit's cut (or stay
    on its point), every cut segment must be drawn, and a unit's line gives
    the expected number of segments (one per connected piece), each point
    described by no more than the unit's name."""
    path = entry["path"]
    header, records = surpac_records(path)
    if header[0] != entry["name"] or header[-1] != "SSI_STYLES:styles.ssi" or len(header) != 4:
        problem(f"{path}: header {header}, expected the name {entry['name']!r} and three fields after it")
    segments = {}
    current = None
    for number, point, descriptions in records:
        if number == 0:
            current = None
            continue
        if current is None or current[0] != number:
            current = (number, [])
            segments.setdefault(number, []).append(current[1])
        current[1].append(point)
        for d in descriptions:
            want = entry["strings"].get(str(number), {}).get("description")
            if d != want:
                problem(f"{path}: string {number} described as {descriptions}, expected {want!r}")
    for number, spec in entry["strings"].items():
        got = segments.get(int(number), [])
        cut = spec["cut"]
        if len(got) != spec["segments"]:
            problem(f"{path}: string {number} has {len(got)} segments, expected {spec['segments']}")
        for k, points in enumerate(got):
            for a, b in zip(points, points[1:]):
                if not close(a, b) and not on_segment(a, b, cut):
                    problem(f"{path}: string {number} segment {k} jumps from {a} to {b}")
                    break
        drawn = [(a, b) for points in got for a, b in zip(points, points[1:])]
        for p, q in cut:
            if not close(p, q) and not any(on_segment(a, b, [(p, q)]) for a, b in drawn):
                problem(f"{path}: string {number} misses the cut segment {p} {q}")


def check_csv(entry):
    """Rows split at ';' as CSV readers do; numbers compared to 1e-4, text
    exactly."""
    path = entry["path"]
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f, delimiter=";"))
    want = entry["rows"]
    if len(rows) != len(want):
        problem(f"{path}: {len(rows)} rows, expected {len(want)}")
        return
    def same_field(g, w):
        if isinstance(w, str):
            return g == w
        try:
            return abs(float(g) - w) <= 1e-4
        except ValueError:
            return False

    for got, expected in zip(rows, want):
        if len(got) != len(expected) or not all(same_field(g, w) for g, w in zip(got, expected)):
            problem(f"{path}: row {got}, expected {expected}")


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        spec = json.load(f)
    for entry in spec.get("dxf", []):
        check_dxf(entry)
    if "grids" in spec:
        check_grids(spec["grids"])
    for entry in spec.get("wells", []):
        check_well(entry)
    for entry in spec.get("surpac", []):
        check_surpac(entry)
    for entry in spec.get("csv", []):
        check_csv(entry)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
