#pragma once

// The sand of the floor under a surface, as its pictures are drawn and the layout lays them: a piece
// whose top is a straight line and that repeats across without a seam, laid along each straight
// stretch of the floor, and a plain fill of the piece's deepest colour under it.
namespace contentgen {

constexpr const char* kFloorSandCell = "seabed_sand1";
constexpr const char* kDeepSandCell = "seabed_deep1";
// The piece in pixels, with the clear rows over its top line.
constexpr int kFloorSandWidth = 128;
constexpr int kFloorSandHeight = 256;
constexpr int kFloorSandClearAbove = 4;

} // namespace contentgen
