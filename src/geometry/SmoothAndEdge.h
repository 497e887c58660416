#pragma once

#include "geometry/CornerWeld.h"
#include "geometry/Mesh.h"

#include <functional>

// Welds coincident corners on a grid of weldStepMm, rewrites every corner's
// normal as the plain sum of the face normals around it that lie within
// creaseDegrees of its own face, and returns every edge of the welded mesh in
// spatial order, marked sharp (boundary or crease) or flat. Positions are never
// changed. Safe to run on several threads at once on different meshes.
// When drawn is given, it gets the mesh's corners as the drawing shares them (as
// WeldCorners gives them for the smoothed mesh), found in the same pass. With beside,
// the edges are found on a second thread while the calling one smooths the corners; the
// result is the same. smoothed, when given, runs on the calling thread once the corners
// are smoothed and drawn is filled, while the edges may still be found beside: it may
// change the mesh's corners, which the edges never read.
MeshEdges SmoothAndEdge(Mesh& mesh, float creaseDegrees, float weldStepMm, CornerWeld* drawn = nullptr,
                        bool beside = false, const std::function<void()>& smoothed = {});
