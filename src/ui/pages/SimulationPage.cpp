#include "ui/pages/SimulationPage.hpp"

// The page shape has no code of its own; this unit gives its signal a home.
