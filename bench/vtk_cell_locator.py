#!/usr/bin/python3
"""Builds a vtkCellLocator over a triangle surface five times and prints the
best build time in seconds, for comparison with bench_index_build (which
starts this script itself, between rounds of its own builds).

Needs Debian's python3-vtk9 (used for measuring only, not by the program).
Usage: /usr/bin/python3 bench/vtk_cell_locator.py FILE.vtk [builds]
The file is a legacy VTK polydata file; reading it is not timed.
"""
import sys
import time

from vtkmodules.vtkCommonDataModel import vtkCellLocator
from vtkmodules.vtkIOLegacy import vtkPolyDataReader

reader = vtkPolyDataReader()
reader.SetFileName(sys.argv[1])
reader.Update()
surface = reader.GetOutput()
builds = int(sys.argv[2]) if len(sys.argv) > 2 else 5

best = None
for _ in range(builds):
    locator = vtkCellLocator()
    locator.SetDataSet(surface)
    start = time.perf_counter()
    locator.BuildLocator()
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print(f"{best:.6f} {surface.GetNumberOfCells()}")
