"""A VTK render window with an interactor, for the start-up and idle
benchmark (bench_startup_idle) to compare with; run on the same X display.

usage: vtk_window.py TITLE
Opens a 1024 x 768 window titled TITLE with an empty renderer on the grey
the viewer's 3D view starts with (the benchmark looks for it), draws it once,
writes "first frame drawn" on its standard error and waits in VTK's event
loop until it is killed.
"""
import sys

import vtkmodules.vtkRenderingCore as vtkrc
import vtkmodules.vtkRenderingOpenGL2  # noqa: F401 (registers the OpenGL back end)
import vtkmodules.vtkInteractionStyle  # noqa: F401


def main():
    renderer = vtkrc.vtkRenderer()
    renderer.SetBackground(200 / 255, 200 / 255, 200 / 255)
    window = vtkrc.vtkRenderWindow()
    window.SetSize(1024, 768)
    window.SetWindowName(sys.argv[1])
    window.AddRenderer(renderer)
    interactor = vtkrc.vtkRenderWindowInteractor()
    interactor.SetRenderWindow(window)
    interactor.Initialize()
    window.Render()
    print("first frame drawn", file=sys.stderr, flush=True)
    interactor.Start()


if __name__ == "__main__":
    main()
