"""Frame time of VTK's vtkPolyDataMapper on a binary PLY mesh, for the frame
benchmark (bench_frame) to compare with; run on the same X display.

usage: vtk_frame.py MESH.ply WIDTH HEIGHT FRAMES
Prints "<median ms per frame> <triangles>" on stdout.

The camera looks straight down the y axis (elevation), as the top camera of
the 3D view does, and fits the mesh; faces are drawn with flat lighting.
"""
import statistics
import sys
import time

import vtkmodules.vtkIOPLY as vtkply
import vtkmodules.vtkRenderingCore as vtkrc
import vtkmodules.vtkRenderingOpenGL2  # noqa: F401 (registers the OpenGL back end)
import vtkmodules.vtkInteractionStyle  # noqa: F401


def main():
    path, width, height, frames = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    reader = vtkply.vtkPLYReader()
    reader.SetFileName(path)
    reader.Update()
    mesh = reader.GetOutput()
    mapper = vtkrc.vtkPolyDataMapper()
    mapper.SetInputData(mesh)
    mapper.ScalarVisibilityOff()
    actor = vtkrc.vtkActor()
    actor.SetMapper(mapper)
    actor.GetProperty().SetColor(0.6, 0.5, 0.3)
    actor.GetProperty().SetInterpolationToFlat()
    renderer = vtkrc.vtkRenderer()
    renderer.AddActor(actor)
    window = vtkrc.vtkRenderWindow()
    window.SetSize(width, height)
    window.AddRenderer(renderer)
    camera = renderer.GetActiveCamera()
    cx, cy, cz = mesh.GetCenter()
    camera.SetFocalPoint(cx, cy, cz)
    camera.SetPosition(cx, cy + 1.0, cz)
    camera.SetViewUp(0.0, 0.0, -1.0)
    camera.ParallelProjectionOn()
    renderer.ResetCamera()
    window.Render()  # first frame: buffers uploaded, programs built
    times = []
    for _ in range(frames):
        t0 = time.perf_counter()
        window.Render()
        window.WaitForCompletion()
        times.append(time.perf_counter() - t0)
    print("%.3f %d" % (1000.0 * statistics.median(times), mesh.GetNumberOfCells()))


if __name__ == "__main__":
    main()
