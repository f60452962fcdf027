#!/usr/bin/python3
"""Reads ASCII grids with GDAL (gdal.Open plus ReadAsArray) and prints the
best of three times per file, for comparison with bench_grid_probes.

Needs Debian's python3-gdal (used for measuring only, not by the program).
Usage: /usr/bin/python3 bench/gdal_grid_read.py (Debian's Python) FILE.asc FILE.grd
"""
import sys
import time

from osgeo import gdal

gdal.UseExceptions()


def read(path):
    ds = gdal.Open(path)
    values = ds.GetRasterBand(1).ReadAsArray()
    return values.shape


for path in sys.argv[1:]:
    best = None
    for _ in range(3):
        start = time.perf_counter()
        shape = read(path)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print(f"GDAL read {path}: {best:.3f} s  shape {shape}")
