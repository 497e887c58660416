#pragma once

// NURBS curves and surfaces in double precision, as the engine hands them to the
// scan workbench: distinct knots plus a multiplicity each. A record read from
// outside is checked with NurbsCurveProblem / NurbsSurfaceProblem before any of
// the evaluators below sees it; the evaluators do not check again.

#include <string>
#include <vector>

struct P3 {
  double x = 0;
  double y = 0;
  double z = 0;

  double Length() const;
  // Zero when the length is not above 0.
  P3 Unit() const;
};

struct NurbsCurve {
  int degree = 0;
  std::vector<P3> poles;
  std::vector<double> weights;  // empty, or one per pole
  std::vector<double> knots;    // distinct, rising
  std::vector<int> mults;
};

struct NurbsSurface {
  int uDegree = 0;
  int vDegree = 0;
  int uCount = 0;
  int vCount = 0;
  std::vector<P3> poles;        // pole (i, j) at i * vCount + j
  std::vector<double> weights;  // empty, or indexed as poles
  std::vector<double> uKnots;
  std::vector<double> vKnots;
  std::vector<int> uMults;
  std::vector<int> vMults;
};

// Empty when the record can be evaluated, else one sentence naming the first fault.
std::string NurbsCurveProblem(const NurbsCurve& curve);
std::string NurbsSurfaceProblem(const NurbsSurface& surface);

std::vector<double> FlatKnots(const std::vector<double>& knots, const std::vector<int>& mults);

// First and last distinct knot; 0 and 1 for a direction without knots.
void CurveRange(const NurbsCurve& curve, double& first, double& last);
void SurfaceRange(const NurbsSurface& surface, double& uFirst, double& uLast, double& vFirst, double& vLast);

struct SurfacePoint {
  P3 point;
  P3 du;
  P3 dv;
  P3 duu;
  P3 duv;
  P3 dvv;

  // Unit du x dv; zero where the two are parallel.
  P3 Normal() const;
};

// Samples (i, j), i along u, at i * nv + j.
struct SurfaceGrid {
  int nu = 0;
  int nv = 0;
  std::vector<P3> points;
  std::vector<P3> normals;
  std::vector<double> gaussian;
  std::vector<double> mean;
  std::vector<double> us;
  std::vector<double> vs;
};

// Parameters outside the range are not clamped: the end spans' polynomials continue.
P3 CurvePoint(const NurbsCurve& curve, double t);
SurfacePoint SurfaceAt(const NurbsSurface& surface, double u, double v);
// Both 0 where the first fundamental form degenerates. The mean curvature's sign
// follows du x dv.
void Curvatures(const SurfacePoint& at, double& gaussian, double& mean);
// At least 2 x 2 samples, the first and last exactly on the range's ends.
SurfaceGrid Tessellate(const NurbsSurface& surface, int nu, int nv);
// The same shape with one more u knot (or one more multiplicity on a knot within 1e-12 of u).
NurbsSurface InsertUKnot(const NurbsSurface& surface, double u);
