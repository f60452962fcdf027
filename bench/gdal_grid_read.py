#!/usr/bin/python3
"""Reads ASCII grids with GDAL (gdal.Open plus ReadAsArray) and prints the
best of N times per file (3 by default), for comparison with
bench_grid_probes and the grid stage of bench_import. Only the read is
timed, not Python's start-up or the import of GDAL.

Needs Debian's python3-gdal (used for measuring only, not by the program).
Usage: /usr/bin/python3 bench/gdal_grid_read.py (Debian's Python) [--runs=N] FILE.asc FILE.grd
"""
import sys
import time

from osgeo import gdal

gdal.UseExceptions()


def read(path):
    ds = gdal.Open(path)
    values = ds.GetRasterBand(1).ReadAsArray()
    return values.shape


runs = 3
paths = []
for arg in sys.argv[1:]:
    if arg.startswith("--runs="):
        runs = max(1, int(arg[len("--runs="):]))
    else:
        paths.append(arg)

for path in paths:
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        shape = read(path)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print(f"GDAL read {path}: {best:.3f} s  shape {shape}")
