"""Frame time of VTK's vtkPolyDataMapper on a binary PLY mesh, for the frame
benchmark (bench_frame) to compare with; run on the same X display.

usage: vtk_frame.py MESH.ply WIDTH HEIGHT FRAMES [WARMUP [ZOOM]]
Prints "<triangles> <faces ms> <faces+lines ms> <lines ms> <points ms>" on
stdout: the median milliseconds per frame in each render mode, the modes of
the 3D view: faces with flat lighting, faces with their edges, edges alone
(wireframe) and the vertices as points. Each mode first draws WARMUP
frames (default 1) that are not timed. ZOOM (default 1) magnifies the
fitted view.

The camera looks straight down the y axis (elevation), as the top camera of
the 3D view does, and fits the mesh.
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
    warmup = int(sys.argv[5]) if len(sys.argv) > 5 else 1
    zoom = float(sys.argv[6]) if len(sys.argv) > 6 else 1.0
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
    camera.Zoom(zoom)
    prop = actor.GetProperty()
    prop.SetEdgeColor(0.0, 0.0, 0.0)
    prop.SetPointSize(2.5)

    def faces():
        prop.SetRepresentationToSurface()
        prop.EdgeVisibilityOff()

    def faces_lines():
        prop.SetRepresentationToSurface()
        prop.EdgeVisibilityOn()

    def lines():
        prop.EdgeVisibilityOff()
        prop.SetRepresentationToWireframe()

    def points():
        prop.EdgeVisibilityOff()
        prop.SetRepresentationToPoints()

    medians = []
    for mode in (faces, faces_lines, lines, points):
        mode()
        for _ in range(max(1, warmup)):
            window.Render()  # first frames of the mode: buffers uploaded, programs built
        times = []
        for _ in range(frames):
            t0 = time.perf_counter()
            window.Render()
            window.WaitForCompletion()
            times.append(time.perf_counter() - t0)
        medians.append(1000.0 * statistics.median(times))
    print("%d %s" % (mesh.GetNumberOfCells(), " ".join("%.3f" % m for m in medians)))


if __name__ == "__main__":
    main()
