#!/usr/bin/python3
"""Cuts a triangle surface with one plane through VTK's vtkCutter and prints
the best of five cut times, and the best of five builds of a vtkCellLocator
over the same surface, for comparison with bench_section_cut (which starts
this script itself).

Needs Debian's python3-vtk9 (used for measuring only, not by the program).
Usage: /usr/bin/python3 bench/vtk_plane_cut.py FILE.vtk ox oy oz nx ny nz
The file is a legacy VTK polydata file; reading it is not timed.
"""
import sys
import time

from vtkmodules.vtkCommonDataModel import vtkCellLocator, vtkPlane
from vtkmodules.vtkFiltersCore import vtkCutter
from vtkmodules.vtkIOLegacy import vtkPolyDataReader

path = sys.argv[1]
origin = [float(v) for v in sys.argv[2:5]]
normal = [float(v) for v in sys.argv[5:8]]

reader = vtkPolyDataReader()
reader.SetFileName(path)
reader.Update()
surface = reader.GetOutput()

plane = vtkPlane()
plane.SetOrigin(*origin)
plane.SetNormal(*normal)

best = None
lines = 0
for _ in range(5):
    cutter = vtkCutter()
    cutter.SetCutFunction(plane)
    cutter.SetInputData(surface)
    start = time.perf_counter()
    cutter.Update()
    elapsed = time.perf_counter() - start
    lines = cutter.GetOutput().GetNumberOfCells()
    best = elapsed if best is None else min(best, elapsed)
print(f"vtkCutter {surface.GetNumberOfCells()} triangles, one plane: {best:.4f} s  ({lines} line cells)")

best = None
for _ in range(5):
    locator = vtkCellLocator()
    locator.SetDataSet(surface)
    start = time.perf_counter()
    locator.BuildLocator()
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print(f"vtkCellLocator build over {surface.GetNumberOfCells()} triangles: {best:.4f} s")
