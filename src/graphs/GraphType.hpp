#pragma once
// How a graph draws its curves; shared by the graph control and the graph catalogue.

namespace veldra {

enum class TGraphType { Line, Bar };

}  // namespace veldra
