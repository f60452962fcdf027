#!/usr/bin/python3
"""Builds a vtkCellLocator over a triangle surface five times in this fresh
process and prints the first build's seconds and the best of the later
ones, for comparison with bench_index_build (which starts this script
itself, once per sample, between runs of its own child).

Needs Debian's python3-vtk9 (used for measuring only, not by the program).
Usage: /usr/bin/python3 bench/vtk_cell_locator.py FILE.vtk [builds]
The file is a legacy VTK polydata file; reading it is not timed.
Prints "FIRST BEST CELLS" (BEST is FIRST when only one build is asked for).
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

times = []
for _ in range(max(1, builds)):
    locator = vtkCellLocator()
    locator.SetDataSet(surface)
    start = time.perf_counter()
    locator.BuildLocator()
    times.append(time.perf_counter() - start)
later = min(times[1:]) if len(times) > 1 else times[0]
print(f"{times[0]:.6f} {later:.6f} {surface.GetNumberOfCells()}")
